/*
 * Lays out and scales the bars drawn over an audio window by writing fields of the overlay's
 * registers. c_core_act_aud_sub_set_hwmeter_mode runs the full sequence: it resets the mode and
 * adjustments, lets bar_set choose a layout function from the window's preset, calls it, and then
 * sets the warning and reference thresholds. Positions come from constant tables indexed by screen
 * layout and window, so a window must be 0 to 3 before it gets that far. Settings are read afresh
 * from last_mem on each call and nothing is cached here; a field write reads its register back
 * first to keep the neighbouring bits.
 */
#include "c_core_act2_aud_sub1_hwmeter.h"

#include <algorithm>
#include <cmath>

#include "audio_level_tbl.h"
#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud_sub1.h"

namespace {

// Horizontal positions take one register per bar in steps of 4 from REG_H_POS, so bar 15 is at
// 0x70450, still below REG_MAG_LO. REG_V_POS lies between bars 0 and 1 and serves the whole set.
enum : uint32_t {
    REG_MODE = 0x70402, REG_METER_EN = 0x70404, REG_PEAK_EN = 0x70406, REG_WIDTH = 0x70408,
    REG_WARN_LO = 0x7040A, REG_REF_LO = 0x7040C, REG_H_ADJ = 0x70410, REG_V_ADJ = 0x70412,
    REG_H_POS = 0x70414, REG_V_POS = 0x70416, REG_MAG_LO = 0x70460, REG_MAG_HI = 0x70462,
    REG_WARN_HI = 0x70464, REG_REF_HI = 0x70466,
};
enum { H_ADJ = 503, V_ADJ = 800 };

// By layout (0 single, 1 quad, 2 dual) and, for the offsets, by window.
const uint16_t h_offs[3][4] = {{0, 0, 0, 0}, {0, 512, 0, 512}, {0, 512, 0, 512}};
// In quad layout windows 0 and 1 share one vertical offset and 2 and 3 the other, while the
// horizontal offset alternates between 0 and 512.
const uint16_t v_offs[3][4] = {{88, 88, 88, 88}, {415, 415, 89, 89}, {88, 88, 88, 88}};
const uint16_t width_m[3] = {35, 17, 35};
const uint16_t width_s[3] = {60, 30, 60};
const uint16_t width_loud[3] = {35, 17, 35};
const uint16_t v_pos[3] = {70, 33, 70};
const uint16_t v_pos_loud[3] = {30, 13, 30};
const uint16_t h_pos_s[3][2] = {{687, 763}, {344, 382}, {174, 250}};
const uint16_t h_pos_m8[3][8] = {
    {592, 642, 692, 742, 808, 858, 908, 958},
    {298, 323, 348, 373, 406, 431, 456, 481},
    {80, 130, 180, 230, 296, 346, 396, 446},
};
const uint16_t h_pos_m16[3][16] = {
    {80, 130, 180, 230, 296, 346, 396, 446, 592, 642, 692, 742, 808, 858, 908, 958},
    {42, 67, 92, 117, 150, 175, 200, 225, 298, 323, 348, 373, 406, 431, 456, 481},
    {80, 130, 180, 230, 296, 346, 396, 446, 592, 642, 692, 742, 808, 858, 908, 958},
};
// The dual row starts again at 80 for bar 8, because set_hwmeter_mode_loudness_meter_multi2 shows
// that bar alone.
const uint16_t h_pos_loud[3][10] = {
    {80, 130, 180, 230, 296, 346, 396, 446, 592, 642},
    {42, 67, 92, 117, 150, 175, 200, 225, 298, 323},
    {80, 130, 180, 230, 296, 346, 396, 446, 80, 130},
};

// Indexes the presets without a range check, so the window must be valid already.
const T_AUDIO &audio_of(short w) { return last_mem->lstPresetData[w].pstAudio; }
// The clamp keeps the result a valid row of the three-row layout tables.
int layout() { return std::clamp(c_core_act_aud_sub_current_window_mapping(), 0, 2); }
short unit_of(short w) { return w >= 0 && w <= 3 ? c_core_act_aud_conv_window_to_slot(w) : -1; }
bool loud_unit(short w) { return c_core_act_aud_get_id(unit_of(w)) == BOARD_AUDIO_LOUD; }
bool dolby_mix(const T_AUDIO &a) { return a.audDolby != 1 && a.mixMode == 1; }

// A set of `n` bars at `pos` (by layout) in one row.
void place_bars(short w, const uint16_t *pos, int n, uint16_t vpos, uint16_t width, uint16_t mask)
{
    const int l = layout();
    for (int b = 0; b < n; b++)
        set_hwmeter_h_pos(w, b, (uint16_t)(pos[b] + h_offs[l][w]));
    set_hwmeter_v_pos(w, (uint16_t)(vpos + v_offs[l][w]));
    set_hwmeter_width(w, width);
    // The enables come after position and width, so a newly shown bar already has its place.
    set_hwmeter_meter_inh(w, mask);
    set_hwmeter_peak_inh(w, mask);
}

// Height on a level table (`scale`, `pixel`), levels at or below `floor`
// at the top row.
int table_height(const DISP_AUDIO_LVL_TBL *t, int last_row, double floor, double dB)
{
    // For negative levels this rounds to the nearest tenth: -20.06 becomes -20.11 and is cut to
    // -20.1, while -20.0 becomes -20.05 and stays -20.0.
    double d = std::trunc((dB - 0.05) * 10) / 10;
    if (d > 0)
        d = 0;
    if (d <= floor)
        return t[0].pixel;
    // The first row below d closes the segment that holds it, which relies on the scale falling
    // from row to row. The height then drops from the previous row's pixel in proportion, plus 1:
    // if the rows were 0 dB at 480 and -10 dB at 400, -5 dB would give 441.
    for (int i = 1; i <= last_row; i++)
        if (t[i].scale < d) {
            const double a = std::fabs((double)t[i - 1].scale - t[i].scale), b = std::fabs((double)t[i - 1].pixel - t[i].pixel);
            return (int)std::trunc(b / a * (std::fabs((double)t[i - 1].scale) - std::fabs(d)) + t[i - 1].pixel) + 1;
        }
    // No row lies below d, so the level is at the bottom of the scale.
    return 0;
}

// Heights of the window's level scale.
int scale_height(short w, double dB)
{
    const T_AUDIO &a = audio_of(w);
    // The magnified scale belongs to the loudness unit; on another unit a meterDyna of 2 falls
    // through to the 60 dB scale.
    if (loud_unit(w) && a.meterDyna == 2)
        return getMagdBtoPixel(dB, w);
    return a.meterDyna == 1 ? get90dBtoPixel(dB) : get60dBtoPixel(dB);
}

void set_single_window_thresholds(short w, int warn, int ref)
{
    write_hwmeter_register(w, REG_WARN_LO, HWMETER_FIELD_11, (uint16_t)warn);
    write_hwmeter_register(w, REG_REF_LO, HWMETER_FIELD_11, (uint16_t)ref);
}

}  // namespace

void write_hwmeter_register(short w, uint32_t address, uint32_t field, uint16_t value)
{
    // Writing 480 as HWMETER_FIELD_11 over 0x8123 keeps the top five bits and gives 0x81E0. The
    // value is not masked after the shift, so callers must pass one that fits its field.
    const uint16_t mask = (uint16_t)(field >> 16), shift = (uint16_t)(field & 0xFFFF);
    const uint16_t old = read_hwmeter_register(w, address);
    c_core_act_sdi_img_send(w, address, (short)((old & ~mask) | (uint16_t)(value << shift)));
}

uint16_t read_hwmeter_register(short w, uint32_t address) { return (uint16_t)c_core_act_sdi_img_recive(w, address, 0); }

void set_hwmeter_general_mode(short w, uint16_t mode) { write_hwmeter_register(w, REG_MODE, HWMETER_FIELD_MODE, mode); }
void set_hwmeter_debug_channel(short w, uint16_t ch) { write_hwmeter_register(w, REG_MODE, HWMETER_FIELD_DEBUG, ch); }
void set_hwmeter_h_adj(short w, uint16_t v) { write_hwmeter_register(w, REG_H_ADJ, HWMETER_FIELD_11, v); }
void set_hwmeter_v_adj(short w, uint16_t v) { write_hwmeter_register(w, REG_V_ADJ, HWMETER_FIELD_11, v); }
void set_hwmeter_h_pos(short w, int bar, uint16_t pos)
{
    if (bar >= 0 && bar < 16)
        write_hwmeter_register(w, REG_H_POS + 4 * (uint32_t)bar, HWMETER_FIELD_11, pos);
}
void set_hwmeter_v_pos(short w, uint16_t pos) { write_hwmeter_register(w, REG_V_POS, HWMETER_FIELD_11, pos); }
void set_hwmeter_width(short w, uint16_t width) { write_hwmeter_register(w, REG_WIDTH, HWMETER_FIELD_11, width); }
void set_hwmeter_height_mag(short w, float lower, float upper)
{
    // Full height 1.0 becomes 0x8000 and the loudness display's 0.5 becomes 0x4000; the clamp
    // keeps the factor within that range.
    write_hwmeter_register(w, REG_MAG_LO, HWMETER_FIELD_16, make_q_format(std::clamp(lower, 0.0f, 1.0f), 15));
    write_hwmeter_register(w, REG_MAG_HI, HWMETER_FIELD_16, make_q_format(std::clamp(upper, 0.0f, 1.0f), 15));
}
void set_hwmeter_meter_inh(short w, uint16_t mask) { write_hwmeter_register(w, REG_METER_EN, HWMETER_FIELD_16, mask); }
void set_hwmeter_peak_inh(short w, uint16_t meter_mask)
{
    const short slot = unit_of(w);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(w);
    // The loudness unit has its own response setting, meterRes_A, with other codes for peak
    // display. Without peaks 0 is written, so markers left by an earlier mode go off.
    const bool peaks = loud_unit(w) ? a.meterRes_A >= 3 && a.meterRes_A <= 5 : a.meterRes == 2 || a.meterRes == 3;
    write_hwmeter_register(w, REG_PEAK_EN, HWMETER_FIELD_16, peaks ? meter_mask : 0);
}

void c_core_act_aud_sub_init_hwmeter(short w)
{
    set_hwmeter_general_mode(w, 0);
    set_hwmeter_debug_channel(w, 0);
    set_hwmeter_h_adj(w, H_ADJ);
    set_hwmeter_v_adj(w, V_ADJ);
}

void set_hwmeter_mode_disable_all(short w)
{
    // Clearing the two enable masks is enough to hide the bars; positions, widths and thresholds
    // stay as they were.
    write_hwmeter_register(w, REG_METER_EN, HWMETER_FIELD_16, 0);
    write_hwmeter_register(w, REG_PEAK_EN, HWMETER_FIELD_16, 0);
}

void set_hwmeter_mode_multi_8ch(short w)
{
    const int l = layout();
    set_hwmeter_height_mag(w, 1.0f, 1.0f);
    place_bars(w, h_pos_m8[l], 8, v_pos[l], width_m[l], 0x00FF);
}
void set_hwmeter_mode_sound_image(short w) { set_hwmeter_mode_multi_8ch(w); }

void set_hwmeter_mode_multi_16ch(short w)
{
    const int l = layout();
    set_hwmeter_height_mag(w, 1.0f, 1.0f);
    place_bars(w, h_pos_m16[l], 16, v_pos[l], width_m[l], 0xFFFF);
}

// The Lissajous pair: Lt/Rt (16) keeps its bar, other channels fold into 0-7.
void set_hwmeter_mode_single_lissa(short w)
{
    const T_AUDIO &a = audio_of(w);
    const int L = a.audLisSglL, R = a.audLisSglR;
    int bl = 0, br = 1;
    // Without Lt/Rt the pair is on bars 0 and 1 whatever the channels are. With it, L = 16 and R =
    // 10 give bars 0 and 2, and L = 3 and R = 16 give bars 3 and 1.
    if (L == 16 || R == 16) {
        bl = L == 16 ? 0 : L > 7 ? L - 8 : L;
        br = R == 16 ? 1 : R > 7 ? R - 8 : R;
    }
    // Keeps the bar numbers within the 16 mask bits and position registers, whatever the preset
    // holds.
    bl = std::clamp(bl, 0, 15);
    br = std::clamp(br, 0, 15);
    const int l = layout();
    const uint16_t pos[2] = {h_pos_s[l][0], h_pos_s[l][1]};
    set_hwmeter_height_mag(w, 1.0f, 1.0f);
    set_hwmeter_h_pos(w, bl, (uint16_t)(pos[0] + h_offs[l][w]));
    set_hwmeter_h_pos(w, br, (uint16_t)(pos[1] + h_offs[l][w]));
    set_hwmeter_v_pos(w, (uint16_t)(v_pos[l] + v_offs[l][w]));
    set_hwmeter_width(w, width_s[l]);
    const uint16_t mask = (uint16_t)((1u << bl) | (1u << br));
    set_hwmeter_meter_inh(w, mask);
    set_hwmeter_peak_inh(w, mask);
}

void set_hwmeter_mode_loudness(short w)
{
    (layout() == 2 ? set_hwmeter_mode_loudness_meter_multi2 : set_hwmeter_mode_loudness_meter)(w);
}

void set_hwmeter_mode_loudness_meter(short w)
{
    c_core_act_aud_sub_init_hwmeter(w);
    set_hwmeter_height_mag(w, 0.5f, 0.5f);
    const int l = layout();
    // Bar 8 is shown only while the sub-channels are off. Bar 9 gets a position but neither mask
    // enables it.
    place_bars(w, h_pos_loud[l], 10, v_pos_loud[l], width_loud[l], is_loud_subch_on(unit_of(w)) ? 0x00FF : 0x01FF);
}

void set_hwmeter_mode_loudness_meter_multi2(short w)
{
    c_core_act_aud_sub_init_hwmeter(w);
    set_hwmeter_height_mag(w, 0.5f, 0.5f);
    // This layout has room for bar 8 alone, and the sub-channels take it away, so nothing is left
    // to show.
    if (is_loud_subch_on(unit_of(w))) {
        set_hwmeter_mode_disable_all(w);
        return;
    }
    const int l = layout();
    set_hwmeter_h_pos(w, 8, (uint16_t)(h_pos_loud[l][8] + h_offs[l][w]));
    set_hwmeter_v_pos(w, (uint16_t)(v_pos_loud[l] + v_offs[l][w]));
    set_hwmeter_width(w, width_loud[l]);
    set_hwmeter_meter_inh(w, 0x0100);
    set_hwmeter_peak_inh(w, 0x0100);
}

namespace {

using BarSet = void (*)(short);
// NONE actively switches the bars off, unlike a null BarSet, which leaves the enables as they are.
const BarSet NONE = set_hwmeter_mode_disable_all, SINGLE = set_hwmeter_mode_single_lissa,
             BARS8 = set_hwmeter_mode_multi_8ch, BARS16 = set_hwmeter_mode_multi_16ch;

// The bar set of the window's audio display; none written for other pages.
BarSet bar_set(short w)
{
    const T_AUDIO &a = audio_of(w);
    const bool dual = layout() == 2, t7 = loud_unit(w), analog = is_aud_input_analog(w), mix = dolby_mix(a);
    // A nonzero noCh makes dispMode16 decide alone; dispMode8 is not looked at then.
    if (a.noCh != 0) {
        switch (a.dispMode16) {
        case 0: return BARS16;
        case 1: return a.lissaDisp == 0 ? SINGLE : NONE;
        case 2: return NONE;
        default: return nullptr;
        }
    }
    switch (a.dispMode8) {
    case 0:
        if (dual)
            return NONE;
        if (analog)
            return SINGLE;
        if (t7)
            return mix ? NONE : BARS8;
        return a.lissaDisp == 1 ? BARS8 : SINGLE;
    case 1: return dual ? NONE : set_hwmeter_mode_sound_image;
    case 2:
        if (a.displayMode >= 1 && a.displayMode <= 7)
            return NONE;
        return t7 && mix ? NONE : BARS8;
    case 3:
        // On the loudness unit the layout decides first: dual shows bars by input type, while the
        // others show 16 bars for a Dolby mix and none otherwise.
        if (t7)
            return dual ? (analog ? SINGLE : BARS8) : mix ? BARS16 : NONE;
        return analog || a.lissaDisp == 0 ? SINGLE : BARS8;
    case 4: return set_hwmeter_mode_loudness;
    default: return nullptr;
    }
}

}  // namespace

void c_core_act_aud_sub_set_hwmeter_mode(short w)
{
    const short slot = unit_of(w);
    if (slot < 0 || slot > 3)
        return;
    c_core_act_aud_sub_init_hwmeter(w);
    // The thresholds below are written even when no bar set is chosen.
    if (BarSet set = bar_set(w))
        set(w);
    set_hwmeter_threshold_level(w);
}

void set_hwmeter_threshold_level(short w)
{
    const T_AUDIO &a = audio_of(w);
    if (a.noCh == 0 && c_core_act_aud_sub_current_disp_mode(w) == 18)
        set_hwmeter_threshold_level_loudness(w);
    else
        set_hwmeter_threshold_level_normal(w);
}

void set_hwmeter_threshold_level_normal(short w)
{
    const T_AUDIO &a = audio_of(w);
    // Levels are stored in tenths of a dB, so -200 stands for -20.0. Both register pairs get the
    // same two heights here, unlike in the loudness variant.
    const int warn = scale_height(w, a.audLevWarningLevel / 10.0), ref = scale_height(w, a.audLevRefLevel / 10.0);
    set_single_window_thresholds(w, warn, ref);
    write_hwmeter_register(w, REG_WARN_HI, HWMETER_FIELD_11, (uint16_t)warn);
    write_hwmeter_register(w, REG_REF_HI, HWMETER_FIELD_11, (uint16_t)ref);
}

// Bars 9-16 of the loudness display mark the target level.
void set_hwmeter_threshold_level_loudness(short w)
{
    const T_AUDIO &a = audio_of(w);
    set_single_window_thresholds(w, scale_height(w, a.audLevWarningLevel / 10.0), scale_height(w, a.audLevRefLevel / 10.0));
    const short slot = unit_of(w);
    if (slot < 0 || slot > 3)
        return;
    const double target = last_mem->lstConfigInput[slot].pstAudConfig.audLoudTargetLevel / 10.0;
    // The magnified scale spans only 3 dB either side of the reference level, so in that mode the
    // target is placed on the 60 dB scale instead.
    const int t = loud_unit(w) && a.meterDyna == 2 ? get60dBtoPixel(target) : scale_height(w, target);
    // Warning and reference get the same height, which leaves these bars a single threshold.
    write_hwmeter_register(w, REG_WARN_HI, HWMETER_FIELD_11, (uint16_t)t);
    write_hwmeter_register(w, REG_REF_HI, HWMETER_FIELD_11, (uint16_t)t);
}

int get60dBtoPixel(double dB) { return table_height(audio_lvl_60dB_tbl, 14, -90, dB); }
int get90dBtoPixel(double dB) { return table_height(audio_lvl_90dB_tbl, 18, -100, dB); }

int getMagdBtoPixel(double dB, short w)
{
    // The six dB around the reference spread over 480 pixels, 80 to the dB: with a reference of
    // -20.0, -23 gives 0, -20 gives 240 and -17 gives 480.
    const double r = audio_of(w).audLevRefLevel / 10.0;
    if (dB > r + 3)
        return 480;
    if (dB < r - 3)
        return 0;
    return (int)std::trunc((dB - (r - 3)) * 80);
}

uint16_t make_q_format(float x, int q)
{
    if (x <= 0)
        return 0;
    // 0.5 with q = 15 gives 16384 and 1.0 gives 32768. x must stay below 2^(16 - q), or the cast
    // to 16 bits drops the upper part.
    const double whole = std::floor(x), frac = x - whole;
    return (uint16_t)(((uint32_t)whole << q) + (uint32_t)std::floor(std::ldexp(frac, q)));
}
