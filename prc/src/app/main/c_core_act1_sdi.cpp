#include "c_core_act1_sdi.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_sdi_check_lipsync(short) {}
int chk_fmt_change(int, int) { return 0; }
