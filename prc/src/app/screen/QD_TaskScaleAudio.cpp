// The audio pages' scale layer: the page an audio window shows, chosen
// from its settings, and the page drawers; the level-meter scales with the
// dB-to-pixel mappers and the loudness chart markers; the Lissajous,
// surround and phase-meter graticules. Coordinates are logical ones of a
// full-size window; the primitives scale them by the layout.

#include <cmath>
#include <cstdio>
#include <cstring>

#include <QPoint>

#include "QD_ScaleData.h"
#include "QD_TaskAudioSub.h"
#include "QD_TaskScale.h"
#include "comm.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "win_main.h"

namespace {

// Colour codes of the audio scales.
enum : unsigned short { C_SCALE = 13, C_MAPPING = 18, C_TEXT = 15, C_TARGET = 17, C_HORIZ_PHASE = 19 };
// The last argument of the line and text primitives. Tick marks are drawn with FULL, while frames,
// labels and marker lines are drawn with DIM.
enum : unsigned char { DIM = 0, FULL = 1 };

// The window number indexes the preset array with no check here, so it must already be a real
// window. Drawers that take a window parameter pass it through GetWindow first.
const T_AUDIO &audio_of(short w) { return last_mem->lstPresetData[w].pstAudio; }

bool dual() { return display_layout() == LAYOUT_DUAL; }
bool quad() { return display_layout() == LAYOUT_QUAD; }

// The loudness chart's labels where the window's source readout ("Src:AES",
// 46 down in the dual and quad layouts) stands over the chart's top-left
// number, and, in the quad layout, the window's title strip (13 rows of the
// half-size window) over the unit above the right numbers: the top-left
// number stands no higher than DUAL_ / QUAD_CHART_TOP_NUMBER below the
// chart's top, and in the quad layout the unit at its own height and the
// magnified chart's top-right number below it. The single layout keeps the
// coordinates as they are.
const short DUAL_CHART_TOP_NUMBER = 14, QUAD_CHART_TOP_NUMBER = 18, QUAD_UNIT_NORMAL = -9, QUAD_UNIT_MAG = -7,
            QUAD_MAG_TOP_RIGHT = 15;
// Moves a label of the chart's left scale down until it clears what is drawn at the top. `y` is
// the chart's top and `at` the height the label would otherwise take.
short chart_top_number(short y, short at)
{
    const short floor = quad() ? QUAD_CHART_TOP_NUMBER : dual() ? DUAL_CHART_TOP_NUMBER : 0;
    // Larger values lie lower, so the maximum can only push a label down. With y = 50 and at = 60
    // the result is 60 in the single layout, 64 in the dual and 68 in the quad. Labels further
    // down the scale already exceed the limit and keep their place.
    return std::max<short>(at, y + floor);
}

// Left edge of bar k of the 8-bar block, from the block's x.
const short METER_X[8] = {63, 113, 163, 213, 279, 329, 379, 429};
// The loudness page's channel numbers under the level meter: 264 below the
// block's top; in the quad layout the half-size window would cut their lower
// rows at its edge, so they stand 3 rows higher there, still clear of the bars.
const short CH_NUMBER_Y = 264, QUAD_CH_NUMBER_Y = 258;

// A linear lookup on a level table from its second row: the pixel offset
// below the top of the scale, `floor` and below at the bottom.
short table_to_pixel(const DISP_AUDIO_LVL_TBL *t, int rows, double floor, double level)
{
    // Table pixels count up from the bottom of the scale, while the result counts down from its
    // top. The first row holds the full height, and each result is that height minus the
    // interpolated pixel.
    const short top = t[0].pixel;
    // Rounds a negative level to the nearest tenth: truncation goes towards zero, so taking off
    // 0.05 first turns -20.04 into -20.0 and -20.06 into -20.1. Positive levels are clamped to 0
    // just below.
    double b = std::trunc((level - 0.05) * 10) / 10;
    if (b > 0)
        b = 0;
    // The largest offset is the bottom of the scale, so silence and anything under the floor rest
    // there.
    if (b <= floor)
        return top;
    // Finds the first row whose scale lies below the level and interpolates between it and the row
    // above, so the rows must run from loud to quiet. A level equal to a row's scale goes on to
    // the next pass, where the distance is 0 and the row's own pixel results.
    for (int i = 1; i < rows; i++) {
        if (b > t[i].scale) {
            const double x = t[i - 1].scale, d = t[i].scale, e = t[i - 1].pixel, f = t[i].pixel;
            // With levels at or below 0, |x| - |b| is zero or negative, so h falls from the upper
            // row's pixel. If the rows were 0 dB at 480 and -10 dB at 400, then -5 dB would give
            // 480 + 8 * -5 = 440, and the function would return 40.
            const double h = e + (std::fabs(e - f) / std::fabs(x - d)) * (std::fabs(x) - std::fabs(b));
            return (short)(top - (int)h);
        }
    }
    // Reached when no row lies below the level. A table whose last row is at or under `floor` does
    // not get here, because lower levels have already returned the bottom.
    return 0;
}

// The reference level of the selected window in dBFS.
double reference_level() { return last_mem->lstPresetData[last_mem->lstPanel.displayNo & 3].pstAudio.audLevRefLevel / 10.0; }

// A mapped channel of the 8-channel pages moved into the shown group.
short group_adjusted(short v, short dispCh)
{
    // The first group is shown, so a channel of the second group takes the matching place in it:
    // 10 becomes 2.
    if (dispCh == 0 && v >= 8 && v <= 15)
        return v - 8;
    // The reverse for the second group: 2 becomes 10.
    if (dispCh != 0 && v >= 0 && v <= 7)
        return v + 8;
    // A channel already in the shown group stays as it is, and so does 16, which
    // DolbyLissaCharaGet later tests to print Lt or Rt.
    return v;
}

// The frame of one 35-pixel meter column from its left edge: sides one
// pixel past the bottom edge.
void meter_column(MainWindow &m, short l, short y, short height, short window)
{
    // The column is 35 wide and is placed from the current origin. The callers set originX and
    // originY to zero before they draw it.
    const short r = l + 35;
    m.line2(l, y, l, y + height + 1, 0, 0, C_SCALE, window, DIM);
    m.line2(r, y, r, y + height + 1, 0, 0, C_SCALE, window, DIM);
    m.line2(l, y, r, y, 0, 0, C_SCALE, window, DIM);
    m.line2(l, y + height, r, y + height, 0, 0, C_SCALE, window, DIM);
}

// Labels for the eight bars of a block, indexed by column from the left. The ROW_SET_ tables hold
// the same channel numbers padded to two characters.
const char *const ROW_1_TO_8[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char *const ROW_9_TO_16[8] = {"9", "10", "11", "12", "13", "14", "15", "16"};
const char *const ROW_DOLBY[8] = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};
const char *const ROW_SET_1[8] = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"};
const char *const ROW_SET_9[8] = {" 9", "10", "11", "12", "13", "14", "15", "16"};
const char *const ROW_MULTI_LOW[8] = {"L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"};
const char *const ROW_MULTI_HIGH[8] = {"L5", "R5", "L6", "R6", "L7", "R7", "L8", "R8"};
const char *const ROW_SURROUND[8] = {"L", "R", "C", "LFE", "Ls", "Rs", "LL", "RR"};
const char *const ROW_SURROUND_LTRT[8] = {"L", "R", "C", "LFE", "Ls", "Rs", "Lt", "Rt"};

using AudioField = int16_t T_AUDIO::*;
// The settings stand in the same order as ROW_MULTI_LOW and ROW_MULTI_HIGH, so element k is the
// channel mapped to the bar labelled k. Changing one order without the other would put mappings
// under the wrong name.
const AudioField MULTI_LOW[8] = {&T_AUDIO::audLisMulL1, &T_AUDIO::audLisMulR1, &T_AUDIO::audLisMulL2,
                                 &T_AUDIO::audLisMulR2, &T_AUDIO::audLisMulL3, &T_AUDIO::audLisMulR3,
                                 &T_AUDIO::audLisMulL4, &T_AUDIO::audLisMulR4};
const AudioField MULTI_HIGH[8] = {&T_AUDIO::audLisMulL5, &T_AUDIO::audLisMulR5, &T_AUDIO::audLisMulL6,
                                  &T_AUDIO::audLisMulR6, &T_AUDIO::audLisMulL7, &T_AUDIO::audLisMulR7,
                                  &T_AUDIO::audLisMulL8, &T_AUDIO::audLisMulR8};
// Parallel to ROW_SURROUND. The last two entries also serve the Lt and Rt labels of
// ROW_SURROUND_LTRT, which is why DispScaleLevel8 takes audImgRL and audImgRR for the stereo pair.
const AudioField SURROUND[8] = {&T_AUDIO::audImgL,  &T_AUDIO::audImgR,  &T_AUDIO::audImgC,  &T_AUDIO::audImgLFE,
                                &T_AUDIO::audImgSL, &T_AUDIO::audImgSR, &T_AUDIO::audImgRL, &T_AUDIO::audImgRR};

} // namespace

// Only the second model follows the aspect setting.
int audio_aspect_index()
{
    // The result indexes the graticule tables directly, so an aspect outside 0 to 3 falls back to
    // record 0.
    const short a = last_mem->lstSystem.aspect;
    return comm->model == 1 && a >= 0 && a <= 3 ? a : 0;
}

// --- page decision -------------------------------------------------------------

void MainWindow::disp_multi_scale_audio()
{
    // Picks one drawer from the current window's settings and runs it at the end. noCh chooses
    // between the 8-channel and 16-channel page sets, then dispMode8 or dispMode16 the page, and
    // the remaining settings the variant.
    const T_AUDIO &a = audio_of(currentWindow);
    // A Dolby source shown together with the PCM channels. audDolby equal to 1 means PCM, in which
    // case mixMode has no say.
    const bool dolbyMix = a.audDolby != 1 && a.mixMode != 0;
    // The status sub-pages 1-7; any other number is the level table page.
    static const Drawer STATUS_PAGES[8] = {nullptr,
                                           &MainWindow::DispAudioStatusStatus,
                                           &MainWindow::DispAudioStatusUser,
                                           &MainWindow::DispAudioStatusDolby_E_Meta,
                                           &MainWindow::DispAudioStatusDolby_D_Meta,
                                           &MainWindow::DispAudioStatusDolby_Ebi_Meta,
                                           &MainWindow::DispAudioStatusDolby_Ebi_Meta,
                                           &MainWindow::DispAudioStatusEventLog};
    // Keeps displayMode within STATUS_PAGES. Mode 0 and numbers above 7 go on to the level tables,
    // so the null first entry is not used. Modes 5 and 6 share one title drawer.
    const bool subPage = a.displayMode >= 1 && a.displayMode <= 7;
    Drawer page = nullptr;
    if (a.noCh == 0) {
        switch (a.dispMode8) {
        case 0:
            // A single Lissajous is tested before the mix, so lissaDisp 0 gives the single page
            // even for mixed Dolby. The meter page below tests in the opposite order.
            page = a.lissaDisp == 0 ? &MainWindow::DispSingleLissa8
                   : dolbyMix       ? &MainWindow::DispMultiLissa16_MixDolby
                                    : &MainWindow::DispMultiLissa8;
            break;
        case 1: page = &MainWindow::DispAudioImage8; break;
        case 2:
            // The casts select the overloads without parameters: DispAudioStatus8 and
            // DispAudioStatus8_Dolby also exist with a position, and the conditional expression
            // cannot choose between them by itself.
            page = subPage          ? STATUS_PAGES[a.displayMode]
                   : a.audDolby == 1 ? (Drawer)&MainWindow::DispAudioStatus8
                   : a.mixMode != 0  ? &MainWindow::DispAudioStatus16_MixDolby
                                     : (Drawer)&MainWindow::DispAudioStatus8_Dolby;
            break;
        case 3:
            // Here the mix comes first, because its two full meter blocks replace the Lissajous
            // view. The other two drawers are shared with the Lissajous page and read dispMode8
            // again to tell which page they are drawing.
            page = dolbyMix            ? &MainWindow::DispAudioMeter16_MixDolby
                   : a.lissaDisp == 0 ? &MainWindow::DispSingleLissa8
                                      : &MainWindow::DispMultiLissa8;
            break;
        case 4: page = &MainWindow::DispAudioChart8; break;
        default: break;
        }
    } else {
        // The 16-channel pages do not look at audDolby or mixMode.
        switch (a.dispMode16) {
        case 0: page = &MainWindow::DispAudioMeter16; break;
        case 1: page = a.lissaDisp == 0 ? &MainWindow::DispSingleLissa16 : &MainWindow::DispMultiLissa16; break;
        case 2: page = subPage ? STATUS_PAGES[a.displayMode] : (Drawer)&MainWindow::DispAudioStatus16; break;
        default: break;
        }
    }
    // The L/R and phase-meter ticks draw at the readout origin, which every
    // page that has them ends in: the layer's corner.
    readoutX[currentWindow] = readoutY[currentWindow] = 0;
    // A mode without a page leaves the pointer null. The readout origin has been reset by then,
    // but nothing is drawn.
    if (page)
        (this->*page)();
}

// True only for a loudness board set to its analogue input. On other boards inputSelect_A is not
// read, as the unit id is tested first.
bool MainWindow::is_aud_input_analog(short window)
{
    const short w = GetWindow(window);
    return GetId(w) == ID_AUDIO_LOUDNESS && audio_of(w).inputSelect_A == 1;
}

// --- page drawers --------------------------------------------------------------

void MainWindow::AudioLRGroup(short x)
{
    // One left and right level meter with its phase meter. The level columns end at x + 200 and
    // the phase column begins at x + 260, which puts it at 880 for x = 620. The frames and numbers
    // come first, then the ticks and the level markers.
    DispScaleLevelLR(x, 100);
    DispScaleLevelLRMemory(x, 100, currentWindow);
    disp_audio_marker_LR(currentWindow, x, 100);
    DispMeterPhase(x + 260, 100);
    DispMeterPhaseMemory(x + 260, 100, currentWindow);
}

// The caller must pass the same x that DispAudioSubMeter8 works out for itself with kind 0, which
// is 15 in the dual layout and 527 in the others. With any other value the ticks and markers would
// leave their frames.
void MainWindow::AudioMeter8Group(short x)
{
    DispAudioSubMeter8(0);
    DispScaleLevel8Memory(x, 100, currentWindow);
    disp_audio_marker_8(currentWindow, x, 100, 0);
}

// Serves both the single Lissajous page (dispMode8 0) and the meter page (3). A dual window has
// room for one of the two parts and shows the one the page asks for. The other layouts show the
// graticule on the left and the meters on the right.
void MainWindow::DispSingleLissa8()
{
    // The eight-bar meter needs both conditions: GetIdSearch reports a loudness board, and this
    // window's input is not analogue. Otherwise the page falls back to the left and right meter.
    const bool t7 = GetIdSearch(ID_AUDIO_LOUDNESS), analog = is_aud_input_analog(currentWindow),
               meterPage = audio_of(currentWindow).dispMode8 != 0;
    if (dual()) {
        if (!meterPage)
            DispAudioSubLissajous8();
        else if (t7 && !analog)
            AudioMeter8Group(15);
        else
            AudioLRGroup(108);
        return;
    }
    DispAudioSubLissajous8();
    // The eight-bar block fills the right half up to its edge, so the phase meter goes under the
    // graticule as a horizontal bar. The left and right group brings its own vertical one.
    if (t7 && !analog) {
        AudioMeter8Group(527);
        DispMeterPhaseSingleHoriz(256, 100);
    } else {
        AudioLRGroup(620);
    }
}

void MainWindow::DispSingleLissa16()
{
    // In the dual layout the graticule is the whole page. In the others the meter stands at 620
    // and its phase column at 880, the same places AudioLRGroup(620) would give them.
    DispAudioSubLissajous8();
    if (dual())
        return;
    DispScaleLevelLR(620, 100);
    DispMeterPhase(880, 100);
}

// The multi-Lissajous counterpart of DispSingleLissa8, with the same choice of one part in the
// dual layout. Its meter is the eight-bar block whatever the board or input.
void MainWindow::DispMultiLissa8()
{
    const bool meterPage = audio_of(currentWindow).dispMode8 != 0;
    if (dual()) {
        if (meterPage)
            AudioMeter8Group(15);
        else
            DispAudioSubMultiLissajous8();
        return;
    }
    DispAudioSubMultiLissajous8();
    AudioMeter8Group(527);
}

void MainWindow::DispMultiLissa16() { DispAudioSubMultiLissajous16(); }
// The same drawing as the 16-channel page. DispAudioSubMultiLissajous8 sees the mix setting and
// labels the left set L1 to R4, so the right set can carry on with L5 to R8.
void MainWindow::DispMultiLissa16_MixDolby() { DispAudioSubMultiLissajous16(); }

void MainWindow::DispAudioImage8()
{
    // Only the surround graticule fits in a dual window, so the meter with the surround labels
    // (kind 1) is left out there.
    DispAudioSubImage8();
    if (!dual())
        DispAudioSubMeter8(1);
}

void MainWindow::DispAudioMeter16()
{
    // Sets 1 and 2 label the left block 1 to 8 and the right block 9 to 16, independent of the
    // group chosen in dispCh.
    DispScaleLevel8(15, 100, 1, 0);
    DispScaleLevel8(527, 100, 2, 0);
}

void MainWindow::DispAudioMeter16_MixDolby()
{
    // The left block shows the PCM group chosen by dispCh, the right block the decoded channels D1
    // to D8.
    DispScaleLevel8(15, 100, audio_of(currentWindow).dispCh != 0 ? 2 : 1, 0);
    DispScaleLevel8(527, 100, 3, 0);
}

void MainWindow::DispAudioStatus8()
{
    // The table's rules run from 10 to 506, which leaves the right half to the meter block. Kind 2
    // stays at 527 in every layout, unlike kinds 0 and 1.
    DispAudioStatus8(10, 80);
    DispAudioSubMeter8(2);
}

void MainWindow::DispAudioStatus16() { DispAudioStatus16(10, 80); }

void MainWindow::DispAudioStatus8_Dolby()
{
    DispAudioStatus8_Dolby(10, 80);
    DispAudioSubMeter8(2);
    // The Dolby table has 17 rows of 32, so its last stands at 80 + 16 * 32 = 592 and this title
    // takes the next one, 624. That is also the height of FROM RESET in the PCM table, where it is
    // the eighteenth row.
    DispAudioStatus8_Dolby_FromReset(10, 624, C_TEXT);
}

void MainWindow::DispAudioStatus16_MixDolby()
{
    // Both tables side by side: the first ends at 506 and the second starts at 522. FROM RESET is
    // not drawn separately, because the PCM table already contains it.
    DispAudioStatus8(10, 80);
    DispAudioStatus8_Dolby(522, 80);
}

// The event-log page is drawn by the readout alone.
void MainWindow::DispAudioStatusEventLog() {}

void MainWindow::DispAudioChart8()
{
    const short w = currentWindow, slot = convert_window_to_slot(w);
    // Without a sub group the loudness data has a meter of its own, and only then is a target
    // marker wanted on it. The condition matches DispScaleLoudnessData, which leaves out the meter
    // when the sub mode is not 0.
    const bool subOff = slot >= 0 && last_mem->lstConfigInput[slot].pstAudConfig.audLoudChModeSub == 0;
    DispScaleLoudnessChart(15, 50, w);
    // The dual window keeps the chart and the loudness data below it. The level meters, the peak
    // list and the phase bars would not fit.
    if (dual()) {
        DispScaleLoudnessData(15, 380, w);
        // The width must agree with chart_width(), 375 here and 750 in the other layouts, so that
        // the target line spans the chart.
        disp_chart_loudness_marker(w, 15, 50, 375, 0, 0);
        if (subOff)
            disp_chart_loudness_marker(w, 15, 380, 35, 0, 1);
        return;
    }
    DispScaleChartLevel(15, 380, w);
    DispScaleLoudnessData(527, 380, w);
    DispScaleLoudnessPeakLv(15, 50, w);
    DispScaleLoudnessPhase(15, 380, w);
    disp_chart_loudness_marker(w, 15, 50, 750, 0, 0);
    // The last argument asks for the plain half-height scale: this marker belongs to the meter,
    // which does not follow the chart's magnification. The width 35 is that of one meter column.
    if (subOff)
        disp_chart_loudness_marker(w, 527, 380, 35, 0, 1);
    disp_chart_level_marker(w, 15, 380, 0);
}

// --- dB-to-pixel mappers -----------------------------------------------------------

short MainWindow::get60dBtoPixel(double dB) { return table_to_pixel(audio_lvl_60dB_tbl, AUDIO_LVL_60DB_TBL_COUNT, -90, dB); }
// Like its 60 dB twin it returns the offset below the top of the scale, 0 for 0 dB and above. The
// 60 dB mapper reaches the bottom at -90 and this one at -100.
short MainWindow::get90dBtoPixel(double dB) { return table_to_pixel(audio_lvl_90dB_tbl, AUDIO_LVL_90DB_TBL_COUNT, -100, dB); }
// The half-height tables are read with the row counts of the full ones, so each pair must keep the
// same number of rows.
short MainWindow::get60dBtoPixelHalf(double dB)
{
    return table_to_pixel(audio_lvl_60dB_half_tbl, AUDIO_LVL_60DB_TBL_COUNT, -90, dB);
}
short MainWindow::get90dBtoPixelHalf(double dB)
{
    return table_to_pixel(audio_lvl_90dB_half_tbl, AUDIO_LVL_90DB_TBL_COUNT, -100, dB);
}

// The magnified range shows 3 dB on either side of the selected window's reference level, at 80
// pixels per dB over 480 pixels.
short MainWindow::getMagdBtoPixel(double dB)
{
    const double ref = reference_level();
    // Levels outside the range rest on its top or bottom edge instead of leaving the meter.
    if (dB > ref + 3)
        return 0;
    if (dB < ref - 3)
        return 480;
    // For a reference of -20 the bottom is -23 dB: -17 gives 480 - 6 * 80 = 0, -20 gives 240 and
    // -23 gives 480.
    return (short)(480 - (int)((dB - (ref - 3)) * 80));
}

// Maps a correlation in percent, -100 to 100, to a height on the phase meter. Unlike the dB
// mappers the result grows with the value, from 0 to the pixel of the table's first row.
short MainWindow::getPhatoPixel(double correlation)
{
    const int top = audio_mtr_pha_tbl[0].pixel;
    const int mid = (int)(0.5 * top);
    // Half the scale belongs to each sign. If the top were 480, a correlation of 50 would give
    // 120, then 120.5 after rounding, and 360 once the middle of 240 is added.
    double v = 0.5 * top / 100 * correlation;
    v += v > 0 ? 0.5 : -0.5;
    const int p = (int)(v + mid);
    // The clamp keeps correlations beyond 100 percent, and the half pixel added for rounding,
    // inside the scale.
    return (short)(p < 0 ? 0 : p > top ? top : p);
}

// Chooses the mapper that fits the window's meter range, 1 for 90 dB, 2 for the magnified one and
// 60 dB otherwise. Offsets are for a 480-pixel meter, so the half-height chart meters halve them.
short MainWindow::AudioLevelToPixel(short window, double dB)
{
    switch (audio_of(window).meterDyna) {
    case 1: return get90dBtoPixel(dB);
    case 2: return getMagdBtoPixel(dB);
    default: return get60dBtoPixel(dB);
    }
}

// Anything outside 1 to 7 takes the first column. That includes 8, the value of an unassigned
// loudness channel.
short MainWindow::getMeterLabelXpos(short k) { return k >= 1 && k <= 7 ? METER_X[k] : METER_X[0]; }

// --- level meter scales ------------------------------------------------------------

void DolbyLissaCharaGet(char *buf, short ch, short side)
{
    // Channel 16 stands for the Lt/Rt pair, and `side` tells which half is wanted. Other channels
    // are numbered within their group of eight, so 2 and 10 both give D3. The caller's buffer must
    // hold the text and its terminator.
    if (ch == 16)
        strcpy(buf, side == 0 ? "Lt" : "Rt");
    else
        sprintf(buf, "D%d", ch % 8 + 1);
}

// Draws a block of eight bars with its labels and dB numbers. `set` 1 to 3 give one fixed label
// row above the bars. Set 0 lets `kind` decide: 0 for the Lissajous pages, 1 for surround, 2 for
// the status tables. The ticks are drawn separately by DispScaleLevel8Memory.
void MainWindow::DispScaleLevel8(unsigned short x, unsigned short y, short set, short kind)
{
    const short w = currentWindow;
    const T_AUDIO &a = audio_of(w);
    // A Lissajous or surround graticule drawn earlier on the page leaves the origin at its centre.
    // The block is given in layer coordinates, so the origin must be zero first.
    originX = originY = 0;
    for (short k = 0; k < 8; k++)
        meter_column(*this, x + METER_X[k], y, 480, w);
    // One label row stands just above the bars and one below them. With y = 100 the frame runs
    // from 100 to 580 and the rows stand at 92 and 612.
    const short row1 = y - 8, row2 = y + 512;
    auto row = [&](short yy, const char *const texts[8], unsigned short code) {
        for (short k = 0; k < 8; k++)
            chara2(x + METER_X[k], yy, 1, code, texts[k], w, DIM);
    };
    const bool pcm = a.audDolby == 1, low = a.dispCh == 0;
    char text[8][12];
    // These pointers lead into the local text buffers, so mapping() has to fill all eight before
    // the row is drawn.
    const char *texts[8];
    for (short k = 0; k < 8; k++)
        texts[k] = text[k];
    // A mapped channel's label: its number for PCM, else the decoded channel.
    auto mapping = [&](short k, short v) {
        if (pcm)
            SingleLissa_CharaGet(text[k], v, 0);
        else
            DolbyLissaCharaGet(text[k], v, 0);
    };
    switch (set) {
    case 1: row(row1, ROW_SET_1, C_SCALE); break;
    case 2: row(row1, ROW_SET_9, C_SCALE); break;
    case 3: row(row1, ROW_DOLBY, C_SCALE); break;
    case 0:
        if (kind == 0 && a.lissaDisp == 0) {
            // Channel 16 is not a bar of its own. The Lt/Rt pair is found on the bars that the
            // surround setting maps to RL and RR.
            const short left = a.audLisSglL == 16 ? a.audImgRL : a.audLisSglL;
            const short right = a.audLisSglR == 16 ? a.audImgRR : a.audLisSglR;
            // Reduces the channel to a column 0 to 7: 10 gives 2. Adding 8 before the second
            // remainder keeps the column valid for a negative value too, so -1 gives 7.
            chara2(x + METER_X[(left % 8 + 8) % 8], row1, 1, C_MAPPING, "L", w, DIM);
            chara2(x + METER_X[(right % 8 + 8) % 8], row1, 1, C_MAPPING, "R", w, DIM);
            row(row2, !pcm ? ROW_DOLBY : low ? ROW_1_TO_8 : ROW_9_TO_16, C_SCALE);
        } else if (kind == 0) {
            // The upper row names the Lissajous channels, the lower one the input channel mapped
            // to each.
            row(row1, low ? ROW_MULTI_LOW : ROW_MULTI_HIGH, C_SCALE);
            for (short k = 0; k < 8; k++) {
                short v = low ? a.*MULTI_LOW[k] : a.*MULTI_HIGH[k];
                // Moves the mapped channel into the group on display, so with the first group 10
                // reads as 2 and with the second 2 reads as 10.
                v = low ? (v > 7 ? v - 8 : v) : (v < 8 ? v + 8 : v);
                mapping(k, v);
            }
            row(row2, texts, C_MAPPING);
        } else if (kind == 1) {
            // The names Lt and Rt replace LL and RR only in the first group and with surround mode
            // 1. The lower row shows the assigned channels, which are stored for the first group
            // and raised by 8 for the second.
            row(row1, low && a.imageSur == 1 ? ROW_SURROUND_LTRT : ROW_SURROUND, C_SCALE);
            for (short k = 0; k < 8; k++)
                mapping(k, a.*SURROUND[k] + (low ? 0 : 8));
            row(row2, texts, C_MAPPING);
        } else if (kind == 2) {
            // Beside the status tables there is no mapping to show, so one row with the channel
            // numbers above the bars is enough.
            row(row1, !pcm ? ROW_DOLBY : low ? ROW_1_TO_8 : ROW_9_TO_16, C_SCALE);
        }
        break;
    default: break;
    }
    DispScaleLevel8MemoryChar(x, y, w);
}

void MainWindow::DispAudioSubMeter8(short kind)
{
    // Only a dual window moves the block to the left edge, and only for the kinds listed. Kind 2
    // keeps the right-hand place beside the status table. AudioMeter8Group relies on these two
    // positions.
    const short x = dual() && (kind == 0 || kind == 1 || kind == 4) ? 15 : 527;
    DispScaleLevel8(x, 100, 0, kind);
}

// The heights of the major rows and the 1 dB short-tick step of the table
// a meter range uses, and whether the range is the magnified one.
struct MeterTable {
    const DISP_AUDIO_LVL_TBL *t;
    int rows;
    // The first and fifth rows are taken to be 20 dB apart, so a difference of 160 pixels would
    // make 8 per dB. The division drops any remainder.
    int step() const { return (t[0].pixel - t[4].pixel) / 20; }
};
// The magnified range has no table here. The eight-bar drawers deal with meterDyna 2 before
// calling this, while the left and right meter gets the 60 dB table for it.
static MeterTable meter_table(short meterDyna)
{
    if (meterDyna == 1)
        return {audio_lvl_90dB_tbl, AUDIO_LVL_90DB_TBL_COUNT};
    return {audio_lvl_60dB_tbl, AUDIO_LVL_60DB_TBL_COUNT};
}

void MainWindow::DispScaleLevel8Memory(unsigned short x, unsigned short y, short window)
{
    originX = originY = 0;
    const short md = audio_of(GetWindow(window)).meterDyna;
    // Draws the same tick at the left edge of all eight bars. Long ticks of 9 mark the numbered
    // levels, short ones of 6 the steps between.
    auto tick = [&](short yy, short length) {
        for (short k = 0; k < 8; k++)
            line2(x + METER_X[k], yy, x + METER_X[k] + length, yy, 0, 0, C_SCALE, window, FULL);
    };
    if (md == 2) {
        const double ref = reference_level();
        // Long ticks go on whole decibels. The cast truncates towards zero, so with a reference of
        // -20.5 the first step, -17.5, becomes -17, which lies above the range of -17.5 and is
        // dropped by the test below. With -20 all seven values from -17 to -23 are drawn.
        for (double t = ref + 3; t >= ref - 3; t -= 1) {
            const int f = (int)t;
            if (f <= ref + 3)
                tick(y + getMagdBtoPixel(f), 9);
        }
        // Repeated subtraction of 0.1 gathers floating-point error, so each value is rounded back
        // to a tenth before it is used. The ticks stand 8 pixels apart.
        for (double t = ref + 3; t >= ref - 3; t -= 0.1) {
            const double v = std::round(t * 10) / 10;
            if (v <= ref + 3)
                tick(y + getMagdBtoPixel(v), 6);
        }
        return;
    }
    const MeterTable m = meter_table(md);
    for (int i = 0; i < m.rows; i++)
        if (m.t[i].disp_flag == 1)
            tick(y + 480 - m.t[i].pixel, 9);
    // The short ticks cover the first 20 steps from the top, the upper part of the scale. Below
    // that only the flagged rows of the table have ticks.
    for (int i = 0; i < 20; i++)
        tick(y + i * m.step(), 6);
}

// The numbers must use the same range and the same filter as DispScaleLevel8Memory, otherwise they
// would not stand at the long ticks.
void MainWindow::DispScaleLevel8MemoryChar(unsigned short x, unsigned short y, short window)
{
    originX = originY = 0;
    const short md = audio_of(GetWindow(window)).meterDyna;
    char text[8];
    if (md == 2) {
        const double ref = reference_level();
        for (double t = ref + 3; t >= ref - 3; t -= 1) {
            const int f = (int)t;
            if (f > ref + 3)
                continue;
            snprintf(text, sizeof text, "%3d", f);
            // The 16 extra pixels lower the text so that it stands level with its tick. The bars
            // begin 63 further right and leave this margin for the numbers.
            chara2(x, y + getMagdBtoPixel(f) + 16, 1, C_SCALE, text, window, DIM);
        }
        return;
    }
    const MeterTable m = meter_table(md);
    for (int i = 0; i < m.rows; i++)
        if (m.t[i].disp_flag == 1) {
            snprintf(text, sizeof text, "%3d", m.t[i].scale);
            chara2(x, y + (480 - m.t[i].pixel) + 16, 1, C_SCALE, text, window, DIM);
        }
}

void MainWindow::DispScaleLevelLR(unsigned short x, unsigned short y)
{
    const short w = currentWindow;
    const T_AUDIO &a = audio_of(w);
    originX = originY = 0;
    // Four uprights make two columns, 64 to 124 for the left channel and 140 to 200 for the right.
    for (short e : {64, 124, 140, 200})
        line2(x + e, y, x + e, y + 481, 0, 0, C_SCALE, w, DIM);
    for (short l : {64, 140})
        for (short yy : {(short)y, (short)(y + 480)})
            line2(x + l, yy, x + l + 60, yy, 0, 0, C_SCALE, w, DIM);
    chara2(x + 72, y - 8, 1, C_SCALE, " L", w, DIM);
    chara2(x + 148, y - 8, 1, C_SCALE, " R", w, DIM);
    char left[12], right[12];
    const bool eight = a.noCh == 0;
    // Only the 8-channel pages have a group to move a channel into. With 16 channels the stored
    // number is shown as it is.
    auto adjust = [&](short v) { return eight ? group_adjusted(v, a.dispCh) : v; };
    // The mix has channel settings of its own, audLisSgl_Mix_L and audLisSgl_Mix_R. The other two
    // cases share one pair of settings and differ in whether channels are printed as PCM numbers
    // or as D1 to D8.
    if (eight && a.audDolby != 1 && a.mixMode != 0) {
        SingleLissaMix_CharaGet(left, adjust(a.audLisSgl_Mix_L), 0);
        SingleLissaMix_CharaGet(right, adjust(a.audLisSgl_Mix_R), 1);
    } else if (!eight || a.audDolby == 1) {
        SingleLissa_CharaGet(left, adjust(a.audLisSglL), 0);
        SingleLissa_CharaGet(right, adjust(a.audLisSglR), 1);
    } else {
        DolbyLissaCharaGet(left, adjust(a.audLisSglL), 0);
        DolbyLissaCharaGet(right, adjust(a.audLisSglR), 1);
    }
    chara2(x + 84, y + 512, 1, C_MAPPING, left, w, DIM);
    chara2(x + 160, y + 512, 1, C_MAPPING, right, w, DIM);
    DispScaleLevelLRMemoryChar(x, y, w);
}

// The L/R block keeps the 60 dB table in the magnified range.
void MainWindow::DispScaleLevelLRMemory(unsigned short x, unsigned short y, short window)
{
    // The ticks go through lineParam, which draws from the readout origin and not from originX and
    // originY. disp_multi_scale_audio sets that origin to zero before it calls the page.
    const MeterTable m = meter_table(audio_of(GetWindow(window)).meterDyna);
    for (int i = 0; i < m.rows; i++)
        if (m.t[i].disp_flag == 1) {
            // Table pixels count from the bottom of the 480-pixel meter, so they are turned round
            // here. The tick starts on the left edge of each column: 64 and 140.
            const short yy = y + 480 - m.t[i].pixel;
            lineParam(x + 64, yy, x + 76, yy, 0, 0, C_SCALE, window, FULL);
            lineParam(x + 140, yy, x + 152, yy, 0, 0, C_SCALE, window, FULL);
        }
    for (int i = 0; i < 20; i++) {
        const short yy = y + i * m.step();
        lineParam(x + 64, yy, x + 70, yy, 0, 0, C_SCALE, window, FULL);
        lineParam(x + 140, yy, x + 146, yy, 0, 0, C_SCALE, window, FULL);
    }
}

void MainWindow::DispScaleLevelLRMemoryChar(unsigned short x, unsigned short y, short window)
{
    const MeterTable m = meter_table(audio_of(GetWindow(window)).meterDyna);
    char text[8];
    for (int i = 0; i < m.rows; i++)
        if (m.t[i].disp_flag == 1) {
            snprintf(text, sizeof text, "%3d", m.t[i].scale);
            // 496 is the meter's height of 480 plus the same 16-pixel drop that the eight-bar
            // numbers use.
            chara2(x, y + 496 - m.t[i].pixel, 1, C_SCALE, text, window, DIM);
        }
}

// --- loudness chart markers ---------------------------------------------------------

void MainWindow::disp_chart_loudness_marker(short window, unsigned short x, unsigned short y, short width,
                                            short offset, short fixed)
{
    // The target level belongs to the input slot, not to the window. A window without a slot has
    // no target and gets no marker.
    const short w = GetWindow(window), slot = convert_window_to_slot(w);
    if (slot < 0)
        return;
    const T_AUDIO_CONFIG &c = last_mem->lstConfigInput[slot].pstAudConfig;
    // Levels are stored in tenths: -240 means -24.0.
    const double target = c.audLoudTargetLevel / 10.0;
    double dy;
    // The magnified chart has target + 9 dB at its top, so the marker lies as far down as those 9
    // dB measure on the full scale, times the chart's zoom factor. With `fixed` set the plain
    // scale at half height is used even when the chart is magnified.
    if (c.chartMag == 1 && fixed == 0)
        dy = (get60dBtoPixel(target) - get60dBtoPixel(target + 9)) * (audio_data ? audio_data->chart.mag.yz : 0.0f);
    else
        dy = 0.5 * (audio_of(w).meterDyna == 1 ? get90dBtoPixel(target) : get60dBtoPixel(target));
    originX = originY = 0;
    const short yy = y + (int)dy;
    // The line runs just inside the frame, from x + 64 to x + 63 + width. `offset` shifts only the
    // arrow, not the line.
    line2(x + 64, yy, x + 63 + width, yy, 5, 1, C_TARGET, window, DIM);
    draw_marker_r(x + 64 + offset, yy, C_TARGET, window, 6);
}

void MainWindow::disp_chart_level_marker(short window, unsigned short x, unsigned short y, short offset)
{
    const short w = GetWindow(window);
    const T_AUDIO &a = audio_of(w);
    const double ref = a.audLevRefLevel / 10.0, warn = a.audLevWarningLevel / 10.0,
                 over = a.audLevOverflowLevel / 10.0;
    // In the magnified range a level outside the reference plus or minus 3 dB would be clamped to
    // an edge and look like a real setting there. With a reference of -20, a warning level of -10
    // is therefore not marked. The reference itself needs no test, being the middle of the range.
    auto inside = [&](double v) { return a.meterDyna != 2 || (ref - 3 < v && v < ref + 3); };
    originX = originY = 0;
    struct Marker {
        double level;
        unsigned short code;
        bool shown;
    };
    // The factor 0.5 converts the 480-pixel offset to the 240-pixel level meters under the chart.
    for (const Marker &m : {Marker{ref, 23, true}, Marker{warn, 19, inside(warn)}, Marker{over, 16, inside(over)}})
        if (m.shown)
            draw_marker_r(x + offset + 64, y + (int)(0.5 * AudioLevelToPixel(w, m.level)), m.code, window, 6);
}

// --- Lissajous and surround graticules ----------------------------------------------

short MainWindow::DispAudioPosition(short window)
{
    // Sets the origin to the centre of the Lissajous or surround graticule and leaves it there.
    // Code that then draws in layer coordinates has to set it back to zero. The callers here
    // ignore the returned height.
    const T_AUDIO &a = audio_of(GetWindow(window));
    switch (display_layout()) {
    case LAYOUT_QUAD: originX = 128, originY = 164; break;
    case LAYOUT_DUAL:
        // In a dual window the first two status sub-pages of the 8-channel display use the centre
        // 128 in place of 256.
        originX = a.noCh == 0 && a.dispMode8 == 2 && (a.displayMode == 1 || a.displayMode == 2) ? 128 : 256;
        originY = 336;
        break;
    default: originX = 256, originY = 336; break;
    }
    return originY;
}

void MainWindow::DispAudioSubLissajous8()
{
    DispAudioPosition(currentWindow);
    const SCALE_AUD_LIS_SET &s = scale_aud_lis_set[audio_aspect_index()];
    // lissaForm 0 selects the XY graticule, any other value the MS one. Both are drawn with the
    // same counts, so their tables must stay equally long.
    const bool xy = audio_of(currentWindow).lissaForm == 0;
    disp_scale_line_tbl(xy ? s.singleXy : s.singleMs, SCALE_AUD_LIS_SINGLE_COUNT, C_SCALE);
    disp_scale_char_tbl(xy ? s.singleXyChar : s.singleMsChar, SCALE_AUD_LIS_SINGLE_CHAR_COUNT, C_SCALE);
}

// One set of four multi-Lissajous graticules at the current origin.
void MainWindow::AudioMultiLissaSet()
{
    // The caller has to set the origin and fill the shared channel labels first, as this method
    // draws whatever both hold at that moment.
    const SCALE_AUD_LIS_SET &s = scale_aud_lis_set[audio_aspect_index()];
    const bool xy = audio_of(currentWindow).lissaForm == 0;
    disp_scale_line_tbl(xy ? s.multiXy : s.multiMs, SCALE_AUD_LIS_MULTI_COUNT, C_SCALE);
    disp_scale_char_s_tbl(xy ? s.multiXyChar : s.multiMsChar, SCALE_AUD_LIS_MULTI_CHAR_COUNT, C_SCALE);
}

// Writes the shared label buffer. It has to run before AudioMultiLissaSet, and again between two
// sets, since the second set overwrites the labels of the first. Each entry holds at most nine
// characters.
static void fill_multi_labels(const char *const texts[8])
{
    for (int i = 0; i < 8; i++)
        snprintf(scaleMultiChChar[i], 10, "%s", texts[i]);
}

void MainWindow::DispAudioSubMultiLissajous8()
{
    DispAudioPosition(currentWindow);
    const T_AUDIO &a = audio_of(currentWindow);
    // When two sets share the page, with 16 channels or a Dolby mix, this one is the left set and
    // begins at L1 whatever group is selected. Only a page with a single set follows dispCh.
    const bool low = a.noCh != 0 || (a.audDolby != 1 && a.mixMode != 0) || a.dispCh == 0;
    fill_multi_labels(low ? ROW_MULTI_LOW : ROW_MULTI_HIGH);
    AudioMultiLissaSet();
    // One phase box under each of the four graticules, in layer coordinates. DispMeterMultiPhase
    // resets the origin, so these come after the graticules.
    for (const QPoint &p : {QPoint(70, 280), QPoint(324, 280), QPoint(70, 589), QPoint(324, 589)})
        DispMeterMultiPhase(p.x(), p.y());
}

void MainWindow::DispAudioSubMultiLissajous16()
{
    DispAudioSubMultiLissajous8();
    // The phase boxes of the first set have zeroed the origin, so the centre must be worked out
    // again before it is moved to the right half.
    DispAudioPosition(currentWindow);
    // Three times the centre of the left half is the centre of the right half: 256 becomes 768,
    // and in the quad layout 128 becomes 384. The phase boxes below move by the same 512, from 70
    // to 582 and from 324 to 836.
    originX *= 3;
    fill_multi_labels(ROW_MULTI_HIGH);
    AudioMultiLissaSet();
    for (const QPoint &p : {QPoint(582, 280), QPoint(836, 280), QPoint(582, 589), QPoint(836, 589)})
        DispMeterMultiPhase(p.x(), p.y());
}

void MainWindow::DispAudioSubImage8()
{
    DispAudioPosition(currentWindow);
    const SCALE_AUD_SOUND_SET &s = scale_s_aud_sound_set[audio_aspect_index()];
    // imageSur selects the speaker layout, and an unknown value takes the default one. Only the
    // graticule is chosen here; the bar labels follow in DispScaleLevel8.
    switch (audio_of(currentWindow).imageSur) {
    case 1:
        disp_scale_line_tbl(s.sound32, SCALE_AUD_SOUND_32_COUNT, C_SCALE);
        disp_scale_char_tbl(s.char32, SCALE_AUD_SOUND_32_CHAR_COUNT, C_SCALE);
        break;
    case 2:
        disp_scale_line_tbl(s.sound71, SCALE_AUD_SOUND_71_COUNT, C_SCALE);
        disp_scale_char_tbl(s.char71, SCALE_AUD_SOUND_32_CHAR_COUNT, C_SCALE);
        break;
    default:
        disp_scale_line_tbl(s.sound31, SCALE_AUD_SOUND_31_COUNT, C_SCALE);
        disp_scale_char_tbl(s.char31, SCALE_AUD_SOUND_31_CHAR_COUNT, C_SCALE);
        break;
    }
}

// --- phase meters ----------------------------------------------------------------

// The label of a phase-meter row: "+1", else the value in `format`.
static void phase_label(char (&text)[8], short value, const char *format)
{
    if (value == 1)
        strcpy(text, "+1");
    else
        snprintf(text, sizeof text, format, value);
}

// Draws the frame and the numbers. The ticks are a separate step, DispMeterPhaseMemory, which has
// to be given the same position.
void MainWindow::DispMeterPhase(unsigned short x, unsigned short y)
{
    const short w = currentWindow;
    originX = originY = 0;
    line2(x, y, x, y + 481, 0, 0, C_SCALE, w, DIM);
    line2(x + 35, y, x + 35, y + 481, 0, 0, C_SCALE, w, DIM);
    line2(x, y, x + 35, y, 0, 0, C_SCALE, w, DIM);
    line2(x, y + 480, x + 35, y + 480, 0, 0, C_SCALE, w, DIM);
    DispMeterPhaseMemoryChar(x, y, w);
}

void MainWindow::DispMeterPhaseMemory(short x, short y, short window)
{
    for (const DISP_AUDIO_LVL_TBL &r : audio_mtr_pha_tbl)
        if (r.disp_flag == 1)
            lineParam(x, y + 480 - r.pixel, x + 6, y + 480 - r.pixel, 0, 0, C_SCALE, window, FULL);
}

void MainWindow::DispMeterPhaseMemoryChar(unsigned short x, unsigned short y, short window)
{
    char text[8];
    for (const DISP_AUDIO_LVL_TBL &r : audio_mtr_pha_tbl)
        if (r.disp_flag == 1) {
            phase_label(text, r.scale, "%-3d");
            // The numbers stand 3 pixels right of the 35-pixel frame and are lowered by 8 to be
            // level with their ticks.
            chara2(x + 38, y + 480 - r.pixel + 8, 1, C_SCALE, text, window, DIM);
        }
}

void MainWindow::DispMeterMultiPhase(short x, short y)
{
    const short w = currentWindow;
    // Clears the origin that the graticules need. Whoever draws another graticule after this box
    // must set it again.
    originX = originY = 0;
    line2(x, y, x + 120, y, 0, 0, C_SCALE, w, DIM);
    line2(x, y + 15, x + 120, y + 15, 0, 0, C_SCALE, w, DIM);
    line2(x, y, x, y + 15, 0, 0, C_SCALE, w, DIM);
    line2(x + 120, y, x + 120, y + 15, 0, 0, C_SCALE, w, DIM);
    DispMeterMultiPhaseMemoryChar(x, y, w);
}

void MainWindow::DispMeterMultiPhaseMemory(short x, short y, short window)
{
    for (const DISP_AUDIO_LVL_TBL &r : audio_mtr_pha_tbl)
        if (r.disp_flag == 1)
            lineParam(x + r.pixel / 4, y + 15, x + r.pixel / 4, y + 12, 0, 0, C_SCALE, window, FULL);
}

void MainWindow::DispMeterMultiPhaseMemoryChar(unsigned short x, unsigned short y, short window)
{
    const short size = display_layout() == LAYOUT_QUAD ? 20 : 24;
    char text[8];
    for (const DISP_AUDIO_LVL_TBL &r : audio_mtr_pha_tbl)
        if (r.disp_flag == 1) {
            phase_label(text, r.scale, "%-1d");
            // Taking off 16 centres the two-character labels under their ticks. The single "0" is
            // narrower and is moved 10 to the right, so at pixel 240 it stands at x + 60 + 10 - 16
            // = x + 54.
            chara2(x + r.pixel / 4 + (r.scale == 0 ? 10 : 0) - 16, y + 38, size, C_SCALE, text, window, DIM);
        }
}

void MainWindow::DispMeterPhaseSingleHoriz(unsigned short x, unsigned short y)
{
    const short w = currentWindow;
    // `x` is the middle of the bar and the drawing starts 510 below `y`. With (256, 100) the box
    // covers 106 to 406 by 610 to 630. The origin is not reset here: DispSingleLissa8 calls this
    // after AudioMeter8Group, whose frame drawing sets it to zero.
    line2(x - 150, y + 510, x + 150, y + 510, 0, 0, C_HORIZ_PHASE, w, DIM);
    line2(x - 150, y + 530, x + 150, y + 530, 0, 0, C_HORIZ_PHASE, w, DIM);
    line2(x - 150, y + 510, x - 150, y + 530, 0, 0, C_HORIZ_PHASE, w, DIM);
    line2(x + 150, y + 510, x + 150, y + 530, 0, 0, C_HORIZ_PHASE, w, DIM);
    line2(x, y + 510, x, y + 514, 3, 0, C_HORIZ_PHASE, w, DIM);
    line2(x, y + 530, x, y + 526, 3, 0, C_HORIZ_PHASE, w, DIM);
    chara2(x - 150, y + 505, 22, C_HORIZ_PHASE, "-1", w, DIM);
    chara2(x - 6, y + 505, 22, C_HORIZ_PHASE, "0", w, DIM);
    chara2(x + 138, y + 505, 22, C_HORIZ_PHASE, "1", w, DIM);
}

// --- status page titles -----------------------------------------------------------

namespace {

// Row titles of the level and error table, two text rows to a table row.
const char *const AudioStatusChar[19] = {"",       "Channel", "Level",      " (dBFS)", "Level",     " Over",
                                         "",       "Clip",    "",           "Mute",    "Parity",    " Error",
                                         "Validity", " Error", "CRC",       " Error",  "Code",      " Violation",
                                         "FROM RESET"};
// The same with the Dolby decoder rows.
const char *const AudioStatusDolbyChar[18] = {"",         "Channel",         "Level",          " (dBFS)",
                                              "Level",    " Over",           "",               "Clip",
                                              "",         "Mute",            "Dolby CRC Error", "Frame Location",
                                              "",         "            ch",  "Parity Error",   "Validity Error",
                                              "CRC Error", "Code Violation"};
// The rows of the Dolby table that a rule lies under, and its frame-location row.
const short DOLBY_RULED_ROWS[] = {0, 2, 4, 6, 8, 11, 16};
// Counted from 0 as drawn, so it refers to element 11 of AudioStatusDolbyChar: the tables' first
// element is blank and the drawers read element i + 1.
const short DOLBY_FRAME_LOCATION_ROW = 10;

const char *const AudioStatusTitle[2] = {"AES/EBU CHANNEL STATUS DISPLAY  AES-3",
                                         "AES/EBU USER BIT DISPLAY        AES-3"};
const char *const AudioStatusChannel[14] = {"FORMAT       :", "AUDIO DATA   :", "EMPHASIS     :", "SIGNAL LOCK  :",
                                            "SAMPLING FREQ:", "REFERENCE    :", "CH MODE      :", "              ",
                                            "RESOLUTION   :", "ALIGNMENT    :", "ORIGIN       :", "DESTINATION  :",
                                            "TIME-OF-DAY  :", "CRC          :"};
const char *const AudioStatusChannelUser[1] = {"MANAGEMENT   :"};
// The byte grid: a header by bit order, then row n lists byte n-1 and byte n+11.
const char *const AudioStatusByteHeader = "Byte : 01234567        01234567";
const char *const AudioStatusByteMsbHeader = "Byte : 76543210        76543210";
// The gaps after the colons are left for the bit values, so the spacing of these strings has to
// match the header's columns.
const char *const AudioStatusByteRows[12] = {
    "  00 :            12 :         ", "  01 :            13 :         ", "  02 :            14 :         ",
    "  03 :            15 :         ", "  04 :            16 :         ", "  05 :            17 :         ",
    "  06 :            18 :         ", "  07 :            19 :         ", "  08 :            20 :         ",
    "  09 :            21 :         ", "  10 :            22 :         ", "  11 :            23 :         "};

// One title of a metadata page: its text, x and y below the page's top.
struct MetaTitle {
    const char *text;
    short x, dy;
    unsigned short code;
};
enum : unsigned short { C_HEADING = 23 };
// Each height is relative to the page's top, which draw_meta_titles adds. The titles may stand in
// any order, and the array length is found by the template.
const MetaTitle DOLBY_E_META_TITLES[] = {
    {"Dolby E Common Metadata Status", 20, 0, C_HEADING},
    {"Prog Desc Text", 36, 32, C_TEXT},      {"Bitstrm Format", 36, 64, C_TEXT},  {"Prog Config", 36, 96, C_TEXT},
    {"SMPTE Timecode", 532, 64, C_TEXT},     {"Framerate", 532, 96, C_TEXT},
    {"AC-3 Metadata Status", 20, 136, C_HEADING},
    {"Datarate", 36, 168, C_TEXT},           {"Bitstrm Mode", 36, 200, C_TEXT},   {"Coding Mode", 36, 232, C_TEXT},
    {"Center Mix Lvl", 36, 296, C_TEXT},     {"Srnd Mix Lvl", 36, 328, C_TEXT},   {"Dolby Srnd Mode", 36, 360, C_TEXT},
    {"LFE Channel", 36, 392, C_TEXT},        {"Mix Lvl", 36, 424, C_TEXT},        {"Room Type", 36, 456, C_TEXT},
    {"Copyright Bit", 36, 488, C_TEXT},      {"Orig Bitstrm", 36, 520, C_TEXT},   {"DC Filter", 36, 552, C_TEXT},
    {"Lowpass Filter", 532, 168, C_TEXT},    {"LFE Filter", 532, 200, C_TEXT},    {"Srnd Phase Shift", 532, 232, C_TEXT},
    {"Srnd Attenuator", 532, 264, C_TEXT},   {"RF Ov Protect", 532, 296, C_TEXT}, {"Dialnorm Lvl", 532, 360, C_TEXT},
};
const MetaTitle DOLBY_D_META_TITLES[] = {
    {"AC-3 Metadata Status", 20, 0, C_HEADING},
    {"Bitstrm ID", 36, 32, C_TEXT},        {"Bitstrm Format", 36, 64, C_TEXT},  {"Samplerate", 36, 96, C_TEXT},
    {"Datarate", 36, 160, C_TEXT},         {"Bitstrm Mode", 36, 192, C_TEXT},   {"Coding Mode", 36, 224, C_TEXT},
    {"Center Mix Lvl", 36, 256, C_TEXT},   {"Srnd Mix Lvl", 36, 288, C_TEXT},   {"Dolby Srnd Mode", 36, 320, C_TEXT},
    {"LFE Channel", 36, 352, C_TEXT},      {"Mix Lvl", 36, 384, C_TEXT},        {"Room Type", 36, 416, C_TEXT},
    {"Copyright Bit", 36, 448, C_TEXT},    {"Orig Bitstrm", 36, 480, C_TEXT},   {"Dialnorm Lvl", 532, 160, C_TEXT},
};
const MetaTitle DOLBY_EBI_META_TITLES[] = {
    {"AC-3 Extended Bitstream Info", 20, 0, C_HEADING},
    {"Pref Stereo Dwnmix Mode", 36, 40, C_TEXT}, {"Lt/Rt Center Mix Lvl", 36, 72, C_TEXT},
    {"Lt/Rt Srnd Mix Lvl", 36, 104, C_TEXT},     {"Lo/Ro Center Mix Lvl", 36, 136, C_TEXT},
    {"Lo/Ro Srnd Mix Lvl", 36, 168, C_TEXT},     {"Srnd EX Mode", 36, 232, C_TEXT},
    {"Headphone Mode", 36, 264, C_TEXT},         {"AD Converter Type", 36, 296, C_TEXT},
};

// The array's size is deduced, so a title can be added to a list without changing a count.
template <size_t N> void draw_meta_titles(MainWindow &m, const MetaTitle (&titles)[N])
{
    const short top = getAudioDispPosOffset_E_Meta();
    for (const MetaTitle &t : titles)
        m.chara2(t.x, top + t.dy, 1, t.code, t.text, m.currentWindow, DIM);
}

}  // namespace

// The metadata pages start 40 lower except in the quad layout, where they begin at the top.
short getAudioDispPosOffset_E_Meta() { return display_layout() == LAYOUT_QUAD ? 0 : 40; }

// The level and error tables draw from the layer's corner.
void MainWindow::DispAudioStatus8(unsigned short x, unsigned short y) { DispAudioStatusTable(x, y, 496); }
void MainWindow::DispAudioStatus16(unsigned short x, unsigned short y) { DispAudioStatusTable(x, y, 944); }

// The 8-channel and 16-channel tables differ only in the length of their rules, 496 for half a
// window and 944 for its whole width.
void MainWindow::DispAudioStatusTable(unsigned short x, unsigned short y, short ruleLength)
{
    const short w = currentWindow;
    originX = originY = 0;
    for (short i = 0; i < 18; i++) {
        const short yy = y + 32 * i;
        // A table row takes two text rows, the second of them at even i, so the rule goes there:
        // "Level" at i = 1 and " (dBFS)" at i = 2 share one row. The first rule closes the
        // "Channel" heading.
        if (i % 2 == 0)
            line2(x, yy + 5, x + ruleLength, yy + 5, 0, 0, C_TEXT, w, DIM);
        chara2(x, yy, 1, C_TEXT, AudioStatusChar[i + 1], w, DIM);
    }
}

void MainWindow::DispAudioStatus8_Dolby(unsigned short x, unsigned short y)
{
    const short w = currentWindow;
    originX = originY = 0;
    const bool statusQ = EnableStatusQ_Log(w);
    for (short i = 0; i < 17; i++) {
        const short yy = y + 32 * i;
        // The Dolby table mixes rows of one and two lines, so its rules cannot follow a fixed step
        // and are looked up.
        for (short r : DOLBY_RULED_ROWS)
            if (r == i)
                line2(x, yy + 5, x + 496, yy + 5, 0, 0, C_TEXT, w, DIM);
        // When EnableStatusQ_Log is set for the window, only this title is left out. The rules and
        // the other rows keep their places, because the test comes after the rule and the height
        // does not depend on it.
        if (i == DOLBY_FRAME_LOCATION_ROW && statusQ)
            continue;
        chara2(x, yy, 1, C_TEXT, AudioStatusDolbyChar[i + 1], w, DIM);
    }
}

void MainWindow::DispAudioStatus8_Dolby_FromReset(unsigned short x, unsigned short y, short colour)
{
    chara2(x, y, 1, colour, AudioStatusChar[18], currentWindow, DIM);
}

void MainWindow::DispAudioStatusStatus()
{
    const short w = currentWindow;
    chara2(50, 30, 1, C_TEXT, AudioStatusTitle[0], w, DIM);
    for (short i = 0; i < 14; i++)
        chara2(10, 100 + 32 * i, 1, C_TEXT, AudioStatusChannel[i], w, DIM);
    // An alignment setting of 0 lists bit 0 first. The user-bit page has its own setting, so the
    // two pages can differ.
    DispAudioStatusByte(512, 100, audio_of(w).statusStatusAlign == 0);
}

void MainWindow::DispAudioStatusUser()
{
    const short w = currentWindow;
    chara2(50, 30, 1, C_TEXT, AudioStatusTitle[1], w, DIM);
    chara2(10, 100, 1, C_TEXT, AudioStatusChannelUser[0], w, DIM);
    DispAudioStatusByte(512, 100, audio_of(w).statusUserAlign == 0);
}

void MainWindow::DispAudioStatusByte(unsigned short x, unsigned short y, bool lsbFirst)
{
    const short w = currentWindow;
    chara2(x, y, 1, C_TEXT, lsbFirst ? AudioStatusByteHeader : AudioStatusByteMsbHeader, w, DIM);
    line2(x, y + 5, x + 496, y + 5, 0, 0, C_TEXT, w, DIM);
    // Row i stands one line below the header for i = 0, and with y = 100 the last one at 100 + 12
    // * 32 = 484.
    for (short i = 0; i < 12; i++)
        chara2(x, y + 32 * (i + 1), 1, C_TEXT, AudioStatusByteRows[i], w, DIM);
}

void MainWindow::DispAudioStatusDolby_E_Meta() { draw_meta_titles(*this, DOLBY_E_META_TITLES); }
void MainWindow::DispAudioStatusDolby_D_Meta() { draw_meta_titles(*this, DOLBY_D_META_TITLES); }
void MainWindow::DispAudioStatusDolby_Ebi_Meta() { draw_meta_titles(*this, DOLBY_EBI_META_TITLES); }

// --- loudness page scales -------------------------------------------------------------

namespace {

enum : unsigned short { C_LABEL = 35, C_CH_NUMBER = 19, C_LONG_CURVE = 39, C_SHORT_CURVE = 38 };
const short LABEL = 22;  // text size of the loudness page's labels

// The loudness settings of the input behind a window, or null when it has no slot from 0 to 3. The
// drawers below pass a number already mapped by GetWindow, and test for null before using the
// result.
const T_AUDIO_CONFIG *loud_config(short window)
{
    const short slot = convert_window_to_slot(window);
    return slot >= 0 && slot < 4 ? &last_mem->lstConfigInput[slot].pstAudConfig : nullptr;
}
// Any sub mode except 0 counts as on, while names and channels exist for modes 1 and 2 only.
bool sub_on(const T_AUDIO_CONFIG &c) { return c.audLoudChModeSub != 0; }

// The chart's own level table. Apart from the pixel and the scale value it has two flags per row:
// disp_flag for a grid line and char_flag for a number, so a line can go without a label.
struct ChartTable {
    const AUDIO_LVL_TBL *t;
    int rows;
};
ChartTable chart_table(short meterDyna)
{
    if (meterDyna == 1)
        return {chart_lvl_90dB_tbl, CHART_LVL_90DB_TBL_COUNT};
    return {chart_lvl_60dB_tbl, CHART_LVL_60DB_TBL_COUNT};
}
// A scale pixel (0..480 from the bottom) on a half-height scale whose top is y.
short half_height(short y, int pixel) { return (short)(y + (int)(240 - pixel / 2.0)); }

// The loudness channels in the order of the `ch` bits from bit 7 down, with
// their assignments, meter labels and peak-list labels.
using ConfigField = int16_t T_AUDIO_CONFIG::*;
// The value of a field is the bar, 0 to 7, that carries the channel, or 8 when it is not assigned.
// The two label tables and the enum below follow the same order and must change together with it.
const ConfigField LOUD_ASSIGN[8] = {&T_AUDIO_CONFIG::audLoudLch,  &T_AUDIO_CONFIG::audLoudRch,
                                    &T_AUDIO_CONFIG::audLoudCch,  &T_AUDIO_CONFIG::audLoudLFEch,
                                    &T_AUDIO_CONFIG::audLoudLsch, &T_AUDIO_CONFIG::audLoudRsch,
                                    &T_AUDIO_CONFIG::audLoudRlch, &T_AUDIO_CONFIG::audLoudRrch};
const char *const LOUD_METER_LABEL[8] = {"L", "R", "C", "LFE", "Ls", "Rs", "S-L", "S-R"};
const char *const LOUD_PEAK_LABEL[8] = {"L  :", "R  :", "C  :", "LFE:", "Ls :", "Rs :", "S-L:", "S-R:"};
enum { LOUD_L, LOUD_R, LOUD_C, LOUD_LFE, LOUD_LS, LOUD_RS, LOUD_RL, LOUD_RR, NOT_ASSIGNED = 8 };

// The main group's channels by main mode, the sub group's by sub mode.
struct ChannelSet {
    // A run of neighbouring indices into LOUD_ASSIGN. This works because each mode uses channels
    // that follow one another in that order.
    int first, count;
};
ChannelSet main_channels(short mode)
{
    // Mode 0 is mono and uses the L entry alone, which is why its label reads LR. Stereo uses two
    // entries, modes 2 and 3 the first six, and an unknown mode none.
    return mode == 1 ? ChannelSet{LOUD_L, 2} : mode == 2 || mode == 3 ? ChannelSet{LOUD_L, 6} : mode == 0 ? ChannelSet{LOUD_L, 1} : ChannelSet{0, 0};
}
// The sub group uses the last two entries, RL for mono and both for stereo.
ChannelSet sub_channels(short mode) { return mode == 1 ? ChannelSet{LOUD_RL, 1} : mode == 2 ? ChannelSet{LOUD_RL, 2} : ChannelSet{0, 0}; }

// The `ch` bits of the loudness channels in use.
uint8_t loud_channel_bits(const T_AUDIO_CONFIG &c)
{
    uint8_t bits = 0;
    for (const ChannelSet &set : {main_channels(c.audLoudChModeMain), sub_channels(c.audLoudChModeSub)})
        for (int k = set.first; k < set.first + set.count; k++)
            if (c.*LOUD_ASSIGN[k] != NOT_ASSIGNED)
                bits |= (uint8_t)(0x80 >> k);
    return bits;
}

// Absolute and relative units of a measure mode.
const char *absolute_unit(short mode) { return mode == 2 ? "LUFS" : "LKFS"; }
// The relative unit follows another rule than the absolute one: mode 1 pairs LKFS with LU, mode 2
// LUFS with LU, and the others LKFS with LK.
const char *relative_unit(short mode) { return mode == 1 || mode == 2 ? "LU" : "LK"; }

// The time labels of the chart spans: left, middle (right is "0").
struct SpanLabels {
    const char *left, *middle;
};
// Indexed by chartPeriod. The middle label has to be half of the left one, as it stands at the
// centre of the time axis.
const SpanLabels CHART_SPAN_LABELS[8] = {{" 2min", " 1min"},  {"10min", " 5min"},  {"30min", "15min"},
                                         {" 1hour", "30min"}, {" 2hour", " 1hour"}, {" 6hour", " 3hour"},
                                         {"12hour", " 6hour"}, {"24hour", "12hour"}};
const char *const CH_MODE_MAIN[4] = {"MONO", "STEREO", "5.1ch", "CUSTOM"};
const char *const CH_MODE_SUB[3] = {"", "/MONO", "/STEREO"};

// DispAudioChart8 passes the same two widths to the target marker as plain numbers, so a change
// here has to be made there as well.
short chart_width() { return dual() ? 375 : 750; }

}  // namespace

void MainWindow::DispScaleChartLevel(unsigned short x, unsigned short y, short window)
{
    const short w = GetWindow(window);
    const T_AUDIO &a = audio_of(w);
    originX = originY = 0;
    for (short k = 0; k < 8; k++) {
        const short l = x + METER_X[k];
        meter_column(*this, l, y, 240, window);
        // The numbers under the bars follow what is metered: decoded Dolby channels first, then
        // the PCM group chosen by dispCh.
        const char *const *numbers = a.audDolby != 1 ? ROW_DOLBY : a.dispCh != 0 ? ROW_SET_9 : ROW_SET_1;
        chara2(l + 8, y + (quad() ? QUAD_CH_NUMBER_Y : CH_NUMBER_Y), LABEL, C_CH_NUMBER, numbers[k], window, DIM);
    }
    if (const T_AUDIO_CONFIG *c = loud_config(w)) {
        // At most one label a column, in the order of the channels; an
        // unassigned channel gets none, but the first label's column (the
        // first column for an unassigned one) counts as labelled.
        bool labelled[8] = {};
        auto label = [&](int k, const char *text, bool first, bool evenUnassigned) {
            const short n = c->*LOUD_ASSIGN[k];
            // An unassigned channel is treated as column 0, since 8 would lie outside the array.
            // getMeterLabelXpos places it over the first bar in the same way.
            const short column = n >= 0 && n < 8 ? n : 0;
            // The first channel to claim a bar keeps it. If L and C are both assigned to bar 2,
            // only "L" is printed, at x + 163.
            if (labelled[column])
                return;
            if (first)
                labelled[column] = true;
            if (n == NOT_ASSIGNED && !evenUnassigned)
                return;
            chara2(x + getMeterLabelXpos(n), y - 20, LABEL, C_SCALE, text, window, DIM);
            labelled[column] = true;
        };
        const short main = c->audLoudChModeMain;
        if (main == 1 || main == 2 || main == 3)
            for (int k = 0; k < main_channels(main).count; k++)
                label(k, LOUD_METER_LABEL[k], k == 0, false);
        else
            label(LOUD_L, "LR", true, true);
        if (c->audLoudChModeSub == 1)
            label(LOUD_RL, "SLR", false, false);
        else if (c->audLoudChModeSub == 2)
            label(LOUD_RL, "S-L", false, false), label(LOUD_RR, "S-R", false, false);
    }
    DispScaleChartTics(x, y, 0, window);
    DispScaleChartLevelLufs(x, y, 0, window);
}

// Kind 1 draws the single loudness meter, which keeps the table scale in the magnified range. Kind
// 0 draws the eight level meters, which follow that range.
void MainWindow::DispScaleChartTics(unsigned short x, unsigned short y, short kind, short window)
{
    const short md = audio_of(GetWindow(window)).meterDyna;
    const int columns = kind == 1 ? 1 : 8;
    auto tick = [&](short yy, short length) {
        for (int k = 0; k < columns; k++)
            line2(x + METER_X[k], yy, x + METER_X[k] + length, yy, 0, 0, C_SCALE, window, FULL);
    };
    if (kind == 0 && md == 2) {
        const double r = audio_of(GetWindow(window)).audLevRefLevel / 10.0;
        // Whole-decibel ticks as in DispScaleLevel8Memory, with the same test against a value
        // truncated to above the range. The offsets are halved for the 240-pixel meter.
        for (double v = r + 3; v >= r - 3; v -= 1) {
            const int f = (int)v;
            if (f <= r + 3)
                tick(y + (int)(getMagdBtoPixel(f) / 2.0), 9);
        }
        for (double v = r + 3; v >= r - 3; v -= 0.1)
            tick(y + (int)(getMagdBtoPixel(v) / 2.0), 6);
        return;
    }
    const MeterTable m = meter_table(md);
    for (int i = 0; i < m.rows; i++)
        if (m.t[i].disp_flag == 1)
            tick(half_height(y, m.t[i].pixel), 9);
    // Half of MeterTable's step, because this scale is half as high.
    const int s = (m.t[0].pixel - m.t[4].pixel) / 40;
    for (int k = 0; k < 20; k++)
        tick(y + k * s, 6);
}

// `kind` 0 is the level meters, 1 the loudness meter and 2 the chart. Only kind 0 has a magnified
// form here, as the magnified chart has its own label drawer.
void MainWindow::DispScaleChartLevelLufs(unsigned short x, unsigned short y, short kind, short window)
{
    const short md = audio_of(GetWindow(window)).meterDyna;
    char text[8];
    if (kind == 0 && md == 2) {
        const double r = reference_level();
        for (double v = r + 3; v >= r - 3; v -= 1) {
            const int f = (int)v;
            if (f > r + 3)
                continue;
            snprintf(text, sizeof text, "%3d", f);
            chara2(x, y + (int)(getMagdBtoPixel(f) / 2.0) + 8, LABEL, C_SCALE, text, window, DIM);
        }
        return;
    }
    const ChartTable t = chart_table(md);
    for (int i = 0; i < t.rows; i++)
        if (t.t[i].char_flag == 1) {
            snprintf(text, sizeof text, "%3d", t.t[i].scale);
            const short at = half_height(y, t.t[i].pixel) + 10;
            // Only the chart has the source readout or a title strip above it, so only its labels
            // are held below the top limit.
            chara2(x, kind == 2 ? chart_top_number(y, at) : at, LABEL, C_SCALE, text, window, DIM);
        }
}

void MainWindow::DispScaleLoudnessData(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    // With a sub group the values need columns for both MAIN and SUB, and the meter gives up its
    // place to them.
    if (!sub_on(*c))
        DispScaleLoudnessMeter(x, y, window);
    DispScaleLoudnessMeasuring(x, y, window);
}

void MainWindow::DispScaleLoudnessMeter(unsigned short x, unsigned short y, short window)
{
    originX = originY = 0;
    // The column stands at the first bar's offset, 63, where DispScaleChartTics with kind 1 puts
    // its ticks.
    meter_column(*this, x + 63, y, 240, window);
    DispScaleChartTics(x, y, 1, window);
    DispScaleChartLevelLufs(x, y, 1, window);
}

void MainWindow::DispScaleLoudnessMeasuring(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    originX = originY = 0;
    // Rows are 23 apart and counted from q. Without a sub group the titles start at x + 121, clear
    // of the meter column that ends at x + 98. With sub mode 1 or 2 that meter is absent, so they
    // begin at x.
    const short p = 23, q = y - 4, x0 = sub_on(*c) && c->audLoudChModeSub <= 2 ? x : x + 121, xu = x + 422;
    const char *abs = absolute_unit(c->audLoudMeasureMode), *rel = relative_unit(c->audLoudMeasureMode);
    struct Row {
        short row;
        const char *text, *unit;
    };
    // A row without a text shows only a unit: it is the relative value under the absolute one
    // above it. For y = 380 the target row stands at 376 + 11 * 23 = 629.
    const Row rows[] = {{1, "LONGTERM :", abs},
                        {4, nullptr, rel},
                        {7, c->audLoudResponse == 1 ? "MOMENTARY:" : "SHORTTERM:", abs},
                        {9, nullptr, rel},
                        {11, "TargetLV :", abs}};
    for (const Row &r : rows) {
        if (r.text)
            chara2(x0, q + r.row * p, LABEL, C_LABEL, r.text, window, DIM);
        chara2(xu, q + r.row * p, LABEL, C_LABEL, r.unit, window, DIM);
    }
    char text[16];
    snprintf(text, sizeof text, "%6.1f", c->audLoudTargetLevel / 10.0);
    chara2(x + 320, q + 11 * p, 0, C_TEXT, text, window, DIM);
    if (sub_on(*c)) {
        chara2(x + 165, q - 32, LABEL, C_LABEL, "MAIN", window, DIM);
        chara2(x + 310, q - 32, LABEL, C_LABEL, "SUB", window, DIM);
    }
}

void MainWindow::DispScaleLoudnessPeakLv(unsigned short x, unsigned short y, short window)
{
    originX = originY = 0;
    chara2(x + 857, y - 5, LABEL, C_LABEL, "PEAK(dBTP)", window, DIM);
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const uint8_t bits = loud_channel_bits(*c);
    // Passes the channels in use on through the shared audio data, so this scale drawer also
    // updates state used outside it. Without audio data the list is still drawn.
    if (audio_data)
        audio_data->chart.ch.all = bits;
    for (int k = 0; k < 8; k++) {
        // The shift binds tighter than the mask, so this tests bit 7 - k.
        if (!(bits & 0x80 >> k))
            continue;
        const char *text = k == LOUD_L && c->audLoudChModeMain == 0 ? "LR :" : k == LOUD_RL && c->audLoudChModeSub == 1 ? "SLR:" : LOUD_PEAK_LABEL[k];
        // Each channel keeps its own row even when others are missing, so S-L always stands at y +
        // 210 and the list may have gaps.
        chara2(x + 857, y + 30 + 30 * k, LABEL, C_TEXT, text, window, DIM);
    }
}

void MainWindow::DispScaleLoudnessPhase(unsigned short x, unsigned short y, short window)
{
    // One bar over each pair of neighbouring meters. The left ends are the offsets of bars 0, 2, 4
    // and 6, and the length of 85 reaches the right edge of the second bar: 63 + 85 = 113 + 35.
    const short left[4] = {63, 163, 279, 379}, centre[4] = {105, 205, 321, 421};
    for (int i = 0; i < 4; i++) {
        const short l = x + left[i], r = l + 85;
        line2(l, y - 10, r, y - 10, 0, 0, C_SCALE, window, DIM);
        line2(l, y - 16, l, y - 4, 0, 0, C_SCALE, window, DIM);
        line2(r, y - 16, r, y - 4, 0, 0, C_SCALE, window, DIM);
        line2(x + centre[i], y - 14, x + centre[i], y - 6, 0, 0, C_SCALE, window, DIM);
    }
}

// --- loudness chart scales --------------------------------------------------------------

void MainWindow::DispScaleLoudnessChart(unsigned short x, unsigned short y, short window)
{
    originX = originY = 0;
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    const short W = chart_width(), L = x + 63, R = L + W;
    // The magnified chart has its own grid, left labels and right labels, and the three must be
    // used together because they share a scale. Without loudness settings only the frame and the
    // time axis are drawn.
    if (c && c->chartMag == 1) {
        DispScaleChartMagMemory(x, y, window);
        DispScaleChartMagLevelLufs(x, y, window);
        DispScaleChartMagLevelLu(x, y, window);
    } else if (c) {
        DispScaleChartMemory(x, y, window);
        DispScaleChartLevelLufs(x, y, 2, window);
        DispScaleChartLevelLu(x, y, window);
    }
    DispChartMeasuringPeriod(x, y, window);
    // The frame lies one pixel outside the 240-pixel chart, and two in the quad layout.
    const short top = quad() ? y - 2 : y - 1, bottom = quad() ? y + 242 : y + 241;
    line2(L, top, R, top, 0, 0, C_SCALE, window, DIM);
    line2(L, bottom, R, bottom, 0, 0, C_SCALE, window, DIM);
    line2(L, top, L, bottom, 0, 0, C_SCALE, window, DIM);
    line2(R, top, R, bottom, 0, 0, C_SCALE, window, DIM);
    const double s = dual() ? 0.5 : 1;
    for (int k = 1; k <= 3; k++) {
        // Divides the time axis into quarters: 187, 375 and 562 from the left edge at full width,
        // and 93, 187 and 281 in the dual layout.
        const short d = L + (int)(187.5 * k * s);
        line2(d, top, d, bottom, 0, 0, C_SCALE, window, DIM);
    }
    if (!c)
        return;
    chara2(x + 111, y - 5, LABEL, C_SCALE, "CH MODE: ", window, DIM);
    const short main = c->audLoudChModeMain, sub = c->audLoudChModeSub;
    // An unknown main mode is shown as STEREO, while an unknown sub mode adds nothing. Main 2 with
    // sub 1 reads "5.1ch/MONO".
    const std::string mode = std::string(main >= 0 && main <= 3 ? CH_MODE_MAIN[main] : CH_MODE_MAIN[1]) +
                             (sub == 1 || sub == 2 ? CH_MODE_SUB[sub] : "");
    chara2(x + 223, y - 5, LABEL, C_MAPPING, mode.c_str(), window, DIM);
    // The legend reaches x + 783, far beyond the right edge of a dual chart at x + 438, so it is
    // left out there.
    if (dual())
        return;
    // The two curves mean different things: main and sub group when a sub group is on, otherwise
    // the long-term value and the short-term or momentary one. The strokes below show their
    // colours in the same order.
    if (sub_on(*c)) {
        chara2(x + 415, y - 5, LABEL, C_SCALE, "MAIN", window, DIM);
        chara2(x + 655, y - 5, LABEL, C_SCALE, "SUB", window, DIM);
    } else {
        chara2(x + 367, y - 5, LABEL, C_SCALE, "LONGTERM", window, DIM);
        chara2(x + 591, y - 5, LABEL, C_SCALE, c->audLoudResponse == 1 ? "MOMENTARY" : "SHORTTERM", window, DIM);
    }
    line2(x + 495, y - 20, x + 559, y - 10, 0, 0, C_LONG_CURVE, window, DIM);
    line2(x + 719, y - 20, x + 783, y - 10, 0, 0, C_SHORT_CURVE, window, DIM);
}

void MainWindow::DispScaleChartMemory(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const short md = audio_of(GetWindow(window)).meterDyna, W = chart_width(), L = x + 63, R = L + W;
    const ChartTable t = chart_table(md);
    for (int i = 0; i < t.rows; i++) {
        if (t.t[i].disp_flag != 1)
            continue;
        const short h = half_height(y, t.t[i].pixel);
        // The top line is drawn in full, the other rows by scale_line_int. Each row also gets a
        // 6-pixel tick on the left edge.
        if (i == 0)
            line2(L, h, R, h, 0, 0, C_SCALE, window, FULL);
        else
            scale_line_int(L, h, R, h, C_SCALE);
        line2(L, h, x + 69, h, 0, 0, C_SCALE, window, FULL);
    }
    // Skips the short ticks when both rows are zero, as the step would be 0 and all twenty would
    // fall on the top line.
    if (t.t[0].pixel != 0 || t.t[4].pixel != 0) {
        const int s = ((t.t[0].pixel - t.t[4].pixel) / 20) / 2;
        for (int k = 0; k < 20; k++)
            line2(L, y + k * s, x + 69, y + k * s, 0, 0, C_SCALE, window, FULL);
    }
    const float T = c->audLoudTargetLevel / 10.0f;
    // Marks the target with a tick on the right edge. The mappers return offsets for 480 pixels,
    // so the value is halved for the chart.
    const short h = y + (int)((md == 1 ? get90dBtoPixel(T) : get60dBtoPixel(T)) / 2.0);
    line2(x + 57 + W, h, R, h, 0, 0, C_SCALE, window, FULL);
}

namespace {
// The magnified chart: the target, the scale pixel of its top (target + 9 dB)
// and the chart's pixels per scale pixel.
struct MagScale {
    double T;
    int M;
    float yz;
    // 480 - pixel is the row's offset below the top of the full scale, and taking off M makes the
    // chart's top the zero point. With M = 200 a row at pixel 280 lands exactly on y. The callers
    // use a factor of 0 when there is no audio data, which puts every row at y.
    short height(short y, int pixel) const { return (short)(y + (int)(yz * (480 - pixel - M))); }
};
}  // namespace

void MainWindow::DispScaleChartMagMemory(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const MagScale m{c->audLoudTargetLevel / 10.0, get60dBtoPixel(c->audLoudTargetLevel / 10.0 + 9), audio_data ? audio_data->chart.mag.yz : 0.0f};
    const short L = x + 63, R = L + chart_width();
    line2(L, y, R, y, 0, 0, C_SCALE, window, FULL);
    line2(L, y + 240, R, y + 240, 0, 0, C_SCALE, window, FULL);
    line2(L, y + 240, x + 69, y + 240, 0, 0, C_SCALE, window, FULL);
    // Leaves out the table's last row, so the loops below stop one row before its end.
    const int last = CHART_LVL_60DB_TBL_COUNT - 2;  // -90 dB
    int i = 0;
    // Skips the rows above the chart's top. When target + 9 is 0 or more the table has nothing
    // above it and the first row is used.
    if (m.T + 9 < 0)
        for (i = 1; i < last && chart_lvl_60dB_tbl[i].scale > m.T + 9; i++) {
        }
    // The chart spans 27 dB, from target + 9 down to target - 18. For a target of -24 the lines
    // start at -15 or the next row below it and stop before -42, where the bottom line already
    // stands.
    for (; i <= last && chart_lvl_60dB_tbl[i].scale > m.T - 18; i++) {
        const short h = m.height(y, chart_lvl_60dB_tbl[i].pixel);
        scale_line_int(L, h, R, h, C_SCALE);
    }
}

void MainWindow::DispScaleChartMagLevelLufs(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const MagScale m{c->audLoudTargetLevel / 10.0, get60dBtoPixel(c->audLoudTargetLevel / 10.0 + 9), audio_data ? audio_data->chart.mag.yz : 0.0f};
    char text[8];
    snprintf(text, sizeof text, "%3d", (int)(m.T + 9));
    // The two ends are labelled from the target itself, -15 and -42 for a target of -24, since the
    // table need not have rows there. The upper one is kept clear of the readout above the chart.
    chara2(x, chart_top_number(y, dual() ? y + 10 : y + 5), LABEL, C_SCALE, text, window, DIM);
    snprintf(text, sizeof text, "%3d", (int)(m.T - 18));
    chara2(x, y + 247, LABEL, C_SCALE, text, window, DIM);
    for (int i = 0; i < CHART_LVL_60DB_TBL_COUNT - 1; i++) {
        const AUDIO_LVL_TBL &r = chart_lvl_60dB_tbl[i];
        // Rows near either end are not labelled, as their numbers would run into the end labels.
        // For a target of -24 only rows above -38 and up to -19 are printed.
        if (r.scale > m.T - 14 && r.scale <= m.T + 5) {
            snprintf(text, sizeof text, "%3d", r.scale);
            chara2(x, m.height(y, r.pixel) + 5, LABEL, C_SCALE, text, window, DIM);
        }
    }
}

namespace {
// The relative unit in brackets, for the head of the right-hand scale. It must follow the same
// modes as relative_unit.
const char *lu_unit(short mode) { return mode == 1 || mode == 2 ? "(LU)" : "(LK)"; }
}  // namespace

void MainWindow::DispScaleChartLevelLu(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const bool db90 = audio_of(GetWindow(window)).meterDyna == 1;
    const double T = c->audLoudTargetLevel / 10.0;
    const short xr = x + 63 + chart_width();
    // The half-height mappers already return chart pixels, so nothing is halved here.
    auto h = [&](double v) { return (short)(y + (db90 ? get90dBtoPixelHalf(v) : get60dBtoPixelHalf(v))); };
    // The right-hand scale is relative to the target: 0 is the target itself, and the marks move
    // up and down with it while the left-hand numbers stay.
    const std::pair<double, const char *> marks[] = {{T + 9, " 9"}, {T, " 0"}, {T - 18, "-18"}, {T - 9, "-9"}};
    for (const auto &mk : marks) {
        chara2(xr, h(mk.first) + 6, LABEL, C_SCALE, mk.second, window, DIM);
        line2(xr - 6, h(mk.first), xr, h(mk.first), 0, 0, C_SCALE, window, FULL);
    }
    chara2(xr - 22, y + (quad() ? QUAD_UNIT_NORMAL : -11), LABEL, C_SCALE, lu_unit(c->audLoudMeasureMode), window, DIM);
}

void MainWindow::DispScaleChartMagLevelLu(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c)
        return;
    const MagScale m{c->audLoudTargetLevel / 10.0, get60dBtoPixel(c->audLoudTargetLevel / 10.0 + 9), audio_data ? audio_data->chart.mag.yz : 0.0f};
    const short xr = x + 63 + chart_width();
    // get60dBtoPixel returns the offset from the top, so subtracting M gives the same place that
    // MagScale::height finds from a table pixel. Target + 9 comes out at y.
    auto height = [&](double v) { return (short)(y + (int)(m.yz * (get60dBtoPixel(v) - m.M))); };
    // The ends of the magnified scale are fixed at +9 and -18, so their labels stand at set
    // heights and need no ticks. Only the 0 and -9 marks are computed.
    chara2(xr, y + (quad() ? QUAD_MAG_TOP_RIGHT : 7), LABEL, C_SCALE, " 9", window, DIM);
    chara2(xr, height(m.T) + 7, LABEL, C_SCALE, " 0", window, DIM);
    chara2(xr, height(m.T - 9) + 7, LABEL, C_SCALE, "-9", window, DIM);
    chara2(xr, y + 240, LABEL, C_SCALE, "-18", window, DIM);
    chara2(xr - 22, y + (quad() ? QUAD_UNIT_MAG : -15), LABEL, C_SCALE, lu_unit(c->audLoudMeasureMode), window, DIM);
    for (double v : {m.T, m.T - 9})
        line2(xr - 6, height(v), xr, height(v), 0, 0, C_SCALE, window, FULL);
}

void MainWindow::DispChartMeasuringPeriod(unsigned short x, unsigned short y, short window)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    const short period = c ? c->chartPeriod : 0, W = chart_width();
    // A missing configuration or a period outside 0 to 7 shows the labels of the first span, 2
    // minutes.
    const SpanLabels &s = CHART_SPAN_LABELS[period >= 0 && period <= 7 ? period : 0];
    chara2(x + 63, y + 262, LABEL, C_SCALE, s.left, window, DIM);
    // The text starts 22 left of the chart's middle to centre it: for a width of 750 that is x +
    // 416 against a middle of x + 438.
    chara2(x + W / 2 + 41, y + 262, LABEL, C_SCALE, s.middle, window, DIM);
    chara2(x + W + 52, y + 262, LABEL, C_SCALE, "0", window, DIM);
}
