#pragma once
// Parallel remote connector, CCU commands and alarm outputs.

int c_core_get_para_remote(void);
void c_core_rmt_err_out(int status);
int c_core_conf_rmt_sel(void);
