#pragma once
// MPEG transport-stream units.

void c_core_act_mpeg_control_main(int slot);
short c_core_act_mpeg_get_fmt(short slot);
