#pragma once
// The frame file ".frm": this header, then the raw samples of the frame
// memory (one link, or link A then link B for a linked format). Every field
// is a little-endian unsigned 16-bit word.

#include <cstdint>

struct FRM_CAP_INFO_ST {
    uint16_t version;     // FRM_CAP_VERSION
    uint16_t sizeLower;   // bytes of one link's frame, low 16 bits
    uint16_t sizeUpper;   // ... high 16 bits
    uint16_t ft;          // format code of the frame: format word, scan bits 12-13, 3G level bits 14-15
    uint16_t boardIdRev;  // the slot's board id with its version bits
    uint16_t dummy[27];
};
static_assert(sizeof(FRM_CAP_INFO_ST) == 64, "FRM_CAP_INFO_ST");

#define FRM_CAP_VERSION 10
