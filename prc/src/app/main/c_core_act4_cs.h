#pragma once
// Composite input units.

#include <cstdint>

// While 1 the composite register functions take their first argument as an
// input slot instead of a display window.
extern int16_t csInitMode;

void c_core_act_cs_adv7180_cnt_nrst(int window, int buf);
void c_core_act_cs_srst(int window, int buf);
void c_core_act_cs_ext_lock_op(void);
void c_core_act_cs_ext_unlock_op(void);
void act_cs_init(void);
void act_cs_init_sub1(short window);
void act_cs_init_sub2(short window);
