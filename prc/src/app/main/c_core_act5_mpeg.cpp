#include "c_core_act5_mpeg.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_mpeg_control_main(int) {}
short c_core_act_mpeg_get_fmt(short) { return (short)0xFFFE; }
void act_mpeg_init(LAST_MEMORY_ST *) {}
void c_core_act_mpeg_recovoery_param(void) {}
