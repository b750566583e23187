#pragma once
// Clock, network, fan and display power.

int sys_clk_adj(void);
int fan_status(void);
void lcd_auto_off_check(void);
void lcd_auto_off_init(void);
int error_beep(void);
