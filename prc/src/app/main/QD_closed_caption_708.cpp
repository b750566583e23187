/*
 * Turns the caption bytes waiting in a window's ring into text cells and window settings in the
 * shared segment. InterruptCc708 is the per-refresh entry: it reacts to lost signal and changed
 * settings, then runs cc708decoder and stores the read position that comes back. The decoder sorts
 * bytes by range into control codes, window and pen commands, and characters; the handlers change
 * the editor state in cc708ed and the cells the viewer side can read. Each handler returns the
 * position after its command, or the position it was given when bytes are still missing, and the
 * decoder then stops and leaves the command in the ring. All of them measure against one write
 * position, CtWrRB, taken at the start of the run.
 */
#include "QD_closed_caption_708.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "QD_closed_caption_ringbuff.h"
#include "QD_closed_caption_sub.h"
#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_act3_eye_sub1.h"

CC708Edit cc708ed;

// {xmin, ymin, xmax, ymax} of the caption area in display pixels: other
// formats (1080 lines and the rest), 720 lines, 525 lines, 625 lines.
const int16_t SafeActionTable[4][4] = {
    {152, 64, 872, 603},
    {152, 64, 871, 603},
    {152, 131, 869, 790},
    {152, 133, 871, 789},
};

namespace {

using Segment = decltype(T_CC708::Window[0][0]);
using Editor = decltype(cc708ed.sWin[0].cWin[0]);

const int ARRAY_ROWS = 20, ARRAY_COLUMNS = 42;
// Eight-bit levels for the two-bit colour components of the stream; component value 2, for
// example, becomes 0xAA.
const uint8_t CPT[4] = {0x04, 0x55, 0xAA, 0xFF};
// Lies outside 0-7, so current() turns it into -1 and commands that need a current window do
// nothing.
const int16_t NO_WINDOW = 255;
const uint8_t RST = 0x8F;
enum { DIR_LEFT_TO_RIGHT, DIR_RIGHT_TO_LEFT, DIR_TOP_TO_BOTTOM, DIR_BOTTOM_TO_TOP };
const int16_t JUSTIFY_FULL = 3;

// Change copies of each window, its service among them.
CcSettings copies[4];
// Refreshes after a service change until the buffers are cleared; one for
// all windows.
int CtCc708Reset = 0;
// Ring write position copied by cc708decoder at the start of a run. available() counts up to it,
// so handle_cc_c1 and handle_cc_c0_ext1_p16 depend on that copy, and bytes that arrive during a
// run wait for the next one.
uint16_t CtWrRB = 0;

// Null while no shared memory address is set. seg() does not test for it, so the test belongs at
// the entry, as in InterruptCc708 and clrCc708SvcBuf.
T_CC708 *segment(void) { return reinterpret_cast<T_CC708 *>(manage.shmaddr_cc708); }
Segment &seg(short w, int c) { return segment()->Window[w][c]; }
Editor &ed(short w, int c) { return cc708ed.sWin[w].cWin[c]; }
// The mask wraps the index, so callers can add a parameter offset to idx even when a command runs
// over the end of the ring.
uint8_t ring_at(short w, uint16_t idx) { return manage.ccRingBuff[w][idx & CC_RING_MASK]; }
// Bytes from idx up to the write position, the command byte included. Subtracting before masking
// keeps the count right after a wrap: idx 3 bytes before the ring's end and a write position of 2
// give 5.
uint16_t available(uint16_t idx) { return (uint16_t)((CtWrRB - idx) & CC_RING_MASK); }
// The current caption window, or -1.
int current(short w)
{
    const int16_t c = cc708ed.sWin[w].id;
    return c >= 0 && c <= 7 ? c : -1;
}
// Takes two bits each for red, green and blue and ignores the top two, which callers read as
// opacity or border type. For p = 0x2D the components are 2, 3, 1, giving 0xAA, 0xFF, 0x55.
void colour(uint8_t p, uint8_t &r, uint8_t &g, uint8_t &b)
{
    r = CPT[p >> 4 & 3];
    g = CPT[p >> 2 & 3];
    b = CPT[p & 3];
}

// Cell routines within the window's own rows and columns and the array.
bool inside(short w, int c, int x, int y)
{
    // Both limits are needed: a definition can ask for up to 64 columns while the array has 42, so
    // cells from column 42 on are dropped instead of written past the row.
    return x >= 0 && y >= 0 && x < std::min<int>(ed(w, c).cc, ARRAY_COLUMNS) && y < std::min<int>(ed(w, c).rc, ARRAY_ROWS);
}
void cpCapt(short w, int c, int sx, int sy, int dx, int dy)
{
    if (inside(w, c, sx, sy) && inside(w, c, dx, dy))
        seg(w, c).capt[dy][dx] = seg(w, c).capt[sy][sx];
}
void clrCapt(short w, int c, int x, int y)
{
    if (inside(w, c, x, y))
        seg(w, c).capt[y][x] = CC708TX{};
}
void clear_cells(short w, int c) { memset(seg(w, c).capt, 0, sizeof seg(w, c).capt); }

// A line of cells: a row (`rows` true, index y) or a column (index x).
void copy_line(short w, int c, bool rows, int src, int dst)
{
    const int n = rows ? ed(w, c).cc : ed(w, c).rc;
    for (int k = 0; k < n; k++)
        rows ? cpCapt(w, c, k, src, k, dst) : cpCapt(w, c, src, k, dst, k);
}
void clear_line(short w, int c, bool rows, int line)
{
    const int n = rows ? ed(w, c).cc : ed(w, c).rc;
    for (int k = 0; k < n; k++)
        rows ? clrCapt(w, c, k, line) : clrCapt(w, c, line, k);
}
// Lines first..last take the next one (toward the end), in that order.
void pull_back(short w, int c, bool rows, int first, int last)
{
    // Ascending order matters: each line is read as a source before it is overwritten. Going down
    // would spread the last line over all of them.
    for (int k = first; k <= last; k++)
        copy_line(w, c, rows, k + 1, k);
}
// Lines last down to first take the one before.
void push_on(short w, int c, bool rows, int first, int last)
{
    // Descending for the same reason as pull_back ascends: line k - 1 must still hold its old text
    // when it is copied to k.
    for (int k = last; k >= first; k--)
        copy_line(w, c, rows, k - 1, k);
}

// Carriage return toward the start of the lines (scroll up or left): the
// new pen position along the scroll.
int16_t move_to_start(short w, int c, bool rows, int16_t p, int16_t &old)
{
    const int n = rows ? ed(w, c).rc : ed(w, c).cc;
    // Without full justification the pen walks to the last line first; once there, the text
    // scrolls by one, the last line is emptied and the pen stays.
    if (ed(w, c).jst != JUSTIFY_FULL) {
        if (p < n - 1)
            return (int16_t)(p + 1);
        pull_back(w, c, rows, 0, n - 2);
        clear_line(w, c, rows, n - 1);
        return p;
    }
    // With full justification p counts from the middle line, and m is the real line, matching how
    // place() finds its line for this scroll direction.
    const int m = (n - 1) / 2 + p;
    if (m >= n - 1) {
        pull_back(w, c, rows, 0, m - 1);
        clear_line(w, c, rows, n - 1);
        return p;
    }
    if (p == 0 || p == old) {
        old = p;
        return (int16_t)(p + 1);
    }
    old = p;
    pull_back(w, c, rows, 0, m - 1);
    clear_line(w, c, rows, m);
    return p;
}
// Carriage return toward the end of the lines (scroll down or right).
int16_t move_to_end(short w, int c, bool rows, int16_t p, int16_t &old)
{
    const int n = rows ? ed(w, c).rc : ed(w, c).cc;
    if (ed(w, c).jst != JUSTIFY_FULL) {
        if (p != 0)
            return (int16_t)(p - 1);
        push_on(w, c, rows, 1, n - 1);
        clear_line(w, c, rows, 0);
        return 0;
    }
    const int m = (n - 1) / 2 - p;
    if (m == 0) {
        push_on(w, c, rows, 1, n - 1);
        clear_line(w, c, rows, 0);
        return p;
    }
    if (p == 0 || p == old) {
        old = p;
        return (int16_t)(p + 1);
    }
    old = p;
    push_on(w, c, rows, m + 1, n - 1);
    clear_line(w, c, rows, m);
    return p;
}

// Remembered positions of the four scrolls, shared by all windows.
int16_t oldUp = 0, oldDown = 0, oldLeft = 0, oldRight = 0;

}  // namespace

int16_t CR_UpMoveBottomClear(short w, int c, int16_t j) { return move_to_start(w, c, true, j, oldUp); }
int16_t CR_DownMoveTopClear(short w, int c, int16_t j) { return move_to_end(w, c, true, j, oldDown); }
int16_t CR_LeftMoveRightClear(short w, int c, int16_t i) { return move_to_start(w, c, false, i, oldLeft); }
int16_t CR_RightMoveLeftClear(short w, int c, int16_t i) { return move_to_end(w, c, false, i, oldRight); }

namespace {

bool printable(uint16_t d) { return (d >= 0x20 && d <= 0x7F) || d >= 0xA0; }

// Writes `data` by print direction and justification.
void place(short w, int c, uint16_t data)
{
    Editor &e = ed(w, c);
    const bool horizontal = e.pd == DIR_LEFT_TO_RIGHT || e.pd == DIR_RIGHT_TO_LEFT;
    const bool reversed = e.pd == DIR_RIGHT_TO_LEFT || e.pd == DIR_BOTTOM_TO_TOP;
    // Along the print direction: length, pen, and the line across it.
    const int n = horizontal ? e.cc : e.rc;
    const int p = horizontal ? e.i : e.j;
    int line = horizontal ? e.j : e.i;
    // Under full justification the pen's line is an offset from the middle of the window, and its
    // sign follows the scroll direction; in the other modes the pen's line is used as it is.
    if (e.jst == JUSTIFY_FULL) {
        if (horizontal)
            line = e.sd == DIR_BOTTOM_TO_TOP ? (e.rc - 1) / 2 + e.j : e.sd == DIR_TOP_TO_BOTTOM ? e.rc / 2 - e.j : e.j;
        else
            line = e.sd == DIR_RIGHT_TO_LEFT ? (e.cc - 1) / 2 + e.i : e.sd == DIR_LEFT_TO_RIGHT ? e.cc / 2 - e.i : e.i;
    }
    // Lets the justification code below work in reading order only. With n = 10 and a reversed
    // direction, reading position 0 is cell 9.
    auto at = [&](int a) { return reversed ? n - 1 - a : a; };  // along position in the window
    auto copy = [&](int from, int to) {
        horizontal ? cpCapt(w, c, at(from), line, at(to), line) : cpCapt(w, c, line, at(from), line, at(to));
    };
    int a = p;
    // The text moves one cell toward its start and the new character goes into the last cell,
    // whatever the pen position is.
    if (e.jst == 1) {
        a = n - 1;
        for (int k = 0; k <= n - 2; k++)
            copy(k + 1, k);
        horizontal ? clrCapt(w, c, at(a), line) : clrCapt(w, c, line, at(a));
    } else if (e.jst >= 2) {
        // The writing position grows at half the pen's speed, and the text moves back one cell on
        // even pens. With n = 11, pens 0, 1, 2 write at 5, 6, 6, the last one after the shift.
        a = (n + p) / 2;
        if (p % 2 == 0 && p != 0)
            for (int k = 0; k <= a - 1; k++)
                copy(k + 1, k);
    }
    const int x = horizontal ? at(a) : line, y = horizontal ? line : at(a);
    // The pen and the line computed above can fall outside the window or the array; such a
    // character is dropped before the cell is addressed.
    if (!inside(w, c, x, y))
        return;
    CC708TX &t = seg(w, c).capt[y][x];
    t.text = data;
    t.fr = e.fr, t.fg = e.fg, t.fb = e.fb;
    t.br = e.br, t.bg = e.bg, t.bb = e.bb;
    t.er = e.er, t.eg = e.eg, t.eb = e.eb;
    t.prmtr.bit.u = e.prmtr_u & 1;
    t.prmtr.bit.i = e.prmtr_i & 1;
}

}  // namespace

void append_character(short w, uint16_t data)
{
    const int c = current(w);
    if (c < 0)
        return;
    Editor &e = ed(w, c);
    // Backspace only moves the pen back a column; the cell keeps its character until something is
    // written over it.
    if (data == 0x08) {
        if (e.i > 0)
            e.i--;
        return;
    }
    // The scroll direction picks which pen coordinate the return moves; the other one goes back to
    // 0. The default case is DIR_LEFT_TO_RIGHT.
    if (data == 0x0D) {
        switch (e.sd) {
        case DIR_BOTTOM_TO_TOP: e.j = CR_UpMoveBottomClear(w, c, e.j), e.i = 0; break;
        case DIR_TOP_TO_BOTTOM: e.j = CR_DownMoveTopClear(w, c, e.j), e.i = 0; break;
        case DIR_RIGHT_TO_LEFT: e.i = CR_LeftMoveRightClear(w, c, e.i), e.j = 0; break;
        default: e.i = CR_RightMoveLeftClear(w, c, e.i), e.j = 0; break;
        }
        return;
    }
    if (e.i >= e.cc || e.j >= e.rc)
        e.i = e.j = 0;
    else if (printable(data))
        place(w, c, data);
    // The pen advances along the axis across the scroll direction, not by the print direction. It
    // also advances for codes that printable() refuses, such as the 0 from substituteG2, which
    // leaves that cell untouched.
    if (e.sd == DIR_TOP_TO_BOTTOM || e.sd == DIR_BOTTOM_TO_TOP) {
        if (e.i < e.cc)
            e.i++;
    } else if (e.j < e.rc) {
        e.j++;
    }
}

uint16_t substituteG2(uint16_t d)
{
    static const uint8_t spaces[] = {0x20, 0x21, 0x25, 0x2A, 0x2C, 0x30, 0x31, 0x32, 0x33,
                                     0x34, 0x35, 0x39, 0x3A, 0x3C, 0x3D, 0x3F};
    // Listed codes become a space; any other gives 0, which append_character does not write.
    return std::find(std::begin(spaces), std::end(spaces), d) != std::end(spaces) || (d >= 0x76 && d <= 0x7F) ? 0x20 : 0;
}
uint16_t substituteG3(uint16_t d) { return d == 0xA0 ? 0x20 : 0; }

namespace {

// Every defined caption window of the bitmap at idx + 1.
template <typename F>
void each_defined(short w, uint16_t idx, F f)
{
    // Bit n stands for caption window n: 0x05 picks windows 0 and 2, and a picked window that was
    // not defined is skipped.
    const uint8_t map = ring_at(w, idx + 1);
    for (int n = 0; n < 8; n++)
        if (map >> n & 1 && ed(w, n).dw)
            f(n);
}

// The window number is in the low three bits of the code itself: 0x83 selects window 3.
void cc708SetCurrentWindow(short w, uint16_t idx) { cc708ed.sWin[w].id = ring_at(w, idx) & 7; }
void cc708ClearWindows(short w, uint16_t idx)
{
    each_defined(w, idx, [&](int n) {
        clear_cells(w, n);
        ed(w, n).i = ed(w, n).j = 0;
    });
}
void cc708DisplayWindows(short w, uint16_t idx) { each_defined(w, idx, [&](int n) { seg(w, n).en = 1; }); }
void cc708HideWindows(short w, uint16_t idx) { each_defined(w, idx, [&](int n) { seg(w, n).en = 0; }); }
void cc708ToggleWindows(short w, uint16_t idx) { each_defined(w, idx, [&](int n) { seg(w, n).en = (int16_t)(1 - seg(w, n).en); }); }
void cc708DeleteWindows(short w, uint16_t idx)
{
    const uint8_t map = ring_at(w, idx + 1);
    for (int n = 0; n < 8; n++) {
        // Tests the bitmap alone, unlike each_defined, so a window that is not defined is reset as
        // well.
        if (!(map >> n & 1))
            continue;
        Editor &e = ed(w, n);
        e.dw = e.i = e.j = 0;
        e.prmtr_u = e.prmtr_i = 0;
        Segment &s = seg(w, n);
        s.en = 0;
        s.priority = 7;
        s.ctrow = s.ctcolumn = 0;
        clear_cells(w, n);
    }
}
void cc708Delay(short, uint16_t) {}
void cc708DelayCancel(short, uint16_t) {}

void cc708Reset(short w)
{
    for (int n = 0; n < 8; n++) {
        Segment &s = seg(w, n);
        s.id = 0;
        s.en = 0;
        s.priority = 7;
        clear_cells(w, n);
        ed(w, n).dw = ed(w, n).i = ed(w, n).j = 0;
    }
    cc708ed.sWin[w].id = NO_WINDOW;
    // Emptying the ring makes the decoder's own index stale, which is why cc708decoder returns the
    // stored read counter after this command.
    CcRingBuffClear(w);
}
void reset_command(short w, uint16_t) { cc708Reset(w); }

void cc708SetPenAttributes(short w, uint16_t idx)
{
    const int c = current(w);
    if (c < 0)
        return;
    // Only the second parameter is used: bit 7 is italics and bit 6 underline, so 0xC0 turns both
    // on.
    const uint8_t p2 = ring_at(w, idx + 2);
    ed(w, c).prmtr_i = p2 >> 7 & 1;
    ed(w, c).prmtr_u = p2 >> 6 & 1;
}

void cc708SetPenColor(short w, uint16_t idx)
{
    const int c = current(w);
    if (c < 0)
        return;
    Editor &e = ed(w, c);
    const uint8_t p1 = ring_at(w, idx + 1), p2 = ring_at(w, idx + 2), p3 = ring_at(w, idx + 3);
    colour(p3, e.er, e.eg, e.eb);
    // The top two bits are the opacity. Value 3 forces black whatever the colour bits say: 0xFF
    // gives 0, 0, 0, while 0x3F gives full white.
    if (p1 >> 6 == 3)
        e.fr = e.fg = e.fb = 0;
    else
        colour(p1, e.fr, e.fg, e.fb);
    switch (p2 >> 6) {
    case 1: break;  // flashing: the background stays
    case 3: e.br = e.bg = e.bb = 0; break;
    default: colour(p2, e.br, e.bg, e.bb); break;
    }
}

void cc708SetPenLocation(short w, uint16_t idx)
{
    const int c = current(w);
    if (c < 0 || !ed(w, c).dw)
        return;
    // The masks allow rows 0-15 and columns 0-63, which may exceed the window. append_character
    // catches that: it puts such a pen back to 0, 0.
    ed(w, c).j = ring_at(w, idx + 1) & 0x0F;
    ed(w, c).i = ring_at(w, idx + 2) & 0x3F;
}

void cc708SetWindowAttributes(short w, uint16_t idx)
{
    const int c = current(w);
    if (c < 0)
        return;
    Editor &e = ed(w, c);
    Segment &s = seg(w, c);
    const uint8_t p1 = ring_at(w, idx + 1), p2 = ring_at(w, idx + 2), p3 = ring_at(w, idx + 3);
    // Three two-bit fields share this byte: 0x0E gives justification 2, scroll direction 3 and
    // print direction 0.
    e.jst = p3 & 3;
    e.sd = p3 >> 2 & 3;
    e.pd = p3 >> 4 & 3;
    if (p1 >> 6 >= 2)
        s.cwfr = s.cwfg = s.cwfb = 0;
    else
        colour(p1, s.cwfr, s.cwfg, s.cwfb);
    // Border type 3 copies the fill colour, so the fill must be decoded first, as above.
    switch (p2 >> 6) {
    case 0: s.cwbr = s.cwbg = s.cwbb = 0; break;
    case 3: s.cwbr = s.cwfr, s.cwbg = s.cwfg, s.cwbb = s.cwfb; break;
    default: colour(p2, s.cwbr, s.cwbg, s.cwbb); break;
    }
}

// Predefined window styles 0-7: justification, print and scroll direction,
// and whether the fill becomes 4,4,4.
const struct {
    int16_t jst, pd, sd;
    bool fill;
} WINDOW_STYLES[8] = {
    {0, 0, 3, true}, {0, 0, 3, true}, {0, 0, 3, false}, {2, 0, 3, true},
    {0, 0, 3, true}, {0, 0, 3, false}, {2, 0, 3, true}, {0, 2, 1, true},
};

void cc708DefineWindows(short w, uint16_t idx)
{
    const int n = ring_at(w, idx) & 7;
    uint8_t p[7];
    for (int k = 1; k <= 6; k++)
        p[k] = ring_at(w, idx + k);
    cc708ed.sWin[w].id = (int16_t)n;
    Editor &e = ed(w, n);
    Segment &s = seg(w, n);
    // Pen, style, colours and cells are set up only for a window not yet defined. Defining it
    // again keeps its text and pen and changes just size, place, priority and visibility.
    if (!e.dw) {
        e.offset_r = e.offset_c = 0;
        if (e.jst == JUSTIFY_FULL)
            e.i = (int16_t)(e.cc / 2), e.j = (int16_t)(e.rc / 2);
        else
            e.i = e.j = 0;
        clear_cells(w, n);
        // The style byte holds the pen style in bits 0-2 and the window style in bits 3-5: 0x0B
        // means pen style 3, window style 1.
        e.ps = p[6] & 7;
        e.ws = p[6] >> 3 & 7;
        const auto &st = WINDOW_STYLES[e.ws];
        e.jst = st.jst, e.pd = st.pd, e.sd = st.sd;
        if (st.fill)
            s.cwfr = s.cwfg = s.cwfb = 4;
        e.fr = e.fg = e.fb = 0xAA;
        if (e.ps <= 5) {
            e.br = e.bg = e.bb = 4;
        } else {
            e.br = e.bg = e.bb = 0;
            e.er = e.eg = e.eb = 4;
        }
        e.dw = 1;
    }
    // Counts are sent less one: 0x0E means 15 rows and 0x1F means 32 columns.
    e.rc = (int16_t)((p[4] & 0x0F) + 1);
    e.cc = (int16_t)((p[5] & 0x3F) + 1);
    const int16_t *area = SafeActionTable[SafeActionTableSelect(w)];
    const bool relative = p[2] & 0x80;
    // Number of steps the caption area is divided into. With the area {152, 131, 869, 790} and
    // divisors 74 and 159, p[2] = 37 and p[3] = 80 give v = 131 + 329 = 460 and h = 152 + 360 =
    // 512.
    const double dv = relative ? 100 : 74;
    const double dh = relative ? 100 : hdMode(w) == 1 ? 209 : 159;
    // Each term is truncated toward zero, the division done first.
    int v = area[1] + (int)((p[2] & 0x7F) * ((area[3] - area[1]) / dv));
    int h = area[0] + (int)(p[3] * ((area[2] - area[0]) / dh));
    // The anchor is a 3 by 3 grid: 0-2 top, 3-5 middle, 6-8 bottom, and left, centre, right within
    // each. The position sent is the anchor's, so v and h move back by half or all of the size, at
    // 28 by 16 per cell. Anchor 7 with 2 rows and 32 columns subtracts 56 and 256; values above 8
    // subtract nothing.
    const int ap = p[4] >> 4;
    if (ap >= 3 && ap <= 5)
        v -= e.rc * 14;
    else if (ap >= 6 && ap <= 8)
        v -= e.rc * 28;
    if (ap == 1 || ap == 4 || ap == 7)
        h -= e.cc * 8;
    else if (ap == 2 || ap == 5 || ap == 8)
        h -= e.cc * 16;
    s.id = (int16_t)n;
    s.priority = p[1] & 7;
    s.ctrow = e.rc;
    s.ctcolumn = e.cc;
    s.en = p[1] >> 5 & 1;
    s.cwrow = (int16_t)v;
    s.cwcolumn = (int16_t)h;
}

// C1 codes: first and last code, bytes with the command, routine.
const struct {
    // `bytes` counts the code and its parameters. It decides both when a command is complete and
    // how far to step, so a wrong value would make parameters be read as text.
    uint8_t first, last, bytes;
    void (*run)(short, uint16_t);
} C1_CODES[] = {
    {0x80, 0x87, 1, cc708SetCurrentWindow}, {0x88, 0x88, 2, cc708ClearWindows},
    {0x89, 0x89, 2, cc708DisplayWindows},   {0x8A, 0x8A, 2, cc708HideWindows},
    {0x8B, 0x8B, 2, cc708ToggleWindows},    {0x8C, 0x8C, 2, cc708DeleteWindows},
    {0x8D, 0x8D, 2, cc708Delay},            {0x8E, 0x8E, 1, cc708DelayCancel},
    {0x8F, 0x8F, 1, reset_command},         {0x90, 0x90, 3, cc708SetPenAttributes},
    {0x91, 0x91, 4, cc708SetPenColor},      {0x92, 0x92, 3, cc708SetPenLocation},
    {0x93, 0x96, 1, nullptr},               {0x97, 0x97, 5, cc708SetWindowAttributes},
    {0x98, 0x9F, 7, cc708DefineWindows},
};

}  // namespace

uint16_t handle_cc_c1(short w, uint8_t code, uint16_t idx)
{
    for (const auto &c : C1_CODES) {
        if (code < c.first || code > c.last)
            continue;
        // Returning idx unchanged tells cc708decoder that the command is incomplete; nothing has
        // been carried out yet, so it can be read again from its first byte.
        if (available(idx) < c.bytes)
            return idx;
        if (c.run)
            c.run(w, idx);
        return (uint16_t)((idx + c.bytes) & CC_RING_MASK);
    }
    return (uint16_t)((idx + 1) & CC_RING_MASK);
}

uint16_t handle_cc_c0_ext1_p16(short w, uint8_t code, uint16_t idx)
{
    const uint8_t EXT1 = 0x10, P16 = 0x18;
    if (code == EXT1) {
        if (available(idx) < 2)
            return idx;
        const uint8_t c = ring_at(w, idx + 1);
        if (c >= 0x20 && c <= 0x7F)
            append_character(w, substituteG2(c));
        else if (c >= 0xA0)
            append_character(w, substituteG3(c));
        return (uint16_t)((idx + 2) & CC_RING_MASK);
    }
    if (code == P16) {
        if (available(idx) < 3)
            return idx;
        // The high byte comes first: 0x18, 0x12, 0x34 gives character 0x1234.
        append_character(w, (uint16_t)(ring_at(w, idx + 1) << 8 | ring_at(w, idx + 2)));
        return (uint16_t)((idx + 3) & CC_RING_MASK);
    }
    if (code == 0x08 || code == 0x0C || code == 0x0D || code == 0x0E)
        append_character(w, code);
    return (uint16_t)((idx + 1) & CC_RING_MASK);
}

uint16_t cc708decoder(short w)
{
    CtWrRB = manage.ccRingBuffWriteCounter[w];
    uint16_t idx = manage.ccRingBuffReadCounter[w] & CC_RING_MASK;
    while (idx != CtWrRB) {
        const uint8_t b = ring_at(w, idx);
        uint16_t next;
        if (b == 0)
            next = (uint16_t)((idx + 1) & CC_RING_MASK);
        else if (b <= 0x1F)
            next = handle_cc_c0_ext1_p16(w, b, idx);
        else if (b >= 0x80 && b <= 0x9F)
            next = handle_cc_c1(w, b, idx);
        else
            append_character(w, b), next = (uint16_t)((idx + 1) & CC_RING_MASK);
        if (b == RST)
            return manage.ccRingBuffReadCounter[w];  // emptied: what comes after the Reset is new
        // No progress means a command still lacks bytes. Returning its position keeps it in the
        // ring, and the next run starts with it.
        if (next == idx)
            break;
        idx = next;
    }
    return idx;
}

int SafeActionTableSelect(short w)
{
    const short slot = c_core_act_aud_return_module(w);
    // Also guards the lookup below, which uses the slot as an array index.
    if (slot < 0)
        return 0;
    const short link = GetAb(w, 0) == 0 ? 0 : 1;
    const short row = GetFt2Fmt(w, (short)manage.ft_slot_ch[slot][link]);
    if (row >= 13 && row <= 20)
        return 1;
    if (row == 21 || row == 23)
        return 2;
    if (row == 22 || row == 24)
        return 3;
    return 0;
}

void CcCc708DecSelectChWrite(short writeDisp, short w) { PutCcWrite(cc_reg_addr(w, CC_REG_DEC_SELECT), (uint16_t)(writeDisp | 0x300), w); }

void set_service_data(short w)
{
    if (w < 0 || w > 3)
        return;
    // The other windows are set to service 0 before this one gets its stored service, so only the
    // window selected last keeps its own. After cc708_init that is window 3.
    for (short other = 0; other < 4; other++)
        if (other != w)
            CcCc708DecSelectChWrite(0, other);
    CcCc708DecSelectChWrite(last_mem->lstPresetData[w].pstPicture.ccDisp_708, w);
}

void clrCc708SvcBuf(short w)
{
    if (w < 0 || w > 3)
        return;
    memset(manage.ccRingBuff[w], 0, sizeof manage.ccRingBuff[w]);
    CcRingBuffClear(w);
    cc708ed.sWin[w].id = NO_WINDOW;
    for (int n = 0; n < 8; n++) {
        Editor &e = ed(w, n);
        e.dw = e.i = e.j = e.rc = e.cc = e.offset_r = e.offset_c = e.jst = e.pd = 0;
        e.sd = DIR_BOTTOM_TO_TOP;
        e.ws = e.ps = 0;
        e.fr = e.fg = e.fb = 0xFF;
        e.br = e.bg = e.bb = e.er = e.eg = e.eb = 0;
    }
    // The ring and editor state above can be cleared without shared memory; only the rest needs
    // the segment.
    if (!segment())
        return;
    for (int n = 0; n < 8; n++) {
        Segment &s = seg(w, n);
        s.id = NO_WINDOW;
        s.en = 0;
        s.priority = 7;
        s.cwrow = s.cwcolumn = s.ctrow = s.ctcolumn = 0;
        s.cwfr = s.cwfg = s.cwfb = s.cwbr = s.cwbg = s.cwbb = 0;
        clear_cells(w, n);
    }
}

void cc708_init(void)
{
    for (short w = 0; w < 4; w++)
        set_service_data(w);
}

void InterruptCc708(short w)
{
    if (w < 0 || w > 3 || !segment())
        return;
    const CcSettings now = cc_settings(w, true);
    const bool lost = cc_signal_lost(w);
    if (cc_picture_mode(w)) {
        if (lost) {
            clrCc708SvcBuf(w);
            // Forgetting the copy makes the settings count as changed when the signal returns,
            // unless they equal the empty ones, and the service is then selected again.
            copies[w] = CcSettings{};
        } else if (now == copies[w]) {
            // After a change the count starts at 2, so the second refresh with unchanged settings
            // clears the ring and the windows, dropping what was received around the switch.
            if (CtCc708Reset > 0 && --CtCc708Reset == 0)
                clrCc708SvcBuf(w);
        } else {
            set_service_data(w);
            CtCc708Reset = 2;
            copies[w] = now;
        }
    } else {
        copies[w] = CcSettings{};
        if (lost)
            clrCc708SvcBuf(w);
    }
    // Runs in every case and after any clearing above, so the decoder starts from the counters as
    // the clearing left them.
    manage.ccRingBuffReadCounter[w] = cc708decoder(w);
}
