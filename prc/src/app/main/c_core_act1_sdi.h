#pragma once
// SDI input units.

void c_core_act_sdi_check_lipsync(short slot);
int chk_fmt_change(int slot, int ch);
