#include "c_core_act1_sdi.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_sdi_check_lipsync(short) {}
int chk_fmt_change(int, int) { return 0; }
int c_core_act_sdi_init_sdi(short) { return 0; }
void Sdi2BoardVersion(short) {}
void Sdi2BuffEna(short) {}
void Sdi2BuffDis(short) {}
void Sdi2Init(void) {}
int sdi_3g_internal_input_switch(int) { return 0; }
int sdi_3g_internal_output_switch(int) { return 0; }
int sdi_3g_pattern_format(int) { return 0; }
int sdi_3g_pattern_select(int) { return 0; }
void SlotGamutSet(short) {}
void CalibrationInit(short, short) {}
void CalibrationLoad(short) {}
void InitKamAncData(void) {}
void QvbInit(void) {}
void SoMirelFreqDetectInit(void) {}
