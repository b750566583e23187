#pragma once
// Eye-pattern and jitter units.

int GetRealIdSearchInputSlot(int boardId);
void EyeCalInit(void);
void act_eye_init_pwron(void);
void act_eye_init(void);
