/*
 * Grabs a widget into a pixmap and reports whether saving it succeeded.
 */
#include "screen_shot.h"

#include <QPixmap>
#include <QWidget>

bool SaveScreenShot(QWidget *w, const QString &path) { return w->grab().save(path, "PNG"); }
