#pragma once
// Capture and USB media.

#include "msg_records.h"

int interpret_usbmem(USBMEM_MSG_ST *msg);
int interpret_usbfile(USBFILE_MSG_ST *msg);
void c_core_cap_init(void);
void c_core_cap_frm_error_capture_init(void);
void c_core_cap_frm_init_check(short slot);
// Per slot and link: a frame has been captured.
extern int cap_frm_cap_done[4][2];
int c_core_capture(void);
// One capture; mode 1 for a requested data-dump file.
int c_core_capture_sub(int mode);
int c_core_cap_disp(int force_mode);
int c_core_cap_usbmem_read(void);
int c_core_cap_usbmem_write(void);
int c_core_cap_flm_pre(short window);
int c_core_cap_flm_post(short window);
// The post step of a knob-driven display setting.
int c_core_cap_flm_post_fd(short window, GUI_MSG_UNI *paramp);
int c_core_cap_frm_norm(short window);
void c_core_cap_frm_make_valid(short slot, short ch);
int c_core_cap_frm_set_error_capture(short slot, short ch);
int c_core_cap_frm_clear_error_capture(short slot, short ch);
int c_core_cap_frm_norm_error_capture(short slot, short ch);
int c_core_cap_frm_end_interval_error_capture(short slot, short ch);
int info_usbmem(void);
