#include "c_core_init.h"

#include "c_core.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_driver_check(void) {}
int c_core_hard_init(int) { return 0; }
