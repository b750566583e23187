// Graticule tables of the 0.7 V component waveform scale.
//
// Rows given for the instrument: the eight level lines (rows 0-7), the time
// axis on the 0 V line (rows 41-86: major ticks, the centre tick, minor
// ticks every 20 from x 80 to 940), the 0.35 V and 75 % chain lines and both
// label sets. The project's own stand-in data: the line type of the minor
// level ticks x 48-60 (rows 8-40, every 12 from y 12 to 492 except on the
// level lines), drawn solid.

#include "QD_ScaleData.h"

char *scale_p7 = const_cast<char *>(" .7");
char *scale_p6 = const_cast<char *>(" .6");
char *scale_p5 = const_cast<char *>(" .5");
char *scale_p4 = const_cast<char *>(" .4");
char *scale_p3 = const_cast<char *>(" .3");
char *scale_p2 = const_cast<char *>(" .2");
char *scale_p1 = const_cast<char *>(" .1");
char *scale_0 = const_cast<char *>(" 0");
char *scale_p14 = const_cast<char *>(".14");
char *scale_p12 = const_cast<char *>(".12");
char *scale_p10 = const_cast<char *>(".10");
char *scale_p08 = const_cast<char *>(".08");
char *scale_p06 = const_cast<char *>(".06");
char *scale_p04 = const_cast<char *>(".04");
char *scale_p02 = const_cast<char *>(".02");

// Level lines y 48 + 60k (0.7 V dotted at the top, 0 V dotted at the
// bottom, dashed between), minor level ticks, then the time axis.
const DISP_SCALE_TBL scale_wave_07v_tbl[SCALE_WAVE_07V_TBL_COUNT] = {
    {48, 975, 48, 48, 0},
    {48, 975, 108, 108, 2},
    {48, 975, 168, 168, 2},
    {48, 975, 228, 228, 2},
    {48, 975, 288, 288, 2},
    {48, 975, 348, 348, 2},
    {48, 975, 408, 408, 2},
    {48, 975, 468, 468, 0},
    {48, 60, 12, 12, 1},
    {48, 60, 24, 24, 1},
    {48, 60, 36, 36, 1},
    {48, 60, 60, 60, 1},
    {48, 60, 72, 72, 1},
    {48, 60, 84, 84, 1},
    {48, 60, 96, 96, 1},
    {48, 60, 120, 120, 1},
    {48, 60, 132, 132, 1},
    {48, 60, 144, 144, 1},
    {48, 60, 156, 156, 1},
    {48, 60, 180, 180, 1},
    {48, 60, 192, 192, 1},
    {48, 60, 204, 204, 1},
    {48, 60, 216, 216, 1},
    {48, 60, 240, 240, 1},
    {48, 60, 252, 252, 1},
    {48, 60, 264, 264, 1},
    {48, 60, 276, 276, 1},
    {48, 60, 300, 300, 1},
    {48, 60, 312, 312, 1},
    {48, 60, 324, 324, 1},
    {48, 60, 336, 336, 1},
    {48, 60, 360, 360, 1},
    {48, 60, 372, 372, 1},
    {48, 60, 384, 384, 1},
    {48, 60, 396, 396, 1},
    {48, 60, 420, 420, 1},
    {48, 60, 432, 432, 1},
    {48, 60, 444, 444, 1},
    {48, 60, 456, 456, 1},
    {48, 60, 480, 480, 1},
    {48, 60, 492, 492, 1},
    {160, 160, 456, 480, 0},
    {260, 260, 456, 480, 0},
    {360, 360, 456, 480, 0},
    {460, 460, 456, 480, 0},
    {560, 560, 456, 480, 0},
    {660, 660, 456, 480, 0},
    {760, 760, 456, 480, 0},
    {860, 860, 456, 480, 0},
    {960, 960, 456, 480, 0},
    {510, 510, 454, 482, 0},
    {80, 80, 462, 474, 0},
    {100, 100, 462, 474, 0},
    {120, 120, 462, 474, 0},
    {140, 140, 462, 474, 0},
    {180, 180, 462, 474, 0},
    {200, 200, 462, 474, 0},
    {220, 220, 462, 474, 0},
    {240, 240, 462, 474, 0},
    {280, 280, 462, 474, 0},
    {300, 300, 462, 474, 0},
    {320, 320, 462, 474, 0},
    {340, 340, 462, 474, 0},
    {380, 380, 462, 474, 0},
    {400, 400, 462, 474, 0},
    {420, 420, 462, 474, 0},
    {440, 440, 462, 474, 0},
    {480, 480, 462, 474, 0},
    {500, 500, 462, 474, 0},
    {520, 520, 462, 474, 0},
    {540, 540, 462, 474, 0},
    {580, 580, 462, 474, 0},
    {600, 600, 462, 474, 0},
    {620, 620, 462, 474, 0},
    {640, 640, 462, 474, 0},
    {680, 680, 462, 474, 0},
    {700, 700, 462, 474, 0},
    {720, 720, 462, 474, 0},
    {740, 740, 462, 474, 0},
    {780, 780, 462, 474, 0},
    {800, 800, 462, 474, 0},
    {820, 820, 462, 474, 0},
    {840, 840, 462, 474, 0},
    {880, 880, 462, 474, 0},
    {900, 900, 462, 474, 0},
    {920, 920, 462, 474, 0},
    {940, 940, 462, 474, 0},
};

const DISP_SCALE_TBL scale_wave_07v_035_tbl[SCALE_WAVE_07V_035_TBL_COUNT] = {
    {48, 975, 258, 258, 6},
};

const DISP_SCALE_TBL scale_wave_07v_75_tbl[SCALE_WAVE_07V_75_TBL_COUNT] = {
    {48, 975, 100, 100, 6},
    {48, 975, 415, 415, 6},
};

const DISP_SCALE_CHAR_TBL scale_char_wave_07v_tbl[SCALE_CHAR_WAVE_07V_TBL_COUNT] = {
    {0, 36, &scale_p7}, {0, 96, &scale_p6}, {0, 156, &scale_p5}, {0, 216, &scale_p4},
    {0, 276, &scale_p3}, {0, 336, &scale_p2}, {0, 396, &scale_p1}, {0, 456, &scale_0},
};

const DISP_SCALE_CHAR_TBL scale_char_wave_07v_x5_tbl[SCALE_CHAR_WAVE_07V_TBL_COUNT] = {
    {0, 36, &scale_p14}, {0, 96, &scale_p12}, {0, 156, &scale_p10}, {0, 216, &scale_p08},
    {0, 276, &scale_p06}, {0, 336, &scale_p04}, {0, 396, &scale_p02}, {0, 456, &scale_0},
};
