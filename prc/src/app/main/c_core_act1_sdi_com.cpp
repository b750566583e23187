#include "c_core_act1_sdi_com.h"

// Placeholder until this area is built (docs/pending.md).
int c_core_act_sdi_com_extref_60p(void) { return 0; }
void c_core_act_sdi_init_img(void) {}
int c_core_act_sdi_init_mem(void) { return 0; }
int c_core_act_sdi_init_data_dump(void) { return 0; }
void act_sdi_img_multi_mode_change(short) {}
int act_sdi_mem_format_change(short) { return 0; }
int c_core_act_sdi_com_cfg1_rst_active(int) { return 0; }
void act_sdi_img_format_change(short, short) {}
int c_core_act_sdi_com_input_sel_out_line(void) { return 0; }
int c_core_act_sdi_com_ft(int, int) { return 0; }
int c_core_act_sdi_set_mem_5bar(short) { return 0; }
int c_core_act_sdi_com_ext_ref(void) { return 0; }
int c_core_act_sdi_set_com(void) { return 0; }
