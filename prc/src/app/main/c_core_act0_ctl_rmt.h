#pragma once
// Parallel remote connector, CCU commands and alarm outputs.

int c_core_conf_rmt_sel(void);
int c_core_get_para_remote(void);
int c_core_get_para_remote_pst(void);
int c_core_get_para_remote_unit_1(void);
int c_core_get_para_remote_unit_2(void);
int c_core_get_para_remote_unit_3(void);
int c_core_get_para_remote_unit_4(void);
int c_core_get_para_remote_ch_a(void);
int c_core_get_para_remote_ch_b(void);
int c_core_get_para_remote_loudness_clear(void);
int c_core_get_para_remote_loudness_trigger(short slot);
int c_core_get_ccu_remote_command(void);
// Drives the four alarm outputs from the error status (bit 2u link A, bit
// 2u+1 link B of input unit u).
int c_core_rmt_err_out(unsigned short status);
