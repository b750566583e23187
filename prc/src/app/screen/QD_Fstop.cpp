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
#include "win_main.h"

namespace {

enum { P_SAMPLE = 851, SEGMENTS = 7 };
const short MAX_LEVEL = 1023;
const double LINEAR_FLOOR = 0.000001;

double log2_linear(double linear) { return std::log2(linear <= 0 ? LINEAR_FLOOR : linear); }

float (*segments(short window, short type))[3] { return tDispQt.fstopLine[window & 3][type]; }

} // namespace

float fstopClamp(float f)
{
    if (f > 99.9f)
        return 100;
    if (f < -99.9f)
        return -100;
    return f > -0.05f && f < 0.05f ? 0 : f;
}

void calcRGB_Pct(RGB_PCT &c, short window)
{
    const double y = (c.Y - 64) / 876.0, cb = (c.Cb - 512) / 896.0, cr = (c.Cr - 512) / 896.0;
    const short scan = window >= 0 && window <= 3 ? last_mem->lstPresetData[window].pstSdiCommon.fmtScanning : 0;
    double r, g, b;
    if (scan == 4 || scan == 5) {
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

float MainWindow::calcCalFValue(short window, short level, short type, float reference, int16_t (*points)[2])
{
    if (type < 0 || type > 8)
        return 0;
    if (type == 0) {
        const double v = (level - 64) / 876.0;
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
    while (i < SEGMENTS - 1 && seg[i][2] < level)
        i++;
    if (seg[i][0] != 0)
        return (level - seg[i][1]) / seg[i][0] - reference;
    // A flat segment: the f-stop at the end of the last rising one.
    for (int j = i - 1; j >= 0; j--)
        if (seg[j][0] != 0)
            return (seg[j][2] - seg[j][1]) / seg[j][0] - reference;
    return points[0][0] - reference;
}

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
        seg[i - 1][1] = points[i - 1][1] - points[i - 1][0] * slope;
        seg[i - 1][2] = points[i][1];
    }
    return 1;
}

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
    return t < 0 ? -1 : 4 + t;
}

short MainWindow::fstopGetDataSampleNo(short window, short sample)
{
    const short fmt = GetFormat(window);
    const int n = sample < 0 ? 0 : sample;
    const int c = n + (GetHdSd(window) == 1 ? 720 : fmt >= 14 && fmt <= 21 ? 1280 : 1920);
    const int N = fmt > 0 && fmt < FORMAT_INDEX_COUNT ? sys_v_samp_tbl[fmt].totalSamples : 0;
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
    if (N > 0) {
        while (n >= N)
            n -= N;
        if (n < 0)
            while (n < 1)
                n += N;
    }
    p.slSampleVal = (int16_t)n;
    if (w == GetWindow(-1))
        tPictureD.slSampleVal = p.slSampleVal;
    send_parameter(P_SAMPLE, w, p.slSampleVal);
}

void MainWindow::disp_Picture_Bar(short window, float r, float g, float b)
{
    enum { C_BLACK = 10, C_GREY = 14, C_RED = 16, C_GREEN = 17, C_BLUE = 22 };
    const short w = GetWindow(window);
    lineParam(0, 70, 25, 200, 0, 0, C_BLACK, w, 1);
    const struct {
        float v;
        short x;
        unsigned short code;
    } bars[] = {{r, 5, C_RED}, {g, 10, C_GREEN}, {b, 15, C_BLUE}};
    for (const auto &bar : bars) {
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
