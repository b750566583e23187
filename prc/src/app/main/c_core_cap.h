#pragma once
// Capture and USB media.

#include "msg_records.h"

int interpret_usbmem(USBMEM_MSG_ST *msg);
int interpret_usbfile(USBFILE_MSG_ST *msg);
void c_core_cap_init(void);
void c_core_cap_frm_error_capture_init(void);
void c_core_cap_frm_init_check(short slot);
