#include "c_core_act5_mpeg.h"

#include <cstdio>

#include "c_core.h"

// The display layout that the MPEG PID-select mode keeps in slot 0's MPEG
// settings while it is on (errFreeze 0): put back at a normal start when
// the mode did not end.
void c_core_act_mpeg_recovoery_param(void)
{
    T_MPEG_CONFIG &c = last_mem->lstConfigInput[0].pstMpegConfig;
    if (c.errFreeze != 0)
        return;
    printf("[MPEG::SUB] %s: !! MPEG RECOVERY.\n", __func__);
    c.errFreeze = 1;
    last_mem->lstPanel.displayMultiSel = c.errFreezeAreaUp;
    last_mem->lstPanel.displayMultiMode = c.errFreezeAreaLo;
    last_mem->lstPresetData[3].pstDisplay.inputNo = c.errFreezeAreaLeft;
    last_mem->lstPresetData[3].pstDisplay.mode = c.errFreezeAreaRight;
}
