// The MPEG unit's waveform pages: a chosen item becomes a request for the
// MPEG waveform task; the drawing handler decides which keys and list
// variants the sweep, cursor, colour matrix and layout allow, and forces
// back (and sends at once) a magnification or scale unit the new
// combination no longer offers. Also the per-window queries of the MPEG
// waveform and vector settings.

#include <cstring>

#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "QD_menu_request.h"
#include "win_main.h"

using namespace menu_page;

int16_t tMpegWfmL;  // the variable of the single-entry composite % unit list

namespace {

// Ids that reset() hands to send_parameter; each belongs to one member, P_SWEEP_MAG_H to sweepMagH
// and P_SCALE_UNIT to scaleUnit.
enum : unsigned short { P_SWEEP_MAG_H = 1607, P_SCALE_UNIT = 1581 };
enum { TASK_WAVE = 0, MATRIX_YCBCR = 0, MATRIX_GBR = 1, MATRIX_RGB = 2, MATRIX_COMPOSITE = 3 };
const uint8_t MPEG_WFM_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                  25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                                  46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 254, 0};
const uint8_t MPEG_WFM_REDRAW[] = {3, 7, 25, 29, 31, 32, 33, 39, 40, 45, 49, 0};

// The H magnification list shown (words 7-10) by sweep, matrix and overlay,
// and the magnifications it cannot keep.
struct MagRow {
    short sweepH;     // 0 1H, 1 2H
    bool composite;   // colour matrix COMPOSITE
    short overlay;    // -1 any, 0 off, 1 on
    short word;
    // Tells whether the stored magnification must go back to 0; null when the row's list leaves it
    // alone.
    bool (*drops)(short mag);
};
// The rows do not overlap and cover sweepH 0 and 1 with each matrix and overlay choice, so at most
// one matches. A new row must keep this, because the search stops at its first hit.
const MagRow MAG_ROWS[] = {
    {0, true, -1, 9, [](short m) { return m != 0 && m != 3; }},
    {0, false, -1, 7, nullptr},
    {1, true, 1, 9, nullptr},
    {1, true, 0, 10, [](short m) { return m != 0; }},
    {1, false, 1, 7, nullptr},
    {1, false, 0, 8, [](short m) { return m == 3; }},
};

} // namespace

// These read the stored record of the given window, not the working record tMpegWfmD that the
// handlers below use.
#define MPEG_QUERY(name, record, member)                                                                               \
    short MainWindow::name(short window) { return window_data(GetWindow(window)).record.member; }
MPEG_QUERY(GetMpegWfmGainVar, pstMpegWfm, gainVar)
MPEG_QUERY(GetMpegWfmGainMag, pstMpegWfm, gainMag)
MPEG_QUERY(GetMpegWfmSweepH, pstMpegWfm, sweepModeH)
MPEG_QUERY(GetMpegWfmSweepMagH, pstMpegWfm, sweepMagH)
MPEG_QUERY(GetMpegVecGainVar, pstMpegVector, gainVar)
MPEG_QUERY(GetMpegVecGainMag, pstMpegVector, gainMag)
#undef MPEG_QUERY

void MainWindow::TagMpegWfmExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegWfmExec", tag, line);
    static const TagList tags = {MPEG_WFM_KNOWN, MPEG_WFM_REDRAW};
    Menu2Task(request_for(TASK_WAVE, tags, tag, wave_item_value(*this, tMpegWfmD, tag, pop_value(line))));
}

// Works from tMpegWfmD into the words of tMpegWfmDisp. Later blocks overwrite or depend on earlier
// ones, so their order matters; a selector value without a branch leaves its words and name as
// they were.
void MainWindow::TagMpegWfmDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegWfmDispExec", tag, line);
    const short w = GetWindow(-1);
    int16_t *d = tMpegWfmDisp;
    T_MPEG_WFM &r = tMpegWfmD;
    const bool progressive = GetInterProg(-1) != 0;
    const bool composite = r.clrMatrix == MATRIX_COMPOSITE;
    // Clears the working member and sends the same 0 for this window, so the record and the sent
    // parameter agree.
    auto reset = [&](int16_t &member, unsigned short id) {
        member = 0;
        send_parameter(id, w, 0);
    };

    if (r.sweepMode == 1) {
        strcpy(mpegWfmSweepName, "V_SWEEP");
        set(d, {4, 7, 8, 9, 10, 13}, HIDDEN);
        set(d, {5, 6, 11}, SHOWN);
        if (progressive) {
            set(d, {3, 12, 14}, HIDDEN);
        } else {
            set(d, {3, 14}, SHOWN);
            // Hidden only with the overlay off and sweepModeV other than 0.
            d[12] = r.overlaySel != 0 ? SHOWN : r.sweepModeV != 0 ? HIDDEN : SHOWN;
        }
    } else if (r.sweepMode == 0) {
        strcpy(mpegWfmSweepName, "H_SWEEP");
        set(d, {3, 4, 6, 13}, SHOWN);
        set(d, {5, 11, 12, 7, 8, 9, 10}, HIDDEN);
        d[14] = progressive ? HIDDEN : SHOWN;
        // All four list words were hidden just above, so the matching row shows exactly one.
        // Example: 2H, matrix GBR, overlay off picks word 8; a stored magnification of 3 is then
        // reset to 0 and sent, while 2 stays.
        for (const MagRow &m : MAG_ROWS) {
            if (m.sweepH != r.sweepModeH || m.composite != composite ||
                (m.overlay >= 0 && (m.overlay != 0) != (r.overlaySel != 0)))
                continue;
            d[m.word] = SHOWN;
            if (m.drops && m.drops(r.sweepMagH))
                reset(r.sweepMagH, P_SWEEP_MAG_H);
            break;
        }
    }
    // Must follow the sweep branches: the overlay hides words 3 to 5 whatever the sweep has just
    // put there.
    if (r.overlaySel == 1)
        set(d, {3, 4, 5}, HIDDEN);

    if (r.curXYsel == 1) {
        strcpy(mpegWfmCurUnitName, "Y UNIT");
        d[15] = composite ? SHOWN : HIDDEN;
        d[16] = composite ? HIDDEN : SHOWN;
        d[17] = HIDDEN;
        // Word 18 depends on the Y unit alone, so it can be shown next to word 15 or 16.
        d[18] = r.curUnitY == 2 ? SHOWN : HIDDEN;
    } else {
        strcpy(mpegWfmCurUnitName, "X UNIT");
        set(d, {15, 16, 18}, HIDDEN);
        d[17] = SHOWN;
    }

    switch (r.clrMatrix) {
    case MATRIX_YCBCR:
        set(d, {19, 2, 22, 27}, HIDDEN);
        set(d, {1, 26, 23}, SHOWN);
        break;
    case MATRIX_GBR:
    // GBR and RGB differ only in the key name and in which of words 20 and 21 is shown. The other
    // matrices leave those two words untouched and hide word 19.
    case MATRIX_RGB:
        strcpy(mpegWfmColorYname, r.clrMatrix == MATRIX_GBR ? "YGBR" : "YRGB");
        set(d, {19, 1, 26}, SHOWN);
        d[20] = r.clrMatrix == MATRIX_GBR ? SHOWN : HIDDEN;
        d[21] = r.clrMatrix == MATRIX_GBR ? HIDDEN : SHOWN;
        set(d, {2, 27, 22, 23}, HIDDEN);
        break;
    case MATRIX_COMPOSITE:
        set(d, {1, 26, 19, 23}, HIDDEN);
        set(d, {2, 27}, SHOWN);
        d[22] = GetNtscPal(w) == 1 ? SHOWN : HIDDEN;
        break;
    default: break;
    }

    // The general range check comes first, so the matrix checks see a unit already corrected.
    // Example: unit 7 becomes 0 and is sent once; unit 4 passes here but is reset under COMPOSITE,
    // which keeps 0 to 2. YCBCR refuses only 3, and GBR and RGB keep 0 to 5.
    if (r.scaleUnit > 5)
        reset(r.scaleUnit, P_SCALE_UNIT);
    if (r.clrMatrix == MATRIX_YCBCR) {
        d[24] = HIDDEN, d[25] = SHOWN;
        if (r.scaleUnit == 3)
            reset(r.scaleUnit, P_SCALE_UNIT);
    } else if (composite) {
        d[24] = HIDDEN, d[25] = HIDDEN;
        if (r.scaleUnit > 2)
            reset(r.scaleUnit, P_SCALE_UNIT);
    } else {
        d[24] = SHOWN, d[25] = HIDDEN;
    }

    const bool single = tPanel.displayMultiSel == 1;
    // Words 28 and 30 are the opposite of 29 and 31, so one of each pair is shown.
    d[28] = d[30] = single ? SHOWN : HIDDEN;
    d[29] = d[31] = single ? HIDDEN : SHOWN;
}
