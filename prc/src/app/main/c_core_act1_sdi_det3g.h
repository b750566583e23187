#pragma once
// Format detection of a 3G-SDI unit (its entry point, chk_fmt_change_3g_sdi,
// is with the others in c_core_act1_sdi_det.h) and the payload identifier.

#include <cstdint>

// Decodes the link's payload identifier into COMM_ST pyid_std, pyid_ipsf and
// pyid_fmt (0xFFFF where it names none).
int chk_payload_id(int slot, int ch);
// The automatic link-format switch: type 1 when a dual link is announced,
// 2 for any other decision.
void set_link_auto_3g_sdi(int slot, int ch, int linkFormat, int type);
// Acceptance of a manual setting or of a detected link; a failure marks the
// link as a signal of the wrong kind (lk_sub_slot_ch 2) or breaks the
// dual-link match.
void chk_format_3g_manual(int slot, int ch, uint16_t _3g_rate, uint16_t _3g_2k);
void chk_format_3g_auto(int slot, int ch, uint16_t _3g_rate, uint16_t _3g_2k);
