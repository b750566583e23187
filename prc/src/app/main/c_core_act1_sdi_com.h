#pragma once
// Common registers of the display processor.

int c_core_act_sdi_com_extref_60p(void);
void c_core_act_sdi_init_img(void);
int c_core_act_sdi_init_mem(void);
int c_core_act_sdi_init_data_dump(void);
void act_sdi_img_multi_mode_change(short window);
int act_sdi_mem_format_change(short window);
int c_core_act_sdi_com_cfg1_rst_active(int slot);
void act_sdi_img_format_change(short window, short ft);
int c_core_act_sdi_com_input_sel_out_line(void);
int c_core_act_sdi_com_ft(int slot, int ch);
int c_core_act_sdi_set_mem_5bar(short window);
int c_core_act_sdi_com_ext_ref(void);
int c_core_act_sdi_set_com(void);
