#pragma once
// The PID-select canvas kept as a golden: a fixed tree of two programmes
// drawn on a canvas of the MPEG PID form's size.

#include <QImage>

class MainWindow;

QImage RenderPidSelectShot(MainWindow &m);
