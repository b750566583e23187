#pragma once
// MPEG transport-stream units.

#include "last_memory.h"

void c_core_act_mpeg_control_main(int slot);
short c_core_act_mpeg_get_fmt(short slot);
void act_mpeg_init(LAST_MEMORY_ST *mem);
void c_core_act_mpeg_recovoery_param(void);
// Error-check configuration of an MPEG slot from its stored settings.
void c_core_act_mpeg_set_system_config(short slot);
// Block-reads `size` bytes at register offset `addr` of input slot 0-3 into
// the register image and waits for the completion; 0, or -1 on failure or a
// bad slot.
int setCache(int slot, unsigned addr, unsigned size);
