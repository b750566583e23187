// Composite vector graticule elements: the arc of points the targets are
// built from, the tick ring, the colour-bar targets with their tolerance
// corners, the axis, burst and PAL measurement scales, the burst-axis scale
// and the I and Q axes; and the component target box.
//
// Coordinates are logical and relative to the current origin, the vector
// centre; every x these routines compute is compressed by the aspect
// factor before it is drawn, y values are not.

#include <cmath>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// A colour-bar target: its box and the radii of its tolerance corners.
struct VectorTarget {
    unsigned short radius;
    short half;
    double angle, halfAngle;  // vector angle and angular half-size, degrees
    unsigned short innerR, innerMark, outerR, outerMark;
};

const VectorTarget NTSC_TARGETS[] = {
    {250, 7, 103.47, 2.5, 200, 16, 302, 20}, {177, 7, 167.1, 2.5, 142, 11, 212, 14},
    {233, 7, 240.67, 2.5, 187, 15, 280, 19}, {250, 7, 283.47, 2.5, 200, 16, 301, 20},
    {177, 7, 347.1, 2.5, 142, 11, 212, 14},  {233, 7, 60.67, 2.5, 187, 15, 280, 19},
};
const VectorTarget PAL_TARGETS[] = {
    {250, 13, 103.46, 3.0, 200, 16, 302, 20}, {177, 9, 167.08, 3.0, 142, 11, 212, 14},
    {233, 12, 240.71, 3.0, 187, 15, 280, 19}, {250, 13, 283.47, 3.0, 200, 16, 301, 20},
    {177, 9, 347.08, 3.0, 142, 11, 212, 14},  {233, 12, 60.71, 3.0, 187, 15, 280, 19},
};
// The second phase of PAL: boxes only, its corner fields are not drawn.
const VectorTarget PAL2_TARGETS[] = {
    {233, 12, 119.29, 3.0, 187, 0, 280, 0}, {177, 9, 192.92, 3.0, 142, 0, 212, 0},
    {250, 13, 256.54, 3.0, 200, 0, 301, 0}, {233, 12, 299.29, 3.0, 187, 0, 280, 0},
    {177, 9, 12.92, 3.0, 142, 0, 212, 0},   {250, 13, 76.54, 3.0, 200, 0, 301, 0},
};

struct VectorLabel {
    short x, y;
    const char *text;
};
const VectorLabel TARGET_LABELS[] = {
    {-51, -193, "R"}, {150, -184, "Mg"}, {210, 40, "B"}, {26, 156, "Cy"}, {-156, 169, "G"}, {-171, -93, "Yl"},
};
const VectorLabel PAL_AXIS_LABELS[] = {{270, -25, "U"}, {5, -280, "V"}};
const VectorLabel PAL2_LABELS[] = {
    {-136, -243, "g"}, {5, -254, "cy"}, {195, -55, "b"}, {116, 216, "mg"}, {-35, 239, "r"}, {-176, 58, "yl"},
};

struct Segment {
    short x1, y1, x2, y2;
};
const Segment NTSC_AXES[] = {{0, 276, 0, 33}, {0, -276, 0, -33}, {-276, 0, -33, 0}, {276, 0, 33, 0}};
const Segment PAL_AXES[] = {
    {0, 276, 0, 33}, {0, -276, 0, -33}, {-276, 0, -213, 0}, {-209, 0, -33, 0}, {276, 0, 213, 0}, {209, 0, 33, 0},
    {58, -7, 58, 6}, {114, -7, 114, 6}, {172, -7, 172, 6}, {-58, -7, -58, 6}, {-172, -7, -172, 6},
    {6, -40, -7, -40}, {6, -60, -7, -60}, {6, -80, -7, -80}, {6, 40, -7, 40}, {6, 60, -7, 60}, {6, 80, -7, 80},
};
const Segment CENTRE_CROSS[] = {{0, 0, 0, 15}, {0, 0, 0, -15}, {0, 0, -14, 0}, {0, 0, 14, 0}};

// Burst marks on the -x axis by colour bars 0 (100 %) and 1 (75 %): the
// short and the long mark.
const short BURST_MARK_X[2][2] = {{-79, -86}, {-105, -114}};
// PAL burst-line chords by colour bars: radius and angular half-size.
const struct {
    short radius;
    double delta;
} PAL_CHORDS[2][2] = {{{92, 3.745606255}, {85, 6.061788789}}, {{122, 2.813254447}, {113, 4.555775329}}};

// Burst-axis scale: the short arcs relative to the axis, and the radial
// marks at +-5 degrees.
const double SQUARE_SPANS[][2] = {{8, 10}, {3, 7}, {-2, 2}, {-7, -3}, {-10, -8}};
const short SQUARE_RADII[] = {285, 270, 255};
const short SQUARE_MARKS[][2] = {{301, 295}, {280, 290}, {265, 275}, {250, 260}, {239, 245}};

// I/Q axis mark chords: radius and angular half-size.
const struct {
    short radius;
    double delta;
} IQ_CHORDS[] = {{207, 1.661716}, {123, 2.7927}, {86, 4.103875}};

float aspect_of(MainWindow &m)
{
    float a = 1.0f;
    m.GetAspectData(&a);
    return a;
}

} // namespace

// The scale colour of the current window's vector record, by its board.
unsigned short MainWindow::vector_scale_colour()
{
    if (currentWindow > 3)
        return 0;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[currentWindow];
    const short board = GetId(currentWindow);
    return board == ID_COMPOSITE ? p.pstAnalogVector.scaleColor
           : board == ID_MPEG    ? p.pstMpegVector.scaleColor
                                 : p.pstVector.scaleColor;
}

void MainWindow::circle3(short x, short y, short r, double a, double b, unsigned short code, double step)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, currentWindow);
    const double aspect = aspect_of(*this);
    const int cx = round(x * sx) + originX, cy = round(y * sy) + originY;
    const int rho = (int)(r * sx);
    if (a > b)
        b = a;
    // A step of 0 or less would never reach the end: the start point only.
    const double end = step > 0 ? b : a;
    for (int i = 0;; i++) {
        const double phi = a + i * (step > 0 ? step : 0);
        if (phi > end || (step <= 0 && i > 0))
            break;
        const double c = std::cos(DegToRad(phi)), s = std::sin(DegToRad(phi));
        const int px = (int)(c * rho + cx + (c < 0 ? 2 : 0));
        const int X = cx + round(aspect * (px - cx));
        const int Y = (int)(s * rho + cy + (s < 0 ? 2 : 0));
        pset((short)X, (short)Y, code, -1, 0);
    }
    const double m = (a + b) / 2;
    ssX1 = (short)(int)(r * std::cos(DegToRad(a))), ssY1 = (short)(int)(r * std::sin(DegToRad(a)));
    ssX2 = (short)(int)(r * std::cos(DegToRad(m))), ssY2 = (short)(int)(r * std::sin(DegToRad(m)));
    ssX3 = (short)(int)(r * std::cos(DegToRad(b))), ssY3 = (short)(int)(r * std::sin(DegToRad(b)));
}

// A dotted line between two logical points whose x is compressed here.
void MainWindow::vector_dotted(double x1, short y1, double x2, short y2)
{
    const double a = aspect_of(*this);
    line2(round(x1 * a), y1, round(x2 * a), y2, 1, 1, vector_scale_colour(), currentWindow, 0);
}

void MainWindow::disp_scale_vector360()
{
    const double a = aspect_of(*this);
    const unsigned short code = vector_scale_colour();
    for (int deg = 0; deg < 360; deg += 2) {
        const double c = std::cos(DegToRad(deg)), s = std::sin(DegToRad(deg));
        const int inner = deg % 10 == 0 ? 290 : 296;
        int xi = (int)(inner * c), xo = (int)(300 * c);
        const int yi = (int)(inner * s), yo = (int)(300 * s);
        if (xi >= 0 && xo >= 0) {
            xi = round(a * xi), xo = round(a * xo);
        } else {
            xi = -round(a * (-xi - 1)) - 1, xo = -round(a * (-xo - 1)) - 1;
        }
        line2(xi, yi, xo, yo, 0, 1, code, currentWindow, 0);
    }
}

void MainWindow::disp_scale_vector_chara(short x, short y, const char *text)
{
    chara2(round(x * aspect_of(*this)), y + 16, 0, vector_scale_colour(), text, currentWindow, 0);
}

void MainWindow::disp_scale_vector_box(short x, short y, short c, unsigned short code)
{
    const double a = aspect_of(*this);
    const short X = round(x * a), H = round(c * a);
    const Segment sides[] = {{short(X - H), short(y - c), short(X + H), short(y - c)},
                             {short(X - H), short(y + c), short(X + H), short(y + c)},
                             {short(X - H), short(y - c), short(X - H), short(y + c)},
                             {short(X + H), short(y - c), short(X + H), short(y + c)},
                             {X, short(y - c), X, short(y + c)},
                             {short(X - H), y, short(X + H), y}};
    for (const Segment &s : sides)
        line2(s.x1, s.y1, s.x2, s.y2, 1, 1, code, currentWindow, 0);
}

void MainWindow::DpCompVecBox(unsigned short radius, short half, double angle, double halfAngle)
{
    if (angle > 360)
        return;
    const unsigned short code = vector_scale_colour();
    const double f0 = (360 - angle) - halfAngle, f1 = (360 - angle) + halfAngle;
    circle3(0, 0, radius, f0, f1, code, 0.6);
    const short mid[6] = {ssX1, ssY1, ssX2, ssY2, ssX3, ssY3};
    for (const short r : {short(radius - half), short(radius + half)}) {
        circle3(0, 0, r, f0, f1, code, 0.6);
        vector_dotted(mid[0], mid[1], ssX1, ssY1);
        vector_dotted(mid[2], mid[3], ssX2, ssY2);
        vector_dotted(mid[4], mid[5], ssX3, ssY3);
    }
}

void MainWindow::DpOutLine(double angle, unsigned short innerR, unsigned short innerMark, unsigned short outerR,
                           unsigned short outerMark)
{
    if (angle > 360)
        return;
    const unsigned short code = vector_scale_colour();
    const double h = 360 - angle;
    // Corner arc from `from` to `to` at radius r, and its radial mark from
    // radius `mark` at angle `at` to the arc's start or end.
    auto corner = [&](unsigned short r, double from, double to, int mark, double at, bool toStart) {
        circle3(0, 0, r, from, to, code, 0.6);
        const double c = std::cos(DegToRad(at)), s = std::sin(DegToRad(at));
        vector_dotted((int)(mark * c), (short)(int)(mark * s), toStart ? ssX1 : ssX3, toStart ? ssY1 : ssY3);
    };
    corner(innerR, h - 10, h - 5, innerR + innerMark, h - 10, true);
    corner(innerR, h + 5, h + 10, innerR + innerMark, h + 10, false);
    corner(outerR, h - 10, h - 5, outerR - outerMark, h - 10, true);
    corner(outerR, h + 5, h + 10, outerR - outerMark, h + 10, false);
}

void MainWindow::DpTarVec_Ntsc()
{
    for (const VectorLabel &l : TARGET_LABELS)
        disp_scale_vector_chara(l.x, l.y, l.text);
    for (const VectorTarget &t : NTSC_TARGETS) {
        DpCompVecBox(t.radius, t.half, t.angle, t.halfAngle);
        DpOutLine(t.angle, t.innerR, t.innerMark, t.outerR, t.outerMark);
    }
}

void MainWindow::DpTarVec_Pal()
{
    for (const VectorLabel &l : TARGET_LABELS)
        disp_scale_vector_chara(l.x, l.y, l.text);
    for (const VectorLabel &l : PAL_AXIS_LABELS)
        disp_scale_vector_chara(l.x, l.y, l.text);
    for (const VectorTarget &t : PAL_TARGETS) {
        DpCompVecBox(t.radius, t.half, t.angle, t.halfAngle);
        DpOutLine(t.angle, t.innerR, t.innerMark, t.outerR, t.outerMark);
    }
    const short w = currentWindow, board = GetId(w);
    if (w > 3 || GetNtscPal(w) != 2)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const bool composite = board == ID_COMPOSITE || (board == ID_SDI && p.pstVector.clrMatrix == 1) ||
                           (board == ID_MPEG && p.pstMpegVector.clrMatrix == 1);
    if (!composite)
        return;
    for (const VectorLabel &l : PAL2_LABELS)
        disp_scale_vector_chara(l.x, l.y, l.text);
    for (const VectorTarget &t : PAL2_TARGETS)
        DpCompVecBox(t.radius, t.half, t.angle, t.halfAngle);
}

// The colour-bar setting of the current window's vector record.
static short colour_bars(MainWindow &m)
{
    const short w = m.currentWindow;
    if (w > 3)
        return -1;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short board = m.GetId(w);
    return board == ID_COMPOSITE ? p.pstAnalogVector.clrColorBar
           : board == ID_MPEG    ? p.pstMpegVector.clrColorBar
                                 : p.pstVector.clrColorBar;
}

// The axes of the colour system, the centre cross and the burst marks.
template <size_t N>
static void vector_axes(MainWindow &m, const Segment (&axes)[N])
{
    for (const Segment &s : axes)
        m.vector_dotted(s.x1, s.y1, s.x2, s.y2);
    for (const Segment &c : CENTRE_CROSS)
        m.vector_dotted(c.x1, c.y1, c.x2, c.y2);
    const short bars = colour_bars(m);
    if (bars != 0 && bars != 1)
        return;
    const double a = aspect_of(m);
    for (int i = 0; i < 2; i++) {
        const short x = MainWindow::round(BURST_MARK_X[bars][i] * a), h = i == 0 ? 7 : 9;
        m.line2(x, -h, x, i == 0 ? 6 : 9, 1, 1, m.vector_scale_colour(), m.currentWindow, 0);
    }
}

void MainWindow::DpVertScale_Ntsc() { vector_axes(*this, NTSC_AXES); }
void MainWindow::DpVertScale_Pal() { vector_axes(*this, PAL_AXES); }

// The point at radius r and screen angle phi, truncated toward zero.
static void polar(MainWindow &m, double r, double phi, int &x, int &y)
{
    x = (int)(r * std::cos(m.DegToRad(phi)));
    y = (int)(r * std::sin(m.DegToRad(phi)));
}

void MainWindow::DpMeasScale_Pal()
{
    const short bars = colour_bars(*this);
    for (const double phi : {135.0, 225.0}) {
        int x1, y1, x2, y2;
        polar(*this, 135, phi, x1, y1);
        polar(*this, 11, phi, x2, y2);
        vector_dotted(x1, y1, x2, y2);
        if (bars != 0 && bars != 1)
            continue;
        for (const auto &chord : PAL_CHORDS[bars]) {
            polar(*this, chord.radius, phi - chord.delta, x1, y1);
            polar(*this, chord.radius, phi + chord.delta, x2, y2);
            vector_dotted(x1, y1, x2, y2);
        }
    }
}

void MainWindow::DpScaleSquare(double phi)
{
    const unsigned short code = vector_scale_colour();
    const double a = aspect_of(*this);
    int x, y;
    circle3(0, 0, 240, phi - 10, phi, code, 0.6);
    polar(*this, 300, phi - 10, x, y);
    // This one end is truncated, not rounded, after the compression.
    line2((short)(int)(x * a), y, round(ssX1 * a), ssY1, 1, 1, code, currentWindow, 0);
    circle3(0, 0, 240, phi, phi + 10, code, 0.6);
    polar(*this, 300, phi + 10, x, y);
    vector_dotted(x, y, ssX3, ssY3);
    polar(*this, 300, phi, x, y);
    vector_dotted(x, y, ssX1, ssY1);
    for (const short r : SQUARE_RADII)
        for (const auto &span : SQUARE_SPANS)
            circle3(0, 0, r, phi + span[0], phi + span[1], code, 0.6);
    for (const double at : {phi - 5, phi + 5})
        for (const auto &mark : SQUARE_MARKS) {
            int x2, y2;
            polar(*this, mark[0], at, x, y);
            polar(*this, mark[1], at, x2, y2);
            vector_dotted(x, y, x2, y2);
        }
}

void MainWindow::DpIQScale(double angle)
{
    if (angle > 360)
        return;
    const unsigned short code = vector_scale_colour();
    const double a = aspect_of(*this);
    const double h = 360 - angle;
    auto px = [&](double r, double phi) { return (short)round(round(r * std::cos(DegToRad(phi))) * a); };
    auto py = [&](double r, double phi) { return (short)round(r * std::sin(DegToRad(phi))); };
    const short x1 = px(33, h), y1 = py(33, h), x2 = px(276, h), y2 = py(276, h);
    line2(x1, y1, x2, y2, 2, 1, code, currentWindow, 0);
    line2(-x1, -y1, -x2, -y2, 2, 1, code, currentWindow, 0);
    for (const auto &chord : IQ_CHORDS) {
        const short cx1 = px(chord.radius, h + chord.delta), cy1 = py(chord.radius, h + chord.delta);
        const short cx2 = px(chord.radius, h - chord.delta), cy2 = py(chord.radius, h - chord.delta);
        line2(cx1, cy1, cx2, cy2, 1, 1, code, currentWindow, 0);
        line2(-cx1, -cy1, -cx2, -cy2, 1, 1, code, currentWindow, 0);
    }
}
