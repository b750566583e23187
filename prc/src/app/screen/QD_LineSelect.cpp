// Line select: the selected line of each window and display mode, stepped
// by the knob within the chosen field or the frame, stored in the presets
// (and the menus' mode records for the active window) and sent to c_core;
// the line-number readout, the line marker of the picture and the picture
// position of a line.

#include <cstddef>
#include <cstdio>

#include "QD_LineTiming.h"
#include "QD_TaskScale.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Any other source mode falls through to the final branch of the spread, which covers all the
// modes of one window.
enum { SOURCE_SINGLE = 0, SOURCE_MULTI = 1 };
enum { FIELD1 = 0, FIELD2 = 1, FRAME = 2 };
// Zero is the "on" and "fit" state, so a zeroed preset record has line select on and the picture
// fitted.
enum { LINE_ON = 0, PICTURE_FIT = 0 };
enum LineItem { ITEM_SELECT, ITEM_FIELD, ITEM_VALUE };
// Marks a line that has no place in the active picture; callers compare with it before doing
// arithmetic on a position.
const short NO_LINE = 0x7FFF;

// Where one (board, display mode) keeps its line settings: the three
// consecutive fields lineSelect, lineField, lineValue of its preset record
// and of its mode record, with the parameter id of lineSelect (the other
// two follow it). The SDI status page keeps only the dump line.
struct LineRecord {
    short board, mode;
    // Bytes from the start of one window's preset record, so one row serves all four windows.
    size_t preset;     // offset in PRESET_DATA_ST of the first field
    // One record per mode rather than per window, which is why it may only be written for the
    // active window.
    void *modeRecord;  // the menus' copy of the active window's record
    size_t modeOffset;
    unsigned short id;
    // When true, both offsets and the id already point at the value itself, and the other two
    // items do not exist.
    bool valueOnly;
};

// The offsets are taken from lineSelect alone; the other two items are reached by stepping int16_t
// by int16_t, so the three fields must stay adjacent and in the order of LineItem in every record
// type used here.
#define LINE_ROW(board, mode, member, type, modeRec, id)                                                           \
    {board, mode, offsetof(PRESET_DATA_ST, member.lineSelect), &modeRec, offsetof(type, lineSelect), id, false}

// Each of the three boards has waveform, vector and picture rows, and LineMarkerCalc relies on
// that when it uses a lookup without a null test. Status has a row for SDI only.
const LineRecord LINE_RECORDS[] = {
    LINE_ROW(ID_SDI, MODE_WFM, pstWfm, T_WFM, tWaveD, 680),
    LINE_ROW(ID_SDI, MODE_VECTOR, pstVector, T_VECTOR, tVectorD, 754),
    LINE_ROW(ID_SDI, MODE_PICTURE, pstPicture, T_PICTURE, tPictureD, 821),
    {ID_SDI, MODE_STATUS, offsetof(PRESET_DATA_ST, pstStatSdi.dumpFdValueLine), &tStatusD,
     offsetof(T_STATUS_SDI, dumpFdValueLine), 964, true},
    LINE_ROW(ID_COMPOSITE, MODE_WFM, pstAnalogWfm, T_ANALOG_WFM, tCsWfmD, 1383),
    LINE_ROW(ID_COMPOSITE, MODE_VECTOR, pstAnalogVector, T_ANALOG_VECTOR, tCsVecD, 1453),
    LINE_ROW(ID_COMPOSITE, MODE_PICTURE, pstAnalogPicture, T_ANALOG_PICTURE, tCsPicD, 1495),
    LINE_ROW(ID_MPEG, MODE_WFM, pstMpegWfm, T_MPEG_WFM, tMpegWfmD, 1562),
    LINE_ROW(ID_MPEG, MODE_VECTOR, pstMpegVector, T_MPEG_VECTOR, tMpegVecD, 1636),
    LINE_ROW(ID_MPEG, MODE_PICTURE, pstMpegPicture, T_MPEG_PICTURE, tMpegPicD, 1684),
};
#undef LINE_ROW

// Returns null for a pair without a row, such as the status page of a composite unit; callers that
// accept any mode must test for it.
const LineRecord *line_record(short board, short mode)
{
    for (const LineRecord &r : LINE_RECORDS)
        if (r.board == board && r.mode == mode)
            return &r;
    return nullptr;
}

// Field `item` of the record; null when the record has no such field.
int16_t *line_field(const LineRecord &r, short w, LineItem item, bool modeCopy = false)
{
    if (r.valueOnly && item != ITEM_VALUE)
        return nullptr;
    // ITEM_VALUE is 2, so the value of an ordinary row lies 4 bytes past lineSelect; a value-only
    // row is already at its field.
    const size_t at = r.valueOnly ? 0 : sizeof(int16_t) * item;
    uint8_t *base = modeCopy ? static_cast<uint8_t *>(r.modeRecord) + r.modeOffset
                             : reinterpret_cast<uint8_t *>(&last_mem->lstPresetData[w]) + r.preset;
    return reinterpret_cast<int16_t *>(base + at);
}

// With base id 680, select, field and value are sent as 680, 681 and 682; the status row sends 964
// unchanged.
unsigned short line_id(const LineRecord &r, LineItem item) { return r.valueOnly ? r.id : r.id + item; }

// An index outside the table reads row 0, the "no format" row, instead of running past the array.
const T_V_SAMP &raster(short fmt) { return sys_v_samp_tbl[fmt >= 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0]; }

// Active-line bounds of the format; a composite unit counts the 525-line
// raster from line 1 of each field.
struct Bounds {
    // Starts are included and ends excluded in the size calculations: composite 525 gives 263 - 20
    // = 243 and 525 - 281 = 244 lines.
    short s1, e1, s2, e2;
    bool composite525;
};
Bounds bounds(short fmt, short board)
{
    const T_V_SAMP &r = raster(fmt);
    if (board == ID_COMPOSITE && fmt == FORMAT_525)
        return {20, 263, 281, 525, true};
    return {r.activeStart1, r.activeEnd1, r.activeStart2, r.activeEnd2, false};
}

// Whether a composite unit of real type `real` shows line-select readouts
// beyond the waveform's: type 5, or type 34 on an SD input.
bool composite_full(short real, short fmt) { return real == 5 || (real == 34 && (fmt == FORMAT_525 || fmt == FORMAT_625)); }

} // namespace

// Adds the step to the stored line, wraps it within the chosen field or the frame and hands it to
// LineSelectParamSet for storing and sending. A step of 0 is useful too: it brings the present
// line into range after the field has changed.
void MainWindow::LineMarkerCalc(short step, short window, signed char mode)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    // Mode -2 stands for whatever the window is displaying now.
    const short m = mode == -2 ? GetDispMode(1, w) : mode;
    const short board = GetId(w);
    if ((m != MODE_WFM && m != MODE_VECTOR && m != MODE_PICTURE && m != MODE_STATUS) ||
        (board != ID_SDI && board != ID_COMPOSITE && board != ID_MPEG))
        return;
    PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short sourceMode = last_mem->lstSystem.sourceMode;
    int16_t *value;
    short field;
    if (m == MODE_STATUS) {
        value = &p.pstStatSdi.dumpFdValueLine;
        // The status page has no field setting of its own. On SDI it borrows the waveform's,
        // except in MULTI, where the modes are independent and the whole frame is stepped.
        field = board != ID_SDI || sourceMode == SOURCE_MULTI ? short(FRAME) : p.pstWfm.lineField;
    } else {
        // The guard above leaves nine board and mode pairs here, each with a full row in the
        // table, so neither the lookup nor its fields can be null.
        const LineRecord &r = *line_record(board, m);
        value = line_field(r, w, ITEM_VALUE);
        field = *line_field(r, w, ITEM_FIELD);
    }
    // The sum is held as an int so that the wrapping below works on the true value, negative or
    // past the end.
    int v = *value + step;
    *value = (int16_t)v;

    const short fmt = GetFormat(w);
    int L = raster(fmt).totalLines;
    // Field 1 takes the larger half of an odd raster: 1125 lines give H = 563, so field 1 is 0 to
    // 562 and field 2 is 563 to 1124.
    const int H = (L + 1) / 2;
    const bool sdi525 = fmt == FORMAT_525 && board == ID_SDI;
    const bool interlaced = GetInterProg(w) == 0;
    const bool f1 = interlaced && field == FIELD1, f2 = interlaced && field == FIELD2;
    if (f1) {
        // SDI 525 splits differently: field 1 is 0 to 261. Stepping up from 261 gives 262, which
        // becomes 0, and stepping down from 0 gives 261. Values 263 to 265, left from field 2,
        // become 0 to 2.
        if (sdi525) {
            if (v >= 263 && v <= 265)
                v -= 263;
            else if (v == 262)
                v = 0;
            else if (v < 0)
                v = 261;
        }
        if (v >= H)
            v -= H;
        else if (v < 0)
            v += H;
    } else if (f2) {
        // Field 2 of SDI 525 is 262 to 524: 525 goes back to 262, and 261 goes to 524. A field 1
        // line moves up by 263, so 0 becomes 263.
        if (sdi525) {
            if (v >= 525)
                v -= 263;
            else if (v < 262)
                v += 263;
        } else if (v >= L)
            v = v - L + H;
        else if (v < H) {
            // Stepping down from the first line of field 2 in 1125 gives 562, then 1125, which is
            // one too many and is cut to 1124. A field 1 line such as 0 simply moves to 563.
            v += H;
            if (v == L)
                v = L - 1;
        }
    }
    // Frame wrap, also after a field step.
    if (L <= 0)
        v = 0, L = 1;
    // These terms matter for field 2 only; in frame mode both are 0 and the loop subtracts plain
    // frames, so 1125 becomes 0.
    const int l = f2 ? (sdi525 ? 262 : H) : 0, c = f2 && sdi525 ? 1 : 0;
    for (int i = 0; i < 2 && v >= L + c; i++)
        v = v - L - l - c;
    // In frame mode a negative line gains a whole frame, so -1 becomes 1124. Both loops stop after
    // two turns, which bounds the work but also the size of step they can absorb.
    const int wrap = f1 ? H : f2 && sdi525 ? L - 1 : L;
    for (int i = 0; i < 2 && v < 0; i++)
        v += wrap;
    LineSelectParamSet((short)v, sourceMode, m, w, -1);
}

namespace {

// Stores `item` = x for (window, mode) and sends it when asked; a board or
// mode without the item does nothing.
void store_line_item(MainWindow &mw, LineItem item, short x, short mode, short w, bool send)
{
    // The board is looked up per window, so a value spread over several windows lands in the
    // record that fits each window's own input.
    const LineRecord *r = line_record(mw.GetId(w), mode);
    int16_t *field = r ? line_field(*r, w, item) : nullptr;
    if (!field)
        return;
    *field = x;
    // The menus work on their own copy of the active window's record, so it must change together
    // with the preset.
    if (w == mw.GetWindow(-1))
        *line_field(*r, w, item, true) = x;
    if (send)
        send_parameter(line_id(*r, item), w, x);
}

// Spreads one line item by the source mode: SINGLE to every window and mode
// (sent for window 0 only: c_core spreads a shared line selection itself),
// MULTI to the one window and mode, MULTI_LINE to every mode of the window.
void spread_line_item(MainWindow &mw, LineItem item, short x, short sourceMode, short mode, short w,
                      signed char send)
{
    // Only -1 sends; any other value updates the stored settings silently.
    const bool sending = send == -1;
    static const short VALUE_MODES[] = {MODE_WFM, MODE_VECTOR, MODE_PICTURE, MODE_STATUS};
    // Select and field use the first three modes, since the status row holds nothing but a value.
    // MODE_STATUS must therefore stay last in the list.
    const size_t modes = item == ITEM_VALUE ? 4 : 3;
    if (sourceMode == SOURCE_MULTI) {
        store_line_item(mw, item, x, mode, w, sending);
    } else if (sourceMode == SOURCE_SINGLE) {
        // In SINGLE, a change made from the status page of a non-SDI window is dropped rather than
        // spread to all the windows.
        if (item == ITEM_VALUE && mode == MODE_STATUS && mw.GetId(w) != ID_SDI)
            return;
        // All four windows are stored, each through its own board's rows; pairs without a row are
        // skipped by store_line_item.
        for (short win = 0; win < 4; win++)
            for (size_t k = 0; k < modes; k++)
                store_line_item(mw, item, x, VALUE_MODES[k], win, sending && win == 0);
    } else {
        for (size_t k = 0; k < modes; k++)
            store_line_item(mw, item, x, VALUE_MODES[k], w, sending);
    }
}

} // namespace

// Takes every mode, status included, because the value is the one item the status page has.
void MainWindow::LineSelectParamSet(short value, short sourceMode, short mode, short window, signed char send)
{
    spread_line_item(*this, ITEM_VALUE, value, sourceMode, mode, GetWindow(window), send);
}

void MainWindow::LineOnOffParamSet(short value, short sourceMode, short mode, short window, signed char send)
{
    // Other modes are refused before the spread; otherwise SINGLE, which does not use the mode to
    // choose its targets, would still write to every window.
    if (mode >= MODE_WFM && mode <= MODE_PICTURE)
        spread_line_item(*this, ITEM_SELECT, value, sourceMode, mode, GetWindow(window), send);
}

void MainWindow::FieldParamSet(short value, short sourceMode, short mode, short window, signed char send)
{
    if (mode >= MODE_WFM && mode <= MODE_PICTURE)
        spread_line_item(*this, ITEM_FIELD, value, sourceMode, mode, GetWindow(window), send);
}

// Applies the window's present field setting again across the scope of the current source mode,
// then refits the line to it.
void MainWindow::SingleChangeParamSet(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short dm = GetDispMode(1, w);
    // Modes without a field setting, status among them, take it from the waveform record.
    const short record = dm == MODE_VECTOR || dm == MODE_PICTURE ? dm : short(MODE_WFM);
    const LineRecord *r = line_record(GetId(w), record);
    // A stored field of 255 leaves everything as it is.
    if (!r || *line_field(*r, w, ITEM_FIELD) == 255)
        return;
    // The field must be stored first, because LineMarkerCalc reads it back from the preset to
    // choose the range it wraps in.
    FieldParamSet(*line_field(*r, w, ITEM_FIELD), last_mem->lstSystem.sourceMode, record, w, -1);
    LineMarkerCalc(0, w, dm == MODE_VECTOR || dm == MODE_PICTURE || dm == MODE_STATUS ? dm : short(MODE_WFM));
}

short MainWindow::LineNoGet(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    const short board = GetId(w), mode = GetDispMode(1, w);
    const LineRecord *r = line_record(board, mode);
    if (!r)
        return 0;
    const int v = *line_field(*r, w, ITEM_VALUE);
    if (GetFormat(w) == FORMAT_525 && (board == ID_SDI || board == ID_MPEG))
        return (short)(v + 4 > 525 ? v + 4 - 525 : v + 4);
    return (short)(v + 1);
}

void MainWindow::LineNoDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short mode = GetDispMode(1, w), board = GetId(w);
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    bool shown = false;
    if (board == ID_SDI) {
        // Picture modes 2 to 5 show the line even when line select is off; mode 0 needs it on.
        const short pm = p.pstPicture.mode;
        shown = mode == MODE_WFM     ? GetWaveSweep(w) == 0 && p.pstWfm.lineSelect == LINE_ON
                : mode == MODE_VECTOR ? p.pstVector.lineSelect == LINE_ON && p.pstVector.modeVec5bar != 2
                : mode == MODE_PICTURE
                    ? p.pstPicture.size == PICTURE_FIT &&
                          ((p.pstPicture.lineSelect == LINE_ON && pm == 0) || (pm >= 2 && pm <= 5))
                    : false;
    } else if (board == ID_MPEG) {
        shown = mode == MODE_WFM      ? GetMpegWfmSweep(w) == 0 && p.pstMpegWfm.lineSelect == LINE_ON
                : mode == MODE_VECTOR ? p.pstMpegVector.lineSelect == LINE_ON
                : mode == MODE_PICTURE
                    ? p.pstMpegPicture.size == PICTURE_FIT && p.pstMpegPicture.lineSelect == LINE_ON
                    : false;
    } else if (board == ID_COMPOSITE) {
        // Type 34 keeps the waveform readout on every format, but its vector and picture readouts
        // need an SD input.
        const short real = GetId_Real(w);
        const bool full = composite_full(real, GetFormat(w));
        if (mode == MODE_WFM && (full || real == 34))
            shown = p.pstAnalogWfm.sweepMode == 0 && p.pstAnalogWfm.lineSelect == LINE_ON;
        else if (mode == MODE_VECTOR && full)
            shown = p.pstAnalogVector.lineSelect == LINE_ON;
        else if (mode == MODE_PICTURE && full)
            shown = p.pstAnalogPicture.size == PICTURE_FIT && p.pstAnalogPicture.lineSelect == LINE_ON;
    }
    if (!shown)
        return;
    char text[32];
    snprintf(text, sizeof(text), "  LINE_No:%5d", LineNoGet(w));
    const bool dualPicture = mode == MODE_PICTURE && display_layout() == LAYOUT_DUAL;
    charaCursor(0, dualPicture ? 990 : 630, 1, 15, text, w, 1);
}

// Maps a stored line to a row of the picture, or NO_LINE when it is outside the active lines. Both
// fields cover the same rows, so a line of field 2 lies level with its counterpart in field 1.
short MainWindow::VideoDispLineNoGet(short line, short window)
{
    const short w = GetWindow(window);
    const short fmt = GetFormat(w);
    const Bounds b = bounds(fmt, GetId(w));
    if (b.s1 == 0)
        return NO_LINE;
    // The 525 and 625 heights are lower because the result is stretched below: 535 * 1.01 and 525
    // * 1.03 both come to about 540, the height of the other formats.
    const int P = fmt == FORMAT_525 ? 535 : fmt == FORMAT_625 ? 525 : 540;
    const int a = line;
    bool field1, field2;
    if (b.composite525) {
        field1 = a >= b.s1 && a < b.e1;
        field2 = a > b.s2 && a < b.e2;
    } else {
        field1 = a >= b.s1 && a < b.e1;
        field2 = a >= b.s2 && a < b.e2;
    }
    int y;
    const int both = (b.e1 - b.s1) + (b.e2 - b.s2);
    if (field1)
        y = b.s2 == b.e2 ? (a - b.s1) * P / (b.e1 - b.s1) : (a - b.s1) * 2 * P / both;
    else if (field2)
        y = (a - b.s2) * 2 * P / both;
    else
        return NO_LINE;
    // The adjustment goes in before the SD stretch, so it is scaled along with the position.
    y = (int16_t)y + raster(fmt).lineAdjust;
    if (fmt == FORMAT_525)
        return round(y * 1.01);
    if (fmt == FORMAT_625)
        return round(y * 1.03);
    return (short)y;
}

short MainWindow::getCenterVideoLineNo()
{
    const short w = GetWindow(-1);
    const short fmt = GetFormat(w);
    const Bounds b = bounds(fmt, GetId(w));
    if (raster(fmt).totalLines == 0)
        return NO_LINE;
    // A stored FIELD2 is ignored on a progressive raster, whose field 2 is empty. For composite
    // 525 the middle of field 2 is 281 + 244 / 2 = 403, and of field 1 it is 20 + 243 / 2 = 141.
    if ((GetInterProg(w) == 0 || b.composite525) && tPictureD.lineField == FIELD2)
        return b.s2 + (b.e2 - b.s2) / 2;
    return b.s1 + (b.e1 - b.s1) / 2;
}

namespace {

// The picture's vertical position of a line in the window's layout, from the
// top of the screen; each layout shifts some formats by a line.
short picture_line_y(short y, short fmt)
{
    // The shift is applied before the fixed offset of 63: row 0 of format 1 lands at 65 in the
    // single layout and at 62 in the dual one.
    switch (display_layout()) {
    case LAYOUT_SINGLE:
        if (fmt == 1 || fmt == 2 || fmt == 4 || fmt == 5)
            y += 2;
        else if (fmt == 3 || fmt == 6 || (fmt >= 14 && fmt <= 23))
            y += 1;
        break;
    case LAYOUT_QUAD:
        if (fmt == FORMAT_525 || fmt == FORMAT_625)
            y -= 1;
        break;
    case LAYOUT_DUAL:
        if ((fmt >= 1 && fmt <= 6) || fmt == FORMAT_525 || fmt == FORMAT_625)
            y -= 1;
        break;
    default:
        break;
    }
    return y + 63;
}

} // namespace

// The conditions match those of LineNoDisp for picture mode and must change together with them, or
// the readout and the marker would no longer appear together.
void MainWindow::VideoLineMarker(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || GetDispMode(1, w) != MODE_PICTURE)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short board = GetId(w), fmt = GetFormat(w);
    short line;
    if (board == ID_SDI) {
        const short pm = p.pstPicture.mode;
        if (p.pstPicture.size != PICTURE_FIT || !((p.pstPicture.lineSelect == LINE_ON && pm == 0) || (pm >= 2 && pm <= 5)))
            return;
        line = p.pstPicture.lineValue;
    } else if (board == ID_MPEG) {
        if (p.pstMpegPicture.size != PICTURE_FIT || p.pstMpegPicture.lineSelect != LINE_ON)
            return;
        line = p.pstMpegPicture.lineValue;
    } else if (board == ID_COMPOSITE) {
        if (p.pstAnalogPicture.size != PICTURE_FIT || p.pstAnalogPicture.lineSelect != LINE_ON ||
            !composite_full(GetId_Real(w), fmt))
            return;
        line = p.pstAnalogPicture.lineValue;
    } else
        return;
    const short y = VideoDispLineNoGet(line, w);
    // A line in the blanking can be selected and numbered, but it has no row in the picture and
    // gets no marker.
    if (y == NO_LINE)
        return;
    const short at = picture_line_y(y, fmt);
    lineParam(10, at, 1014, at, 1, 0, 15, w, 1);
}

// Takes the percentage of field 1, or of the whole frame when the format is progressive: 50
// percent of 1125 progressive lines is line value 562. Outside the active picture it returns -1,
// not NO_LINE.
short MainWindow::AvPhaseLineMarker(short window, short percent)
{
    const short w = GetWindow(window);
    const short fmt = GetFormat(w);
    const T_V_SAMP &r = raster(fmt);
    const int n = r.field1Lines != 0 ? r.field1Lines : r.totalLines;
    const short y = VideoDispLineNoGet((short)(n * percent / 100), w);
    return y == NO_LINE ? -1 : picture_line_y(y, fmt);
}
