// Graticule and readout services of the window layers.

#include "disp_qt.h"
#include "win_main.h"

// Placeholders until the graticule code is built.
void MainWindow::disp_scale(short, char) {}
void MainWindow::disp_scale_all() {}
void MainWindow::LineMarkerCalc(short, short, char) {}

// The 150 ms refresh: the screen is recomposed while no setup form covers
// it, or in the MPEG PID-select mode, which draws over the windows. (The
// debug form's refresh comes with that form.)
void MainWindow::WriteDisp()
{
    if (tDispQt.formNo == 0 || IsMpegPidSelectMode())
        update();
}
