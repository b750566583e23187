#pragma once
// The AFD code texts of the picture readout and the AFD page.

#include <cstdint>

// The text of an AFD word: its code (bits 3-6) for a 4:3 coded frame (bit 2
// clear) or a 16:9 one (bit 2 set).
const char *AfdCodeText(uint16_t word);
// Whether the AFD word codes a 16:9 frame.
inline bool AfdWide(uint16_t word) { return (word >> 2 & 1) != 0; }
// No AFD held.
extern const char *const afdCode_none;
