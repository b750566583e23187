#pragma once
// The CPU-interface board: board ids, model switch, platform control.

int c_core_get_id_ver(void);
int c_core_init_xga_pll(void);
int c_core_disp_wave_ctrl(int on);
int c_core_init_persistence(void);
