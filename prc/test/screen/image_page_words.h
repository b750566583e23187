// What the pages over a fixture register image set most: the format indexes
// of a 1080i and a 525i input, and link A's packet flag words and dump area
// in the register image.
#pragma once

#include <cstdint>

inline constexpr short FMT_1080I = 2, FMT_525I = 22;
inline constexpr uint32_t PACKET1_A = 0x1114, PACKET2_A = 0x1116, DUMP_A = 0x2000;
