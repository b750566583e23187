// Cursor values: the time between two waveform or jitter-sweep cursors and
// the picosecond scales of the eye and jitter displays, from the line-timing
// tables and the window's sweep settings.

#include <cstring>

#include "QD_LineTiming.h"
#include "QD_TaskScale.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

double tSample;

namespace {

const T_CURSOR_TBL_CPY &cursor_row(short fmt) { return tCursorTbl[fmt >= 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0]; }

// Display-memory configuration word 1 of window w in the register image:
// register 0x202 of the window's display-memory bank.
uint16_t config_word1(short w)
{
    static const uint32_t bank[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};
    uint16_t word = 0;
    if (mainTopPos && w >= 0 && w <= 3)
        memcpy(&word, mainTopPos + bank[w] + 0x202, sizeof(word));
    return word;
}

// Rate class of a format index for the eye and jitter constants.
enum RateClass { RATE_NONE, RATE_INTEGER, RATE_FRACTIONAL, RATE_SD };
RateClass rate_class(short fmt)
{
    if (fmt <= 0 || fmt >= FORMAT_INDEX_COUNT)
        return RATE_NONE;
    if (fmt == FORMAT_525 || fmt == FORMAT_625)
        return RATE_SD;
    const float f = cursor_row(fmt).FS;
    return f == 74.18f || f == 148.35f ? RATE_FRACTIONAL : RATE_INTEGER;
}

// One constant per rate class: the transport-stream eye (and SD), the
// integer-rate and the fractional-rate HD formats.
float by_class(short fmt, bool mpeg, float sd, float integer, float fractional)
{
    if (mpeg)
        return sd;
    switch (rate_class(fmt)) {
    case RATE_SD: return sd;
    case RATE_INTEGER: return integer;
    case RATE_FRACTIONAL: return fractional;
    default: return 0;
    }
}

} // namespace

void MainWindow::CursorCalc(short window, double distance)
{
    const short w = GetWindow(window);
    const T_CURSOR_TBL_CPY &r = cursor_row(GetFormat(w));
    if (r.H == 0) {
        tSample = 1.0;
        return;
    }
    const uint16_t word = config_word1(w);
    int n = (word & 7) + 1;
    const int kind = (word >> 8) & 3;
    const bool fld2 = (word >> 12) & 1;

    const short board = GetId(w);
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    short magH, magV;
    if (board == ID_SDI) {
        magH = p.pstWfm.sweepMagH, magV = p.pstWfm.sweepMagV;
        if (p.pstWfm.overlaySel == 0)
            n = 1;
    } else if (board == ID_MPEG) {
        magH = p.pstMpegWfm.sweepMagH, magV = p.pstMpegWfm.sweepMagV;
        if (p.pstMpegWfm.overlaySel == 0)
            n = 1;
    } else if (board == ID_COMPOSITE) {
        magH = p.pstAnalogWfm.sweepMagH, magV = p.pstAnalogWfm.sweepMagV;
        n = 1;
    } else
        return;

    int m;
    if (kind <= 1)
        m = magH == 1 ? 10 : magH == 2 ? 20 : 1;
    else
        m = magV == 0 ? 1 : magV == 1 ? 20 : 40;
    const double S = r.H, f = r.FS, P = r.TOTAL;
    const bool digital = board != ID_COMPOSITE;
    double T;
    switch (kind) {
    case 0:
        if (digital && magH == 3)
            T = r.ACTIVE * n / (f * P);
        else if (digital && (magH >= 4 || magH < 0))
            T = r.BLANK_1H * n / (f * P);
        else
            T = S * n / (f * m * P);
        break;
    case 1:
        T = digital && (magH < 0 || magH > 2) ? r.BLANK_2H / (f * P) : 2 * S / (f * m * P);
        break;
    case 2:
        T = S * (fld2 ? r.F2 : r.F1) * n / (f * m * P);
        break;
    default:
        T = S * r.V / (f * m * P);
        break;
    }
    tSample = distance * T;
}

void MainWindow::CursorCalcEyeJitter(short window, double distance, unsigned short sweep)
{
    const short w = GetWindow(window);
    const short fmt = GetFormat(w);
    const T_CURSOR_TBL_CPY &r = cursor_row(fmt);
    if (r.H == 0) {
        tSample = 1.0;
        return;
    }
    const double line = distance * r.H / (double(r.FS) * r.TOTAL);
    switch (sweep) {
    case 0: tSample = line; break;
    case 1: tSample = 2 * line; break;
    case 2: tSample = line * r.F1; break;
    default: tSample = 2 * line * r.F1; break;
    }
    // 1080p at 50 or 60 Hz on a dual link or 3G level B runs its line sweeps at half the word rate.
    if (fmt >= 60 && fmt <= 62 && GetFormat3GA_B(w) != 3 && sweep <= 1)
        tSample *= 2;
}

float MainWindow::GetDeltaSecValue(short window)
{
    const short w = GetWindow(window);
    const short sweep = last_mem->lstPresetData[w].pstEye.eyeSweepMode;
    if (sweep < 0 || sweep > 2)
        return 0;
    static const float sd[3] = {8.969f, 17.94f, 71.75f}, integer[3] = {1.631f, 3.261f, 13.048f},
                       fractional[3] = {1.632f, 3.264f, 13.056f};
    if (spfunc_check_eye02_and_mpeg_set(w))
        return sd[sweep];
    float v = by_class(GetFormat(w), false, sd[sweep], integer[sweep], fractional[sweep]);
    // On the 3G eye unit a dual-link input of the active window halves the time scale.
    const short active = last_mem->lstPanel.displayNo;
    const short input = active >= 0 && active <= 3 ? last_mem->lstPresetData[active].pstDisplay.inputNo : -1;
    const short link = input >= 0 && input <= 3 ? last_mem->lstConfigInput[input].pstSdiConfig.linkFormat : 0;
    if (GetRealIdSearch(ID_EYE_3G) && last_mem->lstPresetData[w].pstEye.eyeCurUnitX != 2 && (link == 3 || link == 4))
        v /= 2;
    return v;
}

float MainWindow::GetDeltaSecValueAutoMeas(short window)
{
    const short w = GetWindow(window);
    return by_class(GetFormat(w), spfunc_check_eye02_and_mpeg_set(w), 8.969f, 1.631f, 1.632f);
}

float MainWindow::GetUIp_pValue(short window)
{
    const short w = GetWindow(window);
    return by_class(GetFormat(w), spfunc_check_eye02_and_mpeg_set(w), 3704.0f, 673.4f, 674.0f);
}

float MainWindow::JitterGetDeltaSecValue(short window, short gain)
{
    const short w = GetWindow(window);
    if (gain < 0 || gain > 2)
        return 0;
    static const float sd[3] = {74.074f, 37.03f, 9.26f}, integer[3] = {13.468f, 6.73f, 1.68f},
                       fractional[3] = {13.48f, 6.74f, 1.685f};
    return by_class(GetFormat(w), spfunc_check_eye02_and_mpeg_set(w), sd[gain], integer[gain], fractional[gain]);
}

short MainWindow::spfunc_check_eye02_and_mpeg_set(short window)
{
    if (GetRealIdSearch(ID_EYE_3G))
        return 0;
    const short slot = GetSlot(window);
    return slot >= 0 && slot <= 3 && (last_mem->lstBoadId.idSlot[slot] & 0x3F) == ID_MPEG ? 1 : 0;
}
