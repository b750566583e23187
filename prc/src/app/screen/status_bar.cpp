// The main status line and the mini status bars of the windows.

#include "win_main.h"

// Placeholders until the status bars are built.
void MainWindow::BarMainStatusFormat() {}
void MainWindow::BarMainStatusMatrix() {}
void MainWindow::BarMainStatusSignal() {}
void MainWindow::BarMainStatusInput() {}
void MainWindow::BarMainStatusTimecode() {}
void MainWindow::BarMiniStatusMulti() {}
void MainWindow::BarMiniStatusMultiTimecode() {}
