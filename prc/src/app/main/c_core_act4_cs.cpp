#include "c_core_act4_cs.h"

int16_t csInitMode;

// Placeholder until this area is built (docs/pending.md).
void c_core_act_cs_adv7180_cnt_nrst(int, int) {}
void c_core_act_cs_srst(int, int) {}
void c_core_act_cs_ext_lock_op(void) {}
void c_core_act_cs_ext_unlock_op(void) {}
void act_cs_init(void) {}
void act_cs_init_sub1(short) {}
void act_cs_init_sub2(short) {}
