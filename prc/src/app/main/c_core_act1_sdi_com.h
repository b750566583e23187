#pragma once
// The display board's change sequences and common registers.

#include "c_core_act1_sdi_sub_plt_mem.h"

// Resets and programs each window's image bank at start-up.
void c_core_act_sdi_init_img(void);
int c_core_act_sdi_init_mem(void);
int c_core_act_sdi_init_data_dump(void);
// No dump settings remembered: the next dump of a window reads its whole line.
void c_core_act_sdi_dump_forget(void);
// Re-programs the image registers of the windows the layout shows.
void act_sdi_img_multi_mode_change(short window);
// Every image register of one window; composite and MPEG inputs have their own.
void act_sdi_img_multi_mode_change_sub(short window);
// The image registers of one window from the records of its input kind, in
// the SDI order with the steps the composite and MPEG kinds leave out.
void disp_image_programming(short window, DispTwin twin);
// A new format word: the format and raster registers, then the windows.
void act_sdi_img_format_change(short window, short ft);
void act_sdi_img_format_change_sub(short window);
int act_sdi_mem_format_change(short window);
int c_core_act_sdi_set_mem_5bar(short window);

// The common registers. Each returns 0, or -1 after its line at the first
// failed access.
// Routing of the two processing lines, the eye board's direction, the HD
// flags and the external reference, in this order.
int c_core_act_sdi_set_com(void);
int c_core_act_sdi_com_input_sel_out_line(void);
// The source code of a window in audio or eye mode (0 when no unit relates to its slot).
int c_core_act_sdi_com_input_sel_out_line_audio(short slot, short window);
int c_core_act_sdi_com_input_sel_out_line_eye(short slot, short window);
int c_core_act_sdi_com_inslot_direc(void);
int c_core_act_sdi_com_cfg2_input(void);
// The format word of a slot's link, and its samples per line for the data dump.
int c_core_act_sdi_com_ft(int slot, int ch);
int c_core_act_sdi_com_cfg1_rst(void);
int c_core_act_sdi_com_cfg1_rst_active(int slot);
int c_core_act_sdi_com_ext_ref(void);
int c_core_act_sdi_com_set_audio_slot(void);
// The periodic refresh of the display-memory banks (304 ms job); always 0.
int c_core_act_sdi_com_extref_60p(void);

// The 5-bar block of a window: mode words, limits and the result read. A
// window without an input writes nothing and returns 0.
int c_core_act_sdi_com_mode1(short window);
int c_core_act_sdi_com_mode2(short window);
int c_core_act_sdi_com_gbr_gamut_max(short window);
int c_core_act_sdi_com_gbr_gamut_min(short window);
int c_core_act_sdi_com_cmp_gamut_max(short window);
int c_core_act_sdi_com_cmp_gamut_min(short window);
int c_core_act_sdi_com_read_5bar(short window);
