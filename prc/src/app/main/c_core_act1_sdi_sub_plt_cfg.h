#pragma once
// The configuration words of a window's display-memory bank (format word,
// cfg1, cfg2, the trace sources of cfg3, the selected line) and the two
// classifiers other display setup reuses. Every setter changes only its own
// field, keeps the bank's other bits as read, and returns 0, or -1 when an
// access fails or a setting is out of range. The composite and MPEG twins
// share the setters of the same field through the `disp_mem_*` forms: the
// twin's register access and names, and for MPEG the MPEG records in place
// of the SDI ones.

#include <cstdint>

#include "c_core_act1_sdi_sub_plt_mem.h"

// The display-type code of the window (traces minus 1 of a waveform, 4
// vector, 5 picture-like, 6 audio/eye/debug or other units, 7 status).
int make_os(short window, unsigned long *mb);
// 1 for a format row of the 625/50 family, else 0 (525/60).
int make_ntsc_pal(short window, unsigned short *type, DispTwin twin = TWIN_SDI);
unsigned short disp_pal_family(short row);

// The waveform special form of a window in the current layout (`spSingle`
// or `spMulti`), and whether the single layout draws the four-Y parade for
// it: the window itself or the shown window in that form.
short disp_special_form(short window, DispTwin twin = TWIN_SDI);
bool disp_four_y_parade(short window, DispTwin twin = TWIN_SDI);
// The line a window's mode selects (waveform, vector, picture, status dump); 0 in others.
short disp_selected_line(short window, DispTwin twin = TWIN_SDI);
// The format word of the window's link as the twin reads it: the SDI
// link, the MPEG channel or the slot's composite channel; 0xFFFF for a
// slot or link out of range.
uint16_t disp_window_ft(DispTwin twin, short window);

// Replaces one field of a configuration word (read-modify-write), or
// writes a whole word after reading it; value -1 writes nothing.
int disp_mem_set_field(DispTwin twin, short window, unsigned long offset, uint16_t mask, int value);
int disp_mem_write_word(DispTwin twin, short window, unsigned long offset, uint16_t value);

int disp_mem_ft(DispTwin twin, short window);
int disp_mem_cfg1_disp_field(DispTwin twin, short window);
int disp_mem_cfg1_disp_blk_avt(DispTwin twin, short window);
int disp_mem_cfg1_disp_mode(DispTwin twin, short window);
int disp_mem_cfg1_multi(DispTwin twin, short window);
int disp_mem_cfg1_disp_ab_ovlay(DispTwin twin, short window);
int disp_mem_cfg1_os(DispTwin twin, short window);
int disp_mem_cfg2_alloc_x(DispTwin twin, short window);
int disp_mem_cfg2_alloc_y(DispTwin twin, short window);
int disp_mem_cfg2_vbk_hvk(DispTwin twin, short window);
int disp_mem_cfg2_pre_interpo(DispTwin twin, short window);
int disp_mem_cfg2_interpo(DispTwin twin, short window);
int disp_mem_cfg2_cmpst_setup(DispTwin twin, short window);
int disp_mem_cfg2_cmpst_fmt(DispTwin twin, short window);
int disp_mem_line_sel(DispTwin twin, short window);
int disp_mem_cfg3_mtx(DispTwin twin, short window);
// The blanking-area and sweep-form fields of cfg1 from a waveform record's
// sweep: a composite matrix draws no magnified blanking, an overlay or a
// filtered composite matrix one sweep form; the parade the plain forms.
int disp_blk_avt_field(short window, int16_t sweepMode, int16_t sweepMagH, bool composite_matrix, bool parade);
int disp_mode_field(short window, int16_t sweepMode, int16_t sweepModeH, int16_t sweepModeV, bool forced, bool parade);
// The filter bit of a composite or MPEG window: a vector always filters, a
// waveform by `filterNormal` (0 or 1; another value printed, -1); others 0.
int disp_twin_filter_bit(short window, int16_t filterNormal);
// Whether a composite or MPEG window draws only its selected line: by the
// line select (0 on) of its mode's record; a V-swept waveform never.
bool disp_twin_line_select(short window, int16_t wfm, int16_t sweepMode, int16_t vector, int16_t picture);
// The four trace-source codes into 0x206 and 0x208.
int disp_mem_cfg3_write(DispTwin twin, short window, const int (&sources)[4]);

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
