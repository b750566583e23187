#pragma once
// Loudness chart of the audio unit with the loudness processor.

void c_core_act_aud_set_loudness_flag_check(short slot);
void c_core_act_aud_init_chart_allData(short slot);
void c_core_act_aud_chart_buffering(short slot);
void c_core_act_aud_chart_main(short slot);
// The row of a level on the chart's 60 dB level scale.
int c_core_act_aud_get60dBtoPixel(double dB);
// Writes the loudness log and report files of the unit; 0 when both were written.
int c_core_act_aud_loudness_usbmem_write(short slot);
