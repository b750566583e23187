#pragma once
// The display board's change sequences and common registers.

int c_core_act_sdi_com_extref_60p(void);
// Resets and programs each window's image bank at start-up.
void c_core_act_sdi_init_img(void);
int c_core_act_sdi_init_mem(void);
int c_core_act_sdi_init_data_dump(void);
// Re-programs the image registers of the windows the layout shows.
void act_sdi_img_multi_mode_change(short window);
// Every image register of one window; composite and MPEG inputs have their own.
void act_sdi_img_multi_mode_change_sub(short window);
int act_sdi_mem_format_change(short window);
int c_core_act_sdi_com_cfg1_rst_active(int slot);
// A new format word: the format and raster registers, then the windows.
void act_sdi_img_format_change(short window, short ft);
void act_sdi_img_format_change_sub(short window);
int c_core_act_sdi_com_input_sel_out_line(void);
int c_core_act_sdi_com_ft(int slot, int ch);
int c_core_act_sdi_set_mem_5bar(short window);
int c_core_act_sdi_com_ext_ref(void);
int c_core_act_sdi_set_com(void);
