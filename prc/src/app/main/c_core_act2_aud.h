#pragma once
// Audio measurement control of the digital audio units.

#include <cstdint>

int act_aes_init(int init_mode);
// The configured board type of input slot 0..3; 63 for slot -1, 0 for any other.
short c_core_act_aud_get_id(int inputNo);

// The audio routing last applied, per audio slot.
struct PREV_SETTING_AUDIO_ST {
    int16_t audio_source[4];  // source slot (`pstAudConfig.relSlot`) last routed to the AES/EBU outputs
};
extern PREV_SETTING_AUDIO_ST prev_audio_setting;

// The input slot a window shows (its `inputNo`), -1 for none.
short c_core_act_aud_return_module(short window);
short c_core_act_aud_conv_window_to_slot(short window);
// Selects and programs the audio hardware-meter overlay of a window.
void c_core_act_aud_sub_set_hwmeter_mode(short window);
void act_aes_pos_set(short window);
void act_aes_init_sub(short window);
void act_aes_activate(short window);
void c_core_act_aud_sub_reset_error(int slot);
void c_core_act_aud_sub_phone_set_channel_group(short window);
void c_core_act_aud_sub_phone_set_volume(short window);
// The channel-group view of a window's audio settings.
struct CH_GROUP_CONF_ST {
    int is_dolby_on;   // Dolby decoding on
    int is_8ch_upper;  // 8-channel mode showing the upper group
    int is_8ch_lower;  // 8-channel mode showing the lower group
    int is_16ch;       // 16-channel mode
};
CH_GROUP_CONF_ST c_core_act_aud_sub_get_ch_group_config(short window);
// The same for positions 0..5 (the input slots and the two output slots).
short c_core_act_aud_get_id_all(int slot);
