#pragma once
// The display-memory setters of a window on a composite input: the
// composite forms of the configuration words, the trace gains and offsets,
// and the chains that run them.

#include "c_core_act1_sdi_sub_plt_gain.h"

// The composite calibration gains (the SDI table's values), the vertical
// limits by `gainMag`, and the trace offsets kept between calls.
extern const T_VEC_GAIN_ST (&cs_vec_gain_tbl)[2];
extern const OFFSET_LIMIT_Y_TBL_ST &cs_gain_mag;
extern OFFSET_LIMIT_ST cs_offset;

int c_core_act_cs_mem_in(short window, unsigned long offset, unsigned long *data);
int c_core_act_cs_mem_out(short window, unsigned long offset, unsigned long *data);
int c_core_act_cs_mem_ft(short window);
int c_core_act_cs_mem_cfg1_disp_field(short window);
int c_core_act_cs_mem_cfg1_disp_blk_avt(short window);
int c_core_act_cs_mem_cfg1_disp_mode(short window);
int c_core_act_cs_mem_cfg1_multi(short window);
int c_core_act_cs_mem_cfg1_disp_ab_ovlay(short window);
int c_core_act_cs_mem_cfg1_os(short window);
int c_core_act_cs_mem_cfg2_alloc_x(short window);
int c_core_act_cs_mem_cfg2_alloc_y(short window);
int c_core_act_cs_mem_cfg2_line_sel(short window);
int c_core_act_cs_mem_cfg2_vbk_hvk(short window);
int c_core_act_cs_mem_cfg2_pre_interpo(short window);
int c_core_act_cs_mem_cfg2_interpo(short window);
int c_core_act_cs_mem_cfg2_filter(short window);
int c_core_act_cs_mem_cfg2_cmpst_setup(short window);
int c_core_act_cs_mem_cfg2_cmpst_fmt(short window);
int c_core_act_cs_mem_cfg3_mtx(short window);
int c_core_act_cs_mem_line_sel(short window);
int c_core_act_cs_mem_step_tbl(short window);
int c_core_act_cs_mem_sweep_tbl(short window);
// The trace gains (0x222-0x228); in waveform mode also the offsets, with
// the vertical correction of the variable gain (`cs_wfm_var_ofs`).
int c_core_act_cs_mem_gain(short window);
// The eight trace offsets (0x280-0x29E): the vector's position, the
// waveform's placement, knob position and correction.
int c_core_act_cs_mem_offset(short window);
int c_core_act_cs_set_mem_201(short window);
int c_core_act_cs_chg_dep_os(short window);
