#include "c_core_act2_aud.h"

#include "c_core.h"

short c_core_act_aud_get_id(int inputNo)
{
    if (inputNo == -1)
        return BOARD_NONE;
    if (inputNo < 0 || inputNo > 3)
        return 0;
    return (short)BOARD_TYPE(last_mem->lstBoadId.idSlot[inputNo]);
}

PREV_SETTING_AUDIO_ST prev_audio_setting;

short c_core_act_aud_return_module(short window)
{
    if (window < 0 || window > 3)
        return -1;
    short slot = last_mem->lstPresetData[window].pstDisplay.inputNo;
    return slot >= 0 && slot <= 3 ? slot : -1;
}

short c_core_act_aud_get_id_all(int slot)
{
    if (slot == -1)
        return BOARD_NONE;
    if (slot < 0 || slot > 5)
        return 0;
    return (short)BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]);
}

// Placeholder until this area is built (docs/pending.md).
int act_aes_init(int) { return 0; }
short c_core_act_aud_conv_window_to_slot(short) { return -1; }
void act_aes_pos_set(short) {}
void act_aes_init_sub(short) {}
void act_aes_activate(short) {}
void c_core_act_aud_sub_reset_error(int) {}
void c_core_act_aud_sub_phone_set_channel_group(short) {}
void c_core_act_aud_sub_phone_set_volume(short) {}
CH_GROUP_CONF_ST c_core_act_aud_sub_get_ch_group_config(short) { return CH_GROUP_CONF_ST{}; }
void c_core_act_aud_sub_set_hwmeter_mode(short) {}
