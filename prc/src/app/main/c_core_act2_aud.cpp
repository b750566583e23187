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

// Placeholder until this area is built (docs/pending.md).
int act_aes_init(int) { return 0; }
