#include "c_core_act0_ctl_rmt.h"

// Placeholder until this area is built (docs/pending.md).
int c_core_get_para_remote(void) { return 0; }
void c_core_rmt_err_out(int) {}
int c_core_conf_rmt_sel(void) { return 0; }
