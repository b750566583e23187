#include "c_core_cap.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_usbmem(USBMEM_MSG_ST *) { return 0; }
int interpret_usbfile(USBFILE_MSG_ST *) { return 0; }
void c_core_cap_init(void) {}
void c_core_cap_frm_error_capture_init(void) {}
void c_core_cap_frm_init_check(short) {}
