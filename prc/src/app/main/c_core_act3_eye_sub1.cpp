#include "c_core_act3_eye_sub1.h"

#include "c_core.h"
#include "c_core_act2_aud.h"

short GetGeneralIdSub(short slot) { return c_core_act_aud_get_id_all(slot); }

short GetIdSub(short slot) { return board_id_type(last_mem->lstRealBoadId, slot, 5); }

int GetRealIdSearchInputSlot(int boardId)
{
    for (int slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == boardId)
            return 1;
    return 0;
}

short GetGeneralIdSlot(short type)
{
    for (short slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == type)
            return slot;
    return -1;
}

short chk_3g_sdi_fmt(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0)
        return 0;
    const short link = last_mem->lstPresetData[window].pstWfm.inputCh;
    if (link < 0 || link > 1 || manage.lk_slot_ch[slot][link] == 1)
        return 0;
    switch (last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat) {
    case 0: {
        const uint16_t ft = manage.ft_slot_ch[slot][link];
        return ft == 0x201 || ft == 0x202 ? 1 : 2;
    }
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}
