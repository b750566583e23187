#pragma once
// The display program's mirror of c_core's parameter store: every screen,
// menu and form reads its settings here without asking c_core.

#include "last_memory.h"

extern LAST_MEMORY_ST last_mem_area;
extern LAST_MEMORY_ST *last_mem;  // the mirror, as the fill addresses it

// Fills the whole mirror from c_core, one get per id and index.
void read_kt3470_parameter(void);
