// The CIE diagram and colour-temperature cursors and the vector marker
// (edition 14) of an SDI window's vector display: knob moves, home keys and
// their readouts.

#include <cmath>
#include <cstdio>

#include "last_mem.h"
#include "menu_layer.h"
#include "win_main.h"

namespace {

// Moves, homes and draws three cursors per window: one on the CIE diagram, one on the
// colour-temperature view and the vector marker. The CIE positions live in MainWindow arrays; the
// marker lives in the window's preset, with a copy in tVectorD for the active window. Moves clamp
// and store, and the print methods turn the stored position into lines and a readout without
// changing it. The layout is read afresh on each move and draw and indexes the limit and drawing
// tables, so their rows must keep the order of these enumerators.
enum Layout { SINGLE, QUAD, DUAL };
enum { C_WHITE = 15, C_RED = 16, C_GREEN = 17, C_CURSOR = 32, C_BOX = 33 };
// Both homes are the same colour point in the two scales of PrintCieCursor: 240 / 768 and (326 +
// 154) / 1536 are both 0.3125.
const int DIA_HOME_X = 240, DIA_HOME_Y = 253, TEMP_HOME_X = 326, TEMP_HOME_Y = 352;
const int MARKER_H = 512, MARKER_V = 384;

// displayMultiSel equal to 1 wins whatever displayMultiMode holds; the mode only decides between
// QUAD and DUAL.
Layout screen_layout()
{
    const T_PANEL &p = last_mem->lstPanel;
    return p.displayMultiSel == 1 ? SINGLE : p.displayMultiMode != 0 ? QUAD : DUAL;
}

// Clamps of the CIE cursors by layout.
struct CieLimits {
    int diaXMax, tempXMax, yMax, yMaxSource;
};
// The QUAD limit of 634 is 646 less the 12 rows of offsetY in CIE_DRAW, so the cursor stops at the
// same top row in either layout. Change the two together.
const CieLimits CIE_LIMITS[] = {{756, 880, 646, 646}, {756, 880, 634, 608}, {504, 504, 646, 632}};

// The cursor lines and readout box by layout.
struct CieDraw {
    short lineLength, offsetX, offsetY, boxX;
};
const CieDraw CIE_DRAW[] = {{1018, 255, 0, 768}, {1018, 255, 12, 768}, {512, 0, 0, 320}};

// The marker's clip ranges and readout rows by layout.
struct MarkerLayout {
    int xMin, xMax, yMin, yMax;
    short textX, degreeX, firstRow, rowStep, textSize;
};
// The ranges are offsets from the centre and span zero, which the clipping in PrintVecMkrCursor
// relies on for its divisions. Y grows downwards, so yMin is the upper edge.
const MarkerLayout MARKER_LAYOUT[] = {
    {-506, 499, -331, 301, 320, 440, 100, 30, 22},
    {-502, 488, -295, 303, 320, 450, 100, 30, 22},
    {-312, 304, -338, 379, 190, 270, 230, 20, 16},
};

// A knob step: fast turns (beyond 2) move three times as far.
int knob_step(int d) { return d >= -2 && d <= 2 ? d : 3 * d; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A nonzero sourceMode lowers the ceiling in QUAD to 608 and in DUAL to 632; SINGLE keeps 646.
int y_max(Layout l)
{
    return last_mem->lstSystem.sourceMode != 0 ? CIE_LIMITS[l].yMaxSource : CIE_LIMITS[l].yMax;
}

// Blink state of an over-range marker, shared by all windows.
short brink_count, brink_togle;

} // namespace

// One knob move of a CIE cursor, clamped to the layout (also for no move).
static void move_cie(int &x, int &y, int dx, int dy, bool diagram)
{
    const Layout l = screen_layout();
    // A step of 2 moves 2, a step of 3 moves 9. Clamping to the current layout also pulls in a
    // cursor left outside by a layout change: x 756 from SINGLE becomes 504 in DUAL, even with dx
    // 0.
    x = clamp(x + knob_step(dx), 0, diagram ? CIE_LIMITS[l].diaXMax : CIE_LIMITS[l].tempXMax);
    y = clamp(y + knob_step(dy), 0, y_max(l));
}

void MainWindow::CieCursorPosMove(short window, int dx, int dy)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        move_cie(m_cieDiaCursor_x[w], m_cieDiaCursor_y[w], dx, dy, true);
}

void MainWindow::CieTempCursorPosMove(short window, int dx, int dy)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        move_cie(m_cieTempCursor_x[w], m_cieTempCursor_y[w], dx, dy, false);
}

// The marker of the window, in the stored settings and, for the active
// window, in the menu's working copy.
static void set_marker(MainWindow &mw, short w, int h, int v)
{
    T_VECTOR &s = last_mem->lstPresetData[w].pstVector;
    // Clamped as int before the cast, so a large knob step cannot wrap in 16 bits.
    s.markerH = (int16_t)clamp(h, -MARKER_H, MARKER_H);
    s.markerV = (int16_t)clamp(v, -MARKER_V, MARKER_V);
    // Copies the clamped values, so menu and preset agree. Without the window test, a move in
    // another window would overwrite the active window's menu values.
    if (w == mw.GetWindow(-1))
        tVectorD.markerH = s.markerH, tVectorD.markerV = s.markerV;
}

void MainWindow::VecCursorPosMove(short window, int dh, int dv)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const T_VECTOR &s = last_mem->lstPresetData[w].pstVector;
    // Both sums are formed from the old values before the call; s refers to the very preset that
    // set_marker then writes.
    set_marker(*this, w, s.markerH + knob_step(dh), s.markerV + knob_step(dv));
}

// Home keys: one coordinate of one cursor back to its start.
#define CURSOR_HOME(name, member, home)                                                                                \
    void MainWindow::name(short window)                                                                                \
    {                                                                                                                  \
        const short w = GetWindow(window);                                                                             \
        if (w >= 0 && w <= 3)                                                                                          \
            member[w] = home;                                                                                          \
    }
// No clamp is needed, because the home values lie inside the limits of every layout; the smallest
// are 504 across and 608 up.
CURSOR_HOME(initCieDiaCursorVPos, m_cieDiaCursor_y, DIA_HOME_Y)
CURSOR_HOME(initCieDiaCursorHPos, m_cieDiaCursor_x, DIA_HOME_X)
CURSOR_HOME(initCieTempCursorVPos, m_cieTempCursor_y, TEMP_HOME_Y)
CURSOR_HOME(initCieTempCursorHPos, m_cieTempCursor_x, TEMP_HOME_X)
#undef CURSOR_HOME

void MainWindow::initVecMkrCursorVPos(short window)
{
    // Passes the present markerH back in, so only the vertical part returns to 0 and the menu copy
    // still follows.
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        set_marker(*this, w, last_mem->lstPresetData[w].pstVector.markerH, 0);
}

void MainWindow::initVecMkrCursorHPos(short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        set_marker(*this, w, 0, last_mem->lstPresetData[w].pstVector.markerV);
}

// The cross-hair and the x, y readout of a CIE cursor.
void MainWindow::PrintCieCursor(short w, int x, int y, bool diagram)
{
    const CieDraw &d = CIE_DRAW[screen_layout()];
    // y counts upwards but rows count downwards: the diagram home y of 253 gives row 392 in SINGLE
    // and 380 in QUAD. offsetX applies to the diagram only, offsetY to both cursors.
    const short ox = diagram ? d.offsetX : 0, row = (short)(645 - y - d.offsetY);
    lineParam(0, row, d.lineLength, row, 0, 0, C_CURSOR, w, 1);
    lineParam((short)(x + ox), 0, (short)(x + ox), 646, 0, 0, C_CURSOR, w, 1);
    lineParam(d.boxX - 8, 64, d.boxX + 152, 144, 0, 0, C_BOX, w, 1);
    // The diagram has 768 steps per unit starting at 0; the temperature view has 1536 and starts
    // 154 steps in, so its x of 0 reads 0.100.
    const double cx = diagram ? x / 768.0 : (x + 154) / 1536.0, cy = diagram ? y / 768.0 : (y + 154) / 1536.0;
    char buf[24];
    snprintf(buf, sizeof buf, "X : %4.3f", cx);
    charaParam(d.boxX, 96, 1, C_WHITE, buf, w, 1);
    snprintf(buf, sizeof buf, "Y : %4.3f", cy);
    charaParam(d.boxX, 128, 1, C_WHITE, buf, w, 1);
}

void MainWindow::PrintCieDiaCursor(short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        PrintCieCursor(w, m_cieDiaCursor_x[w], m_cieDiaCursor_y[w], true);
}

void MainWindow::PrintCieTempCursor(short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        PrintCieCursor(w, m_cieTempCursor_x[w], m_cieTempCursor_y[w], false);
}

void MainWindow::PrintVecMkrCursor(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3)
        return;
    const T_VECTOR &v = last_mem->lstPresetData[w].pstVector;
    // A slot outside 0 to 3 counts as link format 0 instead of indexing the table.
    const int16_t linkFormat = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
    const bool sd = GetHdSd(w) == 1;
    // The gain scales only the drawn position, not the readout. The variable gain multiplies the
    // fixed one: 5 with a gainVarVal of 0.5 gives 2.5.
    double g = v.gainMag == 1 ? 5 : v.gainMag == 2 ? (sd ? 2.424 : 3.14) : 1;
    if (v.gainVar == 1)
        g *= v.gainVarVal;
    const MarkerLayout &m = MARKER_LAYOUT[screen_layout()];

    // Clip the target toward the centre, each axis along the line to it.
    const double x = g * v.markerH, y = -g * v.markerV;
    double x1 = x, y1 = y;
    bool over = false;
    if (x < m.xMin || x > m.xMax) {
        x1 = x < m.xMin ? m.xMin : m.xMax;
        // x cannot be zero here, since it lies outside a range that contains zero.
        y1 = y * (x1 / x);
        over = true;
    }
    double x2 = x1, y2 = y1;
    if (y1 < m.yMin || y1 > m.yMax) {
        y2 = y1 < m.yMin ? m.yMin : m.yMax;
        // Uses the unclipped ratio, so the point stays on the line to the centre, and x can only
        // shrink, so it stays in range. In SINGLE with gain 5 and marker 200, 200 the target 1000,
        // -1000 is cut to 499, -499 and then to 331, -331.
        x2 = x * (y2 / y);
        over = true;
    }
    bool draw = true;
    unsigned short code = C_GREEN;
    if (over) {
        // The cross changes state on every fourth over-range draw. As the counter is shared, two
        // windows over range advance it twice as fast.
        if (brink_count < 3)
            brink_count++;
        else
            brink_togle = !brink_togle, brink_count = 0;
        draw = brink_togle == 0;
        code = C_RED;
    }
    if (draw) {
        const short X = (short)std::lround(x2), Y = (short)std::lround(y2);
        lineParam(X - 10, Y, X + 10, Y, 0, 0, code, w, 1);
        lineParam(X, Y - 10, X, Y + 10, 0, 0, code, w, 1);
    }

    // Readout of the unscaled marker against the axis lengths of the signal.
    double A = 210, B = 210;
    // A and B are the full-scale lengths for Cb and Cr. SD with link format 0 is tested first, so
    // clrMatrix has no effect there; a format above 4 keeps 210.
    if (linkFormat == 0 && sd)
        A = B = 234;
    else if (v.clrMatrix == 1 && ((linkFormat == 0 && !sd) || (linkFormat >= 1 && linkFormat <= 4)))
        A = 172, B = 242;
    const double H = v.markerH, V = v.markerV;
    // Tenths of a percent, rounded once here and divided by 10 for the print: H 105 with A 210
    // gives 500, shown as 50.0%.
    const long cb = std::lround(1000 * H / A), cr = std::lround(1000 * V / B);
    const long deg = std::lround(std::atan2(V, H) * 180 / M_PI);
    // theta is the parameter of the ellipse with half-axes A and B at the point in the marker's
    // direction, not the angle shown. R is the radius there: with A 172, B 242 and a marker at 0,
    // 121, R is 242 and d is 50.0%. At the centre atan2 gives 0 and R is A, so the division by R
    // holds.
    const double theta = std::atan2(std::fabs(V), std::fabs(H) * B / A);
    const double R = std::sqrt(std::pow(A * std::cos(theta), 2) + std::pow(B * std::sin(theta), 2));
    const long d = std::lround(1000 * std::sqrt(H * H + V * V) / R);
    const short r = m.firstRow, s = m.rowStep;
    char buf[32];
    if (over)
        charaParam(m.textX, r, m.textSize, C_RED, " OVER ", w, 1);
    snprintf(buf, sizeof buf, " d  =%6.1f%%", d / 10.0);
    charaParam(m.textX, r + s, m.textSize, C_WHITE, buf, w, 1);
    // Four cells hold everything down to -180, so the text has a fixed length and degreeX can be a
    // constant per layout.
    snprintf(buf, sizeof buf, "deg =%4ld", deg);
    charaParam(m.textX, r + 2 * s, m.textSize, C_WHITE, buf, w, 1);
    static const char DEGREE[] = "\xFF\x9F";  // U+FF9F, big-endian, the 16-bit text path
    charaUnicodeParam(m.degreeX, r + 2 * s, m.textSize, C_WHITE, DEGREE, w, 1, 2);
    snprintf(buf, sizeof buf, "Cb  =%6.1f%%", cb / 10.0);
    charaParam(m.textX, r + 3 * s, m.textSize, C_WHITE, buf, w, 1);
    snprintf(buf, sizeof buf, "Cr  =%6.1f%%", cr / 10.0);
    charaParam(m.textX, r + 4 * s, m.textSize, C_WHITE, buf, w, 1);
}
