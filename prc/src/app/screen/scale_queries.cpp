// The eye mode of a window, which the scale-layer driver needs before the
// eye pages bring it.

#include "last_mem.h"
#include "win_main.h"

short MainWindow::GetEyeModeSet(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstEye.eyeMode : 0;
}
