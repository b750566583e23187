// The page handlers of the SDI waveform and vector families: a chosen item
// becomes a request for the waveform or vector task; the drawing handlers
// decide which keys and list variants are shown, swap the vector top page by
// display kind, and force back (and send at once) settings the new
// combination no longer allows. Also the small per-window queries of the
// waveform and vector settings.

#include <climits>
#include <cstring>

#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "QD_menu_request.h"
#include "win_main.h"

using namespace menu_page;

namespace {

enum : unsigned short { P_CLR_MATRIX = 695, P_SCALE_UNIT = 699, P_SWEEP_MAG_H = 725, P_AUDIO_NO_CH = 1211,
                        P_AUDIO_DISP_MODE8 = 1213, P_AUDIO_MIX = 1266 };
enum { TASK_WAVE = 0, TASK_VECTOR = 1 };
enum { MATRIX_YCBCR = 0, MATRIX_GBR = 1, MATRIX_RGB = 2, MATRIX_COMPOSITE = 3 };
enum { MAG_X1 = 0, MAG_ACTIVE = 3, MAG_BLANK = 4 };
enum { KIND_CIE = 3, KIND_HISTOGRAM = 2, KIND_VECTOR = 0 };
const uint8_t WAVE_KNOWN[] = {1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                              21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                              40, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 254, 0};
// Every tag here is also in WAVE_KNOWN, so a tag added to this list belongs in both. TagList
// receives the bare arrays without a length, which is why each list closes with 0.
const uint8_t WAVE_REDRAW[] = {3, 7, 25, 29, 31, 32, 33, 39, 40, 45, 49, 0};
const uint8_t VECTOR_KNOWN[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 0};
const uint8_t VECTOR_REDRAW[] = {3, 4, 5, 11, 12, 13, 14, 15, 16, 19, 20, 21, 23, 25, 26, 28, 36, 37, 42, 0};

// Waveform list variants of the H magnification: slot 7 normal, 8 2H,
// 9 composite 1H, 10 composite 2H.
struct MagVariant {
    short sweepH;      // 0 1H, 1 2H
    short composite;   // 1: matrix COMPOSITE
    short overlay;     // -1 any, 0 off, 1 on
    short slot;
    short keeps;       // -1: nothing reset; else every magnification but X1 and this one becomes X1
    bool activeToX1;   // ACTIVE becomes X1
};
// The rows exclude one another and cover each mix of sweep, matrix and overlay, so exactly one
// applies to an H sweep. Overlay matters just in 2H: there it takes the 1H list of the same
// matrix, slot 9 or 7, and resets nothing.
const MagVariant MAG_VARIANTS[] = {
    {0, 0, -1, 7, -1, false},         {0, 1, -1, 9, MAG_ACTIVE, false}, {1, 1, 0, 10, MAG_X1, false},
    {1, 1, 1, 9, -1, false},          {1, 0, 1, 7, -1, false},          {1, 0, 0, 8, -1, true},
};

} // namespace

// --- queries ------------------------------------------------------------------

#define WAVE_QUERY(name, record, member)                                                                               \
    short MainWindow::name(short window) { return last_mem->lstPresetData[GetWindow(window) & 3].record.member; }
// These read the mirror, not the working copy, so an edit still held in tWaveD or tVectorD does
// not show here. The mask with 3 keeps the index inside the four window records whatever GetWindow
// returns.
WAVE_QUERY(GetWaveGainVar, pstWfm, gainVar)
WAVE_QUERY(GetWaveGainMag, pstWfm, gainMag)
WAVE_QUERY(GetWaveSweepH, pstWfm, sweepModeH)
WAVE_QUERY(GetWaveSweepMagH, pstWfm, sweepMagH)
WAVE_QUERY(GetVectorGainVar, pstVector, gainVar)
WAVE_QUERY(GetVectorGainMag, pstVector, gainMag)
#undef WAVE_QUERY

// --- waveform -------------------------------------------------------------------

void MainWindow::TagWaveExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagWaveExec", tag, line);
    static const TagList tags = {WAVE_KNOWN, WAVE_REDRAW};
    Menu2Task(request_for(TASK_WAVE, tags, tag, wave_item_value(*this, tWaveD, tag, pop_value(line))));
}

// Audio displays the new layout cannot show are switched off (in the mirror,
// the working copy of the active window, and c_core); then every window's
// working copies and frames follow the layout.
void MainWindow::LayoutClearAudio()
{
    const short active = GetWindow(-1);
    // Clears one audio member in the windows where it equals `when`; other values stay and send
    // nothing. The member pointer lets one loop serve dispMode8, noCh and mixMode.
    auto clear = [&](int16_t T_AUDIO::*member, unsigned short id, short when) {
        for (short i = 0; i < 4; i++) {
            T_AUDIO &a = last_mem->lstPresetData[i].pstAudio;
            if (a.*member != when)
                continue;
            a.*member = 0;
            // tAudioD belongs to the active window alone. Left unchanged, it would carry the old
            // value back into the mirror at the next ParamAudio store.
            if (i == active)
                tAudioD.*member = 0;
            send_parameter(id, i, 0);
        }
    };
    // The layout choice comes from the panel's working copy, but the multi mode from the mirror.
    // The single layout returns before LayoutFollow; a multi-window layout runs it whether or not
    // something was cleared.
    if (tPanel.displayMultiSel == 1) {
        if (last_mem->lstPanel.displayMultiMode == 0)
            clear(&T_AUDIO::dispMode8, P_AUDIO_DISP_MODE8, 3);
        return;
    }
    if (last_mem->lstPanel.displayMultiMode == 0) {
        clear(&T_AUDIO::noCh, P_AUDIO_NO_CH, 1);
        clear(&T_AUDIO::mixMode, P_AUDIO_MIX, 1);
    }
    LayoutFollow();
}

// Every window's working copies, graticules, frames and list boxes follow a
// multi-window layout.
void MainWindow::LayoutFollow()
{
    ParamCopy(-1, -1);
    disp_scale_all();
    SetGeometryFrameSize();
    for (unsigned char k = 0; k < MENU_KEYS; k++)
        show_listbox(k);
}

// Recomputes the list flags in tWaveDisp from the current settings and corrects the working copies
// on the way. The order counts: the dual-link correction of the matrix comes before the matrix
// switch and the scale limits, so both work with the matrix finally in force.
void MainWindow::TagWaveDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagWaveDispExec", tag, line);
    const short w = GetWindow(-1);
    int16_t *d = tWaveDisp;
    const bool progressive = GetInterProg(w) == 1;
    const bool composite = tWaveD.clrMatrix == MATRIX_COMPOSITE;
    // Takes the member by reference, so the new value is in the working copy for the tests further
    // down, and sends it for this window in the same step. The mirror is not written here.
    auto reset = [&](int16_t &member, short to, unsigned short id) {
        member = to;
        send_parameter(id, w, to);
    };

    d[0] = topPageSetFlag == 1 ? SHOWN : HIDDEN;

    if (tWaveD.sweepMode == 0) {
        strcpy(waveSweepName, "H_SWEEP");
        set(d, {4, 3, 6}, SHOWN);
        set(d, {5, 11, 12, 7, 8, 9, 10}, HIDDEN);
        for (const MagVariant &m : MAG_VARIANTS) {
            if (m.sweepH != (tWaveD.sweepModeH != 0) || m.composite != composite ||
                (m.overlay != -1 && m.overlay != (tWaveD.overlaySel != 0)))
                continue;
            d[m.slot] = SHOWN;
            const short mag = tWaveD.sweepMagH;
            // In composite 1H a magnification of 4 (BLANK) is neither X1 nor the kept 3, so it
            // goes back to 0, while 3 stays. In non-composite 2H without overlay it is the other
            // way round: 3 goes back to 0 and 4 stays.
            if ((m.keeps != -1 && mag != MAG_X1 && mag != m.keeps) || (m.activeToX1 && mag == MAG_ACTIVE))
                reset(tWaveD.sweepMagH, MAG_X1, P_SWEEP_MAG_H);
            break;
        }
        d[13] = SHOWN;
        d[14] = progressive ? HIDDEN : SHOWN;
    } else {
        strcpy(waveSweepName, "V_SWEEP");
        set(d, {4, 7, 8, 9, 10, 13}, HIDDEN);
        set(d, {5, 6, 11}, SHOWN);
        if (progressive) {
            set(d, {12, 14, 3}, HIDDEN);
        } else {
            d[12] = tWaveD.overlaySel != 0 || tWaveD.sweepModeV == 0 ? SHOWN : HIDDEN;
            set(d, {14, 3}, SHOWN);
        }
    }
    // Has to follow both sweep branches, since each of them shows some of these three lists.
    if (tWaveD.overlaySel == 1)
        set(d, {3, 4, 5}, HIDDEN);

    if (tWaveD.curXYsel == 1) {
        strcpy(waveCurUnitName, "Y UNIT");
        d[15] = composite ? SHOWN : HIDDEN;
        d[16] = composite ? HIDDEN : SHOWN;
        d[17] = HIDDEN;
        d[18] = tWaveD.curUnitY == 2 ? SHOWN : HIDDEN;
    } else {
        strcpy(waveCurUnitName, "X UNIT");
        set(d, {15, 16, 18}, HIDDEN);
        d[17] = SHOWN;
    }

    const bool dual = tSdiConfigD.linkFormat != 0 && (tSdiConfigD.dualLinkSystem == 0 || tSdiConfigD.dualLinkSystem == 2);
    d[23] = dual ? HIDDEN : SHOWN;
    d[24] = dual ? SHOWN : HIDDEN;
    // A dual link does not keep YCBCR: the matrix turns to GBR, and the switch below then takes
    // its GBR case, giving the name YGBR and list 20.
    if (dual && tWaveD.clrMatrix == MATRIX_YCBCR)
        reset(tWaveD.clrMatrix, MATRIX_GBR, P_CLR_MATRIX);

    switch (tWaveD.clrMatrix) {
    case MATRIX_GBR:
    case MATRIX_RGB: {
        const bool gbr = tWaveD.clrMatrix == MATRIX_GBR;
        strcpy(waveColorYname, gbr ? "YGBR" : "YRGB");
        d[19] = SHOWN;
        d[20] = gbr ? SHOWN : HIDDEN;
        d[21] = gbr ? HIDDEN : SHOWN;
        set(d, {1, 32}, SHOWN);
        set(d, {2, 33, 22, 25}, HIDDEN);
        break;
    }
    case MATRIX_COMPOSITE:
        set(d, {19, 1, 32, 25}, HIDDEN);
        set(d, {2, 33}, SHOWN);
        d[22] = GetNtscPal(w) == 1 ? SHOWN : HIDDEN;
        break;
    default:
        set(d, {2, 33, 22, 19, 25}, HIDDEN);
        set(d, {32, 1}, SHOWN);
        break;
    }

    // Scale-unit list: the 3G link formats 1-4 take their own variants.
    const short slot = GetSlot(w);
    const bool level3g = slot >= 0 && slot < 4 && GetIdSub_Real(slot) == 10 &&
                         last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat >= 1 &&
                         last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat <= 4;
    const int base = level3g ? 29 : 26;           // the first list of the unit kind
    const int rgb = level3g ? 30 : 27, ycc = level3g ? 31 : 28;
    set(d, {26, 27, 28, 29, 30, 31}, HIDDEN);
    // The base list is shown for every matrix, and the branches below add at most one more: GBR
    // without a 3G format shows 26 and 27, YCBCR with one shows 29 and 31, COMPOSITE just the
    // base.
    d[base] = SHOWN;
    if (level3g && tWaveD.scaleUnit == 1)
        reset(tWaveD.scaleUnit, 0, P_SCALE_UNIT);
    // The numeric scales (values 3-8) the matrix withholds: 255 and FF
    // (4, 5) from GBR and RGB, 150% too from YCbCr, all from COMPOSITE.
    short first, last;
    if (tWaveD.clrMatrix == MATRIX_GBR || tWaveD.clrMatrix == MATRIX_RGB) {
        d[rgb] = SHOWN;
        first = 4, last = 5;
    } else if (tWaveD.clrMatrix == MATRIX_YCBCR) {
        d[ycc] = SHOWN;
        first = 3, last = 5;
    } else {
        first = 3, last = SHRT_MAX;
    }
    // On a dual link a YCBCR matrix has become GBR by now, so scale unit 3 survives and 4 or 5
    // falls back to 0. A value already reset to 0 above lies below every range and is not sent
    // twice.
    if (tWaveD.scaleUnit >= first && tWaveD.scaleUnit <= last)
        reset(tWaveD.scaleUnit, 0, P_SCALE_UNIT);
    d[34] = SHOWN;

    const bool single = tPanel.displayMultiSel == 1;
    set(d, {35, 37}, single ? SHOWN : HIDDEN);
    set(d, {36, 38}, single ? HIDDEN : SHOWN);
}

// --- vector ----------------------------------------------------------------------

void MainWindow::TagVectorExec(short tag, SUB_POP *line)
{
    static const TagList tags = {VECTOR_KNOWN, VECTOR_REDRAW};
    page_request(*this, "TagVectorExec", TASK_VECTOR, tags, tag, line);
}

void MainWindow::TagVectorDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagVectorDispExec", tag, line);
    const short w = GetWindow(-1);
    int16_t *d = tVectorDisp;
    const short kind = tVectorD.modeVec5bar;
    // Rebuilds the top page from vectorTopMenu2 and fills the setup page and its two names. The
    // copies overwrite vectorTopMenu0 and vecSetupMenu at each such draw, so lasting changes
    // belong in the source pages.
    auto setup = [&](const char *name1, const char *name2, TOP *page) {
        memcpy(vectorTopMenu0, vectorTopMenu2, sizeof(TOP) * MENU_KEYS);
        strcpy(vecSetup1Name, name1);
        strcpy(vecSetup2Name, name2);
        memcpy(vecSetupMenu, page, sizeof(TOP) * MENU_KEYS);
        vecSetupFlag = vectorTopFlag;
    };
    if (kind == KIND_VECTOR) {
        setup("COLOR", "SYSTEM", vectorColorMatrixMenu);
        d[1] = SHOWN;
    } else if (kind == KIND_HISTOGRAM) {
        // Histogram and CIE have top pages of their own and skip setup, so the setup names, page
        // and flag keep what the last vector or 5-bar draw left, as does d[1].
        memcpy(vectorTopMenu0, vectorHistoTopMenu, sizeof(TOP) * MENU_KEYS);
        d[5] = tVectorD.histoMode == 2 ? SHOWN : HIDDEN;
    } else if (kind == KIND_CIE) {
        memcpy(vectorTopMenu0, vectorCieTopMenu, sizeof(TOP) * MENU_KEYS);
        d[4] = tVectorD.cieMode == 0 ? SHOWN : HIDDEN;
    } else {
        setup("5BAR", "SETUP", vector5Bar2Menu);
        d[1] = HIDDEN;
    }
    d[2] = GetInterProg(w) == 1 ? HIDDEN : SHOWN;
    d[3] = topPageSetFlag == 1 ? SHOWN : HIDDEN;
    // List 6 needs three things at once: matrix 0, edition 14 and the plain vector kind. List 0
    // needs a nonzero matrix, so the two are not shown together.
    if (tVectorD.clrMatrix == 0) {
        d[0] = HIDDEN;
        d[6] = GetEdition() == 14 && kind == KIND_VECTOR ? SHOWN : HIDDEN;
    } else {
        d[0] = GetNtscPal(w) == 1 ? SHOWN : HIDDEN;
        d[6] = HIDDEN;
    }
}
