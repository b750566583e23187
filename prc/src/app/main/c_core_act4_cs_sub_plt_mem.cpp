// The display memory of a window on a composite input: one composite trace
// of the slot's selected channel (NTSC, PAL or analog HD), its configuration
// words, gains and offsets. Fields the composite unit draws as an SDI unit
// does go through the SDI setters' code with the composite access names.

#include "c_core_act4_cs_sub_plt_mem.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_tbl.h"

// Turns the preset of a window showing a composite input into the fields, gains and offsets of
// that window's display memory. The helpers work out values from last_mem, the screen layout and
// the window's format word; the setters write them through the shared disp_mem functions under
// TWIN_CS. Two chains at the end list the setters in order, one for the configuration words and
// line number, one for matrix, gain, offset and the waveform tables. Gain and offset are coupled:
// the waveform gain leaves a vertical correction in manage.cs_wfm_var_ofs that the offset step
// adds, so gain has to run first.
const T_VEC_GAIN_ST (&cs_vec_gain_tbl)[2] = vec_gain_tbl;
const OFFSET_LIMIT_Y_TBL_ST &cs_gain_mag = gain_mag;
// One working set shared by the four windows: the offset setter fills it for its window and hands
// it to disp_mem_offset_out at once, so between calls it holds the values of whichever window came
// last.
OFFSET_LIMIT_ST cs_offset;

namespace {

const unsigned long MEM_CFG1 = 0x202, MEM_CFG2 = 0x204, MEM_LINE = 0x220;

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
// 0 is the waveform, 1 the vector and 2 the picture, as selected_line reads them; other values get
// neutral settings.
short mode_of(short w) { return preset(w).pstDisplay.mode; }
uint16_t format_word(short w) { return disp_window_ft(TWIN_CS, w); }
// Bits 1-3 clear: a 525-line word (or HD word 0 or 1).
bool word_525(uint16_t ft) { return (ft & 0xE) == 0; }
const T_ANALOG_CONFIG &slot_config(short w) { return disp_slot_input(preset(w).pstDisplay.inputNo, 0).cfg.pstAnalogConfig; }

int set_field(short window, unsigned long offset, uint16_t mask, int value)
{
    // The value is given unshifted, 0 or 1 for mask 0x1000 for example. The check here covers only
    // this write: a caller's arguments are evaluated first, so a setter that reads the preset for
    // its value has to test the window itself.
    return valid_window(window) ? disp_mem_set_field(TWIN_CS, window, offset, mask, value) : -1;
}

bool parade(short w) { return disp_four_y_parade(w, TWIN_CS); }

int disp_mode(short w)
{
    const T_ANALOG_WFM &f = preset(w).pstAnalogWfm;
    return disp_mode_field(w, f.sweepMode, f.sweepModeH, f.sweepModeV, false, parade(w));
}

int blk_avt(short w)
{
    // Only the horizontal magnification is passed on, along with the sweep mode; disp_mode hands
    // over the H and V modes instead.
    const T_ANALOG_WFM &f = preset(w).pstAnalogWfm;
    return disp_blk_avt_field(w, f.sweepMode, f.sweepMagH, false, parade(w));
}

// A composite picture never draws its line alone.
bool line_select_on(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    return disp_twin_line_select(w, p.pstAnalogWfm.lineSelect, p.pstAnalogWfm.sweepMode, p.pstAnalogVector.lineSelect, 1);
}

// PAL by the slot's composite standard; automatic takes the detected word.
int pal_bit(short w)
{
    const short mode = mode_of(w);
    // Only the waveform and the vector can set the PAL bit; a picture clears it whatever the
    // slot's standard is.
    if (mode != 0 && mode != 1)
        return 0;
    // Format 0 is the automatic setting: rows 21 and 23 give 0 and any other row gives 1. Format 2
    // forces PAL, and the remaining values fall through to 0.
    switch (slot_config(w).format) {
    case 0: {
        const short row = GetFt2Fmt(w, (short)format_word(w));
        return row == 21 || row == 23 ? 0 : 1;
    }
    case 2:
        return 1;
    }
    return 0;
}

// The line number the board selects: a vector on a 525-line word counts
// from the field's own first line.
short selected_line(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    switch (mode_of(w)) {
    case 0:
        return p.pstAnalogWfm.lineValue;
    case 2:
        return p.pstAnalogPicture.lineValue;
    case 1:
        break;
    default:
        return 0;
    }
    const T_ANALOG_VECTOR &v = p.pstAnalogVector;
    if (!word_525(format_word(w)))
        return v.lineValue;
    const int t = v.lineValue - 3;
    switch (v.lineField) {
    case 0:
        return (short)(t < 0 ? t + 263 : t);
    case 1:
        return (short)(t <= 262 ? t + 262 : t);
    case 2:
        return (short)(t < 0 ? t + 525 : t);
    }
    return (short)t;
}

// ---- gains ---------------------------------------------------------------------------------

// The correction factors of the composite decoder, single precision.
const float WFM_HD = 1.33f, WFM_525 = 1.3f, VEC_625 = 1.534f, VEC_525 = 1.326f;
const uint16_t HD_WORDS[] = {0, 1, 2, 4, 5, 10, 11, 12, 14, 15};

// Multiplies in double and cuts toward zero, without rounding: 982 at 1.3f is about 1276.6 and
// yields 1276. Rounding here would shift gain words by one.
int times(int value, float g) { return (int)(value * (double)g); }
int times(int value, float g, float var) { return (int)(value * (double)g * (double)var); }

// Returns the gain words and, as a side effect, stores the vertical correction for this window in
// manage.cs_wfm_var_ofs. Both branches set it, so switching the variable gain off also removes its
// correction.
DispGains waveform_gains(short w)
{
    const T_ANALOG_WFM &f = preset(w).pstAnalogWfm;
    const uint16_t ft = format_word(w);
    float g = word_525(ft) ? WFM_525 : WFM_HD;
    // Words 0 and 1 pass the 525-line test although they are HD, so the list puts them back to the
    // HD factor. The other listed words fail that test and have the HD factor already, as do the
    // 625-line words.
    for (uint16_t hd : HD_WORDS)
        if (ft == hd)
            g = WFM_HD;
    const bool x1 = f.gainMag == 0;
    // The magnified pair is five times the plain one: 982 * 5 = 4910 and 960 * 5 = 4800.
    const int a = x1 ? 982 : 4910, b = x1 ? 960 : 4800;
    int &var_ofs = manage.cs_wfm_var_ofs[w];
    if (f.gainVar == 1) {
        const double rest = 1.0 - (double)f.gainVarVal;
        // The correction grows as the variable gain leaves 1.0. At 0.5 the rest is 0.5, giving 95
        // at x1 and 475 - 758 = -283 when magnified; at 1.0 it meets the fixed values below, 0 and
        // -758.
        var_ofs = x1 ? (int16_t)(int)(rest * 190) : (int16_t)(int)(rest * 950) - 758;
        const int va = times(a, g, f.gainVarVal), vb = times(b, g, f.gainVarVal);
        return {va, va, vb, vb};
    }
    var_ofs = x1 ? 0 : -758;
    return {times(a, g), times(a, g), times(b, g), times(b, g)};
}

DispGains vector_gains(short w)
{
    const T_ANALOG_VECTOR &v = preset(w).pstAnalogVector;
    const bool w525 = word_525(format_word(w));
    const float g = w525 ? VEC_525 : VEC_625;
    const T_VEC_GAIN_ST &row = cs_vec_gain_tbl[disp_vec_gain_row()];
    // Any magnification other than 0 and 1 takes the third column, so the column stays within
    // 0..2.
    const int column = v.gainMag == 0 ? 0 : v.gainMag == 1 ? 1 : 2;
    // The setup variant of the table counts on 525-line words only; on other words the setting is
    // ignored.
    const int b = disp_vec_gain_cmpst(row, v.clrColorBar == 0 ? 0 : 1, w525 && v.clrSetup != 0 ? 1 : 0, column);
    const int xa = times(982, g);
    // The variable gain scales only the second pair. The first stays at 982 times the decoder
    // factor, 1302 on a 525-line word and 1506 otherwise, unlike the waveform, where both pairs
    // follow the variable gain.
    const int xb = v.gainVar == 1 ? times(b, g, v.gainVarVal) : times(b, g);
    return {xa, xa, xb, xb};
}

// ---- offsets -------------------------------------------------------------------------------

using Trace = int32_t OFFSET_LIMIT_ST::*;
// Member pointers in trace order 00, 01, 10, 11, so that the loops below can address a trace by
// index. TRACE_Y has to keep the same order.
const Trace TRACE_X[4] = {&OFFSET_LIMIT_ST::x_offset00, &OFFSET_LIMIT_ST::x_offset01, &OFFSET_LIMIT_ST::x_offset10,
                          &OFFSET_LIMIT_ST::x_offset11};
const Trace TRACE_Y[4] = {&OFFSET_LIMIT_ST::y_offset00, &OFFSET_LIMIT_ST::y_offset01, &OFFSET_LIMIT_ST::y_offset10,
                          &OFFSET_LIMIT_ST::y_offset11};

// A knob step of the vector: a fast step counts 8, 0x7FFF returns to the
// centre; the position stays within +-100.
void fold_vector_knob(int16_t &enc, int16_t &pos)
{
    // The division keeps the sign: -25 becomes -8.
    if (enc == 25 || enc == -25)
        enc = (int16_t)(enc / 25 * 8);
    else if (enc == 0x7FFF)
        enc = pos = 0;
    int p = pos + enc;
    // The step is used up here. Both arguments are preset fields, so without this each later
    // offset calculation would move the vector again.
    enc = 0;
    pos = (int16_t)(p > 100 ? 100 : p < -100 ? -100 : p);
}

// The two-window vector is drawn at 100/125 size: the position scaled,
// rounded half away from zero.
int32_t two_window_term(int32_t pos)
{
    // Position 2 gives 200 / 125 = 1, remainder 75, so 2; position 3 gives 2, remainder 50, and
    // stays 2. Division cuts toward zero, so negative positions mirror this: -2 gives -2. The
    // remainder is a multiple of 25 and never hits the exact half.
    const int32_t q = pos * 100 / 125, r = pos * 100 % 125;
    return pos >= 0 ? (r > 62 ? q + 1 : q) : (r < -62 ? q - 1 : q);
}

void vector_offsets(short w)
{
    // Held by reference, since folding the knobs updates the stored position in the preset. It has
    // to come before the loop, which reads the new positions.
    T_ANALOG_VECTOR &v = preset(w).pstAnalogVector;
    fold_vector_knob(v.hposEncValue, v.hposValue);
    fold_vector_knob(v.vposEncValue, v.vposValue);
    static const int32_t BASE[3][2] = {{515, 309}, {259, 309}, {519, 310}};  // by layout
    const DispLayout layout = disp_layout();
    auto term = [&](int32_t pos) { return layout == DISP_TWO ? two_window_term(pos) : pos; };
    // The four traces get the same point. Only the knob position is scaled in the two-window
    // layout; the base already belongs to the layout.
    for (int t = 0; t < 4; t++) {
        cs_offset.*TRACE_X[t] = BASE[layout][0] + term(v.hposValue);
        cs_offset.*TRACE_Y[t] = BASE[layout][1] + term(v.vposValue);
    }
}

// The 4_PARADE places the traces of the waveform windows side by side,
// window i drawing trace slot i.
void parade_placement(int32_t xw, float mag)
{
    // Row n holds the distances for n parade windows; row 0, also used for counts above 4, is
    // spaced like row 4.
    static const int SPREAD[5][4] = {{0, 225, 450, 675}, {0}, {0, 450}, {0, 300, 600}, {0, 225, 450, 675}};
    const uint16_t count = manage.count_4y_wfm;
    const int *spread = SPREAD[count <= 4 ? count : 0];
    cs_offset.x_offset00 = xw;
    for (int i = 0, k = 0; i < 4; i++) {
        if (!manage.disp_4y_wfm[i])
            continue;
        // k counts the windows taking part, so gaps close up: with windows 0 and 2 in a parade of
        // two at magnification 1, slot 0 is drawn at xw and slot 2 at xw + 450. With a count of 1
        // only the first one found is placed.
        if (count != 1 || k == 0)
            cs_offset.*TRACE_X[i] = xw + (int32_t)(mag * spread[k]);
        k++;
    }
}

int offset_error(void)
{
    printf("ERROR!!:c_core_act_plt_mem:c_core_act_cs_mem_offset()\n");
    return -1;
}

int waveform_offsets(short w)
{
    T_ANALOG_WFM &f = preset(w).pstAnalogWfm;
    const DispLayout layout = disp_layout();
    const bool four_y = parade(w);
    const int mag = four_y ? 0 : f.sweepMode == 0 ? f.sweepMagH : f.sweepMagV;
    // Both values index tables below, so this test has to come first. It also leaves before
    // cs_offset is changed.
    if (mag < 0 || mag > 2 || f.gainMag < 0 || f.gainMag > 1)
        return offset_error();
    const DispSweep &s = (f.sweepMode == 0 ? DISP_SWEEP_H : DISP_SWEEP_V)[mag];
    // The left edge differs between one window and several; the vertical base drops to -4 only in
    // the four-window layout.
    const int32_t xw = layout == DISP_SINGLE ? 63 : 69, yb = layout == DISP_FOUR ? -4 : 39;
    const int16_t form = layout == DISP_SINGLE ? f.spSingle : f.spMulti;
    if (form == 1) {
        parade_placement(xw, s.mag);
    } else {
        for (Trace x : TRACE_X)
            cs_offset.*x = xw;
    }
    for (Trace y : TRACE_Y)
        cs_offset.*y = yb;
    // Works on the base positions set above, so it has to follow them.
    disp_trace_position(f, cs_offset, s, cs_gain_mag.limit[f.gainMag]);
    // Added last, after the position limits were handed over, so the gain correction is not part
    // of what they were applied to.
    for (Trace y : TRACE_Y)
        cs_offset.*y += manage.cs_wfm_var_ofs[w];
    return 0;
}

}  // namespace

int c_core_act_cs_mem_in(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_in(TWIN_CS, window, offset, data);
}

int c_core_act_cs_mem_out(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_out(TWIN_CS, window, offset, data);
}

int c_core_act_cs_mem_ft(short window) { return disp_mem_ft(TWIN_CS, window); }

int c_core_act_cs_mem_cfg1_disp_field(short window)
{
    if (!valid_window(window))
        return -1;
    const T_ANALOG_WFM &f = preset(window).pstAnalogWfm;
    // The field bit has a meaning only for a waveform with sweep mode 1. In other cases 0 is
    // written, which clears a bit left from an earlier mode.
    return set_field(window, MEM_CFG1, 0x1000, mode_of(window) == 0 && f.sweepMode == 1 ? f.sweepField & 1 : 0);
}

int c_core_act_cs_mem_cfg1_disp_blk_avt(short window)
{
    // The test comes before blk_avt runs, because that indexes the preset array with the window.
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x0C00, blk_avt(window)) : -1;
}

int c_core_act_cs_mem_cfg1_disp_mode(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x0300, disp_mode(window)) : -1;
}

int c_core_act_cs_mem_cfg1_multi(short window) { return disp_mem_cfg1_multi(TWIN_CS, window); }
int c_core_act_cs_mem_cfg1_disp_ab_ovlay(short window) { return set_field(window, MEM_CFG1, 0x0008, 0); }
int c_core_act_cs_mem_cfg1_os(short window) { return disp_mem_cfg1_os(TWIN_CS, window); }
int c_core_act_cs_mem_cfg2_alloc_x(short window) { return disp_mem_cfg2_alloc_x(TWIN_CS, window); }
int c_core_act_cs_mem_cfg2_alloc_y(short window) { return disp_mem_cfg2_alloc_y(TWIN_CS, window); }

int c_core_act_cs_mem_cfg2_line_sel(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x1000, line_select_on(window)) : -1;
}

int c_core_act_cs_mem_cfg2_vbk_hvk(short window) { return set_field(window, MEM_CFG2, 0x0300, 0); }
int c_core_act_cs_mem_cfg2_pre_interpo(short window) { return disp_mem_cfg2_pre_interpo(TWIN_CS, window); }
int c_core_act_cs_mem_cfg2_interpo(short window) { return disp_mem_cfg2_interpo(TWIN_CS, window); }

int c_core_act_cs_mem_cfg2_filter(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0010, disp_twin_filter_bit(window, preset(window).pstAnalogWfm.filterNormal)) : -1;
}

int c_core_act_cs_mem_cfg2_cmpst_setup(short window)
{
    if (!valid_window(window))
        return -1;
    const bool setup = mode_of(window) == 1 && word_525(format_word(window)) && preset(window).pstAnalogVector.clrSetup == 1;
    return set_field(window, MEM_CFG2, 0x0002, setup);
}

int c_core_act_cs_mem_cfg2_cmpst_fmt(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0001, pal_bit(window)) : -1;
}

int c_core_act_cs_mem_cfg3_mtx(short window)
{
    if (!valid_window(window))
        return -1;
    // Only the vector uses a matrix selection; the other modes write zeros to clear it.
    static const int VECTOR[4] = {1, 2, 0, 0}, OTHER[4] = {0, 0, 0, 0};
    return disp_mem_cfg3_write(TWIN_CS, window, mode_of(window) == 1 ? VECTOR : OTHER);
}

int c_core_act_cs_mem_line_sel(short window)
{
    if (!valid_window(window))
        return -1;
    // The cast keeps a negative short from being sign-extended into the upper bits of the unsigned
    // long.
    unsigned long v = (uint16_t)selected_line(window);
    return disp_mem_out(TWIN_CS, window, MEM_LINE, &v);
}

int c_core_act_cs_mem_step_tbl(short window) { return disp_mem_step_tbl(TWIN_CS, window); }
int c_core_act_cs_mem_sweep_tbl(short window) { return disp_mem_sweep_tbl(TWIN_CS, window); }

int c_core_act_cs_mem_gain(short window)
{
    if (!valid_window(window))
        return -1;
    const short mode = mode_of(window);
    // Start values for the picture and unknown modes: unscaled 982 and the x1 calibration entry of
    // the first table row, without a decoder factor.
    DispGains g = {982, 982, cs_vec_gain_tbl[0].cmpst_100p_0p_x1_cal, cs_vec_gain_tbl[0].cmpst_100p_0p_x1_cal};
    if (mode == 0)
        g = waveform_gains(window);
    else if (mode == 1)
        g = vector_gains(window);
    if (disp_mem_gain_out(TWIN_CS, window, g) < 0)
        return -1;
    // The offsets carry the vertical correction of the variable gain.
    if (mode == 0)
        c_core_act_cs_mem_offset(window);
    return 0;
}

int c_core_act_cs_mem_offset(short window)
{
    if (!valid_window(window))
        return -1;
    switch (mode_of(window)) {
    case 0:
        // On a magnification out of range nothing is written, so the display memory keeps its
        // previous offsets.
        if (waveform_offsets(window) < 0)
            return -1;
        break;
    case 1:
        vector_offsets(window);
        break;
    default:
        cs_offset = OFFSET_LIMIT_ST{};
    }
    return disp_mem_offset_out(TWIN_CS, window, cs_offset);
}

// ---- chains --------------------------------------------------------------------------------

namespace {

const DispChainStep CONFIGURATION[] = {
    {c_core_act_cs_mem_ft, "ERROR!!:c_core_act_cs_mem_ft()\n"},
    {c_core_act_cs_mem_cfg1_disp_field, "ERROR!!:c_core_act_cs_mem_cfg1_disp_field()\n"},
    {c_core_act_cs_mem_cfg1_disp_blk_avt, "ERROR!!:c_core_act_cs_mem_cfg1_disp_blk_avt()\n"},
    {c_core_act_cs_mem_cfg1_disp_mode, "ERROR!!:c_core_act_cs_mem_cfg1_disp_mode()\n"},
    {c_core_act_cs_mem_cfg1_multi, "ERROR!!:c_core_act_cs_mem_cfg1_multi()\n"},
    {c_core_act_cs_mem_cfg1_disp_ab_ovlay, "ERROR!!:c_core_act_cs_mem_cfg1_disp_ab_ovlay()\n"},
    {c_core_act_cs_mem_cfg1_os, "ERROR!!:c_core_act_cs_mem_cfg1_os()\n"},
    {c_core_act_cs_mem_cfg2_alloc_x, "ERROR!!:c_core_act_cs_mem_cfg2_alloc_x()\n"},
    {c_core_act_cs_mem_cfg2_alloc_y, "ERROR!!:c_core_act_cs_mem_cfg2_alloc_y()\n"},
    {c_core_act_cs_mem_cfg2_line_sel, "ERROR!!:c_core_act_cs_mem_cfg2_line_sel()\n"},
    {c_core_act_cs_mem_cfg2_vbk_hvk, "ERROR!!:c_core_act_cs_mem_cfg2_vbk_hvk()\n"},
    {c_core_act_cs_mem_cfg2_pre_interpo, "ERROR!!:c_core_act_cs_mem_cfg2_pre_interpo()\n"},
    {c_core_act_cs_mem_cfg2_interpo, "ERROR!!:c_core_act_cs_mem_cfg2_interpo()\n"},
    {c_core_act_cs_mem_cfg2_filter, "ERROR!!:c_core_act_cs_mem_cfg2_filter()\n"},
    {c_core_act_cs_mem_cfg2_cmpst_setup, "ERROR!!:c_core_act_cs_mem_cfg2_cmpst_setup()\n"},
    {c_core_act_cs_mem_cfg2_cmpst_fmt, "ERROR!!:c_core_act_cs_mem_cfg2_cmpst_fmt()\n"},
    {c_core_act_cs_mem_line_sel, "ERROR!!:c_core_act_cs_mem_line_sel()\n"},
};

// The numbers of the SDI order (offset 1, matrix 2, gain 3) in the composite order.
const DispChainStep DISPLAY_TYPE[] = {
    {c_core_act_cs_mem_cfg3_mtx, "ERROR!!:[2]\n"},
    {c_core_act_cs_mem_gain, "ERROR!!:[3]\n"},
    {c_core_act_cs_mem_offset, "ERROR!!:[1]\n"},
};
const DispChainStep WAVEFORM_TABLES[] = {
    {c_core_act_cs_mem_step_tbl, "ERROR!!:[4]\n"},
    {c_core_act_cs_mem_sweep_tbl, "ERROR!!:[5]\n"},
};

}  // namespace

int c_core_act_cs_set_mem_201(short window)
{
    // The length comes from the array itself, so a step can be added to the table alone.
    return disp_run_chain(CONFIGURATION, sizeof CONFIGURATION / sizeof CONFIGURATION[0], window);
}

// In DISPLAY_TYPE the gain stands before the offset, because the waveform offset adds the
// correction the gain has just stored. Swapping them would use the correction of the previous gain
// setting.
int c_core_act_cs_chg_dep_os(short window) { return disp_chg_dep_os(DISPLAY_TYPE, WAVEFORM_TABLES, window); }
