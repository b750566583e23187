#include "win_main.h"

// A borderless top-level window covering the screen from its top left corner.
MainWindow::MainWindow(QWidget *parent, const char *name, bool modal)
    : QWidget(parent, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
{
    setObjectName(name);
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    setGeometry(0, 0, 1024, 768);
}

// Placeholder until the CIE backgrounds are built (docs/pending.md).
void MainWindow::makeBackGroundImg(T_BG_IMG_TYPE) {}

// Placeholder until the menu layer is built (docs/pending.md).
void MainWindow::ini_pcb() {}
