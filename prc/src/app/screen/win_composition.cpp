// Composition of the window layers onto the screen.

#include "win_main.h"

// Placeholder until the window composition is built.
void MainWindow::redraw_play() {}
