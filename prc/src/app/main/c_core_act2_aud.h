#pragma once
// Audio measurement control of the digital audio units.

#include <cstdint>

#include "c_core_act2_aud_sub1.h"
#include "c_core_act2_aud_sub1_dolby.h"
#include "c_core_act2_aud_sub1_hwmeter.h"

// Headphones, external BNC connectors and bus outputs of the audio unit.
// The window functions route for the window's audio unit (nothing without
// one); the body functions for a given unit slot.
void c_core_act_aud_sub_phone_set_channel_group(short window);
void c_core_act_aud_sub_phone_set_channel_group_body(short window, short slot);
void c_core_act_aud_sub_phone_set_volume(short window);
void c_core_act_aud_sub_phone_set_volume_mute(void);
void c_core_act_aud_sub_phone_set_disable(short window);
void c_core_act_aud_sub_set_ext_bnc_io(short slot, short extBnc);
void c_core_act_aud_sub_set_ext_bnc_out(short window);
void c_core_act_aud_sub_set_ext_bnc_out_body(short window, short slot);
void c_core_act_aud_sub_set_output(short window);
void c_core_act_aud_sub_set_inout(short window);
void c_core_act_aud_sub_set_board_output(short window);
void c_core_act_aud_sub_set_board_output_body(short window, short slot);
void c_core_act_aud_sub_set_audio_source(short window);
// Applies a changed `relSlot` of the unit in `slot`.
void c_core_act_aud_sub_change_relslot(short slot);
