// c_screen_shot OUT.png [MODEL]: renders the main window as the program
// shows it half a second after its start, to a PNG, without c_core: the
// control area is a private one with the given model (0 KT3470, 1 KT6210,
// 2 KT3470A), every parameter request fails at once and the mirror stays
// zero. For tests and the docs.
// c_screen_shot --scales DIR: writes the scale layer of every graticule
// golden (scale_shots.cpp) as DIR/NAME_single.png and DIR/NAME_quad.png.

#include <QApplication>
#include <QTimerEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display_look.h"
#include "message.h"
#include "scale_shots.h"
#include "screen_shot.h"
#include "win_main.h"

int main(int argc, char *argv[])
{
    if (argc < 2 || (strcmp(argv[1], "--scales") == 0 && argc != 3)) {
        fprintf(stderr, "usage: c_screen_shot OUT.png [MODEL] | --scales DIR\n");
        return 2;
    }
    const bool scales = strcmp(argv[1], "--scales") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PinDisplayMetrics();
    QApplication a(argc, argv);
    QApplication::setStyle("Fusion");

    static COMM_ST area;
    memset(&area, 0, sizeof(area));
    area.model = (int16_t)(argc > 2 && !scales ? atoi(argv[2]) : 0);
    comm = &area;
    // The other segments the jobs read, private and zero as well.
    static T_ERROR_TABLE errors;
    static T_MAIN_PARAM captions;
    static T_CC_JP captionsJp;
    errTbl = &errors;
    pErrorDetect1s = errors.tErrorDetect1s;
    pErrorDetectPrint = errors.tErrorDetectPrint;
    pEtcParam = captions.tEtcParam;
    pCcJp = &captionsJp;

    // As the program starts: backgrounds, the window, the menu layer's
    // start; then the first runs of the 500 ms and 150 ms jobs, which write
    // the status bars and clock and compose the windows.
    MainWindow w(nullptr, "topWidget", false);
    w.makeBackGroundImg(1);
    w.show();
    if (scales) {
        for (int i = 0; i < SCALE_SHOT_COUNT; i++)
            for (const bool quad : {false, true}) {
                const QString path = QString("%1/%2_%3.png").arg(argv[2], SCALE_SHOTS[i].name, quad ? "quad" : "single");
                if (!SaveScaleShot(RenderScaleShot(w, SCALE_SHOTS[i], quad), path)) {
                    fprintf(stderr, "c_screen_shot: cannot write %s\n", qPrintable(path));
                    return 1;
                }
            }
        return 0;
    }
    w.ini_pcb();
    for (int id : {w.statusTimerId, w.timecodeTimerId}) {
        QTimerEvent e(id);
        QApplication::sendEvent(&w, &e);
    }
    QApplication::processEvents();
    if (!SaveScreenShot(&w, argv[1])) {
        fprintf(stderr, "c_screen_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
