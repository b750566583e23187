#pragma once
// Eye-pattern and jitter units.

int GetRealIdSearchInputSlot(int boardId);
void EyeCalInit(void);
void act_eye_init_pwron(void);
void act_eye_init(void);
extern int flg_dbg;  // eye calibration mode
void c_core_act_eye2_function_sel(short window, short slot);
void act_eye_init_sub(short window);
void act_eye_init_vpos(void);
