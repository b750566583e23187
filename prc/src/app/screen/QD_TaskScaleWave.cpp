// Waveform, vector, lip-sync, histogram and CIE graticules.

#include <cmath>
#include <cstdio>

#include "QD_ScaleData.h"
#include "QD_TaskScale.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// Draws the waveform, vector, histogram, CIE and lip-sync graticules of the current window on the
// scale layer. The waveform, vector and CIE entry points read the window's preset record, pick a
// graticule by board, colour matrix, unit and video format, and hand it to a drawing routine.
// Waveform scales are mostly tables passed to the table drawers, while the vector, histogram, CIE
// and lip-sync scales compute their coordinates here. The two histogram scales take their base
// line, height and shift from one layout function, and the CIE and lip-sync pages work in fixed
// page coordinates.
enum { FORMAT_525 = 22, FORMAT_625 = 23 };

// Component vector targets in the HD and SD colour spaces, and the I and Q
// axis angles.
struct ComponentVector {
    // Logical x and y from the vector centre, negative y being above it, before the aspect
    // compression. The order R, Mg, B, Cy, G, Yl must match COMPONENT_LABELS, because both are
    // walked with one index.
    short target[6][2];
    // Degrees, measured from the negative x axis: DispScaleVector negates the cosine term, so
    // 27.05 gives an end at lower left and its mirror image at upper right.
    double iAngle, qAngle;
};
const ComponentVector COMPONENT_HD = {
    {{-48, -211}, {162, -191}, {210, 19}, {48, 210}, {-162, 190}, {-210, -20}}, 310.55, 27.05};
const ComponentVector COMPONENT_SD = {
    {{-79, -234}, {155, -196}, {234, 38}, {79, 234}, {-155, 196}, {-234, -38}}, 312.48, 25.0};
// Each target's label, offset from the target.
const struct {
    const char *text;
    // Added to the target before compression, so dx shrinks with the aspect factor while dy does
    // not.
    short dx, dy;
} COMPONENT_LABELS[6] = {{"R", 10, -38}, {"Mg", -30, -42}, {"B", 10, -38},
                         {"Cy", 16, -38}, {"G", -22, -38}, {"Yl", -50, -38}};

// Label sets of the 100 % scale by kind: the left set (x5 / x1), and the
// right set of the code scales beside the YCbCr traces, which kind 6 also
// shows beside GBR and RGB.
struct PercentLabels {
    // The X5 tables replace the plain ones when the magnification setting is 1. A null right
    // pointer means the kind has no second label set.
    const DISP_SCALE_CHAR_TBL *left, *leftX5;
    const DISP_SCALE_CHAR_TBL *right, *rightX5;
    // One count serves all the tables of a row, so the left, right and x5 tables of a kind must
    // have the same length.
    unsigned short count;
    bool rightWithRgb;
};
// DispScaleWaveP indexes this directly by kind, so the row order is fixed. Row 1 only holds the
// place: kind 1 takes the 150 % path before the lookup.
const PercentLabels PERCENT_LABELS[] = {
    {scale_char_wave_100p_tbl, scale_char_wave_100p_x5_tbl, nullptr, nullptr, 11, false},  // 0 percent
    {nullptr, nullptr, nullptr, nullptr, 0, false},                                         // 1 (150 %)
    {scale_char_wave_100p_255_tbl, scale_char_wave_100p_255_x5_tbl, nullptr, nullptr, 11, false},
    {scale_char_wave_100p_FF_tbl, scale_char_wave_100p_FF_x5_tbl, nullptr, nullptr, 11, false},
    {scale_char_wave_100p_1023_tbl, scale_char_wave_100p_1023_x5_tbl, scale_char_wave_100p_1023_ycbcr_tbl,
     scale_char_wave_100p_1023_x5_ycbcr_tbl, 11, false},
    {scale_char_wave_100p_3FF_tbl, scale_char_wave_100p_3FF_x5_tbl, scale_char_wave_100p_3FF_ycbcr_tbl,
     scale_char_wave_100p_3FF_x5_ycbcr_tbl, 11, false},
    {scale_char_wave_100p_1023_255_tbl, scale_char_wave_100p_1023_255_x5_tbl,
     scale_char_wave_100p_1023_255_ycbcr_tbl, scale_char_wave_100p_1023_255_x5_ycbcr_tbl, 13, true},
};

// Magnification, matrix and 75 % switch of the current window's waveform
// record; a composite unit has no matrix and no 75 % lines.
struct WaveSettings {
    // off75 is inverted, 0 meaning that the 75 % lines are wanted. They also need matrix 0 and a
    // gain other than 1.
    short gain, matrix, off75;
};
// The board is a parameter rather than looked up here, so a caller can choose which record is
// read. The window must already be checked to be at most 3, since it indexes the preset array.
WaveSettings wave_settings(short w, short board)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    // Matrix 3 and off75 1 each fail the test for the 75 % lines, so the drawing code needs no
    // composite case of its own.
    if (board == ID_COMPOSITE)
        return {p.pstAnalogWfm.gainMag, 3, 1};
    if (board == ID_MPEG)
        return {p.pstMpegWfm.gainMag, p.pstMpegWfm.clrMatrix, p.pstMpegWfm.scale75p};
    return {p.pstWfm.gainMag, p.pstWfm.clrMatrix, p.pstWfm.scale75p};
}

} // namespace

// The waveform graticule of an SDI, 3G or MPEG window: millivolts, percent
// or code values by the matrix and scale unit.
void MainWindow::disp_multi_scale_wave()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const bool mpeg = GetId(w) == ID_MPEG;
    const unsigned short colour = mpeg ? p.pstMpegWfm.scaleColor : p.pstWfm.scaleColor;
    const unsigned short kind = mpeg ? GetScaleMpeg(w) : GetScale(w);
    const short matrix = mpeg ? p.pstMpegWfm.clrMatrix : p.pstWfm.clrMatrix;
    const short unit = mpeg ? p.pstMpegWfm.scaleUnit : p.pstWfm.scaleUnit;
    // With matrix 3 the scale unit is ignored and the colour system decides: 1 (NTSC) gives
    // percent, anything else gives millivolts.
    if (matrix == 3) {
        if (GetNtscPal(w) != 1)
            DispScaleWaveV(colour, kind);
        else
            DispScaleWaveP(colour, kind);
        return;
    }
    // Unit 0 follows the input: percent when GetHdSd returns 1, millivolts otherwise. Unit 1 is
    // millivolts for either, units 2 to 8 go to the percent routine, and a unit outside 0 to 8
    // draws nothing.
    if (unit == 1 || (unit == 0 && GetHdSd(w) != 1))
        DispScaleWaveV(colour, kind);
    else if (unit >= 0 && unit <= 8)
        DispScaleWaveP(colour, kind);
}

// The composite unit's graticule: 1 V for PAL, 150 % for NTSC, and on HD
// formats by its unit setting.
void MainWindow::disp_analog_scale_wave()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const T_ANALOG_WFM &r = last_mem->lstPresetData[w].pstAnalogWfm;
    const short f = GetFormat(w);
    // On 525 and 625 formats the colour system overrides the unit setting. For example, a 625
    // input with GetNtscPal 2 gets the volt scale even if scaleUnit is nonzero.
    const bool percent = f == FORMAT_525 || f == FORMAT_625 ? GetNtscPal(w) == 1 : r.scaleUnit != 0;
    if (percent)
        DispScaleWaveP(r.scaleColor, 1);
    else
        DispScaleWaveV(r.scaleColor, 1);
}

// Kind 1 selects the 1 V tables and every other kind the 0.7 V tables. Line, label and 75 % tables
// must be chosen together, as their positions belong to one scale.
void MainWindow::DispScaleWaveV(unsigned short colour, unsigned short kind)
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const bool v1 = kind == 1;
    const short board = GetId(w);
    // A composite window drawing the 0.7 V scale reads its settings from the pstWfm record; only
    // the 1 V scale uses the composite record.
    const WaveSettings s = wave_settings(w, board == ID_COMPOSITE && !v1 ? (short)ID_SDI : board);
    disp_scale_line_tbl(v1 ? scale_wave_1v_tbl : scale_wave_07v_tbl,
                        v1 ? SCALE_WAVE_1V_TBL_COUNT : SCALE_WAVE_07V_TBL_COUNT, colour);
    const unsigned short labels = v1 ? SCALE_CHAR_WAVE_1V_TBL_COUNT : SCALE_CHAR_WAVE_07V_TBL_COUNT;
    // The magnified view keeps the main lines but has its own labels, and returns before the extra
    // single line and the 75 % lines are added.
    if (s.gain == 1) {
        disp_scale_char_tbl(v1 ? scale_char_wave_1v_x5_tbl : scale_char_wave_07v_x5_tbl, labels, colour);
        return;
    }
    disp_scale_char_tbl(v1 ? scale_char_wave_1v_tbl : scale_char_wave_07v_tbl, labels, colour);
    disp_scale_line_tbl(v1 ? scale_wave_1v_035_tbl : scale_wave_07v_035_tbl, 1, colour);
    if (s.matrix == 0 && s.off75 == 0)
        disp_scale_line_tbl(v1 ? scale_wave_1v_75_tbl : scale_wave_07v_75_tbl, 2, colour);
}

void MainWindow::DispScaleWaveP(unsigned short colour, unsigned short kind)
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const short board = GetId(w);
    // Besides choosing the 150 % scale, this test bounds the table lookup below: only kinds 0 and
    // 2 to 6 get past it.
    if (kind == 1 || kind > 6) {
        const WaveSettings s = wave_settings(w, board);
        disp_scale_line_tbl(scale_wave_150p_tbl, SCALE_WAVE_150P_TBL_COUNT, colour);
        if (s.gain == 1) {
            disp_scale_char_tbl(scale_char_wave_150p_x5_tbl, SCALE_CHAR_WAVE_150P_X5_TBL_COUNT, colour);
            return;
        }
        disp_scale_char_tbl(scale_char_wave_150p_tbl, SCALE_CHAR_WAVE_150P_TBL_COUNT, colour);
        if (s.matrix == 0 && s.off75 == 0)
            disp_scale_line_tbl(scale_wave_150p_75_tbl, SCALE_WAVE_150P_75_TBL_COUNT, colour);
        return;
    }
    const WaveSettings s = wave_settings(w, board == ID_MPEG ? ID_MPEG : ID_SDI);
    const PercentLabels &set = PERCENT_LABELS[kind];
    const T_WFM &r = last_mem->lstPresetData[w].pstWfm;
    // The layout decides which setting counts: spSingle when one window fills the screen, spMulti
    // otherwise.
    const bool parade = (display_layout() == LAYOUT_SINGLE ? r.spSingle : r.spMulti) != 0;
    const bool rgb = s.matrix == 1 || s.matrix == 2;
    // With matrix 1 or 2 the right set appears only if the row allows it; with other matrices only
    // if the layout's setting is 0. So kind 4 with matrix 1 has no right labels, while kind 6 with
    // matrix 1 has them whatever the setting.
    const DISP_SCALE_CHAR_TBL *right = !set.right || (rgb ? !set.rightWithRgb : parade) ? nullptr
                                       : s.gain == 1                                  ? set.rightX5
                                                                                      : set.right;
    // Kind 6 carries 13 labels instead of 11, so it needs a line table of its own.
    if (kind == 6)
        disp_scale_line_tbl(scale_wave_100p_1023_255_tbl, SCALE_WAVE_100P_1023_255_TBL_COUNT, colour);
    else
        disp_scale_line_tbl(scale_wave_100p_tbl, SCALE_WAVE_100P_TBL_COUNT, colour);
    disp_scale_char_tbl(s.gain == 1 ? set.leftX5 : set.left, set.count, colour);
    if (s.gain != 1 && s.matrix == 0 && s.off75 == 0)
        disp_scale_line_tbl(scale_wave_100p_75_tbl, SCALE_WAVE_100P_75_TBL_COUNT, colour);
    if (right)
        disp_scale_char_tbl(right, set.count, colour);
}

void MainWindow::disp_multi_scale_vector()
{
    // Matrix 1 asks for the composite graticule. A window above 3 skips the record lookup and goes
    // to DispScaleVector, which returns at once.
    if (currentWindow <= 3 && last_mem->lstPresetData[currentWindow].pstVector.clrMatrix == 1)
        DispScaleVectorComposit();
    else
        DispScaleVector();
}

void MainWindow::disp_mpeg_scale_vector()
{
    if (currentWindow <= 3 && last_mem->lstPresetData[currentWindow].pstMpegVector.clrMatrix == 1)
        DispScaleVectorComposit();
    else
        DispScaleVector();
}

void MainWindow::disp_analog_scale_vector() { DispScaleVectorComposit(); }

// The component vector graticule, computed from the colour-bar targets of
// the input's colour space.
void MainWindow::DispScaleVector()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const bool mpeg = GetId(w) == ID_MPEG;
    const unsigned short colour = mpeg ? p.pstMpegVector.scaleColor : p.pstVector.scaleColor;
    const short iq = mpeg ? p.pstMpegVector.scaleIQ : p.pstVector.scaleIQ;
    float aspect = 1.0f;
    GetAspectData(&aspect);
    // Radius 300 is also the outer end of the ticks drawn next, so the ticks stand inward from the
    // circle.
    circle2(0, 0, 300, 0, 360, 0, colour, 0);
    disp_scale_vector360();

    const short f = GetFormat(w);
    const ComponentVector &v = f == FORMAT_525 || f == FORMAT_625 ? COMPONENT_SD : COMPONENT_HD;
    for (int i = 0; i < 6; i++) {
        // Index 3 is Cy. On 525 its label moves left: the SD target x of 79 gives 69 instead of
        // 95.
        const short dx = i == 3 && f == FORMAT_525 ? -10 : COMPONENT_LABELS[i].dx;
        disp_scale_vector_chara(v.target[i][0] + dx, v.target[i][1] + COMPONENT_LABELS[i].dy,
                                COMPONENT_LABELS[i].text);
    }
    for (const auto &t : v.target)
        disp_scale_vector_box(t[0], t[1], 12, colour);
    disp_scale_vector_box(0, 0, 12, colour);

    if (iq == 1 || f == FORMAT_625)
        return;
    // One end is computed and the other is its negation, so each line passes through the centre.
    // For 27.05 degrees the rounded parts are 267 and 136, giving (-267, 136) to (267, -136) at
    // aspect 1.
    for (const double theta : {v.iAngle, v.qAngle}) {
        const short cx = round(std::cos(DegToRad(theta)) * 300), y = round(std::sin(DegToRad(theta)) * 300);
        const short x = round(-cx * aspect);
        line2(x, y, -x, -y, 2, 1, colour, w, 0);
    }
    disp_scale_vector_chara(-140, -140, "I");
    disp_scale_vector_chara(150, f == FORMAT_525 ? -148 : -120, "Q");
    disp_scale_vector_chara(112, 108, "-I");
    disp_scale_vector_chara(-158, f == FORMAT_525 ? 120 : 82, "-Q");
}

// The composite vector graticule of NTSC or PAL.
void MainWindow::DispScaleVectorComposit()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short board = GetId(w);
    const short iq = board == ID_COMPOSITE ? p.pstAnalogVector.scaleIQ
                     : board == ID_MPEG    ? p.pstMpegVector.scaleIQ
                                           : p.pstVector.scaleIQ;
    circle2(0, 0, 300, 0, 360, 0, vector_scale_colour(), 0);
    disp_scale_vector360();
    switch (GetNtscPal(w)) {
    case 1:
        DpTarVec_Ntsc();
        DpVertScale_Ntsc();
        break;
    case 2:
        DpTarVec_Pal();
        DpVertScale_Pal();
        DpMeasScale_Pal();
        break;
    default: break;
    }
    // This takes a screen angle, so 180 is the negative x axis, where the burst marks also lie.
    DpScaleSquare(180.0);
    if (iq == 1)
        return;
    // DpIQScale turns the angle into 360 minus it, so 123 becomes 237, at upper left, and draws
    // the opposite half too. The "-I" label stands at that opposite, lower right end.
    DpIQScale(123.0);
    disp_scale_vector_chara(108, 146, "-I");
    DpIQScale(33.0);
    disp_scale_vector_chara(191, -114, "Q");
}

// Base line, height and horizontal shift of the histogram by layout.
struct HistoLayout {
    // vStart is the y of the base line and lineLength the height above it; single layout, for
    // example, spans 579 up to 68.
    short vStart, hPos, lineLength;
};
static HistoLayout histo_layout()
{
    const short active = last_mem->lstPanel.displayNo;
    switch (display_layout()) {
    case LAYOUT_SINGLE: return {579, 0, 511};
    case LAYOUT_DUAL: return {452, -2, 255};
    case LAYOUT_QUAD: return active >= 0 && active <= 3 ? HistoLayout{578, -2, 511} : HistoLayout{654, 0, 511};
    default: return {654, 0, 0};
    }
}

short MainWindow::getScaleVectorHisto_vStart() { return histo_layout().vStart; }
short MainWindow::getScaleVectorHisto_hPos() { return histo_layout().hPos; }
short MainWindow::getScaleVectorHisto_lineLength() { return histo_layout().lineLength; }
// The Align getters return the same values as the plain ones, so a change in histo_layout moves
// both histogram scales.
short MainWindow::getScaleVectorHistoAlign_vStart() { return histo_layout().vStart; }
short MainWindow::getScaleVectorHistoAlign_hPos() { return histo_layout().hPos; }
short MainWindow::getScaleVectorHistoAlign_lineLength() { return histo_layout().lineLength; }

namespace {
const unsigned short HISTO_COLOUR = 19;
}

// The luminance histogram scale: 0, 50 and 100 % verticals over the base line.
void MainWindow::DispScaleVectorHisto()
{
    const short w = currentWindow, d = getScaleVectorHisto_vStart(), h = getScaleVectorHisto_hPos();
    const short top = d - getScaleVectorHisto_lineLength();
    for (const short x : {62, 500, 938})
        line2(h + x, d, h + x, top, 1, 1, HISTO_COLOUR, w, 0);
    line2(h + 4, d, h + 1019, d, 2, 1, HISTO_COLOUR, w, 0);
    const struct {
        short x;
        const char *text;
    } labels[] = {{46, "0%"}, {476, "50%"}, {906, "100%"}};
    // Each label starts 8 to the left of its vertical per character of text: 62 - 46 = 16 for "0%"
    // and 938 - 906 = 32 for "100%".
    for (const auto &l : labels)
        charaParam(h + l.x, d + 30, 1, HISTO_COLOUR, l.text, w, 1);
}

// Four histograms side by side, each with its 0, 50 and 100 % verticals.
void MainWindow::DispScaleVectorHistoAlign()
{
    const short w = currentWindow;
    const short d = getScaleVectorHistoAlign_vStart(), a = getScaleVectorHistoAlign_hPos();
    const short top = d - getScaleVectorHistoAlign_lineLength();
    for (short i = 0; i < 4; i++) {
        // Panels are 256 apart. The fixed numbers for the fourth agree with the formula, 768 + 14
        // = 782 and 768 + 185 = 953, so a changed offset has to be changed in both branches.
        const short left = 256 * i;
        // The fourth panel stands 782 in, and its "100" 953.
        const short x0 = i < 3 ? left + 14 : 782, x100 = i < 3 ? left + 185 : 953;
        for (const short dx : {0, 109, 219})
            line2(a + x0 + dx, d, a + x0 + dx, top, 2, 1, HISTO_COLOUR, w, 0);
        charaParam(x0, d + 30, 1, HISTO_COLOUR, "0", w, 1);
        charaParam(x100, d + 30, 1, HISTO_COLOUR, "100", w, 1);
        // Separators stand between panels, at 254, 510 and 766 before the shift, so the fourth
        // panel has none. They reach 20 above the verticals and 50 below the base line.
        if (i < 3)
            line2(a + 254 + left, d + 50, a + 254 + left, top - 20, 0, 1, HISTO_COLOUR, w, 0);
    }
    line2(0, d, 1019, d, 2, 1, HISTO_COLOUR, w, 0);
}

namespace {
// Gamut triangles of the CIE graticule by figure: R, G, B as (x, y).
const double CIE_GAMUTS[4][3][2] = {
    {{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}},   // NTSC
    {{0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}},   // EBU
    {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}},   // ITU-R 709
    {{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}},  // DCI
};
// One past the last gamut row, so it serves both as the off setting and as the upper bound when
// CIE_GAMUTS is indexed.
const short CIE_FIGURE_OFF = 4;
const unsigned short CIE_GAMUT_COLOUR = 34, CIE_SCALE_COLOUR = 19;
} // namespace

// The CIE 1931 graticule: the gamut triangle and the black-body locus over
// the chart (DIAGRAM), or the locus magnified with its iso-temperature
// ticks (TEMP). Other boards than SDI show NTSC, DIAGRAM, locus on.
void MainWindow::DispScaleVectorCie()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const T_VECTOR &r = last_mem->lstPresetData[w].pstVector;
    const bool sdi = GetId(w) == ID_SDI;
    const short figure = sdi ? r.cieFigure : 0, mode = sdi ? r.cieMode : 0, temp = sdi ? r.cieTempScale : 0;
    const DisplayLayout l = display_layout();
    const double bottom = l == LAYOUT_QUAD ? 634 : 646;
    // Chromaticity to logical pixels, truncated toward zero; the locus and
    // the ticks take the bottom row as y 0.
    const double x0 = mode == 1 || l == LAYOUT_DUAL ? 0 : 255, base = mode == 1 ? 0.1 : 0;
    // The magnified mode doubles the scale and starts both axes at 0.1. An x of 0.3 lands at 0.2 *
    // 1536 = 307, against 0.3 * 768 + 255 = 485 in the normal mode outside the dual layout.
    const double scale = mode == 1 ? 1536 : 768;
    auto X = [&](double x) { return (short)((x - base) * scale + x0); };
    auto Y = [&](double y) { return (short)((bottom - 1) - (y - base) * scale); };
    auto locus = [&] {
        for (int i = 0; i + 1 < CIE_TEMP_COUNT; i++)
            line2(X(cieTempX[i]), Y(cieTempY[i]), X(cieTempX[i + 1]), Y(cieTempY[i + 1]), 1, 1, CIE_SCALE_COLOUR, w,
                  1);
    };

    // This mode returns early, so neither the gamut figure nor the locus switch affects it.
    if (mode == 1) {
        char text[16];
        snprintf(text, sizeof text, "%10s", "x 100[K]");
        chara2(800, 480, 0, CIE_SCALE_COLOUR, text, w, 1);
        locus();
        for (int k = 0; k < CIE_TEMP_SCALE_COUNT; k++) {
            const double *a = cieTempScaleA[k], *b = cieTempScaleB[k];
            line2(X(a[0]), Y(a[1]), X(b[0]), Y(b[1]), 1, 1, CIE_SCALE_COLOUR, w, 1);
            // Padding to four characters gives the labels one length, so they all fit the 64 units
            // left of the tick's second end.
            snprintf(text, sizeof text, "%4s", cieTempScaleLabel[k]);
            chara2(X(b[0]) - 64, Y(b[1]), 0, CIE_SCALE_COLOUR, text, w, 1);
        }
        return;
    }
    if (figure != CIE_FIGURE_OFF) {
        // A figure the menu does not offer leaves every vertex at 0.
        static const double NONE[3][2] = {};
        // Any figure other than 0 to 3 collapses the triangle to a single point at the chart
        // origin instead of reading past the table.
        const double(*v)[2] = figure >= 0 && figure < CIE_FIGURE_OFF ? CIE_GAMUTS[figure] : NONE;
        // The height is truncated before the subtraction, unlike in Y, which can differ by one
        // row: for 0.33 and bottom 646 this gives 646 - 253 - 1 = 392, where Y gives 391.
        auto vy = [&](int i) { return (short)(bottom - (short)(v[i][1] * 768) - 1); };
        // The next index wraps round, so the sides are R-G, G-B and B-R and the triangle closes.
        for (int i = 0, j = 1; i < 3; i++, j = (i + 1) % 3)
            line2(X(v[i][0]), vy(i), X(v[j][0]), vy(j), 1, 1, CIE_GAMUT_COLOUR, w, 1);
    }
    // The setting is inverted: 0 shows the locus.
    if (temp == 0)
        locus();
}

namespace {
// Limits of the lip-sync scale by index, and whether its unit is seconds.
const struct {
    const char *positive, *negative;
    bool seconds;
} LIP_SYNC_SCALES[] = {
    {"  50", " -50", false}, {" 100", "-100", false}, {" 500", "-500", false},
    {" 1.0", "-1.0", true},  {" 2.5", "-2.5", true},
};
const unsigned short LIP_SYNC_COLOUR = 35, LIP_SYNC_ROW_COLOUR = 13;
} // namespace

// Each buffer must hold at least 8 bytes, the size passed to snprintf. An index outside 0 to 4
// falls back to the 50 ms scale.
void MainWindow::getLipSyncScale(short scale, char *positive, char *negative, char *unit)
{
    const auto &s = LIP_SYNC_SCALES[scale >= 0 && scale <= 4 ? scale : 0];
    snprintf(positive, 8, "%s", s.positive);
    snprintf(negative, 8, "%s", s.negative);
    snprintf(unit, 8, "[%s]", s.seconds ? "sec" : "ms");
}

// The lip-sync page: column heads, the delay scale from the negative to the
// positive limit in ten divisions, and the footer.
void MainWindow::DispLipSyncScale()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    char positive[8], negative[8], unit[8];
    getLipSyncScale(last_mem->lstPresetData[w].pstStatSdi.lipSyncScale, positive, negative, unit);
    // The entries point into the local buffers, so getLipSyncScale has to fill them before the
    // loop draws the texts.
    const struct {
        short x;
        const char *text;
    } heads[] = {{32, "CH"},  {128, "[ms]"}, {224, "(FRM)"}, {336, negative},
                 {640, "0"},  {672, unit},   {896, positive}};
    for (const auto &h : heads)
        chara2(h.x, 16, 1, LIP_SYNC_COLOUR, h.text, w, 1);
    for (const short y : {32, 160, 288, 416})
        line2(336, y, 976, y, 0, 0, LIP_SYNC_ROW_COLOUR, w, 1);
    line2(336, 546, 976, 546, 0, 0, LIP_SYNC_COLOUR, w, 1);
    for (short j = 0; j <= 10; j++) {
        // Divisions are 64 apart, so the scale runs from 336 to 976 with zero at 656. The zero bar
        // covers 654 to 658, centred on that position.
        const short x = 336 + 64 * j;
        if (j == 0 || j == 10)
            line2(x, 32, x, 546, 0, 0, LIP_SYNC_COLOUR, w, 1);
        else if (j == 5)
            line2(654, 32, 658, 546, 0, 0, LIP_SYNC_COLOUR, w, 1);  // the zero bar, filled
        else
            line2(x, 32, x, 546, 2, 1, LIP_SYNC_COLOUR, w, 1);
    }
    const struct {
        short x;
        const char *text;
    } feet[] = {{336, "AUD.ADVANCE"}, {560, "[VIDEO REF]"}, {832, "AUD.DELAY"}};
    for (const auto &f : feet)
        chara2(f.x, 576, 1, 15, f.text, w, 1);
}
