#pragma once
// SDI input units.

void c_core_act_sdi_check_lipsync(short slot);
int chk_fmt_change(int slot, int ch);
int c_core_act_sdi_init_sdi(short slot);
void Sdi2BoardVersion(short inputNo);
void Sdi2BuffEna(short inputNo);
void Sdi2BuffDis(short inputNo);
void Sdi2Init(void);
int sdi_3g_internal_input_switch(int slot);
int sdi_3g_internal_output_switch(int slot);
int sdi_3g_pattern_format(int slot);
int sdi_3g_pattern_select(int slot);
void SlotGamutSet(short inputNo);
void CalibrationInit(short slot, short ab);
void CalibrationLoad(short slot);
void InitKamAncData(void);
void QvbInit(void);
void SoMirelFreqDetectInit(void);
int GetAb(int window, int dualFlag);
void get_v_anc(short window);
void Sdi2EyeSel(short window, short ch);
void Sdi2SdiSel(short window, short ch);
void Sdi2Audio(short window, short ch);
void Sdi2AudioOutput(short inputNo);
void c_core_act_sdi_set_input_change(short window);
void QvbLogClear(void);
