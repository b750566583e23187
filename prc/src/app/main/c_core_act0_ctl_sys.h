#pragma once
// Clock, network, fan and display power.

#include <cstdio>

int sys_clk_adj(void);
// Sets the system clock from the date words, then the hardware clock; -1
// when a word is out of range or "date -s" failed.
int date_set(void);
int network_set(void);
int dhcp_result_set(void);
int fan_status(void);
int fan_control(void);
// Fan duty in percent (2..98) for a board temperature in degrees Celsius.
int fan_duty(float temp);
int cpu_temp(float *mb, float *cpu);
int parse_cpu_temp(FILE *f, float *mb, float *cpu);
void lcd_auto_off_init(void);
void lcd_auto_off_check(void);
void picture_menu_off(void);
void c_core_disp_4y_wfm(void);
int error_beep(void);
void NtpInit(void);
void NtpCronMake(void);
void NtpExec(void);
