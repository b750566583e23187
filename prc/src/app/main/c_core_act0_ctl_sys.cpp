#include "c_core_act0_ctl_sys.h"

#include "c_core.h"

// Takes the system clock from the battery-backed clock, which keeps local time.
int sys_clk_adj(void) { return c_core_shell("hwclock --hctosys --localtime &"); }

// The error beep: 3500 Hz for 100 ms.
int error_beep(void) { return c_core_shell("beep -f 3500 -l 100"); }

// Placeholder until this area is built (docs/pending.md).
int fan_status(void) { return 0; }
void lcd_auto_off_check(void) {}
void lcd_auto_off_init(void) {}
int network_set(void) { return 0; }
void dhcp_result_set(void) {}
void NtpInit(void) {}
void c_core_disp_4y_wfm(void) {}
void picture_menu_off(void) {}
int date_set(void) { return 0; }
