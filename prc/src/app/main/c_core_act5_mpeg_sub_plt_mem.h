#pragma once
// The display-memory setters of a window on an MPEG input: the twins of the
// SDI setters with the MPEG records, the MPEG unit's format word and the
// MPEG copies of the gain and offset tables.

#include "c_core_act1_sdi_sub_plt_gain.h"

extern const T_VEC_GAIN_ST (&mpeg_vec_gain_tbl)[2];
extern const OFFSET_LIMIT_Y_TBL_ST &mpeg_gain_mag;
// The first rows of the SDI blanking table.
#define MPEG_BLANK_MAG_ROWS 23
extern const T_BLANK_MAG_ST *const mpeg_blank_mag_tbl;
// The offsets of MPEG windows between calls, apart from the SDI ones.
extern OFFSET_LIMIT_ST mpeg_offset;

int c_core_act_mpeg_mem_in(short window, unsigned long offset, unsigned long *data);
int c_core_act_mpeg_mem_out(short window, unsigned long offset, unsigned long *data);
int c_core_act_mpeg_mem_ft(short window);
int c_core_act_mpeg_mem_cfg1_disp_field(short window);
int c_core_act_mpeg_mem_cfg1_disp_blk_avt(short window);
int c_core_act_mpeg_mem_cfg1_disp_mode(short window);
int c_core_act_mpeg_mem_cfg1_multi(short window);
int c_core_act_mpeg_mem_cfg1_disp_ab_ovlay(short window);
int c_core_act_mpeg_mem_cfg1_os(short window);
int c_core_act_mpeg_mem_cfg2_alloc_x(short window);
int c_core_act_mpeg_mem_cfg2_alloc_y(short window);
int c_core_act_mpeg_mem_cfg2_line_sel(short window);
int c_core_act_mpeg_mem_cfg2_vbk_hvk(short window);
int c_core_act_mpeg_mem_cfg2_pre_interpo(short window);
int c_core_act_mpeg_mem_cfg2_interpo(short window);
int c_core_act_mpeg_mem_cfg2_filter(short window);
int c_core_act_mpeg_mem_cfg2_cmpst_setup(short window);
int c_core_act_mpeg_mem_cfg2_cmpst_fmt(short window);
int c_core_act_mpeg_mem_line_sel(short window);
int c_core_act_mpeg_mem_cfg3_mtx(short window);
int c_core_act_mpeg_mem_gain(short window);
int c_core_act_mpeg_mem_offset(short window);
int c_core_act_mpeg_mem_step_tbl(short window);
int c_core_act_mpeg_mem_sweep_tbl(short window);
int c_core_act_mpeg_set_mem_201(short window);
int c_core_act_mpeg_chg_dep_os(short window);
