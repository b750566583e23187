#pragma once
// Cable-length calibration of the SDI units: the EEPROM calibration of each
// slot and link (indicator at eight HD and six SD cable lengths and the unit
// temperature), its sample tables in segment `cal`, the cable-length code
// of the live indicator, and the writing of a new calibration.

#include <cstdint>

struct T_DEBUG;
extern T_DEBUG *pDebugD;

// How long an EEPROM read or write may take before it counts as failed.
extern int cal_eep_done_bound_ms;

// Readings of the unit's temperature and cable-length indicators.
uint16_t p_cal_temp(short slot);
uint16_t p_cal_ach_hd_cli(short slot);
uint16_t p_cal_ach_sd_cli(short slot);
uint16_t p_cal_bch_hd_cli(short slot);
uint16_t p_cal_bch_sd_cli(short slot);

void CalibrationInit(short slot, short ab);
void CalibrationLoad(short slot);
void CalWriteData(short slot);
void CalWriteDataParam(short slot, short ab, short scanning, short value);
void CalWriteDataDone(short slot);
void CalWriteDataEnd(short slot);
// Cable-length code of a link, hdSd 0 HD / 1 SD; 0 without calibration.
short LineIfDataGet(short slot, short link, short hdSd);
