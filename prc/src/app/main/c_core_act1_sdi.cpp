#include "c_core_act1_sdi.h"

#include "c_core.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_sdi_check_lipsync(short) {}
int chk_fmt_change(int, int) { return 0; }
void CalibrationInit(short, short) {}
void CalibrationLoad(short) {}
void InitKamAncData(void) {}
void QvbInit(void) {}
void SoMirelFreqDetectInit(void) {}
void get_v_anc(short) {}
void Sdi2EyeSel(short, short) {}
void Sdi2SdiSel(short, short) {}
void Sdi2Audio(short, short) {}
void Sdi2AudioOutput(short) {}
void c_core_act_sdi_set_input_change(short) {}
void QvbLogClear(void) {}

// The link a window shows: 0 without input; 2 (both) or 0 when both links
// carry one picture; otherwise its `inputCh` (0 A, 1 B).
int GetAb(int window, int dualFlag)
{
    if (window < 0 || window > 3)
        return 0;
    const PRESET_DATA_ST &win = last_mem->lstPresetData[window];
    int slot = win.pstDisplay.inputNo;
    if (win.pstWfm.inputCh == -1 || slot < 0 || slot > 3)
        return 0;
    int lf = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
    if (lf != 0 && lf != 3 && lf != 4)
        return dualFlag ? 2 : 0;
    return win.pstWfm.inputCh;
}
