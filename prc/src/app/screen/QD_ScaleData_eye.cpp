// Graticule tables of the eye and jitter displays, all rows given for the
// instrument: 13 level lines x 88-978 and their ticks, the time-axis ticks
// of the jitter display on y 256, and the amplitude labels at x 20. The
// eye table ends in zero records that the instrument draws as it does the
// others (each plots one point at the origin).

#include "QD_ScaleData.h"

// Holds the lines, ticks and amplitude labels of the eye and jitter graticules as constant
// records. A line record gives x start, x end, y start, y end and a style; a label record gives a
// position and the address of a text pointer. The negative labels are defined here, while zero and
// most positive ones are the spectrum's own pointers, so changing one of those changes the
// spectrum's scale too. A label's y is 12 less than that of the level line it names.
char *scale_eye_n02 = const_cast<char *>("-0.2");
// The leading space takes the place of the minus sign, so this label has the same four characters
// as -4.8 and the digits line up.
char *scale_eye_jit_48 = const_cast<char *>(" 4.8");
char *scale_eye_jit_n48 = const_cast<char *>("-4.8");
char *scale_eye_jit_n32 = const_cast<char *>("-3.2");
char *scale_eye_jit_n24 = const_cast<char *>("-2.4");
char *scale_eye_jit_n16 = const_cast<char *>("-1.6");
char *scale_eye_jit_n08 = const_cast<char *>("-0.8");
char *scale_eye_jit_n06 = const_cast<char *>("-0.6");
char *scale_eye_jit_n04 = const_cast<char *>("-0.4");

const DISP_SCALE_TBL scale_eye_tbl[SCALE_EYE_TBL_COUNT] = {
    // level lines y 16 + 40k, 96 and 416 dotted
    {88, 978, 16, 16, 2}, {88, 978, 56, 56, 2}, {88, 978, 96, 96, 0}, {88, 978, 136, 136, 2},
    {88, 978, 176, 176, 2}, {88, 978, 216, 216, 2}, {88, 978, 256, 256, 2}, {88, 978, 296, 296, 2},
    {88, 978, 336, 336, 2}, {88, 978, 376, 376, 2}, {88, 978, 416, 416, 0}, {88, 978, 456, 456, 2},
    {88, 978, 496, 496, 2},
    // time ticks
    {101, 101, 238, 274, 2}, {162, 162, 238, 274, 2}, {223, 223, 238, 274, 2}, {284, 284, 238, 274, 2},
    {346, 346, 238, 274, 2}, {407, 407, 238, 274, 2}, {468, 468, 238, 274, 2}, {529, 529, 238, 274, 2},
    {591, 591, 238, 274, 2}, {652, 652, 238, 274, 2}, {713, 713, 238, 274, 2}, {774, 774, 238, 274, 2},
    {836, 836, 238, 274, 2}, {897, 897, 238, 274, 2},
    // zero records
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
};

// Minor ticks skip the x of a major one, so 201 follows 161; 13 lines, 9 major and 36 minor ticks
// make the 58 records. Major ticks reach 12 either side of y 256, minor ones 6.
const DISP_SCALE_TBL scale_eye_jitter_tbl[SCALE_EYE_TBL_COUNT] = {
    // level lines y 16 + 40k
    {88, 978, 16, 16, 2}, {88, 978, 56, 56, 2}, {88, 978, 96, 96, 2}, {88, 978, 136, 136, 2},
    {88, 978, 176, 176, 2}, {88, 978, 216, 216, 2}, {88, 978, 256, 256, 2}, {88, 978, 296, 296, 2},
    {88, 978, 336, 336, 2}, {88, 978, 376, 376, 2}, {88, 978, 416, 416, 2}, {88, 978, 456, 456, 2},
    {88, 978, 496, 496, 2},
    // major time ticks x 181 + 100k
    {181, 181, 244, 268, 0}, {281, 281, 244, 268, 0}, {381, 381, 244, 268, 0}, {481, 481, 244, 268, 0},
    {581, 581, 244, 268, 0}, {681, 681, 244, 268, 0}, {781, 781, 244, 268, 0}, {881, 881, 244, 268, 0},
    {981, 981, 244, 268, 0},
    // minor time ticks every 20 from x 101
    {101, 101, 250, 262, 0}, {121, 121, 250, 262, 0}, {141, 141, 250, 262, 0}, {161, 161, 250, 262, 0},
    {201, 201, 250, 262, 0}, {221, 221, 250, 262, 0}, {241, 241, 250, 262, 0}, {261, 261, 250, 262, 0},
    {301, 301, 250, 262, 0}, {321, 321, 250, 262, 0}, {341, 341, 250, 262, 0}, {361, 361, 250, 262, 0},
    {401, 401, 250, 262, 0}, {421, 421, 250, 262, 0}, {441, 441, 250, 262, 0}, {461, 461, 250, 262, 0},
    {501, 501, 250, 262, 0}, {521, 521, 250, 262, 0}, {541, 541, 250, 262, 0}, {561, 561, 250, 262, 0},
    {601, 601, 250, 262, 0}, {621, 621, 250, 262, 0}, {641, 641, 250, 262, 0}, {661, 661, 250, 262, 0},
    {701, 701, 250, 262, 0}, {721, 721, 250, 262, 0}, {741, 741, 250, 262, 0}, {761, 761, 250, 262, 0},
    {801, 801, 250, 262, 0}, {821, 821, 250, 262, 0}, {841, 841, 250, 262, 0}, {861, 861, 250, 262, 0},
    {901, 901, 250, 262, 0}, {921, 921, 250, 262, 0}, {941, 941, 250, 262, 0}, {961, 961, 250, 262, 0},
};

const DISP_SCALE_CHAR_TBL scale_char_eye_tbl[SCALE_CHAR_EYE_TBL_COUNT] = {
    {20, 4, &scale_fft_1ui_10}, {20, 84, &scale_fft_1ui_08}, {20, 164, &scale_fft_1ui_06},
    {20, 244, &scale_fft_1ui_04}, {20, 324, &scale_fft_1ui_02}, {20, 404, &scale_fft_1ui_00},
    {20, 484, &scale_eye_n02},
};

// Zero falls on the time axis, since 244 + 12 = 256, and one line spacing is 0.8.
const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x1_tbl[SCALE_CHAR_EYE_TBL_COUNT] = {
    {20, 4, &scale_eye_jit_48}, {20, 84, &scale_fft_4ui_32}, {20, 164, &scale_fft_4ui_16},
    {20, 244, &scale_fft_1ui_00}, {20, 324, &scale_eye_jit_n16}, {20, 404, &scale_eye_jit_n32},
    {20, 484, &scale_eye_jit_n48},
};

// Half the x1 range: 4.8 / 2 = 2.4 at the top, 0.4 per line.
const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x2_tbl[SCALE_CHAR_EYE_TBL_COUNT] = {
    {20, 4, &scale_fft_4ui_24}, {20, 84, &scale_fft_4ui_16}, {20, 164, &scale_fft_4ui_08},
    {20, 244, &scale_fft_1ui_00}, {20, 324, &scale_eye_jit_n08}, {20, 404, &scale_eye_jit_n16},
    {20, 484, &scale_eye_jit_n24},
};

// An eighth of the x1 range, 4.8 / 8 = 0.6, which lets it reuse labels of the eye and spectrum
// tables.
const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x8_tbl[SCALE_CHAR_EYE_TBL_COUNT] = {
    {20, 4, &scale_fft_1ui_06}, {20, 84, &scale_fft_1ui_04}, {20, 164, &scale_fft_1ui_02},
    {20, 244, &scale_fft_1ui_00}, {20, 324, &scale_eye_n02}, {20, 404, &scale_eye_jit_n04},
    {20, 484, &scale_eye_jit_n06},
};
