/*
 * Gives the chart entry points inert bodies: four do nothing, the level conversion records its
 * call and returns 0, and the file writer returns -1.
 */
#include "c_core_act2_aud_chart.h"

#include "c_core_act1_sdi_standin.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_aud_set_loudness_flag_check(short) {}
void c_core_act_aud_init_chart_allData(short) {}
void c_core_act_aud_chart_buffering(short) {}
void c_core_act_aud_chart_main(short) {}
int c_core_act_aud_get60dBtoPixel(double) { return standin_record(__func__), 0; }
int c_core_act_aud_loudness_usbmem_write(short slot) { return standin_record(__func__, {slot}), -1; }
