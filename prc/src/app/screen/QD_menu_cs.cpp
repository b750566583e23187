// The page handlers of the composite (NTSC/PAL) unit's waveform, vector,
// picture and status families: a chosen item becomes a request for the
// composite task of the display mode; the drawing handlers decide which keys
// and lists the unit, the input format and the layout allow.

#include <cstring>

#include "disp_qt.h"
#include "last_mem.h"
#include "QD_menu_request.h"
#include "win_main.h"

using namespace menu_page;

namespace {

// These numbers name the task a request goes to. Each Exec handler below passes its own one, with
// the lists of item numbers for its page.
enum { TASK_WAVE = 0, TASK_VECTOR = 1, TASK_PICTURE = 3, TASK_STATUS = 4 };
// The composite unit whose waveform offers a scale unit, and the 525- and
// 625-line format indexes on which it does not.
const short REAL_ID_SCALE_UNIT = 34, FORMAT_525 = 22, FORMAT_625 = 23;
const short EDITION_RF_ENV = 8;
const short PICTURE_FIT = 0;

// Each list ends with a 0, so 0 cannot be an item number here, and NONE is that closing 0 alone.
// Item 254 lies outside the run 1 to 43 and shares a case with 43 in TagCsWfmExec.
const uint8_t CS_WAVE_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 254, 0};
const uint8_t CS_WAVE_REDRAW[] = {3, 6, 22, 23, 32, 36, 0};
const uint8_t CS_VECTOR_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                   24, 25, 26, 27, 28, 0};
const uint8_t CS_VECTOR_REDRAW[] = {5, 6, 7, 14, 22, 0};
const uint8_t CS_PICTURE_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                    24, 25, 26, 27, 28, 29, 30, 0};
const uint8_t CS_PICTURE_REDRAW[] = {9, 10, 11, 12, 15, 29, 0};
const uint8_t CS_STATUS_KNOWN[] = {1, 2, 3, 4, 5, 0};
const uint8_t NONE[] = {0};

} // namespace

// --- waveform -------------------------------------------------------------------

void MainWindow::TagCsWfmExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCsWfmExec", tag, line);
    const short w = GetWindow(-1);
    // The chosen line supplies the value by default. The cases below replace it where the request
    // has to carry a setting from the working copies instead.
    short value = pop_value(line);
    switch (tag) {
    case 21:
        // The span is signed: a delta of 120 against a reference of 100 stores 20, and the reverse
        // stores -20. The mask keeps the index within 0 to 3, and the value of the request stays
        // as the line gave it.
        tDispQt.csCursorYSpan[w & 3] = tCsWfmD.curValYDelta - tCsWfmD.curValYRef;
        break;
    case 28: value = tAnalogConfigD.inputCh; break;
    case 29: value = tCsWfmD.overlaySel; break;
    case 30: value = tCsWfmD.displayCh; break;
    case 31: value = tCsWfmD.extRef; break;
    case 32: value = tDisplay.inputNo; break;
    case 43:
    case 254:
        value = tPanel.displayMultiMode;
        // The layout is followed before the request goes out, and only when the selection is not
        // the single window, 1.
        if (tPanel.displayMultiSel != 1)
            LayoutFollow();
        break;
    default: break;
    }
    static const TagList tags = {CS_WAVE_KNOWN, CS_WAVE_REDRAW};
    Menu2Task(request_for(TASK_WAVE, tags, tag, value));
}

void MainWindow::TagCsWfmDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCsWfmDispExec", tag, line);
    const short w = GetWindow(-1);
    int16_t *d = tCsWfmDisp;
    const bool progressive = GetInterProg(w) == 1;

    const short slot = GetSlot(w), format = GetFormat(w);
    // The slot range is tested first, so GetIdSub_Real is called only with 0 to 3. A unit 34 in
    // slot 2 shows the key, but with format 22 or 23 the key is hidden.
    d[15] = slot >= 0 && slot < 4 && GetIdSub_Real(slot) == REAL_ID_SCALE_UNIT && format != FORMAT_525 &&
                    format != FORMAT_625
                ? SHOWN
                : HIDDEN;

    // Both branches write the same eight entries, 1 to 6, 8 and 9, so no key keeps its state from
    // the other sweep. Interlace decides entry 9 in both, but entry 1 only in the V sweep.
    if (tCsWfmD.sweepMode == 0) {
        strcpy(csWfmSweepName, "H_SWEEP");
        set(d, {2, 1, 4, 8, 5}, SHOWN);
        set(d, {6, 3}, HIDDEN);
        d[9] = progressive ? HIDDEN : SHOWN;
    } else {
        strcpy(csWfmSweepName, "V_SWEEP");
        set(d, {2, 8, 5}, HIDDEN);
        set(d, {6, 4, 3}, SHOWN);
        set(d, {9, 1}, progressive ? HIDDEN : SHOWN);
    }

    d[14] = GetEdition() == EDITION_RF_ENV ? SHOWN : HIDDEN;

    // Entries 10 to 12 are also written in both branches. Entry 12 needs the Y cursor and a Y unit
    // of 2 together.
    if (tCsWfmD.curXYsel == 1) {
        strcpy(csWfmCurUnitName, "Y UNIT");
        d[12] = tCsWfmD.curUnitY == 2 ? SHOWN : HIDDEN;
        d[11] = SHOWN;
        d[10] = HIDDEN;
    } else {
        strcpy(csWfmCurUnitName, "X UNIT");
        set(d, {12, 11}, HIDDEN);
        d[10] = SHOWN;
    }

    d[13] = tPanel.displayMultiSel == 1 ? SHOWN : HIDDEN;
}

// --- vector ----------------------------------------------------------------------

void MainWindow::TagCsVecExec(short tag, SUB_POP *line)
{
    static const TagList tags = {CS_VECTOR_KNOWN, CS_VECTOR_REDRAW};
    // No item of this page replaces its value, so the shared helper does the work that
    // TagCsWfmExec spells out.
    page_request(*this, "TagCsVecExec", TASK_VECTOR, tags, tag, line);
}

// NTSC offers SETUP, PAL the NTSC display.
void MainWindow::TagCsVecDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCsVecDispExec", tag, line);
    const bool ntsc = GetNtscPal(GetWindow(-1)) == 1;
    tCsVecDisp[0] = ntsc ? SHOWN : HIDDEN;
    tCsVecDisp[2] = ntsc ? HIDDEN : SHOWN;
    // Hidden for both standards, whereas entries 0 and 2 are always opposites.
    tCsVecDisp[1] = HIDDEN;
}

// --- picture ---------------------------------------------------------------------

void MainWindow::TagCsPicExec(short tag, SUB_POP *line)
{
    static const TagList tags = {CS_PICTURE_KNOWN, CS_PICTURE_REDRAW};
    page_request(*this, "TagCsPicExec", TASK_PICTURE, tags, tag, line);
}

// The markers and the line select only fit the picture at FIT size; MENU OFF
// only the single-window layout.
void MainWindow::TagCsPicDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCsPicDispExec", tag, line);
    set(tCsPicDisp, {0, 1}, tCsPicD.size == PICTURE_FIT ? SHOWN : HIDDEN);
    tCsPicDisp[2] = tPanel.displayMultiSel == 1 ? SHOWN : HIDDEN;
}

// --- status ----------------------------------------------------------------------

void MainWindow::TagCsStatusExec(short tag, SUB_POP *line)
{
    // The redraw list is empty: no status item is named as needing a redraw.
    static const TagList tags = {CS_STATUS_KNOWN, NONE};
    page_request(*this, "TagCsStatusExec", TASK_STATUS, tags, tag, line);
}

void MainWindow::TagCsStatusDispExec(short tag, SUB_POP *line) { RecordPageHandler("TagCsStatusDispExec", tag, line); }
