#include "c_core_act3_eye.h"

#include "c_core.h"
#include "c_core_act2_aud.h"

int flg_dbg;

short c_core_get_eye_ver(short window)
{
    const short type = c_core_act_aud_get_id(c_core_act_aud_return_module(window));
    if (type != BOARD_SDI && type != BOARD_MPEG)
        return -1;
    for (int slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == BOARD_EYE)
            return (short)((last_mem->lstBoadId.idSlot[slot] >> 8) & 3);
    return -1;
}

// Placeholder until this area is built (docs/pending.md).
void c_core_eye_ad_set(short, short) {}
int c_core_act_eye2_mode_ser07_input_ch(short) { return GetRealIdSearchInputSlot(BOARD_3G_EYE) ? 0 : -1; }
void EyeCalInit(void) {}
void act_eye_init_pwron(void) {}
void act_eye_init(void) {}
void c_core_act_eye2_function_sel(short, short) {}
void act_eye_init_sub(short) {}
void act_eye_init_vpos(void) {}
int c_core_act_3geye_format1(int, int) { return -1; }
int c_core_act_3geye_format2(int) { return -1; }
void EyePresetRead(short) {}
void EyePresetWrite(short) {}
void EyePresetRead2(short) {}
void EyePresetWrite2(short) {}
