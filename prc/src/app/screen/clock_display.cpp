// The date and time of the status line.

#include "win_main.h"

// Placeholder until the clock display is built.
void MainWindow::DateTimeDisp() {}
