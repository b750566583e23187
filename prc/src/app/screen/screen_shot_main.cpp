// c_screen_shot OUT.png [MODEL]: renders the main window as it stands after
// start-up to a PNG, without c_core: the control area is a private one with
// the given model (0 KT3470, 1 KT6210, 2 KT3470A), every parameter request
// fails at once and the mirror stays zero. For tests and the docs.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display_look.h"
#include "message.h"
#include "screen_shot.h"
#include "win_main.h"

int main(int argc, char *argv[])
{
    if (argc < 2) {
        fprintf(stderr, "usage: c_screen_shot OUT.png [MODEL]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PinDisplayMetrics();
    QApplication a(argc, argv);
    QApplication::setStyle("Fusion");

    static COMM_ST area;
    memset(&area, 0, sizeof(area));
    area.model = (int16_t)(argc > 2 ? atoi(argv[2]) : 0);
    comm = &area;

    MainWindow w(nullptr, "topWidget", false);
    w.show();
    QApplication::processEvents();
    if (!SaveScreenShot(&w, argv[1])) {
        fprintf(stderr, "c_screen_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
