#pragma once
// Eye-pattern and jitter units: the parameter handlers of the slot's eye
// configuration (556-614) and the window's eye settings and commands
// (1284-1375), over the unit's access, settings, calibration and
// initialisation (c_core_act3_eye_sub1) and its EEPROM presets
// (c_core_act3_eye_eprom).

#include "c_core_act3_eye_eprom.h"
#include "c_core_act3_eye_sub1.h"
