#include "c_core_act1_sdi_com.h"

// Placeholder until this area is built (docs/pending.md).
int c_core_act_sdi_com_extref_60p(void) { return 0; }
