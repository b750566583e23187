// The CIE diagram backgrounds of the three window sizes.

#include "win_main.h"

// Placeholder until the CIE backgrounds are built.
void MainWindow::makeBackGroundImg(T_BG_IMG_TYPE) {}
