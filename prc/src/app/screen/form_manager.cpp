// The setup-form manager: opening and closing the setup forms by number.

#include "win_main.h"

// Placeholders until the form manager is built: no form ever opens.
void MainWindow::TabInit() {}
void MainWindow::TabMake(unsigned char, short) {}
void MainWindow::TabErase(unsigned char) {}
void MainWindow::FileViewMessageErase() {}
