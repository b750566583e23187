#pragma once
// Renders a widget, as it would show on the screen, to a PNG file.

class QString;
class QWidget;

// true when the file was written.
bool SaveScreenShot(QWidget *w, const QString &path);
