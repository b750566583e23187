// Window queries the graticules need beyond the menu layer's: the eye
// mode, the colour system and the waveform scale kind.

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "win_main.h"

short MainWindow::GetEyeModeSet(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstEye.eyeMode : 0;
}

namespace {
// Format indexes of the 50 Hz and 25 Hz family.
const short FIELD_RATE_50[] = {3, 6, 11, 16, 19, 23, 26, 29, 32, 35, 40, 45, 50, 55, 62, 65};
} // namespace

// The colour system of the window's mode setting; automatic follows the
// field rate of the input format.
short MainWindow::GetNtscPal(short window)
{
    const short w = GetWindow(window);
    short setting = 0;
    if (w >= 0 && w <= 3) {
        const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        const short mode = GetDispMode(1, w), board = GetId(w), slot = GetSlot(w);
        if (mode == MODE_WFM || mode == MODE_VECTOR) {
            if (board == ID_COMPOSITE && slot >= 0 && slot <= 3)
                setting = last_mem->lstConfigInput[slot].pstAnalogConfig.format;
            else if (board == ID_SDI)
                setting = mode == MODE_WFM ? p.pstWfm.clrCmpFmt : p.pstVector.clrCmpFmt;
            else if (board == ID_MPEG)
                setting = mode == MODE_WFM ? p.pstMpegWfm.clrCmpFmt : p.pstMpegVector.clrCmpFmt;
        }
    }
    if (setting != 0)
        return setting;
    const short f = GetFormat(w);
    for (const short f50 : FIELD_RATE_50)
        if (f == f50)
            return 2;
    return 1;
}

// Waveform scale kind of an SDI window: 1 composite or 150 %, 4-6 the
// ten-bit code scales, otherwise 0 (percent).
short MainWindow::GetScale(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    const T_WFM &r = last_mem->lstPresetData[w].pstWfm;
    if (r.clrMatrix == 3)
        return 1;
    switch (r.scaleUnit) {
    case 3: return 1;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    default: return 0;
    }
}

// The same for an MPEG window, whose code scales are eight-bit.
short MainWindow::GetScaleMpeg(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    const T_MPEG_WFM &r = last_mem->lstPresetData[w].pstMpegWfm;
    if (r.clrMatrix == 3)
        return 1;
    return r.scaleUnit == 3 ? 1 : r.scaleUnit == 4 ? 2 : r.scaleUnit == 5 ? 3 : 0;
}
