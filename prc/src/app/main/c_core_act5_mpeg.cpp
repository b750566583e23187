#include "c_core_act5_mpeg.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_mpeg_recovoery_param(void) {}
