#pragma once
// The eye unit's EEPROM of 16-bit words (behind registers 320-326): the
// amplitude presets of the first- and second-generation units, the 3G eye
// unit's A/D gains, vertical positions and jitter correction factors, moved
// between the EEPROM and the calibration record T_DEBUG.
//
// The slot argument is an input slot holding an SDI or MPEG unit; for any
// other slot, or without an eye unit, writes are refused and reads give -1.

// Register access of the EEPROM functions: 0 / the value, or -1.
int EyeWrite(short slot, unsigned long reg, short value);
int EyeRead(short slot, unsigned long reg);
// Starts a command (8 read, 3 write enable, 4 write, 0 write disable) and
// waits for its busy bit: 0, or -1 when refused or never done.
int EyeCommandSend(short slot, short command);
void EyeAddresSet(short slot, short address);
void EyeWriteSet(short slot, short value);
int EyeReadSet(short slot);

void EyePresetRead(short slot);
void EyePresetRead07(short slot);
void EyePresetRead02(short slot);
void EyePresetWrite(short slot);
void EyePresetWrite07(short slot);
void EyePresetWrite02(short slot);
void EyePresetRead2(short slot);
void EyePresetWrite2(short slot);
void EyePresetWrite07_2(short slot);
void EyePresetRead07_2(short slot);
// The start-up load of every slot's presets.
void EyeCalInit(void);
void EyeCalInit07(short slot);
void EyeCalInit07_2(short slot);
void EyeCalInit02(short slot);
// A value below min or above max becomes the default.
void chkSetting_point(short *value, short def, short max, short min);
