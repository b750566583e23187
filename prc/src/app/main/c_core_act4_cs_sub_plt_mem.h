#pragma once
// The display-memory chains of a window on a composite input.

int c_core_act_cs_set_mem_201(short window);
int c_core_act_cs_chg_dep_os(short window);
