#pragma once
// The 3G-SDI unit's internal input and output crosspoints and its test
// signal. Each returns 0, or -1 on a slot without a 3G-SDI unit (nothing is
// written) or after a failed write.

int sdi_3g_internal_input_switch(int slot);
int sdi_3g_internal_output_switch(int slot);
int sdi_3g_pattern_format(int slot);
int sdi_3g_pattern_select(int slot);
