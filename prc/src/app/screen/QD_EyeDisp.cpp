// Eye and jitter readouts of an EYE (or DEBUG) window: the raw counts of the
// latest eye auto-measurement in `w01` become the engineering values of
// `COMM_ST.eyeResult`, which the control core's error detection reads, with
// the jitter peak holds on the way; then the eye page (amplitude, rise and
// fall, jitter, overshoot, filter) or the jitter page (jitter, peaks,
// filter) is drawn, and the next measurement is asked for.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "QD_TaskScale.h"
#include "calib_data.h"
#include "comm.h"
#include "error_table.h"
#include "eye_meas.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

short hosei = 0;
short capRefresh_flg = 0;

namespace {

// The readout rows' offset by layout: 26 in the single layout would cut
// the descenders of the bottom row at the window's edge, so 25 there; 10 in
// the dual layout and 0 in the quad layout as they were.
const short HOSEI_SINGLE = 25, HOSEI_DUAL = 10, HOSEI_QUAD = 0;
// The three rows of the readout block under the graticule, before the
// offset. In the quad layout 523 puts the top row into the graticule's
// lowest label ("-0.2") and the window ends below 579 + a descender: there
// the top and middle rows stand lower, at a pitch of 26.
enum ReadoutRow { TOP_ROW, MIDDLE_ROW, BOTTOM_ROW };
short readout_row(ReadoutRow r)
{
    static const short ROWS[2][3] = {{523, 551, 579}, {527, 553, 581}};
    const T_PANEL &panel = last_mem->lstPanel;
    const bool quad = panel.displayMultiSel != 1 && panel.displayMultiMode == 1;
    return (short)(hosei + ROWS[quad][r]);
}

enum { P_READOUT_REFRESH = 1176, TEXT = 15, ERROR = 16, SETTLING = 19 };
const unsigned short JITTER_TOP = 1023;  // the jitter counter's top count

// The measured items, in the bit order of each class byte of the error record.
enum Item { AMP, TR, TF, TRTF, T_JIT, A_JIT, OVERSHOOT, UNDERSHOOT, ITEM_COUNT };

// The error-detection selection word of each item, by rate class HD, SD, 3G.
int16_t T_EYE_CONFIG::*const EYE_SELECTION[3][ITEM_COUNT] = {
    {&T_EYE_CONFIG::errHdEyeAmpSel, &T_EYE_CONFIG::errHdEyeTrSel, &T_EYE_CONFIG::errHdEyeTfSel,
     &T_EYE_CONFIG::errHdEyeTrTfSel, &T_EYE_CONFIG::errHdEyeT_JitSel, &T_EYE_CONFIG::errHdEyeA_JitSel,
     &T_EYE_CONFIG::errHdEyeOverShootSel, &T_EYE_CONFIG::errHdEyeUnderShootSel},
    {&T_EYE_CONFIG::errSdEyeAmpSel, &T_EYE_CONFIG::errSdEyeTrSel, &T_EYE_CONFIG::errSdEyeTfSel,
     &T_EYE_CONFIG::errSdEyeTrTfSel, &T_EYE_CONFIG::errSdEyeT_JitSel, &T_EYE_CONFIG::errSdEyeA_JitSel,
     &T_EYE_CONFIG::errSdEyeOverShootSel, &T_EYE_CONFIG::errSdEyeUnderShootSel},
    {&T_EYE_CONFIG::err3gEyeAmpSel, &T_EYE_CONFIG::err3gEyeTrSel, &T_EYE_CONFIG::err3gEyeTfSel,
     &T_EYE_CONFIG::err3gEyeTrTfSel, &T_EYE_CONFIG::err3gEyeT_JitSel, &T_EYE_CONFIG::err3gEyeA_JitSel,
     &T_EYE_CONFIG::err3gEyeOverShootSel, &T_EYE_CONFIG::err3gEyeUnderShootSel},
};

const char *const filterName[6] = {"100kHz", "1kHz", "100Hz", "10Hz", "", ""};

// The 3G unit's jitter calibration and picoseconds per count by the
// signal's rate class (0/1 3G, 2/3 HD, 4/5 SD; odd: 1/1.001 rates).
struct JitterCal {
    int16_t T_DEBUG::*a12, T_DEBUG::*b12, T_DEBUG::*a8, T_DEBUG::*b8;
    double psPerCount;
};
const JitterCal CAL_3G = {&T_DEBUG::calJitAxB_3Gx12_A, &T_DEBUG::calJitAxB_3Gx12_B, &T_DEBUG::calJitAxB_3Gx8__A,
                          &T_DEBUG::calJitAxB_3Gx8__B, 0.842};
const JitterCal CAL_HD = {&T_DEBUG::calJitAxB_HDx12_A, &T_DEBUG::calJitAxB_HDx12_B, &T_DEBUG::calJitAxB_HDx8__A,
                          &T_DEBUG::calJitAxB_HDx8__B, 1.6835};
const JitterCal CAL_SD = {&T_DEBUG::calJitAxB_SDx12_A, &T_DEBUG::calJitAxB_SDx12_B, &T_DEBUG::calJitAxB_SDx8__A,
                          &T_DEBUG::calJitAxB_SDx8__B, 9.26};
JitterCal jitter_cal(int rateClass)
{
    JitterCal c = rateClass == 0 || rateClass == 1 ? CAL_3G : rateClass == 4 || rateClass == 5 ? CAL_SD : CAL_HD;
    if (rateClass == 1)
        c.psPerCount = 0.8426;
    else if (rateClass == 3)
        c.psPerCount = 1.685;
    return c;
}

// The span of a jitter counter pair; a maximum of 0 below the minimum is
// the counter's top, written back so that later readers see the same span.
int16_t jitter_span(int16_t min, int16_t *max)
{
    if (*max == 0 && min > 0)
        *max = JITTER_TOP;
    return (int16_t)(*max - min);
}

// The jitter range of the window's gain: upper and lower limit in UI.
void jitter_range(short gain, double *upper, double *lower)
{
    *upper = gain == 1 ? 5.2 : gain == 2 ? 1.3 : 10.0;
    *lower = gain == 2 ? 0.0 : 0.61;
}

bool sd_scanning(const T_SDI_COMMON &c) { return c.fmtScanning == 4 || c.fmtScanning == 5; }

} // namespace

bool peakRangeOver(short window, double ui)
{
    double upper, lower;
    jitter_range(last_mem->lstPresetData[window & 3].pstEye.jitSwpGainGain, &upper, &lower);
    return ui > upper;
}

void MainWindow::EyeDispPrint(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const T_PANEL &panel = last_mem->lstPanel;
    if (panel.displayMultiSel == 1)
        hosei = HOSEI_SINGLE;
    else if (panel.displayMultiMode == 0)
        hosei = HOSEI_DUAL;
    else if (panel.displayMultiMode == 1)
        hosei = HOSEI_QUAD;
    EyeMakeData(w);
    const T_EYE &eye = last_mem->lstPresetData[w].pstEye;
    switch (GetEyeModeSet(w)) {
    case 0:
        if (GetEyeVer(w) >= 2 && eye.eyeTimingJitter == 0)
            EyeDispParamJitter(w);
        else
            EyeDispParamEye(w);
        break;
    case 1: EyeDispParamJitter(w); break;
    case 2: EyeDispParamFft(w); break;
    default: break;
    }
    send_parameter(P_READOUT_REFRESH, w, 0);
}

void MainWindow::EyeMakeData(short window)
{
    if (!pMeasResult)
        return;
    if (GetRealIdSearch(ID_EYE_3G))
        EyeMakeData07(window);
    else
        EyeMakeData02(window);
}

// The peak holds take a new jitter value above them.
void MainWindow::HoldJitterPeak(bool alignment, uint16_t sec, float ui)
{
    JitterPeak &peak = alignment ? alignmentPeak : timingPeak;
    if (sec > peak.sec)
        peak = {sec, ui};
}

void MainWindow::EyeMakeData02(short window)
{
    T_AUTO_MEAS &m = *pMeasResult;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    const short gain = p.pstEye.jitSwpGainGain;
    const float k = GetDeltaSecValueAutoMeas(window), j = JitterGetDeltaSecValue(window, 2);
    RESULT_EYE &r = comm->eyeResult[spfunc_check_eye02_and_mpeg_set(window) ? 1 : GetHdSd(window) != 0];
    r.resultDataAmp = (m.eye.EyeHighData - m.eye.EyeLowData) * 2.5f;
    r.resultDataTr = (uint16_t)(int)(m.eye.RiseSlope * k);
    r.resultDataTf = (uint16_t)(int)(m.eye.FallSlope * k);
    r.resultDataTrTf = (uint16_t)std::abs(r.resultDataTr - r.resultDataTf);
    const bool sd = sd_scanning(p.pstSdiCommon), older = GetEyeVerSub(GetSlot(window)) <= 2;
    auto jitter = [&](int16_t min, int16_t *max, uint16_t *sec, float *ui, bool alignment) {
        int d = jitter_span(min, max) + jitDispCorrection(window);
        double v = d < 0 ? 0 : d;
        if (gain != 2)
            v *= 4;
        if (older && !sd)
            v *= gain == 2 ? 1.1 : 0.885;
        else if (older && gain != 2)
            v *= 0.847;
        *sec = (uint16_t)(int)(v * j);
        *ui = (float)(v * 0.0025);
        HoldJitterPeak(alignment, *sec, *ui);
    };
    jitter(m.jit.JitterMin, &m.jit.JitterMax, &r.resultDataT_Jit_Sec, &r.resultDataT_Jit_Ui, false);
    jitter(m.jit.FilterJitterMin, &m.jit.FilterJitterMax, &r.resultDataA_Jit_Sec, &r.resultDataA_Jit_Ui, true);
    r.resultEyeFlag = 1;
}

void MainWindow::EyeMakeData07(short window)
{
    if (!pDebugD)
        return;
    T_AUTO_MEAS &m = *pMeasResult;
    const short gain = last_mem->lstPresetData[window].pstEye.jitSwpGainGain;
    const float k = GetDeltaSecValueAutoMeas(window);
    const int c = Get3GHdSdDetect(window);
    if (c < 0 || c > 2)
        return;
    RESULT_EYE &r = comm->eyeResult[c];
    const float amp = (m.eye.EyeHighData - m.eye.EyeLowData) * 2.5f;
    r.resultDataAmp = amp < 0 ? 0 : amp;
    // No division by a zero or negative amplitude.
    r.resultDataOverShoot = amp > 0 ? (m.eye.OverShoot - m.eye.EyeHighData) * 2.5 / amp * 100 : 0;
    r.resultDataUnderShoot = amp > 0 ? (m.eye.EyeLowData - m.eye.UnderShoot) * 2.5 / amp * 100 : 0;
    const float half = c == 2 ? 0.5f : 1.0f;
    r.resultDataTr = (uint16_t)(int)(m.eye.RiseSlope * k * half);
    r.resultDataTf = (uint16_t)(int)(m.eye.FallSlope * k * half);
    r.resultDataTrTf = (uint16_t)std::abs(r.resultDataTr - r.resultDataTf);
    const JitterCal cal = jitter_cal(Get3GHdSdfmt(window));
    const T_DEBUG &d = *pDebugD;
    auto jitter = [&](int16_t min, int16_t *max, uint16_t *sec, float *ui, bool alignment) {
        const int16_t span = jitter_span(min, max);
        // n counts 1/400 of a unit interval.
        const double n = gain == 2 ? span * (d.*cal.a8 / 100.0) + d.*cal.b8
                                   : (span * (d.*cal.a12 / 100.0) + d.*cal.b12) * 4;
        const int s = (int)(n * cal.psPerCount);
        *sec = s < 0 ? 0 : (uint16_t)s;
        *ui = s < 0 ? 0.0f : (float)(n * 0.0025);
        HoldJitterPeak(alignment, *sec, *ui);
    };
    jitter(m.jit.JitterMin, &m.jit.JitterMax, &r.resultDataT_Jit_Sec, &r.resultDataT_Jit_Ui, false);
    jitter(m.jit.FilterJitterMin, &m.jit.FilterJitterMax, &r.resultDataA_Jit_Sec, &r.resultDataA_Jit_Ui, true);
    r.resultEyeFlag = 1;
}

short MainWindow::jitDispCorrection(short window)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    const bool gain2 = p.pstEye.jitSwpGainGain == 2;
    if (!sd_scanning(p.pstSdiCommon))
        return gain2 ? 0 : -9;
    if (gain2)
        return -14;
    return GetEyeVerSub(GetSlot(window)) == 3 ? -15 : -19;
}

// The error colour of an item: red when the newer unit's detection of the
// item is on and the window's latest error record holds it.
unsigned short MainWindow::EyeErrorColour(short window, int rateClass, int item)
{
    const short s = GetEyeSlotSearch(window);
    if (GetEyeVer(window) < 2 || s < 0 || s > 3)
        return TEXT;
    const T_EYE_CONFIG &cfg = last_mem->lstConfigInput[s].pstEyeConfig;
    const bool bit = pErrorDetectPrint && (pErrorDetectPrint[window].eye.all >> (8 * rateClass + item)) & 1;
    return cfg.*EYE_SELECTION[rateClass][item] == 0 && bit ? ERROR : TEXT;
}

// The colour of a dashed jitter or overshoot readout without a signal.
unsigned short MainWindow::EyeNoSignalColour(short window, int rateClass, int item)
{
    const short s = GetEyeSlotSearch(window);
    if (GetEyeVer(window) < 2 || s < 0 || s > 3)
        return TEXT;
    return last_mem->lstConfigInput[s].pstEyeConfig.*EYE_SELECTION[rateClass][item] == 0 ? ERROR : TEXT;
}

bool MainWindow::EyeFrozen(short window)
{
    return GetDispMode(2, window) == MODE_CAPTURE && last_mem->lstCapture.display == 1 && capRefresh_flg == 0;
}

// The filter row: the name of filter f by the unit, the window's input
// slot and its signal class, in `format`.
void MainWindow::EyeFilterRow(short window, short f, short slot, const char *format)
{
    int name = f;
    if (f > 3 && GetEyeVer(window) >= 2) {
        const bool mpeg = slot >= 0 && slot < 6 && (last_mem->lstBoadId.idSlot[slot] & 0x3F) == ID_MPEG;
        name = f == 4 ? 3 : mpeg ? 1 : GetHdSd(window) != 0 ? 1 : 0;
    }
    char text[48];
    snprintf(text, sizeof(text), format, name >= 0 && name < 6 ? filterName[name] : "");
    charaParam(624, readout_row(TOP_ROW), 1, TEXT, text, window, 1);
}

// One jitter value of a page: above the range, below it or within, at the
// label and value columns of the page.
void MainWindow::EyeJitterValue(short window, int rateClass, bool alignment, uint16_t sec, double ui,
                                const JitterColumns &col, bool showOver)
{
    double upper, lower;
    jitter_range(last_mem->lstPresetData[window].pstEye.jitSwpGainGain, &upper, &lower);
    const unsigned short colour = EyeErrorColour(window, rateClass, alignment ? A_JIT : T_JIT);
    const short row = readout_row(alignment ? BOTTOM_ROW : MIDDLE_ROW);
    char value[40];
    snprintf(value, sizeof(value), "%5dps(%4.2fUI)", sec, ui);
    if (ui > upper) {
        charaParam(col.label, row, 1, colour, alignment ? "C.J:   " : col.overLabel, window, 1);
        charaParam(col.over, row, 1, ERROR, showOver ? "OVER" : value, window, 1);
    } else if (ui < lower) {
        charaParam(col.label, row, 1, colour, alignment ? "C.J:" : "T.J:", window, 1);
        charaParam(col.value, row, 1, SETTLING, value, window, 1);
        charaParam(col.over, readout_row(TOP_ROW), 1, SETTLING, "*UNDER RANGE*", window, 1);
    } else {
        charaParam(col.label, row, 1, colour, alignment ? "C.J:" : "T.J:", window, 1);
        charaParam(col.value, row, 1, colour, value, window, 1);
    }
}

// What both readout pages start from: the signal class (none outside 0-2)
// and its live result, and whether the readout is frozen, without signal,
// in the service view, and from a newer eye unit.
bool MainWindow::EyeReadoutOf(short window, EyeReadout &r)
{
    r.c = spfunc_check_eye02_and_mpeg_set(window) ? 1 : Get3GHdSdDetect(window);
    if (r.c < 0 || r.c > 2)
        return false;
    r.live = &comm->eyeResult[r.c];
    r.frozen = EyeFrozen(window);
    r.noSignal = last_mem->lstPresetData[window].pstSdiCommon.fmtSignal == 1;
    r.newer = GetRealIdSearch(ID_EYE_NEW) || GetRealIdSearch(ID_EYE_3G);
    r.debugMode = GetDispMode(1, window) == MODE_DEBUG;
    r.debugView = r.newer && r.debugMode;
    return true;
}

// The timing and alignment jitter rows at the columns `col`; `low` (an
// amplitude too small to measure) shows dashes. The values shown while
// frozen are those `held` keeps.
void MainWindow::EyeJitterRows(short window, const EyeReadout &r, const JitterColumns &col, bool low, bool showOver,
                               EyeHeld &held)
{
    for (bool alignment : {false, true}) {
        const short row = readout_row(alignment ? BOTTOM_ROW : MIDDLE_ROW);
        const char *dashes = alignment ? "C.J: ----" : "T.J: ----";
        JitterPeak &kept = alignment ? held.alignment : held.timing;
        const JitterPeak now = {alignment ? r.live->resultDataA_Jit_Sec : r.live->resultDataT_Jit_Sec,
                                alignment ? r.live->resultDataA_Jit_Ui : r.live->resultDataT_Jit_Ui};
        if (r.noSignal && !r.debugView) {
            charaParam(col.label, row, 1, EyeNoSignalColour(window, r.c, alignment ? A_JIT : T_JIT), dashes, window,
                       1);
        } else if (low) {
            charaParam(col.label, row, 1, TEXT, dashes, window, 1);
        } else {
            const JitterPeak &v = r.frozen ? kept : now;
            EyeJitterValue(window, r.c, alignment, v.sec, v.ui, col, showOver);
            if (!r.frozen)
                kept = now;
        }
    }
}

void MainWindow::EyeDispParamEye(short window)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    EyeReadout r;
    if (!EyeReadoutOf(window, r))
        return;
    const int c = r.c;
    const RESULT_EYE &live = *r.live;
    const bool frozen = r.frozen, noSignal = r.noSignal, newer = r.newer, debugView = r.debugView;
    const bool low = live.resultDataAmp < 100.0f;
    const bool has3g = GetRealIdSearch(ID_EYE_3G);
    const short gen = GetEyeVer(window);
    EyeHeld &h = eyeHeld;
    char text[40];
    if (p.pstEye.eyeAutoMeas == 0 || r.debugMode) {
        // Amplitude.
        const double amp = frozen ? h.amp : live.resultDataAmp;
        if (noSignal || low || (!newer && amp >= 1200.0)) {
            charaParam(16, readout_row(TOP_ROW), 1, TEXT, "Amp: ----", window, 1);
        } else {
            snprintf(text, sizeof(text), "Amp: %5.1fmV", amp);
            charaParam(16, readout_row(TOP_ROW), 1, EyeErrorColour(window, c, AMP), text, window, 1);
        }
        if (!frozen && !noSignal && !low)
            h.amp = live.resultDataAmp;
        // Rise and fall time, each against the class limit.
        const double limit = c == 0 ? 404.4 : c == 1 ? 2222.4 : has3g ? 202.2 : 1e9;
        for (int item : {TR, TF}) {
            const bool rise = item == TR;
            const uint16_t liveValue = rise ? live.resultDataTr : live.resultDataTf;
            const uint16_t v = frozen ? (rise ? h.tr : h.tf) : liveValue;
            const short row = readout_row(rise ? MIDDLE_ROW : BOTTOM_ROW);
            if (noSignal || low || v >= limit) {
                charaParam(16, row, 1, TEXT, rise ? "Tr : ----" : "Tf : ----", window, 1);
            } else {
                const bool error = gen >= 2 && (EyeErrorColour(window, c, item) == ERROR ||
                                                EyeErrorColour(window, c, TRTF) == ERROR);
                snprintf(text, sizeof(text), rise ? "Tr : %4dps" : "Tf : %4dps", v);
                charaParam(16, row, 1, error ? ERROR : comm->eye_4sec_flag == 0 ? SETTLING : TEXT, text, window, 1);
            }
            if (!frozen && !noSignal && !low)
                (rise ? h.tr : h.tf) = liveValue;
        }
        // Timing and alignment jitter.
        EyeJitterRows(window, r, {272, 352, 352, "T.J:"}, low, !r.debugMode, h);
        // Overshoot and undershoot of the 3G unit.
        if (has3g)
            for (int item : {OVERSHOOT, UNDERSHOOT}) {
                const bool over = item == OVERSHOOT;
                const short row = readout_row(over ? MIDDLE_ROW : BOTTOM_ROW);
                const double liveValue = over ? live.resultDataOverShoot : live.resultDataUnderShoot;
                const double v = frozen ? (over ? h.over : h.under) : liveValue;
                if (noSignal && !debugView) {
                    charaParam(656, row, 1, EyeNoSignalColour(window, c, item), over ? "Or: ----" : "Of: ----",
                               window, 1);
                } else if (low) {
                    charaParam(656, row, 1, TEXT, over ? "Or: ----" : "Of: ----", window, 1);
                } else if (v > 300.0 || v < -300.0) {
                    charaParam(656, row, 1, ERROR, over ? "Or: Out of Range" : "Of: Out of Range", window, 1);
                } else {
                    const unsigned short colour = EyeErrorColour(window, c, item);
                    snprintf(text, sizeof(text), "%4.1f%%", v);
                    charaParam(656, row, 1, colour, over ? "Or:" : "Of:", window, 1);
                    charaParam(720, row, 1, colour, text, window, 1);
                }
                if (!frozen && !(noSignal && !debugView) && !low)
                    (over ? h.over : h.under) = liveValue;
            }
    }
    const short f = p.pstEye.eyeFilter;
    EyeFilterRow(window, f, p.pstDisplay.inputNo,
                 f == 4 ? "FILTER: %s-TIMING" : f == 5 ? "FILTER: %s-ALIGNMENT" : "FILTER: %s");
    capRefresh_flg = 0;
}

void MainWindow::EyeDispParamJitter(short window)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    EyeReadout r;
    if (!EyeReadoutOf(window, r))
        return;
    const bool debugView = r.debugView;
    char text[48];
    EyeJitterRows(window, r, {16, 96, 112, "T.J:   "}, false, !debugView, jitterHeld);
    if (p.pstEye.jitSwpPeakHold == 0)
        for (bool alignment : {false, true}) {
            const short row = readout_row(alignment ? BOTTOM_ROW : MIDDLE_ROW);
            const JitterPeak &peak = alignment ? alignmentPeak : timingPeak;
            if (peakRangeOver(window, peak.ui) && !debugView) {
                charaParam(352, row, 1, TEXT, "PEAK:  ", window, 1);
                charaParam(464, row, 1, ERROR, "OVER", window, 1);
            } else {
                snprintf(text, sizeof(text), "PEAK: %5dps(%4.2fUI)", peak.sec, peak.ui);
                charaParam(352, row, 1, TEXT, text, window, 1);
            }
        }
    const short f = p.pstEye.jitSwpFilter;
    EyeFilterRow(window, f, last_mem->lstPanel.inputNo,
                 f == 4 ? "C.J: %s-TIMING" : f == 5 ? "C.J: %s-ALIGNMENT" : "C.J: %s");
    capRefresh_flg = 0;
}

// The spectrum page has no readouts.
void MainWindow::EyeDispParamFft(short) {}
