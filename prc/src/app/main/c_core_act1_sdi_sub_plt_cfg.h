#pragma once
// The configuration words of a window's display-memory bank (format word,
// cfg1, cfg2, the trace sources of cfg3, the selected line) and the two
// classifiers other display setup reuses. Every setter changes only its own
// field, keeps the bank's other bits as read, and returns 0, or -1 when an
// access fails or a setting is out of range.

// The display-type code of the window (traces minus 1 of a waveform, 4
// vector, 5 picture-like, 6 audio/eye/debug or other units, 7 status).
int make_os(short window, unsigned long *mb);
// 1 for a format row of the 625/50 family, else 0 (525/60).
int make_ntsc_pal(short window, unsigned short *type);
unsigned short disp_pal_family(short row);

// The waveform special form of a window in the current layout (`spSingle`
// or `spMulti`), and whether the single layout draws the four-Y parade for
// it: the window itself or the shown window in that form.
short disp_special_form(short window);
bool disp_four_y_parade(short window);
// The line a window's mode selects (waveform, vector, picture, status dump); 0 in others.
short disp_selected_line(short window);

int c_core_act_sdi_mem_ft(short window);
int c_core_act_sdi_mem_cfg1_disp_field(short window);
int c_core_act_sdi_mem_cfg1_disp_blk_avt(short window);
int c_core_act_sdi_mem_cfg1_disp_mode(short window);
int c_core_act_sdi_mem_cfg1_multi(short window);
int c_core_act_sdi_mem_cfg1_disp_ab_ovlay(short window);
int c_core_act_sdi_mem_cfg1_os(short window);
int c_core_act_sdi_mem_cfg2_alloc_x(short window);
int c_core_act_sdi_mem_cfg2_alloc_y(short window);
int c_core_act_sdi_mem_cfg2_line_sel(short window);
int c_core_act_sdi_mem_cfg2_vbk_hvk(short window);
int c_core_act_sdi_mem_cfg2_pre_interpo(short window);
int c_core_act_sdi_mem_cfg2_interpo(short window);
int c_core_act_sdi_mem_cfg2_filter(short window);
int c_core_act_sdi_mem_cfg2_cmpst_setup(short window);
int c_core_act_sdi_mem_cfg2_cmpst_fmt(short window);
int c_core_act_sdi_mem_line_sel(short window);
int c_core_act_sdi_mem_cfg3_mtx(short window);
