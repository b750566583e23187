// The display memory of a window on an MPEG input: the SDI setters' code
// with the MPEG records, the MPEG channel's format word, the MPEG names in
// the failure lines and the MPEG offset record; the line select, the
// filter and the chains have their own rules.

#include "c_core_act5_mpeg_sub_plt_mem.h"

#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_tbl.h"
#include "c_core_act6_output.h"

// These names bind to the SDI tables themselves, not to copies, so a changed SDI gain, limit or
// blanking entry takes effect for both inputs.
const T_VEC_GAIN_ST (&mpeg_vec_gain_tbl)[2] = vec_gain_tbl;
const OFFSET_LIMIT_Y_TBL_ST &mpeg_gain_mag = gain_mag;
const T_BLANK_MAG_ST *const mpeg_blank_mag_tbl = blank_mag_tbl;
// Unlike the tables above this is storage of its own, all zero at program start.
OFFSET_LIMIT_ST mpeg_offset;

namespace {

// Two fields of this word are written below, 0x1000 for the line select and 0x0010 for the filter,
// each under its own mask so that one setter leaves the other's bit alone.
const unsigned long MEM_CFG2 = 0x204;

bool valid_window(short w) { return w >= 0 && w <= 3; }
// The index is not checked here, so valid_window() has to pass first; mode_of() and
// line_select_on() carry the same condition.
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short mode_of(short w) { return preset(w).pstDisplay.mode; }

// Combines the waveform, vector and picture line selects with the waveform's sweep mode under the
// shared rule, so a change to one of these four settings calls for the line select to be written
// again.
bool line_select_on(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    return disp_twin_line_select(w, p.pstMpegWfm.lineSelect, p.pstMpegWfm.sweepMode, p.pstMpegVector.lineSelect,
                                 p.pstMpegPicture.lineSelect);
}

}  // namespace

// TWIN_MPEG is what makes the shared code work on the MPEG records; the window, offset and result
// pass through unchanged.
int c_core_act_mpeg_mem_in(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_in(TWIN_MPEG, window, offset, data);
}

int c_core_act_mpeg_mem_out(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_out(TWIN_MPEG, window, offset, data);
}

// Fixing TWIN_MPEG here leaves the plain int(short) form that the chain tables below need for
// their function pointers.
int c_core_act_mpeg_mem_ft(short window) { return disp_mem_ft(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_disp_field(short window) { return disp_mem_cfg1_disp_field(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_disp_blk_avt(short window) { return disp_mem_cfg1_disp_blk_avt(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_disp_mode(short window) { return disp_mem_cfg1_disp_mode(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_multi(short window) { return disp_mem_cfg1_multi(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_disp_ab_ovlay(short window) { return disp_mem_cfg1_disp_ab_ovlay(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg1_os(short window) { return disp_mem_cfg1_os(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_alloc_x(short window) { return disp_mem_cfg2_alloc_x(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_alloc_y(short window) { return disp_mem_cfg2_alloc_y(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_vbk_hvk(short window) { return disp_mem_cfg2_vbk_hvk(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_pre_interpo(short window) { return disp_mem_cfg2_pre_interpo(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_interpo(short window) { return disp_mem_cfg2_interpo(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_cmpst_setup(short window) { return disp_mem_cfg2_cmpst_setup(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_cfg2_cmpst_fmt(short window) { return disp_mem_cfg2_cmpst_fmt(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_line_sel(short window) { return disp_mem_line_sel(TWIN_MPEG, window); }
// The matrix, gain, offset, step table and sweep table setters are not part of CONFIGURATION; they
// run through c_core_act_mpeg_chg_dep_os().
int c_core_act_mpeg_mem_cfg3_mtx(short window) { return disp_mem_cfg3_mtx(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_gain(short window) { return disp_mem_gain(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_offset(short window) { return disp_mem_offset(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_step_tbl(short window) { return disp_mem_step_tbl(TWIN_MPEG, window); }
int c_core_act_mpeg_mem_sweep_tbl(short window) { return disp_mem_sweep_tbl(TWIN_MPEG, window); }

// Updates the register first and the analog output second. If the register write fails it returns
// -1 early and the analog output keeps its former state. In mode 2 with the select on, the
// register is skipped, yet the analog output still gets 0x1000 and the result is 0.
int c_core_act_mpeg_mem_cfg2_line_sel(short window)
{
    if (!valid_window(window))
        return -1;
    const bool on = line_select_on(window);
    // A picture's line is marked by the image side; the register keeps its bit.
    if (mode_of(window) != 2 && disp_mem_set_field(TWIN_MPEG, window, MEM_CFG2, 0x1000, on) < 0)
        return -1;
    c_core_analog_output_line_sel(window, on ? 0x1000 : 0);
    return 0;
}

// The window test has to come first in the expression, because preset() is read while the
// arguments are built. A bad window gives -1 with nothing written; otherwise the result is that of
// the field write.
int c_core_act_mpeg_mem_cfg2_filter(short window)
{
    return valid_window(window) ? disp_mem_set_field(TWIN_MPEG, window, MEM_CFG2, 0x0010,
                                                       disp_twin_filter_bit(window, preset(window).pstMpegWfm.filterNormal)) : -1;
}

// ---- chains --------------------------------------------------------------------------------

namespace {

// Each row pairs a setter with the line for its failure. The rows go from the cfg1 fields to the
// cfg2 fields, with the separate line select setter last. The cfg2 line select and filter rows are
// the two whose values are worked out in this file.
const DispChainStep CONFIGURATION[] = {
    {c_core_act_mpeg_mem_ft, "ERROR!!:c_core_act_mpeg_mem_ft()\n"},
    {c_core_act_mpeg_mem_cfg1_disp_field, "ERROR!!:c_core_act_mpeg_mem_cfg1_disp_field()\n"},
    {c_core_act_mpeg_mem_cfg1_disp_blk_avt, "ERROR!!:c_core_act_mpeg_mem_cfg1_disp_blk_avt()\n"},
    {c_core_act_mpeg_mem_cfg1_disp_mode, "ERROR!!:c_core_act_mpeg_mem_cfg1_disp_mode()\n"},
    {c_core_act_mpeg_mem_cfg1_multi, "ERROR!!:c_core_act_mpeg_mem_cfg1_multi()\n"},
    {c_core_act_mpeg_mem_cfg1_disp_ab_ovlay, "ERROR!!:c_core_act_mpeg_mem_cfg1_disp_ab_ovlay()\n"},
    {c_core_act_mpeg_mem_cfg1_os, "ERROR!!:c_core_act_mpeg_mem_cfg1_os()\n"},
    {c_core_act_mpeg_mem_cfg2_alloc_x, "ERROR!!:c_core_act_mpeg_mem_cfg2_alloc_x()\n"},
    {c_core_act_mpeg_mem_cfg2_alloc_y, "ERROR!!:c_core_act_mpeg_mem_cfg2_alloc_y()\n"},
    {c_core_act_mpeg_mem_cfg2_line_sel, "ERROR!!:c_core_act_mpeg_mem_cfg2_line_sel()\n"},
    {c_core_act_mpeg_mem_cfg2_vbk_hvk, "ERROR!!:c_core_act_mpeg_mem_cfg2_vbk_hvk()\n"},
    {c_core_act_mpeg_mem_cfg2_pre_interpo, "ERROR!!:c_core_act_mpeg_mem_cfg2_pre_interpo()\n"},
    {c_core_act_mpeg_mem_cfg2_interpo, "ERROR!!:c_core_act_mpeg_mem_cfg2_interpo()\n"},
    {c_core_act_mpeg_mem_cfg2_filter, "ERROR!!:c_core_act_mpeg_mem_cfg2_filter()\n"},
    {c_core_act_mpeg_mem_cfg2_cmpst_setup, "ERROR!!:c_core_act_mpeg_mem_cfg2_cmpst_setup()\n"},
    {c_core_act_mpeg_mem_cfg2_cmpst_fmt, "ERROR!!:c_core_act_mpeg_mem_cfg2_cmpst_fmt()\n"},
    {c_core_act_mpeg_mem_line_sel, "ERROR!!:c_core_act_mpeg_mem_line_sel()\n"},
};

// The SDI order; a failing sweep table ends the chain without a line.
const DispChainStep DISPLAY_TYPE[] = {
    {c_core_act_mpeg_mem_offset, "ERROR!!:[1]\n"},
    {c_core_act_mpeg_mem_cfg3_mtx, "ERROR!!:[2]\n"},
    {c_core_act_mpeg_mem_gain, "ERROR!!:[3]\n"},
};
// Kept apart from DISPLAY_TYPE because disp_chg_dep_os() takes the two as separate arguments; the
// failure numbers carry on from there with [4].
const DispChainStep WAVEFORM_TABLES[] = {
    {c_core_act_mpeg_mem_step_tbl, "ERROR!!:[4]\n"},
    {c_core_act_mpeg_mem_sweep_tbl, nullptr},
};

}  // namespace

// The row count comes from the table's size, 17 at present, so a row added to CONFIGURATION is run
// without a change here.
int c_core_act_mpeg_set_mem_201(short window)
{
    return disp_run_chain(CONFIGURATION, sizeof CONFIGURATION / sizeof CONFIGURATION[0], window);
}

// Unlike the call above, this one hands over no row counts, so check how disp_chg_dep_os() finds
// the table lengths before adding or removing a row.
int c_core_act_mpeg_chg_dep_os(short window) { return disp_chg_dep_os(DISPLAY_TYPE, WAVEFORM_TABLES, window); }
