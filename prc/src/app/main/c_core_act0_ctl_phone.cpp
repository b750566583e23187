#include "c_core_act0_ctl_phone.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_phone_init(int) {}
void c_core_sel_aes_ebu_init(void) {}
void c_core_sel_aes_ebu(short) {}
