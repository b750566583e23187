#pragma once
// Start-up, hardware initialisation and board configuration loading.

void c_core_driver_check(void);
int c_core_hard_init(int mode);
int c_core_sub_cpu_conf(void);
