// The video format index: the display program's numbering of a window's
// input format, decoded from the mirrored window and slot settings, and the
// classifiers built on it.

#include <algorithm>
#include <initializer_list>

#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum { ID_COMPOSITE = 5, ID_MPEG = 6, ID_3G = 10 };

PRESET_DATA_ST &window_data(short w) { return last_mem->lstPresetData[w]; }
CONFIG_INPUT_ST *slot_data(short s) { return s >= 0 && s < 4 ? &last_mem->lstConfigInput[s] : nullptr; }

} // namespace

// Placeholder: the video format index comes with the menu layer.
short formatIndexStandIn[4];

short MainWindow::GetFormat(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? formatIndexStandIn[w] : 0;
}

// The 3G level of a 3G-SDI unit's input, from the level mark of its format
// word: 3 level A, 4 level B; 0 otherwise and on every other unit.
short MainWindow::GetFormat3GA_B(short window)
{
    if (GetId_Real(window) != ID_3G)
        return 0;
    const int mark = window_data(GetWindow(window)).pstSdiCommon.fmtFt & 0x7000;
    return mark == 0x1000 ? 3 : mark == 0x2000 ? 4 : 0;
}

namespace {
bool listed(short v, std::initializer_list<short> list) { return std::find(list.begin(), list.end(), v) != list.end(); }
bool fractional_rate(short fmt)
{
    return listed(fmt, {2, 5, 8, 10, 13, 15, 18, 21, 25, 28, 31, 34, 37, 39, 42, 44, 47, 49, 52, 54, 57, 59, 64, 67,
                        69, 71, 73});
}
} // namespace

short MainWindow::GetInterProg(short window)
{
    const short f = GetFormat(window);
    return (f >= 9 && f <= 21) || (f >= 38 && f <= 42) || (f >= 48 && f <= 52) || (f >= 60 && f <= 69) || f == 72 ||
                   f == 73
               ? 1
               : 0;
}

// Format class of the 3G displays: 0 3G 1080p at 60 or 50, 1 at 59.94,
// 2 HD integer rate, 3 HD rate/1.001, 4 625, 5 525.
int MainWindow::Get3GHdSdfmt(short window)
{
    const short f = GetFormat(window);
    if (f == 22)
        return 5;
    if (f == 23)
        return 4;
    if (f >= 60 && f <= 62) {
        const short s = GetSlot(window), link = GetAb(window, 0);
        const bool level = s >= 0 && s < 4 && link >= 0 && link < 2 && (comm->fmt_rd[s][link] & 0xF0) == 0x20;
        if (f == 61)
            return level ? 3 : 1;
        return level ? 2 : 0;
    }
    return f > 73 || fractional_rate(f) ? 3 : 2;
}

short MainWindow::GetNtscPal(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 1;
    const PRESET_DATA_ST &p = window_data(w);
    const CONFIG_INPUT_ST *slot = slot_data(GetSlot(w));
    const short id = GetId(w), mode = GetDispMode(1, w);
    short set = 0;
    if (mode == 0)
        set = id == ID_COMPOSITE ? (slot ? slot->pstAnalogConfig.format : 0)
              : id == 1          ? p.pstWfm.clrCmpFmt
              : id == ID_MPEG    ? p.pstMpegWfm.clrCmpFmt
                                 : 0;
    else if (mode == 1)
        set = id == ID_COMPOSITE ? (slot ? slot->pstAnalogConfig.format : 0)
              : id == 1          ? p.pstVector.clrCmpFmt
              : id == ID_MPEG    ? p.pstMpegVector.clrCmpFmt
                                 : 0;
    if (set != 0)
        return set;
    return listed(GetFormat(w), {3, 6, 11, 16, 19, 23, 26, 29, 32, 35, 40, 45, 50, 55, 62, 65}) ? 2 : 1;
}

short MainWindow::GetScale(short window)
{
    const T_WFM &r = window_data(GetWindow(window)).pstWfm;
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

short MainWindow::GetScaleMpeg(short window)
{
    const T_MPEG_WFM &r = window_data(GetWindow(window)).pstMpegWfm;
    if (r.clrMatrix == 3 || r.scaleUnit == 3)
        return 1;
    return r.scaleUnit == 4 ? 2 : r.scaleUnit == 5 ? 3 : 0;
}


short MainWindow::GetHdSd(short window)
{
    const short fmt = GetFormat(window);
    return fmt == 22 || fmt == 23 ? 1 : 0;
}

short MainWindow::GetFormat_normal(short) { return 0; }
short MainWindow::GetFormat_3g_sdi(short) { return 0; }
short MainWindow::GetFt2Fmt(short, unsigned short) { return 0; }
int MainWindow::Get3GHdSdDetect(short) { return 0; }
short MainWindow::GetNtscPal_noAuto(short) { return 1; }
