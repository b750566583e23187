#pragma once
// Composite input units.

#include <cstdint>

// While 1 the composite register functions take their first argument as an
// input slot instead of a display window.
extern int16_t csInitMode;

// A register of the composite unit of the window's slot (the slot itself
// in the initialisation mode); nothing without a composite unit there.
void c_core_act_cs_send(short window, unsigned long reg, short value);
// The HD sync set-up registers 0xD4, 0xD6, 0xD8, 0xDA: written only on the
// composite unit that also takes analog HD (installed type other than 5).
void c_core_act_cs_hd_clk_div(short window, short value);
void c_core_act_cs_hd_hsync_div(short window, short value);
void c_core_act_cs_lpf_sel(short window, short value);
void c_core_act_cs_hd_pll_cont(short window, short value);
void c_core_act_cs_adv7180_cnt_nrst(int window, int buf);
void c_core_act_cs_srst(int window, int buf);
void c_core_act_cs_ext_lock_op(void);
void c_core_act_cs_ext_unlock_op(void);
void act_cs_init(void);
void act_cs_init_sub1(short window);
void act_cs_init_sub2(short window);
