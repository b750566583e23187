/*
 * Turns the CEA-608 words of one window into a 32 by 15 caption map. InterruptCc handles display
 * mode, lost signal, time-out and changed settings, then moves words one by one from the ring to
 * CcMapCcDecode. That drops doubled codes, waits for a caption mode code and then offers the other
 * words to five decoders, which move the cursor or write cells. Cursor, attributes and mode live
 * in tEtcParam of the shared segment beside the six planes; the doubled-code state and the change
 * copies are file-level. The helpers need a window of 0 to 3 and an attached segment, which both
 * entry functions check.
 */
#include "QD_closed_caption_map_detect.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "QD_closed_caption_ringbuff.h"
#include "QD_closed_caption_sub.h"
#include "c_core.h"

namespace {

const int COLUMNS = 32, ROWS = 15, LAST_COLUMN = COLUMNS - 1, LAST_ROW = ROWS - 1;
// Bounds the work of one InterruptCc call; words beyond it stay in the ring for the next.
const int WORDS_PER_REFRESH = 512;
const uint8_t EMPTY = 255;

enum : uint16_t {
    RCL = 0x1420, RU2 = 0x1425, RU3 = 0x1426, RU4 = 0x1427, RDC = 0x1429, TR = 0x142A, RTD = 0x142B,
    BS = 0x1421, DER = 0x1424, EDM = 0x142C, CR = 0x142D, ENM = 0x142E, EOC = 0x142F,
    // Not a roll-up code, so CcMapCcCrSub takes it as a scroll of the whole map.
    SCROLL_ALL = 0xFFFF,
};
// Miscellaneous control codes come as 0x14xx (field 1) and 0x15xx (field 2).
uint16_t misc(uint16_t word) { return (word >> 8) == 0x15 ? (uint16_t)(word - 0x0100) : word; }
bool is_misc(uint16_t word) { return (word >> 8) == 0x14 || (word >> 8) == 0x15; }

const uint16_t MODE_CODES[] = {RCL, RU2, RU3, RU4, RDC, TR, RTD};
bool is_mode(uint16_t word)
{
    return is_misc(word) && std::find(std::begin(MODE_CODES), std::end(MODE_CODES), misc(word)) != std::end(MODE_CODES);
}
// A range test is enough because the three codes are consecutive; 0x1526 folds to 0x1426 and
// counts as RU3.
bool is_roll_up(uint16_t word) { return is_misc(word) && misc(word) >= RU2 && misc(word) <= RU4; }
// The control range whose doubled copies are looked at.
bool in_control_range(uint16_t w)
{
    // Preamble codes have a low byte of 0x40 or more and fall outside, so both copies pass;
    // decoding one twice gives the same cursor and attribute.
    const uint8_t lo = w & 0xFF, hi = w >> 8;
    return lo >= 0x20 && lo <= 0x2F && (hi == 0x11 || hi == 0x14 || hi == 0x15 || hi == 0x17);
}
// A repeat of one of these is dropped without raising CcDoubleControlFlag.
bool no_flag_code(uint16_t w) { return w == EDM || w == ENM || w == EOC; }
bool in_doubled_set(uint16_t w) { return is_mode(w) || no_flag_code(w); }

// Preamble address codes: the first byte and the rows (1-based) of its two
// second-byte ranges, 0x40-0x5F and 0x60-0x7F (0: none).
const struct {
    uint8_t first;
    int8_t row_low, row_high;
} PAC_ROWS[] = {
    {0x11, 1, 2}, {0x12, 3, 4}, {0x15, 5, 6}, {0x16, 7, 8}, {0x17, 9, 10},
    {0x10, 11, 0}, {0x13, 12, 13}, {0x14, 14, 15},
};
// Foreground attribute of PAC second bytes 0x40-0x4F and mid-row codes
// 0x1120-0x112D: colour in bits 0-6, underline in bit 7.
const uint8_t COLOUR_ATTRIB[16] = {1, 0x81, 2, 0x82, 3, 0x83, 4, 0x84, 5, 0x85, 6, 0x86, 7, 0x87, 8, 0x88};
const uint8_t UNDERLINE = 0x80;
// Background of codes 0x1020-0x102F.
const uint8_t BACKGROUND[16] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0};
// Tab offsets: code and columns.
const struct {
    uint16_t code;
    int8_t columns;
} TAB_OFFSETS[] = {{0x1721, 1}, {0x1722, 2}, {0x1723, 3}};

// Decoder state of each window.
struct Decoder {
    uint16_t doubleControl = 0;      // last control word, doubled-code suppression
    uint16_t backupTempData = 0;     // last caption-mode word
    uint16_t doubleControlText = 0;  // held first copy of a doubled special character
};
Decoder decoders[4];

// InterruptCc's change copies of each window, and of the time-out count.
CcSettings refreshCopy[4];
// The last textCount seen, so that the time-out acts on the step to 0.
int16_t textCountCopy[4] = {255, 255, 255, 255};
// CcMapCcDecode's own change copies, for whichever window it decodes.
struct {
    CcSettings settings{0, 0, 0, 0, 255};
    // No window has this number, so the first word decoded resets the doubled-code state.
    short window = 255;
} decodeCopy;
short backupSingleWindow = 255;
bool oneMoreReset = false;

T_ETC_PARAM &etc(short w) { return cc_main_param()->tEtcParam[w]; }
uint8_t *cell(int mapNo, short w, int x, int y) { return &CcMapCcMemoryPt(mapNo, w)->map[x][y]; }
bool pop_on(short w) { return misc(etc(w).ccMapCcStartFlag) == RCL && is_misc(etc(w).ccMapCcStartFlag); }
// Plane number of the memory that writes go to: display (0) or, while
// pop-on builds its caption, non-display (1).
int target(short w) { return pop_on(w) ? 1 : 0; }
// Stops at column 31: from 30 a tab of 3 gives 31, and further characters overwrite that last
// column.
void cursor_right(short w, int n) { etc(w).ccPosX = (int8_t)std::min(etc(w).ccPosX + n, LAST_COLUMN); }
void invalidate(short w)
{
    // The all-255 copy makes the next comparison in InterruptCc differ, which forces the full
    // reset there.
    refreshCopy[w] = CcSettings{};
    textCountCopy[w] = 255;
}

// The doubled-code filter: false drops the word.
bool keep_word(uint16_t w, short window)
{
    // The flag at 1 means that control codes come doubled, learnt from a repeated mode code: of
    // 0x1420 0x1420 the first is kept, the second is dropped and raises the flag. Until then BS,
    // DER, CR, mid-row and tab codes pass each time, as two in a row may be two commands.
    uint16_t &dc = decoders[window].doubleControl;
    uint8_t &f = cc_main_param()->CcDoubleControlFlag[window];
    if (!in_control_range(w)) {
        // A text or preamble word ends a pair, so the same code after it counts as new.
        dc = 0;
        return true;
    }
    if (f != 1) {
        if (!in_doubled_set(w)) {
            dc = 0;
            return true;
        }
        if (w != dc) {
            dc = w;
            return true;
        }
        if (!no_flag_code(w))
            f = 1;
        return false;
    }
    if (dc == 0) {
        dc = w;
        return true;
    }
    if (w == dc) {
        // Forgetting the code after its second copy lets four CR words act as two line breaks.
        // Mode codes, EDM, ENM and EOC stay remembered, so further copies are dropped too.
        if (!in_doubled_set(w))
            dc = 0;
        return false;
    }
    // A different mode code right after a remembered control code lowers the flag until a mode
    // code is repeated again.
    if (is_mode(w))
        f = 0;
    dc = w;
    return true;
}

// A mode code (or, before any, a dropped word): step 6 of the decoding.
void take_mode(uint16_t w, short window)
{
    T_ETC_PARAM &e = etc(window);
    const bool fresh = w != decoders[window].backupTempData;
    // Non-mode words that come before the first mode are stored too, so a mode code after one
    // counts as fresh.
    decoders[window].backupTempData = w;
    if (!is_mode(w))
        return;
    if (is_roll_up(w)) {
        // CcMapCcCrSub compares the cursor with this starting row to tell whether the roll-up
        // window still has to fill.
        if (fresh)
            e.rollup_ccPosY = e.ccPosY;
    } else if (misc(w) == RCL) {
        // Only the non-display planes are emptied, so the caption on view stays while the next one
        // is built.
        if (fresh)
            for (int n : {1, 3, 5})
                CcMapCcMemoryClr(n, window);
    } else if (fresh || misc(w) == TR) {
        // Must come before the assignments below, because it sets the mode to 0 and the attribute
        // to 255. A repeated TR empties the map again; a repeated RDC or RTD does not.
        CcMapCcMemoryInit(window);
    }
    e.ccAtrFlag = 1;
    e.ccAtrBgFlag = 0;
    e.ccMapCcStartFlag = w;
}

}  // namespace

void InterruptCc(short window)
{
    if (window < 0 || window > 3 || !cc_main_param())
        return;
    const CcSettings now = cc_settings(window, false);
    T_ETC_PARAM &e = etc(window);
    // The call after a settings change resets planes and state once more, but keeps the ring, so
    // words that arrived in between are still decoded.
    if (oneMoreReset) {
        CcMapCcMemoryInit(window);
        CcRegInitSub(window);
        oneMoreReset = false;
    }
    if (!cc_picture_mode(window)) {
        e.textCount = -1;
        // With no valid copy left, a return to picture mode starts with the full reset.
        invalidate(window);
        if (cc_signal_lost(window)) {
            CcRegInitSub(window);
            CcRingBuffClear(window);
        }
        return;
    }
    if (cc_signal_lost(window)) {
        CcRegInitSub(window);
        invalidate(window);
    }
    // The invalidated copy sends this same call through the full reset below, which also discards
    // the words still in the ring.
    if (e.textCount == 0 && textCountCopy[window] != 0) {
        exe_almCc(window);
        e.textCount = -1;
        invalidate(window);
    } else {
        textCountCopy[window] = e.textCount;
    }
    const PRESET_DATA_ST &d = last_mem->lstPresetData[window];
    if (now != refreshCopy[window] || window != backupSingleWindow) {
        // One window decodes at a time: a standard of 0 clears the low four select bits of the
        // other three.
        for (short other = 0; other < 4; other++)
            if (other != window)
                CcCcDecSelectChWrite(d.pstPicture.ccDisp_Smpte, 0, other);
        CcCcDecSelectSysWrite(d.pstPicture.ccFmt_Smpte, window);
        CcCcDecSelectChWrite(d.pstPicture.ccDisp_Smpte, d.pstPicture.ccStd, window);
        CcMapCcMemoryInit(window);
        CcRegInitSub(window);
        CcRingBuffClear(window);
        oneMoreReset = true;
        refreshCopy[window] = now;
        backupSingleWindow = window;
    }
    if (d.pstPicture.ccStd == 0) {
        e.textCount = -1;
        return;
    }
    if (d.pstPicture.ccDisp_Smpte >= 4 && d.pstPicture.ccDisp_Smpte <= 7)
        e.textCount = -1;
    // Taken once, so words that arrive during the loop wait for the next call.
    const uint16_t written = manage.ccRingBuffWriteCounter[window];
    const uint8_t signal = (uint8_t)d.pstSdiCommon.fmtSignal;
    for (int n = 0; n < WORDS_PER_REFRESH; n++) {
        const uint16_t r = manage.ccRingBuffReadCounter[window];
        // The second test leaves a half-arrived word alone: with the write counter at 101 and the
        // read counter at 100, only its low byte is there. The mask covers a write counter of 0,
        // where the byte before is 8191.
        if (r == written || r == ((written - 1) & CC_RING_MASK))
            break;
        CcInterrupt_pictureOnly(window);
        CcMapCcDecode(signal, window);
    }
}

void CcMapCcDecode(uint8_t signalFormat, short window)
{
    if (window < 0 || window > 3 || !cc_main_param())
        return;
    T_MAIN_PARAM &p = *cc_main_param();
    if (signalFormat == 1) {
        CcMapCcMemoryInit(window);
        decoders[window].doubleControl = 0;
        p.CcDoubleControlFlag[window] = 0;
        return;
    }
    const CcSettings now = cc_settings(window, false);
    // One copy serves all windows, so a change of window also resets the filter and the first code
    // is not taken for a repeat.
    if (now != decodeCopy.settings || window != decodeCopy.window) {
        decoders[window].doubleControl = 0;
        p.CcDoubleControlFlag[window] = 0;
        decodeCopy.settings = now;
        decodeCopy.window = window;
    }
    const uint16_t w = p.tCcCcFifoOutput[window];
    // Leaving before keep_word means that a zero word between two copies of a code does not break
    // the pair.
    if (w == 0)
        return;
    T_ETC_PARAM &e = p.tEtcParam[window];
    const T_PICTURE &pic = last_mem->lstPresetData[window].pstPicture;
    if (pic.ccStd == 1) {
        // Each non-zero word restarts the time-out, even one that the filter then drops. The cast
        // turns a negative channel into a large one, which gets -1.
        e.textCount = (uint16_t)pic.ccDisp_Smpte < 4 ? 16 : -1;
        if (!keep_word(w, window))
            return;
    } else {
        e.textCount = -1;
    }
    // Text and positions count only once a mode is set. The five code ranges do not overlap, so
    // the order of the decoders does not decide which one acts.
    if (e.ccMapCcStartFlag != 0 && !is_mode(w)) {
        CcMapCcPosDecode(w, window);
        CcMapCcMrcDecode(w, window);
        CcMapCcBgDecode(w, window);
        CcMapCcMccDecode(w, window);
        CcMapCcTextDecode(w, window);
        return;
    }
    take_mode(w, window);
}

void CcMapCcPosDecode(uint16_t word, short window)
{
    const uint8_t first = word >> 8, second = word & 0xFF;
    if (second < 0x40 || second > 0x7F)
        return;
    for (const auto &r : PAC_ROWS) {
        if (r.first != first)
            continue;
        // 0x1470 gives row 15, stored as 14; 0x1060 has no row in the table and is ignored.
        const int row = second < 0x60 ? r.row_low : r.row_high;
        if (row == 0)
            return;
        etc(window).ccPosY = (int8_t)(row - 1);
        CcMapCcPosX_Decode(second, window);
        return;
    }
}

void CcMapCcPosX_Decode(uint8_t second, short window)
{
    T_ETC_PARAM &e = etc(window);
    // The second byte's upper range only selects the other row, so 0x60-0x7F folds onto 0x40-0x5F.
    const uint8_t b = second >= 0x60 ? (uint8_t)(second - 0x20) : second;
    if (b >= 0x40 && b <= 0x4F) {
        e.ccAtrFlag = COLOUR_ATTRIB[b - 0x40];
        e.ccPosX = 0;
    } else if (b >= 0x50 && b <= 0x5F) {
        // Indent codes keep the colour and change only the underline. 0x57 switches it on and
        // gives column 7 / 2 * 4 = 12, by integer division.
        e.ccAtrFlag = (uint8_t)((e.ccAtrFlag & ~UNDERLINE) | (b & 1 ? UNDERLINE : 0));
        e.ccPosX = (int8_t)((b - 0x50) / 2 * 4);
    }
}

void CcMapCcMrcDecode(uint16_t word, short window)
{
    T_ETC_PARAM &e = etc(window);
    if (word >= 0x1120 && word <= 0x112F) {
        // 0x1123 picks entry 3, 0x82: colour 2 underlined. 0x112E and 0x112F keep the colour and
        // switch only the underline.
        if (word <= 0x112D)
            e.ccAtrFlag = COLOUR_ATTRIB[word - 0x1120];
        else
            e.ccAtrFlag = (uint8_t)((e.ccAtrFlag & ~UNDERLINE) | (word == 0x112F ? UNDERLINE : 0));
        CcMapCcCharWrite(0x20, window);
    }
    if (e.ccPosX > LAST_COLUMN)
        e.ccPosX = LAST_COLUMN;
}

void CcMapCcBgDecode(uint16_t word, short window)
{
    // Characters written from now on carry this value; 0x1024 picks entry 4, background 3.
    if (word >= 0x1020 && word <= 0x102F)
        etc(window).ccAtrBgFlag = BACKGROUND[word - 0x1020];
}

void CcMapCcMccDecode(uint16_t word, short window)
{
    for (const auto &t : TAB_OFFSETS)
        if (word == t.code)
            cursor_right(window, t.columns);
    if (!is_misc(word))
        return;
    // Folded to field 1, so 0x152D reaches CR as well. Mode codes do not arrive here, as
    // CcMapCcDecode sends them to take_mode.
    switch (misc(word)) {
    case BS: CcMapCcBs(window); break;
    case DER: CcMapCcDer(window); break;
    case EDM:
        for (int n : {0, 2, 4})
            CcMapCcMemoryClr(n, window);
        break;
    case CR: CcMapCcCr(window); break;
    case ENM:
        for (int n : {1, 3, 5})
            CcMapCcMemoryClr(n, window);
        break;
    case EOC: CcMapCcCopyDisplay(window); break;
    default: break;
    }
}

void CcMapCcTextDecode(uint16_t word, short window)
{
    uint16_t &dt = decoders[window].doubleControlText;
    if (word >= 0x0001 && word <= 0x007F) {
        dt = 0;
        CcMapCcCharWrite((uint8_t)word, window);
        cursor_right(window, 1);
        return;
    }
    const bool special = word >= 0x1130 && word <= 0x113F;
    const bool extended = (word >= 0x1220 && word <= 0x123F) || (word >= 0x1320 && word <= 0x133F);
    if (!special && !extended) {
        dt = 0;
        return;
    }
    // While codes come doubled, only the second of two equal words is acted on; a lone one is held
    // and never written.
    if (cc_main_param()->CcDoubleControlFlag[window] == 1 && (dt == 0 || dt != word)) {
        dt = word;  // the first copy of a doubled pair
        return;
    }
    dt = 0;
    // Extended characters write nothing. CEA-608 sends a plain substitute just before each, and
    // that one stays on the map.
    if (!special)
        return;
    if (word != 0x1139)  // the transparent space only moves on
        CcMapCcCharWrite((uint8_t)(0x90 + (word & 0xF)), window);
    cursor_right(window, 1);
}

T_MAP_PARAM *CcMapCcMemoryPt(int mapNo, short window)
{
    T_MAIN_PARAM &p = *cc_main_param();
    // The order matters: each display plane is at an even number with its non-display twin one
    // above, which target() and CcMapCcCopyDisplay rely on.
    T_MAP_PARAM *planes[] = {p.CcDisplayMemory, p.CcNonDisplayMemory, p.CcDisplayMemory_Attrib,
                             p.CcNonDisplayMemory_Attrib, p.CcDisplayMemory_BgAttrib, p.CcNonDisplayMemory_BgAttrib};
    return &(mapNo >= 0 && mapNo <= 5 ? planes[mapNo] : planes[0])[window];
}

void CcMapCcMemoryClr(int mapNo, short window) { memset(CcMapCcMemoryPt(mapNo, window)->map, EMPTY, sizeof(T_MAP_PARAM)); }

namespace {
// One plane (0 characters, 2 attributes, 4 background) at the cursor, in
// the memory that writes go to.
void write_at_cursor(int plane, uint8_t data, short window)
{
    const T_ETC_PARAM &e = etc(window);
    // Keeps the write inside the map whatever the cursor in the shared segment holds.
    const int x = std::clamp<int>(e.ccPosX, 0, LAST_COLUMN), y = std::clamp<int>(e.ccPosY, 0, LAST_ROW);
    *cell(plane + target(window), window, x, y) = data;
}
}  // namespace

void CcMapCcCharWrite(uint8_t data, short window)
{
    write_at_cursor(0, data, window);
    write_at_cursor(2, etc(window).ccAtrFlag, window);
    write_at_cursor(4, etc(window).ccAtrBgFlag, window);
}
void CcMapCcAttribWrite(uint8_t data, short window) { write_at_cursor(2, data, window); }
void CcMapCcAttribBgWrite(uint8_t data, short window) { write_at_cursor(4, data, window); }

void CcMapCcCopyDisplay(short window)
{
    // The planes are exchanged, not copied: the caption that was on view ends up in the
    // non-display memory.
    for (int n : {0, 2, 4})
        std::swap(*CcMapCcMemoryPt(n, window), *CcMapCcMemoryPt(n + 1, window));
}

void CcMapCcCr(short window)
{
    T_ETC_PARAM &e = etc(window);
    if (is_roll_up(e.ccMapCcStartFlag)) {
        CcMapCcCrSub(e.ccMapCcStartFlag, window);
        e.ccPosX = 0;
        return;
    }
    e.ccPosX = 0;
    // On the last row the map scrolls and the cursor stays there; elsewhere the cursor just moves
    // down.
    if (e.ccPosY + 1 > LAST_ROW) {
        CcMapCcCrSub(SCROLL_ALL, window);
        e.ccPosY = LAST_ROW;
    } else {
        e.ccPosY++;
    }
}

void CcMapCcCrSub(uint16_t code, short window)
{
    T_ETC_PARAM &e = etc(window);
    // The number of rows that move up: 1 for RU2, 2 for RU3, 3 for RU4 and 14 for a full scroll.
    const int d = is_roll_up(code) ? misc(code) - RU2 + 1 : LAST_ROW;
    const int y = std::clamp<int>(e.ccPosY, 0, LAST_ROW);
    // Near the top the window fills before it scrolls. RU3 started on row 0 moves to rows 1 and 2
    // on the first two CRs; the third finds 2 < 2 false and scrolls rows 0 to 2.
    if (d <= 3 && y <= e.rollup_ccPosY && e.rollup_ccPosY < d) {
        e.ccPosY = (int8_t)std::min(y + 1, LAST_ROW);
        e.rollup_ccPosY++;
        return;
    }
    // Rows top..bottom - 1 of the display memory take the row below; the
    // attributes of row `bottom` are erased.
    const int bottom = d <= 3 ? y : LAST_ROW;
    const int top = std::max(bottom - d, 0);
    for (int x = 0; x < COLUMNS; x++) {
        // Runs downwards so that each row is read before it is overwritten.
        for (int row = top; row < bottom; row++)
            for (int n : {0, 2, 4})
                *cell(n, window, x, row) = *cell(n, window, x, row + 1);
        *cell(2, window, x, bottom) = EMPTY;
    }
}

void CcMapCcDer(short window)
{
    const T_ETC_PARAM &e = etc(window);
    const int y = std::clamp<int>(e.ccPosY, 0, LAST_ROW);
    // Only attributes are blanked, from the cursor to the right edge; the character bytes stay.
    for (int x = std::max<int>(e.ccPosX, 0); x < COLUMNS; x++)
        *cell(2 + target(window), window, x, y) = EMPTY;
}

void CcMapCcBs(short window)
{
    T_ETC_PARAM &e = etc(window);
    // At column 0 the cursor stays, and that cell's own attribute is erased.
    if (e.ccPosX > 0)
        e.ccPosX--;
    CcMapCcAttribWrite(EMPTY, window);
}
