#include "c_core_act0_ctl_led.h"

// Placeholder until this area is built (docs/pending.md).
int ctl_usbkey(int, int) { return 0; }
void init_usbkey(void) {}
