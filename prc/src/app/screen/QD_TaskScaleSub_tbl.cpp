// Table-driven graticules: the segments and labels of a graticule table
// drawn on the scale layer at the current origin, dimmed by the current
// window's scale intensity.

#include "QD_ScaleData.h"
#include "win_main.h"

namespace {

// Piece lengths (pixels - 1) and whether the piece is in the colour, of the
// dashed and the chain line.
struct DashPhase {
    unsigned short length;
    bool colour;
};
const DashPhase DASH[] = {{1, true}, {4, false}};
const DashPhase CHAIN[] = {{8, true}, {8, false}, {1, true}, {8, false}};

} // namespace

void MainWindow::disp_scale_line_tbl(const DISP_SCALE_TBL *table, unsigned short count, unsigned short code)
{
    for (unsigned short i = 0; i < count; i++) {
        const DISP_SCALE_TBL &r = table[i];
        switch (r.type) {
        case SCALE_LINE_DOT: line2(r.x1, r.y1, r.x2, r.y2, 1, 1, code, currentWindow, 0); break;
        case SCALE_LINE_SOLID:
        case SCALE_LINE_SOLID2: line2(r.x1, r.y1, r.x2, r.y2, 0, 1, code, currentWindow, 0); break;
        case SCALE_LINE_SPARSE: line2(r.x1, r.y1, r.x2, r.y2, 6, 1, code, currentWindow, 0); break;
        case SCALE_LINE_DASH:
            scale_line_int((unsigned short)r.x1, (unsigned short)r.y1, (unsigned short)r.x2, (unsigned short)r.y2,
                           code);
            break;
        case SCALE_LINE_CHAIN:
            scale_line_chain((unsigned short)r.x1, (unsigned short)r.y1, (unsigned short)r.x2,
                             (unsigned short)r.y2, code);
            break;
        default: break;
        }
    }
}

// Pieces along x from x1, cycling through the phases, the last one cut at
// x2; the gaps are drawn in near-black (code 10). The pieces are direct
// lines, so a record with y1 != y2 gives filled rectangles.
template <size_t N>
static void dashed_line(MainWindow &m, int x1, int y1, int x2, int y2, unsigned short code, int divisor,
                        const DashPhase (&phases)[N])
{
    const int n = x2 - x1;
    if (n <= 0) {
        m.line2(x1, y1, x2, y2, 0, 0, code, m.currentWindow, 0);
        return;
    }
    const int pieces = 2 * n / divisor + 1;
    int a = x1;
    for (int i = 0; i < pieces && a <= x2; i++) {
        const DashPhase &p = phases[i % N];
        const int end = std::min(a + p.length, x2);
        m.line2(a, y1, end, y2, 0, 0, p.colour ? code : 10, m.currentWindow, 0);
        a = end + 1;
    }
}

void MainWindow::scale_line_int(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                                unsigned short code)
{
    dashed_line(*this, x1, y1, x2, y2, code, 5, DASH);
}

void MainWindow::scale_line_chain(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                                  unsigned short code)
{
    dashed_line(*this, x1, y1, x2, y2, code, 13, CHAIN);
}

// Sizes 1 and 0 are both the default text size; the labels differ only in
// the baseline, 24 or 16 below the record's top.
void MainWindow::disp_scale_char_tbl(const DISP_SCALE_CHAR_TBL *table, unsigned short count, unsigned short code)
{
    for (unsigned short i = 0; i < count; i++)
        chara2(table[i].x, table[i].y + 24, 1, code, *table[i].text, currentWindow, 0);
}

void MainWindow::disp_scale_char_s_tbl(const DISP_SCALE_CHAR_TBL *table, unsigned short count,
                                       unsigned short code)
{
    for (unsigned short i = 0; i < count; i++)
        chara2(table[i].x, table[i].y + 16, 0, code, *table[i].text, currentWindow, 0);
}
