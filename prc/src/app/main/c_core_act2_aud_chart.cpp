#include "c_core_act2_aud_chart.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_aud_set_loudness_flag_check(short) {}
void c_core_act_aud_init_chart_allData(short) {}
void c_core_act_aud_chart_buffering(short) {}
void c_core_act_aud_chart_main(short) {}
