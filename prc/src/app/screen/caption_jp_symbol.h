#pragma once
// The ARIB additional kanji and symbols (QD_closed_caption_jp_symbol.cpp).

#include <cstdint>

extern const uint16_t tableB14_1[94], tableB14_2[94], tableB14_3[94], tableB14_4[94], tableB14_5[94],
    tableB14_6[94], tableB14_7[94];

// The code point drawn for an additional-symbol code (row << 8 | cell); 0
// for a row without a table (0x77..0x79) or a cell outside 0x21..0x7E.
uint16_t AribSymbolCodePoint(uint16_t code);
