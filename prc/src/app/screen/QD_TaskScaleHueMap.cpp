// The HUEMAP luminance-zone overlay of the picture: at the picture's right
// edge, the colour key of the false colours the display board paints
// between the lower and upper level, black below, white above, with its
// 0-100 % scale and frame. Drawn on the scale layer from the current origin.

#include <algorithm>

#include "QD_ScaleData.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// Bar position of a level in 0.1 % of the video range: 4.2 rows a percent.
int huemap_position(int16_t level) { return (int)(level / 10.0 / 0.238); }

// One false-colour component of ramp step k, in single precision.
int ramp(int k) { return (int)std::min(std::max(k * 2.46f, 0.0f), 255.0f); }

// The false colour of bar position j, 0-419: blue, cyan, green, yellow, red.
QColor false_colour(int j)
{
    if (j < 105)
        return QColor(0, ramp(j), 255);
    if (j < 210)
        return QColor(0, 255, 255 - ramp(j - 105));
    if (j < 315)
        return QColor(ramp(j - 210), 255, 0);
    return QColor(255, 255 - ramp(j - 315), 0);
}

const int BAR_BOTTOM = -41, BAR_TOP = 461, RAMP_TOP = 419;

} // namespace

void MainWindow::picture_huemap_display(short window)
{
    const T_PICTURE &p = last_mem->lstPresetData[GetWindow(window) & 3].pstPicture;
    const int lo = huemap_position(p.huemapSclLower), hi = huemap_position(p.huemapSclUpper);
    auto row = [&](int j, const QColor &c) { line2_ColorZone(994, 468 - j, 1008, 468 - j, 0, 1, c, window, 0); };
    for (int j = lo; j <= hi; j++) {
        if (j < 0)
            row(j, QColor(0, 0, 255));
        else if (j > RAMP_TOP)
            row(j, QColor(255, 0, 0));
        else
            row(j, false_colour(j));
    }
    for (int n = lo; n >= BAR_BOTTOM; n--)
        row(n, QColor(0, 0, 0));
    for (int n = hi; n <= BAR_TOP; n++)
        row(n, QColor(255, 255, 255));
    picture_huemap_scale_display();
    picture_huemap_frame_display(window);
}

void MainWindow::picture_huemap_scale_display()
{
    disp_scale_char_tbl(scale_char_huemap_100p_tbl, SCALE_CHAR_HUEMAP_100P_TBL_COUNT, 0);
    disp_scale_line_tbl(scale_huemap_100p_tbl, SCALE_HUEMAP_100P_TBL_COUNT, 0);
}

void MainWindow::picture_huemap_frame_display(short window)
{
    line2(994, 6, 1009, 6, 0, 0, 0, window, 0);
    line2(994, 510, 1009, 510, 0, 0, 0, window, 0);
    line2(994, 6, 994, 510, 0, 0, 0, window, 0);
    line2(1008, 6, 1008, 510, 0, 0, 0, window, 0);
}
