// Graticule tables of the jitter spectrum (FFT), all rows given for the
// instrument: an 11 x 11 grid x 68-958, y 28-488 with a solid frame and a
// dotted inside, the amplitude labels of the 0.1 UI and 0.4 UI scales on the
// left and the frequency labels 0, 5 and 10 below.

#include "QD_ScaleData.h"

char *scale_fft_0 = const_cast<char *>("0");
char *scale_fft_50 = const_cast<char *>("5");
char *scale_fft_100 = const_cast<char *>("10");
char *scale_fft_1ui_10 = const_cast<char *>(" 1.0");
char *scale_fft_1ui_08 = const_cast<char *>(" 0.8");
char *scale_fft_1ui_06 = const_cast<char *>(" 0.6");
char *scale_fft_1ui_04 = const_cast<char *>(" 0.4");
char *scale_fft_1ui_02 = const_cast<char *>(" 0.2");
char *scale_fft_1ui_00 = const_cast<char *>("   0");
char *scale_fft_4ui_40 = const_cast<char *>(" 4.0");
char *scale_fft_4ui_32 = const_cast<char *>(" 3.2");
char *scale_fft_4ui_24 = const_cast<char *>(" 2.4");
char *scale_fft_4ui_16 = const_cast<char *>(" 1.6");
char *scale_fft_4ui_08 = const_cast<char *>(" 0.8");

const DISP_SCALE_TBL scale_fft_tbl[SCALE_FFT_TBL_COUNT] = {
    // frame
    {68, 958, 28, 28, 1}, {68, 958, 488, 488, 1}, {68, 68, 28, 488, 1}, {958, 958, 28, 488, 1},
    // inner lines y 74 + 46k
    {68, 958, 74, 74, 0}, {68, 958, 120, 120, 0}, {68, 958, 166, 166, 0}, {68, 958, 212, 212, 0},
    {68, 958, 258, 258, 0}, {68, 958, 304, 304, 0}, {68, 958, 350, 350, 0}, {68, 958, 396, 396, 0},
    {68, 958, 442, 442, 0},
    // inner verticals x 157 + 89k
    {157, 157, 28, 488, 0}, {246, 246, 28, 488, 0}, {335, 335, 28, 488, 0}, {424, 424, 28, 488, 0},
    {513, 513, 28, 488, 0}, {602, 602, 28, 488, 0}, {691, 691, 28, 488, 0}, {780, 780, 28, 488, 0},
    {869, 869, 28, 488, 0},
};

const DISP_SCALE_CHAR_TBL scale_char_fft_1ui_tbl[SCALE_CHAR_FFT_TBL_COUNT] = {
    {0, 16, &scale_fft_1ui_10}, {0, 108, &scale_fft_1ui_08}, {0, 200, &scale_fft_1ui_06},
    {0, 292, &scale_fft_1ui_04}, {0, 384, &scale_fft_1ui_02}, {0, 476, &scale_fft_1ui_00},
    {60, 496, &scale_fft_0}, {506, 496, &scale_fft_50}, {943, 496, &scale_fft_100},
};

const DISP_SCALE_CHAR_TBL scale_char_fft_4ui_tbl[SCALE_CHAR_FFT_TBL_COUNT] = {
    {0, 16, &scale_fft_4ui_40}, {0, 108, &scale_fft_4ui_32}, {0, 200, &scale_fft_4ui_24},
    {0, 292, &scale_fft_4ui_16}, {0, 384, &scale_fft_4ui_08}, {0, 476, &scale_fft_1ui_00},
    {60, 496, &scale_fft_0}, {506, 496, &scale_fft_50}, {943, 496, &scale_fft_100},
};
