#include "c_core_cap.h"

#include "c_core_act1_sdi_standin.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_usbmem(USBMEM_MSG_ST *) { return 0; }
int interpret_usbfile(USBFILE_MSG_ST *) { return 0; }
void c_core_cap_init(void) {}
void c_core_cap_frm_error_capture_init(void) {}
void c_core_cap_frm_init_check(short) {}
int cap_frm_cap_done[4][2];
int c_core_capture(void) { return 0; }
int c_core_capture_sub(int mode) { return standin_record(__func__, {mode}), 0; }
int c_core_cap_disp(int) { return 0; }
int c_core_cap_usbmem_read(void) { return 0; }
int c_core_cap_usbmem_write(void) { return 0; }
int c_core_cap_flm_pre(short) { return 0; }
int c_core_cap_flm_post(short) { return 0; }
int c_core_cap_flm_post_fd(short, GUI_MSG_UNI *) { return 0; }
int c_core_cap_frm_norm(short) { return 0; }
void c_core_cap_frm_make_valid(short, short) {}
int c_core_cap_frm_set_error_capture(short, short) { return 0; }
int c_core_cap_frm_clear_error_capture(short, short) { return 0; }
int c_core_cap_frm_norm_error_capture(short, short) { return 0; }
int c_core_cap_frm_end_interval_error_capture(short, short) { return 0; }
int info_usbmem(void) { return 0; }
