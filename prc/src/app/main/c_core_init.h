#pragma once
// Start-up and hardware reset: from power-on to measuring, and back to a
// consistent state after a recall or a system initialise.

#include <cstdint>

#include "c_core_init_conf.h"

void c_core_driver_check(void);
int c_core_hard_init(int type);
[[nodiscard]] int c_core_hard_reset(void);
int c_core_sdi_link_change_pre(short slot);
int c_core_sdi_link_change(short slot);
int c_core_get_mac(void);
void c_core_init_unit_devinfo(void);
void c_core_chk_new_audio_board(void);

int c_core_conf_sys_phase(void);
int c_core_conf_cc_phase(void);
int c_core_conf_mdl(void);
int c_core_conf_ivl(void);
int c_core_conf_sp(void);

// The MAC address from ifconfig's output (the first `len` bytes of `text`);
// false, with six 0xFF bytes, when no whole "HWaddr" address is in them.
bool c_core_mac_parse(const char *text, int len, uint8_t mac[6]);
