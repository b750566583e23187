#include "c_core_cpuif.h"

// Placeholder until this area is built (docs/pending.md).
int c_core_get_id_ver(void) { return 0; }
int c_core_init_xga_pll(void) { return 0; }
int c_core_disp_wave_ctrl(int) { return 0; }
int c_core_init_persistence(void) { return 0; }
