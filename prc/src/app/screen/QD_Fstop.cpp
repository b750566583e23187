// STOPLUX f-stop readouts: a sample's level as an f-stop (standard curve,
// user calibration tables or loaded STOPLUX tables), the R'G'B' of its
// levels, the sample numbering and the bar graph.

#include "QD_Fstop.h"

#include <cmath>
#include <cstdio>

#include "QD_LineTiming.h"
#include "QD_Stoplux.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Seven segments join the eight points of a calibration table, so a loop over the segments reads
// points[0] to points[7].
enum { P_SAMPLE = 851, SEGMENTS = 7 };
const short MAX_LEVEL = 1023;
const double LINEAR_FLOOR = 0.000001;

// Zero and negative light have no logarithm, so they take the floor, about -19.9 stops. This keeps
// the result finite for levels at or below black, code 64.
double log2_linear(double linear) { return std::log2(linear <= 0 ? LINEAR_FLOOR : linear); }

// A segment row holds slope, intercept and upper level, as getTyokusenAB stores them. The window
// is masked to 0..3 but the type is not, so callers check it first.
float (*segments(short window, short type))[3] { return tDispQt.fstopLine[window & 3][type]; }

} // namespace

float fstopClamp(float f)
{
    if (f > 99.9f)
        return 100;
    if (f < -99.9f)
        return -100;
    // The dead zone stops a tiny negative value from printing as -0.0 with one decimal; -0.03
    // becomes 0.
    return f > -0.05f && f < 0.05f ? 0 : f;
}

void calcRGB_Pct(RGB_PCT &c, short window)
{
    // Ten-bit video codes become fractions: luma 64 to 940 maps to 0..1 and chroma is centred on
    // 512. The results stay fractions as well, and rgb_percent scales them by 100.
    const double y = (c.Y - 64) / 876.0, cb = (c.Cb - 512) / 896.0, cr = (c.Cr - 512) / 896.0;
    const short scan = window >= 0 && window <= 3 ? last_mem->lstPresetData[window].pstSdiCommon.fmtScanning : 0;
    double r, g, b;
    if (scan == 4 || scan == 5) {
        // Scannings 4 and 5, the 525 and 625 line formats, use the BT.601 luma weights and the
        // other branch BT.709. Blue and red must be computed first, because green is what remains
        // of Y after their shares. Y 940 with both chromas at 512 gives 1 for all three.
        b = y + cb / 0.564, r = y + cr / 0.713, g = (y - 0.299 * r - 0.114 * b) / 0.587;
    } else {
        b = y + cb / 0.5389, r = y + cr / 0.635, g = (y - 0.2126 * r - 0.0722 * b) / 0.7152;
    }
    c.Yd = (float)y, c.R = (float)r, c.G = (float)g, c.B = (float)b;
}

void setChar3_RGB_8Bits(char *text, float percent)
{
    if (percent >= 100)
        snprintf(text, 5, " 255");
    else if (percent <= 0)
        snprintf(text, 5, "   0");
    else
        snprintf(text, 5, " %3d", (int)(percent * 255 / 100));
}

// Turns a level into stops relative to the reference. Type 0 uses the standard curve, 1 to 3 the
// fitted lines of a user calibration, and 4 to 8 the loaded tables; other types give 0. Types 1 to
// 3 need getTyokusenAB to have filled the segments for this window beforehand, since the points
// passed in serve only as a last resort.
float MainWindow::calcCalFValue(short window, short level, short type, float reference, int16_t (*points)[2])
{
    if (type < 0 || type > 8)
        return 0;
    if (type == 0) {
        const double v = (level - 64) / 876.0;
        // Inverts the BT.709 camera curve, with its straight part below 0.081. Level 502 is v =
        // 0.5, linear about 0.26 and so about -1.94 stops; level 940 is linear 1 and 0 stops.
        const double linear = v > 0.081 ? std::pow((v + 0.099) / 1.099, 2.22) : v / 4.5;
        return (float)(log2_linear(linear) - reference);
    }
    if (type >= 4) {
        // The level indexes the table at four entries a code, within the 10-bit range.
        const short l = level < 0 ? 0 : level > MAX_LEVEL ? MAX_LEVEL : level;
        return (float)(log2_linear(tSlog.entry[type - 4][(int)(l * 4)]) - reference);
    }
    float(*seg)[3] = segments(window, type);
    int i = 0;
    // Finds the first segment whose upper level reaches the sample. Levels under the first point
    // extend segment 0 downwards, and levels over the last point extend segment 6 upwards.
    while (i < SEGMENTS - 1 && seg[i][2] < level)
        i++;
    // Inverts level = slope * f + intercept. A slope of 0 would divide by zero, hence the search
    // below.
    if (seg[i][0] != 0)
        return (level - seg[i][1]) / seg[i][0] - reference;
    // A flat segment: the f-stop at the end of the last rising one.
    for (int j = i - 1; j >= 0; j--)
        if (seg[j][0] != 0)
            return (seg[j][2] - seg[j][1]) / seg[j][0] - reference;
    // With no sloping segment before this one, the f-stop of the first calibration point is used.
    return points[0][0] - reference;
}

// Fits a straight line between each pair of neighbouring points, which are (f-stop, level) pairs,
// and stores them for calcCalFValue. Returns 1 when all seven segments are set and 0 for a gamma
// outside 0..3 or two neighbours with equal f-stops; in the latter case the segments before that
// pair have already been replaced.
short MainWindow::getTyokusenAB(short window, short gamma, int16_t (*points)[2])
{
    if (gamma < 0 || gamma > 3)
        return 0;
    float(*seg)[3] = segments(window, gamma);
    for (int i = 1; i <= SEGMENTS; i++) {
        const float df = points[i][0] - points[i - 1][0];
        if (df == 0)
            return 0;
        const float slope = (points[i][1] - points[i - 1][1]) / df;
        seg[i - 1][0] = slope;
        // Points (4, 400) and (5, 480) give slope 80 and intercept 400 - 4 * 80 = 80, so level 440
        // reads back as (440 - 80) / 80 = 4.5.
        seg[i - 1][1] = points[i - 1][1] - points[i - 1][0] * slope;
        seg[i - 1][2] = points[i][1];
    }
    return 1;
}

// With reference 0 the result is the absolute f-stop. Given back to calcCalFValue as the
// reference, it makes the same level read about 0.
void MainWindow::setFZero(short window, short level, short type, float *out, int16_t (*points)[2])
{
    *out = calcCalFValue(window, level, type, 0, points);
}

short MainWindow::fstopGammaType(short window)
{
    const short g = last_mem->lstPresetData[window & 3].pstPicture.slSelGamma;
    if (g < 4)
        return g;
    const short t = SlogTableOfWindow(window);
    // Choices below 4 are types already; higher ones become 4 plus the window's table number. -1
    // means no table, and callers test for it before they index slFDispRef.
    return t < 0 ? -1 : 4 + t;
}

short MainWindow::fstopGetDataSampleNo(short window, short sample)
{
    const short fmt = GetFormat(window);
    const int n = sample < 0 ? 0 : sample;
    // Data samples are numbered from the end of the active line, so active sample 0 gets the count
    // of active samples. With 1920 active and 2200 total, sample 0 gives 1920 and sample 280 wraps
    // to 0.
    const int c = n + (GetHdSd(window) == 1 ? 720 : fmt >= 14 && fmt <= 21 ? 1280 : 1920);
    const int N = fmt > 0 && fmt < FORMAT_INDEX_COUNT ? sys_v_samp_tbl[fmt].totalSamples : 0;
    // A format without a table entry has N = 0; c is then returned unwrapped.
    return (short)(c < N ? c : c - N);
}

void MainWindow::fstopCalcDataSampleNo(short step, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short fmt = GetFormat(w);
    const int N = fmt > 0 && fmt < FORMAT_INDEX_COUNT ? sys_v_samp_tbl[fmt].totalSamples : 0;
    T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    int n = p.slSampleVal + step;
    // The cursor wraps round the whole line, blanking included: with N = 2200, one step up from
    // 2199 gives 0 and one step down from 0 gives 2199. Without a known line length the step is
    // applied as it is.
    if (N > 0) {
        while (n >= N)
            n -= N;
        if (n < 0)
            while (n < 1)
                n += N;
    }
    p.slSampleVal = (int16_t)n;
    // tPictureD is a second copy of the picture settings, so it has to follow when the window is
    // the one GetWindow(-1) names.
    if (w == GetWindow(-1))
        tPictureD.slSampleVal = p.slSampleVal;
    send_parameter(P_SAMPLE, w, p.slSampleVal);
}

void MainWindow::disp_Picture_Bar(short window, float r, float g, float b)
{
    enum { C_BLACK = 10, C_GREY = 14, C_RED = 16, C_GREEN = 17, C_BLUE = 22 };
    const short w = GetWindow(window);
    // The black box is painted first, as it covers the whole bar area and would otherwise hide the
    // bars.
    lineParam(0, 70, 25, 200, 0, 0, C_BLACK, w, 1);
    const struct {
        float v;
        short x;
        unsigned short code;
    } bars[] = {{r, 5, C_RED}, {g, 10, C_GREEN}, {b, 15, C_BLUE}};
    for (const auto &bar : bars) {
        // One percent is one pixel. The clamp to -10..110 keeps the bars inside the box: 50 spans
        // y 133 to 185, 110 reaches up to 73 and -10 down to 196.
        const int v = (int)(bar.v < -10 ? -10 : bar.v > 110 ? 110 : bar.v);
        if (v > 0)
            lineParam(bar.x, (short)(183 - v), bar.x + 2, 185, 0, 0, bar.code, w, 1);
        else
            lineParam(bar.x, 185, bar.x + 2, (short)(v == 0 ? 185 : 186 - v), 0, 0, bar.code, w, 1);
    }
    const short offset = fstopTextOffset(333);
    const struct {
        short x1, y1, x2, y2, ty;
        const char *text;
    } labels[] = {{17, 83, 49, 96, 94, "100%"}, {17, 133, 42, 146, 144, "50%"}, {17, 183, 35, 196, 194, "0%"}};
    for (const auto &l : labels) {
        lineParam(l.x1, l.y1, l.x2, l.y2, 0, 0, C_BLACK, w, 1);
        charaCursor(18, (short)(l.ty + offset), 12, C_GREY, l.text, w, 1);
    }
}

// The texts' y offset: `full` when one window is shown at full size.
short MainWindow::fstopTextOffset(short full)
{
    const T_PANEL &p = last_mem->lstPanel;
    return p.displayMultiSel == 0 && p.displayMultiMode == 0 ? full : 0;
}

// --- the three STOPLUX printers ---------------------------------------------------------

namespace {

enum { C_NEAR_BLACK = 10, P_REFRESH = 1176 };
enum { MODE_FSTOP = 2, MODE_FSTOP_CAL = 3, MODE_LEVEL = 4, MODE_DATA = 5 };

// The sample's level as the readout's f-stop text, "****" without light or
// without a table for a loaded-table choice.
void fstop_text(MainWindow &mw, short w, short level, char *buf, size_t size)
{
    const short type = mw.fstopGammaType(w);
    // The type is tested here because fstopValueOf returns 0 for a missing table, which would
    // print as a genuine 0.0.
    if (type < 0 || level < 65) {
        snprintf(buf, size, "****");
        return;
    }
    snprintf(buf, size, "%5.1f", fstopClamp(mw.fstopValueOf(w, level)));
}

float level_percent(short level) { return (level - 64) / 876.0f * 100; }

void rgb_percent(short w, short y, short cb, short cr, float out[3])
{
    RGB_PCT c{(float)y, (float)cb, (float)cr, 0, 0, 0, 0};
    calcRGB_Pct(c, w);
    out[0] = c.R * 100, out[1] = c.G * 100, out[2] = c.B * 100;
}

void binary(char *out, int value, int digits)
{
    // Writes the highest bit first, so 5 in four digits gives 0101; out needs room for digits + 1
    // characters.
    for (int i = 0; i < digits; i++)
        out[i] = (value >> (digits - 1 - i)) & 1 ? '1' : '0';
    out[digits] = 0;
}

} // namespace

// The f-stop of a level for the window's gamma type and reference.
float MainWindow::fstopValueOf(short window, short level)
{
    const short type = fstopGammaType(window);
    if (type < 0)
        return 0;
    const T_PICTURE &p = last_mem->lstPresetData[window & 3].pstPicture;
    // Choices 1 to 3 map to calibration tables 0 to 2. The clamp keeps the index valid for the
    // other choices, whose types do not use the points.
    const short table = p.slSelGamma - 1 < 0 ? 0 : p.slSelGamma - 1 > 2 ? 2 : p.slSelGamma - 1;
    return calcCalFValue(window, level, type, p.slFDispRef[type], last_mem->lstSystem.slFDispCal[table]);
}

short MainWindow::getFstopLinePos(short window, short line)
{
    const short d = VideoDispLineNoGet(line, window);
    // 0x7FFF marks a line that has no place in the display. The 0 returned for it makes the
    // callers skip drawing, as they require a position above 0.
    if (d == 0x7FFF)
        return 0;
    const short f = GetFormat(window);
    const T_PANEL &p = last_mem->lstPanel;
    const bool sd = f == 22 || f == 23;
    // The offset to the picture's top edge depends on layout and format. Line position 100 gives
    // 162 for 1080I/59.94 in a single window, 165 when displayMultiSel is 1, and 163 for 1080P/30
    // in either.
    if (p.displayMultiSel == 1) {
        if (f == 1 || f == 2 || f == 4 || f == 5)
            return d + 65;
        if (f == 3 || f == 6 || (f >= 14 && f <= 23))
            return d + 64;
    } else if (p.displayMultiMode != 0) {
        if (sd)
            return d + 62;
    } else if ((f >= 1 && f <= 6) || sd) {
        return d + 62;
    }
    return d + 63;
}

short MainWindow::fstopSampleX(short window, short sample)
{
    const short x = picture_get_sample_display_posX(fstopGetDataSampleNo(window, sample), window);
    const short xc = picture_get_sample_display_posX_center(window);
    float a = 1;
    GetAspectData(&a);
    // Scales the distance from the picture's centre, rounding it alike on both sides. With centre
    // 500 and factor 0.75, x 400 becomes 425 and x 600 becomes 575.
    return x < xc ? (short)(xc - std::lround((xc - x) * a)) : (short)(xc + std::lround((x - xc) * a));
}

void MainWindow::fstopDispSampleNo(short w)
{
    char buf[24];
    snprintf(buf, sizeof buf, "  SAMPLE_No:%4d", fstopGetDataSampleNo(w, last_mem->lstPresetData[w].pstPicture.slSampleVal));
    charaCursor(220, (short)(630 + fstopTextOffset(360)), 1, WHITE, buf, w, 1);
}

void MainWindow::fstopDispSampleLine(short w)
{
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    const short mode = GetPictureModeSet(w), level = comm->F_Stop_Main[w];
    tDispQt.fstopLevel[w] = level;
    const short x = fstopSampleX(w, p.slSampleVal);
    if (x > 0)
        lineParam(x, 46, x, 612, 0, 0, WHITE, w, 1);
    const short y = getFstopLinePos(w, p.lineValue);
    // Records whether the sample readout is valid; fstopDispRefDiffValue reads this flag later in
    // the same pass. The vertical cursor above needs just x, so it can show without a readout.
    tDispQt.fstopSampleLine[w] = x > 0 && y > 0 && comm->F_Stop_Main_Ena[w] == 1;
    if (!tDispQt.fstopSampleLine[w])
        return;

    // ad is the bottom of the readout box, which sits above the line unless that is too near the
    // top: y 200 gives 156 to 184, y 100 gives 116 to 144. The box opens right of the cursor while
    // x < limit and left of it otherwise; k is the width wd plus a gap. A wider text needs all
    // three changed together, or the box runs off the right side.
    short ad = y > 134 ? y - 16 : y + 44, limit = 849, k = 116, wd = 106;
    const bool binaryRows = mode == MODE_DATA && p.slYcbcr == 0;
    if (mode == MODE_LEVEL && p.slLevRgbSel == 1)
        limit = 509, k = 466, wd = 450;
    else if (mode == MODE_LEVEL && p.slLevRgbSel == 2)
        limit = 599, k = 376, wd = 360;
    else if (binaryRows)
        limit = 709, k = 266, wd = 250, ad = y > 150 ? y - 16 : y + 92;
    else if (mode == MODE_DATA && p.slYcbcr == 1)
        limit = 579, k = 396, wd = 380;
    else if (mode == MODE_DATA)
        limit = 609, k = 366, wd = 350;
    const short c = x < limit ? x + 16 : x - k;
    lineParam(c, ad - 28, c + wd, ad, 0, 0, C_NEAR_BLACK, w, 1);
    // Three rows need a box 78 high, built from overlapping strips; this is why ad is y + 92 when
    // it goes below the line.
    if (binaryRows) {
        lineParam(c, ad - 78, c + wd, ad, 0, 0, C_NEAR_BLACK, w, 1);
        lineParam(c, ad - 53, c + wd, ad, 0, 0, C_NEAR_BLACK, w, 1);
    }
    // Outside the data mode, yellow warns of a level at or below black or from 765 up, which is
    // about 80 percent.
    const unsigned short code = mode == MODE_DATA || (level > 64 && level < 765) ? WHITE : YELLOW;
    const short off = fstopTextOffset(335), tx = c + 4;
    char buf[64];
    if (mode == MODE_LEVEL && (p.slLevRgbSel == 1 || p.slLevRgbSel == 2)) {
        float rgb[3];
        rgb_percent(w, level, comm->F_Stop_Main_Cb[w], comm->F_Stop_Main_Cr[w], rgb);
        if (p.slLevRgbSel == 1) {
            snprintf(buf, sizeof buf, " R:%5.1f%% G:%5.1f%% B:%5.1f%% ", rgb[0], rgb[1], rgb[2]);
        } else {
            char r8[8], g8[8], b8[8];
            setChar3_RGB_8Bits(r8, rgb[0]), setChar3_RGB_8Bits(g8, rgb[1]), setChar3_RGB_8Bits(b8, rgb[2]);
            snprintf(buf, sizeof buf, " R:%3s G:%3s B:%3s ", r8, g8, b8);
        }
        disp_Picture_Bar(w, rgb[0], rgb[1], rgb[2]);
    } else if (mode == MODE_LEVEL) {
        snprintf(buf, sizeof buf, "%5.1f%%", level_percent(level));
    } else if (mode == MODE_DATA) {
        const T_SDI_CONFIG &cfg = last_mem->lstConfigInput[GetSlot(w) & 3].pstSdiConfig;
        const short f = GetFormat(w);
        // linkFormat 0, 3 and 4 and formats 60 to 62 are shown as ten-bit Y, Cb, Cr. On other
        // links dualLinkSystem 0 switches the names to G, B, R, and twelve digits appear for a
        // nonzero dualLinkSystem or dualLinkPix 1.
        const bool ycc10 = cfg.linkFormat == 0 || cfg.linkFormat == 3 || cfg.linkFormat == 4 || (f >= 60 && f <= 62);
        const bool ycc = ycc10 || cfg.dualLinkSystem != 0;
        const bool twelve = !ycc10 && (cfg.dualLinkSystem != 0 || cfg.dualLinkPix == 1);
        const short words[3] = {level, comm->F_Stop_Main_Cb[w], comm->F_Stop_Main_Cr[w]};
        const char *const names[3] = {ycc ? "Y" : "G", ycc ? "Cb" : "B", ycc ? "Cr" : "R"};
        if (binaryRows) {
            for (int i = 0; i < 3; i++) {
                char digits[16];
                binary(digits, words[i], twelve ? 12 : 10);
                // The ten-digit rows pad the name to three places, the twelve-digit ones to two.
                snprintf(buf, sizeof buf, twelve ? "%-2s:%s " : " %-2s:%s ", names[i], digits);
                charaCursor(tx, (short)(ad - 54 + 25 * i + off), 1, code, buf, w, 1);
            }
            // The rows are already drawn, so the shared single-line print below must be skipped.
            return;
        }
        snprintf(buf, sizeof buf, p.slYcbcr == 1 ? " %s:%3d %s:%3d %s:%3d " : " %s:%03X %s:%03X %s:%03X ", names[0],
                 words[0], names[1], words[1], names[2], words[2]);
    } else {
        fstop_text(*this, w, level, buf, sizeof buf);
    }
    charaCursor(tx, (short)(ad - 4 + off), 1, code, buf, w, 1);
    if (mode == MODE_FSTOP_CAL) {
        // The raw level goes on the far side of the f-stop box, away from the line: for y 200 it
        // spans 128 to 156, for y 100 it spans 144 to 172.
        const short e = y < ad ? ad + 28 : ad - 28;
        lineParam(c, e - 28, c + 156, e, 0, 0, C_NEAR_BLACK, w, 1);
        snprintf(buf, sizeof buf, "Lv %4d", level);
        charaCursor(tx, (short)(e - 4 + off), 1, YELLOW, buf, w, 1);
    }
}

void MainWindow::fstopDispRefPosLine(short w)
{
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    // Cleared before the early returns, so a hidden or off-screen marker cannot leave an old 1
    // behind for the difference readout.
    tDispQt.fstopRefPosLine[w] = 0;
    if (p.slRefPosDisplay != 0)
        return;
    const short x = fstopSampleX(w, p.slRefPosXSampleVal), y = getFstopLinePos(w, p.slRefPosYLineVal);
    if (x <= 0 || y <= 0)
        return;
    tDispQt.fstopRefPosLine[w] = 1;
    lineParam(x - 20, y, x + 20, y, 0, 0, CYAN, w, 1);
    lineParam(x, y - 20, x, y + 20, 0, 0, CYAN, w, 1);
}

void MainWindow::fstopDispRefDiffValue(short w)
{
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    const short mode = GetPictureModeSet(w);
    if (p.slRefPosDisplay != 0 || mode == MODE_DATA)
        return;
    const short ref = comm->F_Stop_REF[w], main = comm->F_Stop_Main[w];
    unsigned short code = ref <= 64 || ref > 764 ? YELLOW : CYAN;
    // Enable flags alone are not enough: the reference marker must have been placed in this pass,
    // and a difference needs the sample readout as well.
    const bool refValid = comm->F_Stop_REF_Ena[w] == 1 && tDispQt.fstopRefPosLine[w];
    const bool diffValid = comm->F_Stop_DIFF_Ena[w] == 1 && tDispQt.fstopRefPosLine[w] && tDispQt.fstopSampleLine[w];
    char refText[64], diffText[32] = "";
    if (mode == MODE_FSTOP || mode == MODE_FSTOP_CAL) {
        const float f = fstopClamp(fstopValueOf(w, ref));
        if (refValid && ref > 64 && fstopGammaType(w) >= 0)
            snprintf(refText, sizeof refText, "  F.StopREF:%5.1f ", f);
        else
            snprintf(refText, sizeof refText, "  F.StopREF:***** ");
        float diff = fstopClamp(fstopValueOf(w, main)) - f;
        // Both stops were clamped separately, so their difference needs its own dead zone against
        // -0.0.
        if (diff > -0.05f && diff < 0.05f)
            diff = 0;
        if (diffValid && fstopGammaType(w) >= 0)
            snprintf(diffText, sizeof diffText, "  Diff.:%5.1f ", diff);
        else
            snprintf(diffText, sizeof diffText, "  Diff:*****  ");
    } else if (p.slLevRgbSel == 1 || p.slLevRgbSel == 2) {
        float rgb[3];
        rgb_percent(w, ref, comm->F_Stop_REF_Cb[w], comm->F_Stop_REF_Cr[w], rgb);
        if (!refValid) {
            code = YELLOW;
            snprintf(refText, sizeof refText,
                     p.slLevRgbSel == 1 ? "  REF :R:*****%% G:*****%% B:*****%% " : "  REF. R:*****  G:*****  B:***** ");
        } else if (p.slLevRgbSel == 1) {
            snprintf(refText, sizeof refText, "  REF :R:%5.1f%% G:%5.1f%% B:%5.1f%% ", rgb[0], rgb[1], rgb[2]);
        } else {
            char r8[8], g8[8], b8[8];
            setChar3_RGB_8Bits(r8, rgb[0]), setChar3_RGB_8Bits(g8, rgb[1]), setChar3_RGB_8Bits(b8, rgb[2]);
            snprintf(refText, sizeof refText, "  REF. R:%3s G:%3s B:%3s ", r8, g8, b8);
        }
    } else {
        const float pRef = level_percent(ref);
        if (refValid) {
            snprintf(refText, sizeof refText, "  Ref.Level:%5.1f%% ", pRef);
        } else {
            code = YELLOW;
            snprintf(refText, sizeof refText, "  Ref.Level:***** ");
        }
        if (diffValid)
            snprintf(diffText, sizeof diffText, "  Diff.:%5.1f%% ", level_percent(main) - pRef);
        else
            snprintf(diffText, sizeof diffText, "  Diff:*****  ");
    }
    const short y = (short)(630 + fstopTextOffset(360));
    charaCursor(480, y, 1, code, refText, w, 1);
    // The R'G'B' readouts leave diffText empty, so they show no difference.
    if (diffText[0])
        charaCursor(760, y, 1, WHITE, diffText, w, 1);
}

void MainWindow::fstopDispCalTable(short w)
{
    static const char *const LABELS[8] = {"[22.0]", "[16.0]", "[11.0]", "[ 8.0]", "[ 5.6]", "[ 4.0]", "[ 2.8]", "[ 2.0]"};
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    const short type = fstopGammaType(w), off = fstopTextOffset(340);
    // The same clamp as in fstopValueOf, so the table listed is the one the readout's reference
    // belongs to.
    const short table = p.slSelGamma - 1 < 0 ? 0 : p.slSelGamma - 1 > 2 ? 2 : p.slSelGamma - 1;
    const int16_t(*points)[2] = last_mem->lstSystem.slFDispCal[table];
    char buf[40];
    snprintf(buf, sizeof buf, "[USER%1d] REF=%2.1f ", type, type >= 0 ? p.slFDispRef[type] : 0.0f);
    charaCursor(48, (short)(330 + off), 1, WHITE, buf, w, 1);
    charaCursor(48, (short)(358 + off), 1, WHITE, "CAL_F  F    Lev ", w, 1);
    for (int i = 0; i < 8; i++) {
        const short y = (short)(386 + 28 * i + off);
        snprintf(buf, sizeof buf, "%s %1d.0 %4d ", LABELS[i], points[i][0], points[i][1]);
        charaCursor(48, y, 1, WHITE, buf, w, 1);
        // Marks the row of the calibration point selected by slGammaCalF.
        if (i == p.slGammaCalF)
            charaCursor(32, y, 1, WHITE, ">", w, 1);
    }
}

void MainWindow::MakeFstop(short window, bool calTable)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !comm)
        return;
    if (last_mem->lstPresetData[w].pstSdiCommon.fmtSignal != 1)
        send_parameter(P_REFRESH, w, 0);
    if (calTable)
        fstopDispCalTable(w);
    // The order matters: the sample line and the reference marker set the flags that the
    // difference readout tests last.
    fstopDispSampleNo(w);
    fstopDispSampleLine(w);
    fstopDispRefPosLine(w);
    fstopDispRefDiffValue(w);
}

void MainWindow::MakeFstopPicture(short window) { MakeFstop(window, false); }
void MainWindow::MakeFstopCalPicture(short window) { MakeFstop(window, true); }
void MainWindow::MakeFstopDisplayPicture(short window) { MakeFstop(window, false); }
