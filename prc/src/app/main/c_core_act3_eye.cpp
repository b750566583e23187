#include "c_core_act3_eye.h"

#include "c_core.h"

// 1 when any input slot holds a detected board of the given type.
int GetRealIdSearchInputSlot(int boardId)
{
    for (int slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == boardId)
            return 1;
    return 0;
}

int flg_dbg;

// Placeholder until this area is built (docs/pending.md).
void EyeCalInit(void) {}
void act_eye_init_pwron(void) {}
void act_eye_init(void) {}
void c_core_act_eye2_function_sel(short, short) {}
void act_eye_init_sub(short) {}
void act_eye_init_vpos(void) {}
