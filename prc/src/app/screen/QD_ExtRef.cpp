// External-reference phase page of SDI and composite windows: the phase of
// the input against the reference as lines, samples and microseconds, the
// two phase circles, the eight phase memories and the user reference.

#include <cstdio>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "comm.h"
#include "error_table.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// EMPTY_V and EMPTY_H together mark an unused phase memory. Both must match, so a stored 999 lines
// with some other sample count is still shown as a value.
enum { FORMAT_ROWS = 74, REAL_COMPOSITE_TRI = 34, EMPTY_V = 999, EMPTY_H = 9999 };
enum Standard { STD_SD, STD_3A, STD_3G, STD_HD };

// Samples per line, lines per field and lines per frame by format row.
const int16_t extrefFlameDataH[FORMAT_ROWS] = {
    0,    2200, 2200, 2640, 2200, 2200, 2640, 2750, 2750, 2200,  // 0-9
    2200, 2640, 2750, 2750, 1650, 1650, 1980, 3300, 3300, 3960,  // 10-19
    4125, 4125, 1716, 1728, 2200, 2200, 2640, 2200, 2200, 2640,  // 20-29
    2200, 2200, 2640, 2200, 2200, 2640, 2750, 2750, 2200, 2200,  // 30-39
    2640, 2750, 2750, 2200, 2200, 2640, 2750, 2750, 2200, 2200,  // 40-49
    2640, 2750, 2750, 2200, 2200, 2640, 2750, 2750, 2750, 2750,  // 50-59
    2200, 2200, 2640, 2200, 2200, 2640, 2750, 2750, 2750, 2750,  // 60-69
    2750, 2750, 2750, 2750,                                      // 70-73
};
// Half of the frame total below, rounded down: 1125 gives 562, 750 gives exactly 375, 525 gives
// 262. The exact half in rows 14 to 21 is why SetExtRefDisp_Data uses another limit for those
// rows.
const int16_t extrefFlameDataV[FORMAT_ROWS] = {
    0,   562, 562, 562, 562, 562, 562, 562, 562, 562,  // 0-9
    562, 562, 562, 562, 375, 375, 375, 375, 375, 375,  // 10-19
    375, 375, 262, 312, 562, 562, 562, 562, 562, 562,  // 20-29
    562, 562, 562, 562, 562, 562, 562, 562, 562, 562,  // 30-39
    562, 562, 562, 562, 562, 562, 562, 562, 562, 562,  // 40-49
    562, 562, 562, 562, 562, 562, 562, 562, 562, 562,  // 50-59
    562, 562, 562, 562, 562, 562, 562, 562, 562, 562,  // 60-69
    562, 562, 562, 562,                                // 70-73
};
const int16_t extrefFlameDataV_Total[FORMAT_ROWS] = {
    0,    1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125,  // 0-9
    1125, 1125, 1125, 1125, 750,  750,  750,  750,  750,  750,   // 10-19
    750,  750,  525,  625,  1125, 1125, 1125, 1125, 1125, 1125,  // 20-29
    1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125,  // 30-39
    1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125,  // 40-49
    1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125,  // 50-59
    1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125, 1125,  // 60-69
    1125, 1125, 1125, 1125,                                      // 70-73
};
// HD sample period in ns by format row (rows 60-62 on a 3G link: below).
const double extrefSamplePeriodHd[FORMAT_ROWS] = {
    13.5,   13.468, 13.481, 13.468, 13.468, 13.481, 13.468, 13.468, 13.481, 13.468,  // 0-9
    13.481, 13.468, 13.468, 13.481, 13.468, 13.481, 13.468, 13.468, 13.481, 13.468,  // 10-19
    13.468, 13.481, 13.5,   13.5,   13.468, 13.481, 13.468, 13.468, 13.481, 13.468,  // 20-29
    13.468, 13.481, 13.468, 13.468, 13.481, 13.468, 13.468, 13.481, 13.5,   13.5,    // 30-39
    13.5,   13.5,   13.5,   13.468, 13.481, 13.468, 13.468, 13.481, 13.5,   13.5,    // 40-49
    13.5,   13.5,   13.5,   13.468, 13.481, 13.468, 13.468, 13.481, 13.468, 13.481,  // 50-59
    13.468, 13.481, 13.468, 13.468, 13.481, 13.468, 13.468, 13.481, 13.468, 13.481,  // 60-69
    13.468, 13.481, 13.468, 13.481,                                                  // 70-73
};
// Indexed by row minus 60, so a caller must have checked that the row is 60 to 62.
const double extrefSamplePeriod3g[3] = {6.734, 6.74, 6.734};  // rows 60, 61, 62
// All periods are in ns. Samples times period gives one line: 1820 * 34.9206 is about 63556 ns for
// NTSC, and 2270 * 28.1937 about 64000 ns for PAL. A change to a sample count therefore needs the
// matching period changed too.
const double PERIOD_SD = 37.037, PERIOD_NTSC = 34.920639355, PERIOD_PAL = 28.193673621576;
const short NTSC_SAMPLES = 1820, PAL_SAMPLES = 2270;

// The memories and the user reference of one standard, with their ids.
template <typename T> struct RefFields {
    // Pointers to members let one table layout serve both the SDI and the composite record, which
    // are different types.
    int16_t (T::*v)[8], (T::*h)[8];
    int16_t T::*userV, T::*userH;
    // idV and idH are the ids of memory 0. Memory f uses the id plus f, so each block of eight
    // must stay contiguous: for 3A, V takes 1047 to 1054 and H starts at 1055.
    unsigned short idV, idH, idUserV, idUserH;
};
// By Standard.
const RefFields<T_STATUS_SDI> SDI_FIELDS[] = {
    {&T_STATUS_SDI::vDiffSd, &T_STATUS_SDI::hDiffSd, &T_STATUS_SDI::userRefV_Sd, &T_STATUS_SDI::userRefH_Sd, 1095,
     1103, 1117, 1118},
    {&T_STATUS_SDI::vDiff3a, &T_STATUS_SDI::hDiff3a, &T_STATUS_SDI::userRefV_3a, &T_STATUS_SDI::userRefH_3a, 1047,
     1055, 1111, 1112},
    {&T_STATUS_SDI::vDiff3g, &T_STATUS_SDI::hDiff3g, &T_STATUS_SDI::userRefV_3g, &T_STATUS_SDI::userRefH_3g, 1063,
     1071, 1113, 1114},
    {&T_STATUS_SDI::vDiffHd, &T_STATUS_SDI::hDiffHd, &T_STATUS_SDI::userRefV_Hd, &T_STATUS_SDI::userRefH_Hd, 1079,
     1087, 1115, 1116},
};
// SD, HD.
const RefFields<T_ANALOG_STATUS> COMPOSITE_FIELDS[] = {
    {&T_ANALOG_STATUS::vDiffSd, &T_ANALOG_STATUS::hDiffSd, &T_ANALOG_STATUS::userRefV_Sd,
     &T_ANALOG_STATUS::userRefH_Sd, 1531, 1539, 1549, 1550},
    {&T_ANALOG_STATUS::vDiffHd, &T_ANALOG_STATUS::hDiffHd, &T_ANALOG_STATUS::userRefV_Hd,
     &T_ANALOG_STATUS::userRefH_Hd, 1515, 1523, 1547, 1548},
};

// The displayed phase and the last raw register phase, by window and link.
int16_t vParam_static[4][2], hParam_static[4][2];
// The raw phase is kept apart from the displayed one because the user reference has to be stored
// uncorrected, whereas a memory stores the phase after correction.
int16_t backup_tExtRefV[4][2], backup_tExtRefH[4][2];

// Two int16_t pointers into a record: a memory pair or the user reference.
struct Pair {
    // These point into the live record, not at a copy. Writing through them changes the record,
    // and store_pair derives member offsets from their addresses.
    int16_t *v, *h;
    unsigned short idV, idH;
};

// Everything one refresh or action of a window needs to know of its input.
struct ExtRefState {
    // The defaults describe an unusable state: ok stays false and the record pointers null until
    // state_of has accepted the window.
    short w = -1, slot = -1, link = 0, row = 0, linkFormat = 0, edition = 0;
    bool composite = false, ok = false;
    int32_t H = 0, V = 0, VT = 0;
    double period = 0;
    int E = 0;
    // Set for SDI input only. On a composite window they stay false, so linkCase() is false and
    // bothSignals() is true there.
    bool dualCase = false, ed1Case = false, ed6Case = false, noSigA = false, noSigB = false;
    T_STATUS_SDI *sdi = nullptr;
    T_ANALOG_STATUS *analog = nullptr;
    // Index into SDI_FIELDS, or into COMPOSITE_FIELDS when composite is set. The two tables have
    // different orders and lengths, so the value means nothing without the composite flag.
    int standard = STD_HD;  // composite: 0 SD, 1 HD

    // f must be 0 to 7 and the state must be ok, since neither the index nor the record pointer is
    // checked here.
    int16_t &memV(int f) const { return composite ? (analog->*COMPOSITE_FIELDS[standard].v)[f] : (sdi->*SDI_FIELDS[standard].v)[f]; }
    int16_t &memH(int f) const { return composite ? (analog->*COMPOSITE_FIELDS[standard].h)[f] : (sdi->*SDI_FIELDS[standard].h)[f]; }
    Pair memory(int f) const
    {
        if (composite)
            return {&memV(f), &memH(f), (unsigned short)(COMPOSITE_FIELDS[standard].idV + f),
                    (unsigned short)(COMPOSITE_FIELDS[standard].idH + f)};
        return {&memV(f), &memH(f), (unsigned short)(SDI_FIELDS[standard].idV + f),
                (unsigned short)(SDI_FIELDS[standard].idH + f)};
    }
    Pair user() const
    {
        if (composite) {
            const RefFields<T_ANALOG_STATUS> &c = COMPOSITE_FIELDS[standard];
            return {&(analog->*c.userV), &(analog->*c.userH), c.idUserV, c.idUserH};
        }
        const RefFields<T_STATUS_SDI> &c = SDI_FIELDS[standard];
        return {&(sdi->*c.userV), &(sdi->*c.userH), c.idUserV, c.idUserH};
    }
    int16_t selected() const { return composite ? analog->extRefPhaseSdi : sdi->extRefPhaseSdi; }
    // Link B measured against link A, or link A as reference (edition 1).
    bool linkCase() const { return dualCase || ed1Case; }
    bool bothSignals() const { return !noSigA && !noSigB; }
};

// Gathers the input's timing, its record fields and its special cases afresh on each call, so that
// texts, circles and actions decide from the same rules. Callers must test ok before they use the
// pointers.
ExtRefState state_of(MainWindow &mw, short window)
{
    ExtRefState s;
    s.w = mw.GetWindow(window);
    if (s.w < 0 || s.w > 3)
        return s;
    s.slot = mw.GetSlot(s.w);
    s.link = mw.GetAb(s.w, 0) == 1 ? 1 : 0;
    PRESET_DATA_ST &p = last_mem->lstPresetData[s.w];
    s.composite = mw.GetId(s.w) == ID_COMPOSITE;
    s.sdi = &p.pstStatSdi;
    s.analog = &p.pstAnalogStat;
    s.row = mw.GetFormat(s.w);
    s.edition = mw.GetEdition();
    const bool sd = mw.GetHdSd(s.w) == 1;
    const bool validRow = s.row >= 0 && s.row < FORMAT_ROWS;
    // An unknown format row gives zero lines. Callers that divide by H or V test for this first,
    // because an NTSC or PAL input keeps a non-zero H even then.
    s.V = validRow ? extrefFlameDataV[s.row] : 0;
    s.VT = validRow ? extrefFlameDataV_Total[s.row] : 0;
    if (s.composite) {
        s.standard = sd ? 0 : 1;
        const bool tri = mw.GetId_Real(s.w) == REAL_COMPOSITE_TRI;
        // Only this kind of composite input at HD rate is measured in HD samples. The others count
        // NTSC or PAL samples, whatever the format row says about samples per line.
        if (tri && !sd) {
            s.H = validRow ? extrefFlameDataH[s.row] : 0;
            s.period = validRow ? extrefSamplePeriodHd[s.row] : 13.5;
        } else {
            const bool ntsc = mw.GetNtscPal(s.w) == 1;
            s.H = ntsc ? NTSC_SAMPLES : PAL_SAMPLES;
            s.period = ntsc ? PERIOD_NTSC : PERIOD_PAL;
        }
        s.E = p.pstAnalogWfm.extRef;
    } else {
        const T_SDI_CONFIG *cfg = s.slot >= 0 && s.slot < 4 ? &last_mem->lstConfigInput[s.slot].pstSdiConfig : nullptr;
        s.linkFormat = cfg ? cfg->linkFormat : 0;
        const bool is3g = s.linkFormat == 3 || s.linkFormat == 4;
        const bool level3a = is3g && s.slot >= 0 && s.slot < 4 && comm && comm->det3gLevel[s.slot] == 3;
        // SD is tested first and so wins over the link format. Level A is then split from the
        // other 3G inputs, because the two keep separate memories and user references.
        s.standard = sd ? STD_SD : level3a ? STD_3A : is3g ? STD_3G : STD_HD;
        s.H = validRow ? extrefFlameDataH[s.row] : 0;
        // SD has to be settled before the table lookup: rows 22 and 23 hold 13.5 there, not the
        // 37.037 ns of an SD sample.
        if (sd)
            s.period = PERIOD_SD;
        else if (!validRow)
            s.period = 13.5;
        else if (is3g && s.row >= 60 && s.row <= 62)
            s.period = extrefSamplePeriod3g[s.row - 60];
        else
            s.period = extrefSamplePeriodHd[s.row];
        const bool statusPage = mw.GetDispMode(1, s.w) == MODE_STATUS && mw.GetStatusModeSet(s.w) == 2;
        // The condition groups as (link type set, or status page shown), then the choice. When
        // neither holds, E is 0 and the page treats the input as having no external reference.
        s.E = (cfg && cfg->linkType != 0) || statusPage ? p.pstWfm.extRef : 0;
        s.dualCase = (s.linkFormat == 1 || s.linkFormat == 2) && s.sdi->extRefDualLink == 1;
        s.ed1Case = s.edition == 1 && s.sdi->extRefRefrenceSelect == 1;
        s.ed6Case = s.linkFormat == 0 && s.edition == 6 && s.sdi->extRefPhaseModelType == 2 && s.row >= 17 &&
                    s.row <= 21;
        // Without the error table or a valid slot both flags stay false, which counts as both
        // signals present.
        if (s.slot >= 0 && s.slot < 4 && pErrorDetect1s) {
            s.noSigA = pErrorDetect1s[s.slot][0].error.bit.sdiSignal;
            s.noSigB = pErrorDetect1s[s.slot][1].error.bit.sdiSignal;
        }
    }
    s.ok = true;
    return s;
}

// Bit 0 of the register is the lock. Bit 1 is read separately to choose between the HD and BB
// labels.
bool reference_locked() { return (tempExtRefPcb & 1) != 0; }

// The phase texts and circles show the measured phase (else zeros).
bool phase_valid(MainWindow &mw, const ExtRefState &s)
{
    // Link cases come first because they compare the two links with each other: they need both
    // signals but no locked reference.
    if (s.linkCase())
        return s.bothSignals();
    if (s.ed6Case)
        return false;
    return s.E != 0 && reference_locked() && mw.Module1_FormatCheck(s.w) == 1;
}

void text(MainWindow &mw, short x, short y, unsigned short code, const char *t, short w)
{
    mw.charaParam(x, y, 1, code, t, w, 1);
}

// Eight blanks, the same length as "DEFAULT " and "USER REF", for the states in which no kind of
// reference applies.
const char BLANK_KIND[] = "        ";

} // namespace

// Turns the raw register phase into signed lines and samples within about half a frame, stores
// them by window and link, then draws. The statics must be written before the two draw calls,
// which read them instead of taking arguments.
void MainWindow::SetExtRefDisp_Data(short window)
{
    AncInterrupt(window, -1);
    ExtRefState s = state_of(*this, window);
    // H is a divisor below and V a divisor in the circle code, so an unknown format stops here and
    // leaves the previous phase in place.
    if (!s.ok || s.H <= 0 || s.V <= 0)
        return;
    const short w = s.w, L = s.link;
    // The cast makes the registers signed 16-bit values: 0xFFFF counts as -1, not 65535.
    const int32_t cV = (int16_t)tempExtRefV, cH = (int16_t)tempExtRefH;
    // Saved before the user reference is subtracted. ExtRefUserSet stores this value; a corrected
    // one would make a second press lose the first offset.
    backup_tExtRefV[w][L] = (int16_t)cV;
    backup_tExtRefH[w][L] = (int16_t)cH;
    int32_t uV = 0, uH = 0;
    // The user reference is an offset against the external reference, so it is left out when link
    // B is measured against link A.
    if (!s.dualCase) {
        const Pair u = s.user();
        uV = *u.v;
        uH = *u.h;
    }
    // The whole phase as one sample count. With H = 2200, one line and 100 samples give K = 2300,
    // shown below as -1 line and -100 samples.
    int32_t K = (cV - uV) * s.H + (cH - uH);
    // A zero or negative count moves up by one frame. K = 0 becomes 2475000 for 1125 lines of 2200
    // samples, exceeds M, and gives D = 0, so an exact match still reads 0 and 0.
    if (K <= 0)
        K += s.VT * s.H;
    // The largest count shown as negative. For 1125 lines of 2200 samples M is 562 * 2200 + 2199 =
    // 1238599, which reads -562 and -2199; one sample more leaves D = 1236400 and reads +562 and
    // 0. A 750-line frame halves evenly, so it needs no extra line.
    const int32_t M = s.row >= 14 && s.row <= 21 ? s.V * s.H : s.V * s.H + s.H - 1;
    // Past half a frame the shorter way round is shown with the opposite sign. Quotient and
    // remainder come from the same count, so lines and samples do not disagree in sign.
    if (K < 0 || K > M) {
        const int32_t D = s.VT * s.H - K;
        vParam_static[w][L] = (int16_t)(D / s.H);
        hParam_static[w][L] = (int16_t)(D % s.H);
    } else {
        vParam_static[w][L] = (int16_t)-(K / s.H);
        hParam_static[w][L] = (int16_t)-(K % s.H);
    }
    bool zero;
    if (!s.composite && s.linkCase())
        zero = !s.bothSignals();
    else if (s.ed6Case)
        zero = true;
    else
        zero = s.E == 0 || !reference_locked();
    // The stored phase itself is cleared, so the circles return to the centre and ExtRefMemorySet
    // would store zeros in this state.
    if (zero)
        vParam_static[w][L] = hParam_static[w][L] = 0;
    DispExtRefDisp_Param(w);
    ExtRefCelWrite(w);
}

// Draws the memory list, the reference label and the phase texts from the record and the statics.
// It measures nothing, so the phase is that of the last SetExtRefDisp_Data for this window and
// link.
void MainWindow::DispExtRefDisp_Param(short window)
{
    const ExtRefState s = state_of(*this, window);
    if (!s.ok)
        return;
    const short w = s.w;
    char buf[40];
    if (!s.dualCase) {
        for (int i = 0; i < 8; i++) {
            const short y = 319 + 29 * i;
            const int16_t v = s.memV(i), h = s.memH(i);
            if (v == EMPTY_V && h == EMPTY_H) {
                text(*this, 112, y, WHITE, " ----", w);
                text(*this, 240, y, WHITE, "  ----", w);
                continue;
            }
            snprintf(buf, sizeof buf, " %4d", v);
            text(*this, 112, y, WHITE, buf, w);
            // Samples times ns, divided by 1000, gives microseconds: 1100 samples at 13.468 ns are
            // 14.815.
            const double us = h * s.period / 1000;
            snprintf(buf, sizeof buf, " %3.3f", us);
            text(*this, us > -10 && us < 10 ? 256 : 240, y, WHITE, buf, w);
        }
    }

    const Pair u = s.user();
    // A zero pair subtracts nothing, so it is the same as having no user reference. There is no
    // separate flag for it.
    const bool userDefault = *u.v == 0 && *u.h == 0;
    const char *kind = userDefault ? "DEFAULT " : "USER REF";
    unsigned short kindCode = userDefault ? CYAN : GREEN;
    const char *label;
    unsigned short labelCode = WHITE;
    const char *noSignal = s.noSigA && s.noSigB ? " A,BCH NO SIGNAL" : s.noSigA ? " ACH NO SIGNAL"
                                                 : s.noSigB                    ? " BCH NO SIGNAL"
                                                                               : nullptr;
    // The order of this chain matters. Link cases are named before the external reference is
    // looked at, since they work without one; "INT" remains only when no case applies and E is 0.
    if (!s.composite && s.linkCase() && noSignal) {
        label = noSignal;
        labelCode = kindCode = RED;
        kind = BLANK_KIND;
    } else if (!s.composite && s.dualCase) {
        label = " DUAL   : ";
        labelCode = kindCode = CYAN;
        kind = "DEFAULT ";
    } else if (!s.composite && s.ed1Case) {
        label = " SDI A  : ";
    } else if (s.E != 0 && reference_locked()) {
        // A composite input outside the HD kind is labelled BB whatever bit 1 says; for the rest a
        // clear bit 1 means HD.
        const bool hdAllowed = !s.composite || GetId_Real(w) == REAL_COMPOSITE_TRI;
        label = hdAllowed && !(tempExtRefPcb & 2) ? " EXT HD : " : " EXT BB : ";
    } else if (s.E != 0) {
        label = " NO SIGNAL";
        labelCode = RED;
        kind = BLANK_KIND;
    } else {
        label = " INT      ";
        kind = BLANK_KIND;
    }
    text(*this, 96, 551, labelCode, label, w);
    text(*this, 256, 551, kindCode, kind, w);

    // Checked again here because the statics can hold a phase that is no longer valid. The format
    // check is also part of this test but not of the zeroing in SetExtRefDisp_Data. Only the shown
    // numbers become zero; the statics stay.
    const bool valid = phase_valid(*this, s);
    const int v = valid ? vParam_static[w][s.link] : 0, h = valid ? hParam_static[w][s.link] : 0;
    const unsigned short code =
        s.dualCase && pErrorDetectPrint && pErrorDetectPrint[w].error.bit.dualDelay ? RED : WHITE;
    snprintf(buf, sizeof buf, " % 4d", v);
    text(*this, 16, 87, code, buf, w);
    // The blank flag in the format keeps a place for the sign, so a value with one digit before
    // the point is one character shorter and starts 16 further right.
    const double us = h * s.period / 1000;
    snprintf(buf, sizeof buf, " % 3.3f", us);
    text(*this, us > -10 && us < 10 ? 224 : 208, 87, code, buf, w);
    snprintf(buf, sizeof buf, "%5d", h);
    text(*this, s.dualCase && s.row >= 60 && s.row <= 62 ? 240 : 208, 116, code, buf, w);
    // Lines and samples joined into one time. For -1 line and -100 samples at H = 2200 this is
    // -2300 * 13.468 / 1000 = -30.976 microseconds.
    snprintf(buf, sizeof buf, " %6.3f", (h + (double)v * s.H) * s.period / 1000);
    text(*this, 80, 174, code, buf, w);
}

// Draws both circles, or neither when the phase has no meaning. Unlike the texts, which fall back
// to zeros, a failed format check leaves the circles out, in the link cases too.
void MainWindow::ExtRefCelWrite(short window)
{
    const ExtRefState s = state_of(*this, window);
    if (!s.ok || s.H <= 0 || s.V <= 0 || s.ed6Case || Module1_FormatCheck(s.w) != 1)
        return;
    // The link signals are not tested here: SetExtRefDisp_Data has already zeroed the phase if one
    // is missing, so both circles then sit green at the centre.
    if (!((!s.composite && s.linkCase()) || (s.E != 0 && reference_locked())))
        return;
    // The later circle is on top: the moving one when the lines differ.
    if (vParam_static[s.w][s.link] != 0) {
        ExtRefCircleH_Set(s.H, s.link, 1, s.w);
        ExtRefCircleV_Set(s.V, s.link, 1, s.w);
    } else {
        ExtRefCircleV_Set(s.V, s.link, 1, s.w);
        ExtRefCircleH_Set(s.H, s.link, 1, s.w);
    }
}

void MainWindow::ExtRefCircleV_Set(long linesPerField, short link, short on, short window)
{
    if (!on || linesPerField <= 0 || window < 0 || window > 3 || link < 0 || link > 1)
        return;
    const int v = vParam_static[window][link];
    // 294 is the centre, and a full field of lines moves the circle by 226. With 562 lines, v =
    // -281 gives 294 - 113 = 181. Green needs exactly zero lines.
    circleParam(704, (short)(294 + v * 226 / linesPerField), 9, 0, 360, 1, v == 0 ? GREEN : WHITE, window, 1);
}

void MainWindow::ExtRefCircleH_Set(long samplesPerLine, short link, short on, short window)
{
    if (!on || samplesPerLine <= 0 || window < 0 || window > 3 || link < 0 || link > 1)
        return;
    const int h = hParam_static[window][link];
    // A full line of samples moves the circle by 260: h = 1100 of 2200 gives 704 + 130 = 834. Up
    // to 3 samples either way still count as in phase, and at 2200 samples per line that is less
    // than one step of the position.
    circleParam((short)(704 + h * 260 / samplesPerLine), 294, 9, 0, 360, 1, h >= -3 && h <= 3 ? GREEN : WHITE,
                window, 1);
}

namespace {

// Writes a pair into the window's record, mirrors it into the menu's copy
// of the active window, and sends H then V with the window as index.
void store_pair(const ExtRefState &s, const Pair &p, int16_t h, int16_t v)
{
    *p.h = h;
    *p.v = v;
    // Without this mirror the menu's working copy would keep the old pair while the record holds
    // the new one.
    if (s.w == last_mem->lstPanel.displayNo) {
        // The same member in the working copy lies at the same offset.
        const char *rec = s.composite ? (const char *)s.analog : (const char *)s.sdi;
        // The offset is only valid if the copy has the same type as the record it is taken from,
        // so the choice must follow the same composite test as the line above.
        char *copy = s.composite ? (char *)&tCsStatD : (char *)&tStatusD;
        *(int16_t *)(copy + ((const char *)p.h - rec)) = h;
        *(int16_t *)(copy + ((const char *)p.v - rec)) = v;
    }
    send_parameter(p.idH, s.w, h);
    send_parameter(p.idV, s.w, v);
}

// The actions run only with a memory 0..7 selected.
bool action_state(MainWindow &mw, short window, ExtRefState &s)
{
    s = state_of(mw, window);
    // The selection indexes arrays of eight, so a value outside 0 to 7 must stop the action. The
    // two user reference actions obey the same rule although they do not use the index.
    return s.ok && s.selected() >= 0 && s.selected() <= 7;
}

} // namespace

// Stores the phase after correction by the user reference, as last computed for this window and
// link. Nothing is redrawn here, nor in the three actions below.
void MainWindow::ExtRefMemorySet(short window)
{
    ExtRefState s;
    if (action_state(*this, window, s))
        store_pair(s, s.memory(s.selected()), hParam_static[s.w][s.link], vParam_static[s.w][s.link]);
}

// Writes the empty marks to both members; the memory list then shows dashes at its next drawing.
void MainWindow::ExtRefMemoeyClear(short window)
{
    ExtRefState s;
    if (action_state(*this, window, s))
        store_pair(s, s.memory(s.selected()), EMPTY_H, EMPTY_V);
}

// Takes the current raw phase as the new zero. If the next reading is the same, both differences
// in SetExtRefDisp_Data are 0 and the phase reads 0 lines and 0 samples.
void MainWindow::ExtRefUserSet(short window)
{
    ExtRefState s;
    if (action_state(*this, window, s))
        store_pair(s, s.user(), backup_tExtRefH[s.w][s.link], backup_tExtRefV[s.w][s.link]);
}

// A zero pair removes the offset, and the label returns to "DEFAULT" at the next drawing.
void MainWindow::ExtRefUserDefault(short window)
{
    ExtRefState s;
    if (action_state(*this, window, s))
        store_pair(s, s.user(), 0, 0);
}
