#pragma once
// Loudness chart of the audio unit with the loudness processor.

void c_core_act_aud_set_loudness_flag_check(short slot);
void c_core_act_aud_init_chart_allData(short slot);
void c_core_act_aud_chart_buffering(short slot);
void c_core_act_aud_chart_main(short slot);
