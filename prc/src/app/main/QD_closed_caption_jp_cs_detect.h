#pragma once
// Caption detection log (CS log): when an ARIB caption page was cleared and
// when a caption was first shown on it, with the input's time code, judged
// against the slot's time-code trigger and its non-caption margins.

#include <cstdint>

#include "error_table.h"

enum : int16_t { CS_DETECT_CLEAR = 1, CS_DETECT_CHARACTER = 2 };

// `timecode`: BCD hh<<24 | mm<<16 | ss<<8 | ff of the caption word.
void setCsLog(short window, int16_t detectCode, uint32_t timecode);
// The entry before write index `count`.
T_CS_LOG_DETECT *GetPointCcJp(uint16_t count);
// The detection state back to "nothing logged".
void CcJpCsDetectClear(void);
