// Graticule and readout services of the window layers.

#include "disp_qt.h"
#include "win_main.h"

// The 150 ms refresh: the windows are recomposed while no setup form covers
// them, or in the MPEG PID-select mode, which draws over the windows. (The
// debug form's refresh comes with that form.)
void MainWindow::WriteDisp()
{
    if (tDispQt.formNo == 0 || IsMpegPidSelectMode())
        RefreshWindows();
}
