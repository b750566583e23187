#pragma once
// Eye-pattern and jitter units.

#include "c_core_act3_eye_sub1.h"

void EyeCalInit(void);
void act_eye_init_pwron(void);
void act_eye_init(void);
extern int flg_dbg;  // eye calibration mode
void c_core_act_eye2_function_sel(short window, short slot);
void act_eye_init_sub(short window);
void act_eye_init_vpos(void);
// The 3G eye unit's format register from the link's format word, its level
// register from the slot's 3G level; -1 without a 3G eye unit.
int c_core_act_3geye_format1(int slot, int ch);
int c_core_act_3geye_format2(int slot);
// The eye unit's EEPROM presets to and from the calibration record.
void EyePresetRead(short slot);
void EyePresetWrite(short slot);
void EyePresetRead2(short slot);
void EyePresetWrite2(short slot);
// The eye unit's version (bits 8-9 of its board id word) when the window's
// input unit is of type 1 or 6 and an eye unit (type 4) sits in slots 0..3;
// else -1.
short c_core_get_eye_ver(short window);
// Re-sends the eye unit's A/D setting for the window.
void c_core_eye_ad_set(short window, short value);
// Selects the input of the 3G eye unit (real id 11) for the first window in
// eye mode: 1 the second input, anything else the first; -1 without one.
int c_core_act_eye2_mode_ser07_input_ch(short ch);
