// MPEG status pages and the PID selection.

#include "win_main.h"

// Placeholders until the MPEG display is built: the PID-select mode is
// never on.
bool MainWindow::IsMpegPidSelectMode() { return false; }
void MainWindow::MpegDispPidSelectTree(short, QPainter *) {}
