#pragma once
// The CEA-608 caption decoder: the board's caption words of a window in
// picture mode turned into the character, attribute and background planes
// of segment `w00`. One window decodes at a time.

#include <cstdint>

#include "caption_data.h"

// Per-refresh entry (parameter 1176) of a window in picture mode with CEA-608.
void InterruptCc(short window);
// Decodes the word in the window's `tCcCcFifoOutput`.
void CcMapCcDecode(uint8_t signalFormat, short window);

void CcMapCcPosDecode(uint16_t word, short window);
void CcMapCcPosX_Decode(uint8_t second, short window);
void CcMapCcMrcDecode(uint16_t word, short window);
void CcMapCcBgDecode(uint16_t word, short window);
void CcMapCcMccDecode(uint16_t word, short window);
void CcMapCcTextDecode(uint16_t word, short window);

// Planes: 0 display characters, 1 non-display characters, 2 display
// attributes, 3 non-display attributes, 4 display background, 5 non-display
// background; other numbers the display characters.
T_MAP_PARAM *CcMapCcMemoryPt(int mapNo, short window);
void CcMapCcMemoryClr(int mapNo, short window);
void CcMapCcCharWrite(uint8_t data, short window);
void CcMapCcAttribWrite(uint8_t data, short window);
void CcMapCcAttribBgWrite(uint8_t data, short window);
void CcMapCcCopyDisplay(short window);
void CcMapCcCr(short window);
void CcMapCcCrSub(uint16_t code, short window);
void CcMapCcDer(short window);
void CcMapCcBs(short window);
