#pragma once
// Error detection of every input and link.

#include <cstdint>

// Per slot and link, non-zero while the interval check saw the ARIB STD-B39
// packet.
extern uint16_t flagAncPkt1_B39[4][2];

void StatusErrorInit(void);
void interval300ms(void);
void StatusErrorCheck(void);
void StatusErrorClearAll(void);
void PictureCsLogInit(void);
void CmDataFlagClear(void);
void StatusNetQ_ErrorClear(void);
void StatusNetQstatus_ErrorClear(void);
void PictureCsLogClear(void);
