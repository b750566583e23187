#pragma once
// The display-memory chains of a window on an MPEG input.

int c_core_act_mpeg_set_mem_201(short window);
int c_core_act_mpeg_chg_dep_os(short window);
