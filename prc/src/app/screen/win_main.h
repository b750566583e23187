#pragma once
// The display program's one window: the whole 1024 x 768 screen.

#include <QWidget>

// Kind of CIE diagram background: 1 the CIE 1931 diagram, any other value none.
typedef int T_BG_IMG_TYPE;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(QWidget *parent, const char *name, bool modal);

    // Prepares the CIE diagram backgrounds of the three window sizes.
    void makeBackGroundImg(T_BG_IMG_TYPE type);

    // First set-up of the menu layer, once the window is shown.
    void ini_pcb();
};
