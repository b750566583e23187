#pragma once
// Tables of the eye unit: the jitter sweep ranges per format row and sweep,
// the 1/1.001 flag per format row, and the words the debug SDI rate forces.

#include <cstdint>

#define EYE_FORMAT_ROWS 75
#define EYE_JIT_SWEEPS 4

struct JITRANGE {
    int16_t ratio_x;
    int16_t partial_count;
};

// [format row][jitter sweep]: without a second-generation or 3G eye unit,
// with one, and with one on a 3G level-A input.
extern const JITRANGE (&EYE_JIT_SWP_RANGE_TBL)[EYE_FORMAT_ROWS][EYE_JIT_SWEEPS];
extern const JITRANGE (&EYE_JIT_SWP_RANGE_02A_TBL)[EYE_FORMAT_ROWS][EYE_JIT_SWEEPS];
extern const JITRANGE (&EYE_JIT_SWP_RANGE_02A_3GlevelA_TBL)[EYE_FORMAT_ROWS][EYE_JIT_SWEEPS];

// {format row, 1 for a 1/1.001 frame rate}, rows 0-74 in order, closed by row -1.
struct JIT_FREQ_ST {
    int16_t row;
    int16_t flag;
};
extern const JIT_FREQ_ST (&jitFreqTbl)[EYE_FORMAT_ROWS + 1];

// The format the interval reading reports for both links of an SDI unit
// while the jitter section is set to a debug SDI rate (0-3; any other: SD).
struct EYE_DBG_RATE_ST {
    uint16_t adj_sdi, adj_3g_sdi;  // adj_02a for an SDI unit, for a 3G-SDI unit
    uint16_t fmt_rd;
    bool payload;                  // the payload words are forced too
    uint16_t payload_1_2, payload_3_4;
};
extern const EYE_DBG_RATE_ST EYE_DBG_RATE_TBL[5];
