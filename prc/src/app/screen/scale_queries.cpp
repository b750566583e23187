// Window query the graticules need beyond the menu layer's: the eye mode.

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "win_main.h"

short MainWindow::GetEyeModeSet(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstEye.eyeMode : 0;
}
