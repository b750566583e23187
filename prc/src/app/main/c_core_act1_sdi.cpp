#include "c_core_act1_sdi.h"

// Placeholder until this area is built (docs/pending.md).
void CalibrationInit(short, short) {}
void CalibrationLoad(short) {}
void InitKamAncData(void) {}
void QvbInit(void) {}
void SoMirelFreqDetectInit(void) {}
void get_v_anc(short) {}
void set_did_sdid(short) {}
void QvbLogClear(void) {}

