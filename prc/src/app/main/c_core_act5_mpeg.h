#pragma once
// MPEG transport-stream units.

#include "last_memory.h"

void c_core_act_mpeg_control_main(int slot);
short c_core_act_mpeg_get_fmt(short slot);
void act_mpeg_init(LAST_MEMORY_ST *mem);
void c_core_act_mpeg_recovoery_param(void);
