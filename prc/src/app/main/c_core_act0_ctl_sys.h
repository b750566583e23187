#pragma once
// Clock, network, fan and display power.

int sys_clk_adj(void);
int fan_status(void);
void lcd_auto_off_check(void);
void lcd_auto_off_init(void);
int error_beep(void);
int network_set(void);
void dhcp_result_set(void);
void NtpInit(void);
void c_core_disp_4y_wfm(void);
void picture_menu_off(void);
int date_set(void);
