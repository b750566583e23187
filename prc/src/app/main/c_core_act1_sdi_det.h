#pragma once
// Format detection of the input links (slot 0..3, link 0 A / 1 B) and its
// propagation to the units, the display processor and the windows.

#include <cstdint>

#include "last_memory.h"

// Called by the interval reader for a link whose receiver status changed.
int chk_fmt_change(int slot, int ch);
// The path of SDI, MPEG and composite units.
int chk_fmt_change_normal(int slot, int ch);
// The path of 3G-SDI units (real id 10).
int chk_fmt_change_3g_sdi(int slot, int ch);
// Writes the link's format word to the unit (register 0x006 A, 0x008 B);
// -1 for a slot or link out of range.
int set_sdi_wr_reg(int slot, int ch);
// In manual format mode: a detected row whose scanning or rate differs from
// the manual setting marks the link unlocked.
void chk_manual_format(int slot, int ch);
// Hands one link's format word and lock state to every window showing it.
int chk_display(int slot, int ch);
// Applies a format word and lock state (0 locked) to one window.
int set_fmt_change(uint16_t window, uint16_t ft, uint16_t lk);
// Re-applies the link state to a window whose input, link, board or mode changed.
void c_core_act_sdi_set_input_change(short window);
// Reprograms a slot's link set-up and forces both links to be detected again;
// -1 when the control register write fails.
int set_dual_link_setup_change(short slot);

// The rate bit (1/1.001) of a receiver status word: the 525 and 625 codes fix it.
uint16_t sdi_rate_bit(int code, uint16_t word);

// The dual-link family of a 1080 status code (`fr` its frame code, which a
// YCbCr 4:2:2 10-bit progressive input turns into 6 or 8) and whether the
// settings agree with it; `two_k` the 2048-sample table. `family` is
// FORMAT_NONE where the settings name no family.
bool dual_link_family(int system, int pix, int scan, bool two_k, uint16_t &fr, uint16_t &family);

// Whether window w is on screen in the current layout.
bool window_on_screen(int w);
