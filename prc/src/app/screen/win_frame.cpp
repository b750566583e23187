// The frames of the four display windows.

#include "win_main.h"

// Placeholder until the window frames are built.
void MainWindow::InitFrame() {}
