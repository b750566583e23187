// Graticule tables of the 1 V, 100 % (percent and code values) and 150 %
// waveform scales.
//
// Rows given for the instrument: the level lines, the time axis on the 0
// line (major ticks every 100 from x 160, the centre tick at 510, minor
// ticks every 20 from x 80 to 940), the chain lines and every label set.
// The project's own stand-in data, as in the 0.7 V scale: the line type of
// the short level ticks x 48-60, drawn solid.

#include "QD_ScaleData.h"

// Static data for drawing four waveform graticules and their labels. Line rows read as start x,
// end x, start y, end y and line type, with y growing downwards; label rows hold x, y and the
// address of one of the string pointers defined here or brought in by the header. Lines and labels
// are tied only by arithmetic: a label's y is 12 less than the y of the line it names, so moving a
// line means moving its label in every matching set. The 1 V and 150 % grids share one zero line
// and one height for full level; the 100 % grids are taller.
static char *scale_t0 = const_cast<char *>(" .8");
// The cast only drops const so that the address has the type the label rows take. The characters
// remain a string literal, so writing to them through any of these pointers is undefined
// behaviour; change a label by editing the literal or pointing at another string.
static char *scale_t1 = const_cast<char *>("-.1");
static char *scale_t2 = const_cast<char *>("-.2");
static char *scale_t3 = const_cast<char *>("-.3");
static char *scale_t4 = const_cast<char *>("-.4");
// One fifth of .8, for the top line of the x5 volt labels.
static char *scale_t5 = const_cast<char *>(".16");
// Stands for -.02, one fifth of -.1. With the point left out the label stays at three characters,
// like its neighbours; -04, -06 and -08 follow the same pattern.
static char *scale_t6 = const_cast<char *>("-02");
static char *scale_t7 = const_cast<char *>("-04");
static char *scale_t8 = const_cast<char *>("-06");
static char *scale_t9 = const_cast<char *>("-08");
// Used by both the 100 % and the 150 % percent labels, so an edit here shows in both.
static char *scale_t10 = const_cast<char *>("100");
static char *scale_t11 = const_cast<char *>(" 90");
static char *scale_t12 = const_cast<char *>(" 80");
// Read in two number bases: it is 80 percent in the percent sets, but hexadecimal 80, which is
// decimal 128, on the half-level line of the FF sets. Changing it for one use changes the other.
static char *scale_t13 = const_cast<char *>(" 70");
static char *scale_t14 = const_cast<char *>(" 60");
static char *scale_t15 = const_cast<char *>(" 50");
static char *scale_t16 = const_cast<char *>(" 40");
static char *scale_t17 = const_cast<char *>(" 30");
// Marks the 20 percent line at normal gain and the 100 percent line in the x5 sets, since 100 / 5
// = 20.
static char *scale_t18 = const_cast<char *>(" 20");
// Marks 10 percent at normal gain and the 50 percent line in the x5 sets, since 50 / 5 = 10.
static char *scale_t19 = const_cast<char *>(" 10");
static char *scale_t20 = const_cast<char *>("  0");
static char *scale_t21 = const_cast<char *>(" 18");
// Serves as the 80 percent line of the x5 percent sets and also as the lower 8-bit code in the
// 1023_255 ycbcr sets, so it cannot be reworded for one of them alone.
static char *scale_t22 = const_cast<char *>(" 16");
static char *scale_t23 = const_cast<char *>(" 14");
static char *scale_t24 = const_cast<char *>(" 12");
static char *scale_t25 = const_cast<char *>("  8");
static char *scale_t26 = const_cast<char *>("  6");
static char *scale_t27 = const_cast<char *>("  4");
static char *scale_t28 = const_cast<char *>("  2");
// Names full level in the 255 sets, but the top end of the code range, above the 235 line, in the
// 1023_255 ycbcr sets.
static char *scale_t29 = const_cast<char *>("255");
// Blank label of three spaces, the width of most other labels. It fills the levels that have no
// code value, so that a code set keeps a row for each line that the percent set labels.
static char *scale_t30 = const_cast<char *>("   ");
// Half of 255 is 127.5, shown rounded up; it is the same value as the hexadecimal 80 in the FF
// sets.
static char *scale_t31 = const_cast<char *>("128");
static char *scale_t32 = const_cast<char *>(" FF");
static char *scale_t33 = const_cast<char *>(" 00");
static char *scale_t34 = const_cast<char *>("940");
// Midpoint of the 10-bit codes beside it: (940 + 64) / 2 = 502, which matches the 50 percent line.
static char *scale_t35 = const_cast<char *>("502");
static char *scale_t36 = const_cast<char *>(" 64");
static char *scale_t37 = const_cast<char *>("960");
// Midpoint of 960 and 64: (960 + 64) / 2 = 512. The ycbcr sets use this pair where the others have
// 940 and 502.
static char *scale_t38 = const_cast<char *>("512");
// Hexadecimal for 940; the next two are 502 and 64. The 3FF sets therefore mark the same levels as
// the 1023 sets, and a changed code has to be changed in both notations.
static char *scale_t39 = const_cast<char *>("3AC");
static char *scale_t40 = const_cast<char *>("1F6");
static char *scale_t41 = const_cast<char *>("040");
// Hexadecimal for 960, and the next string is 512, so these mirror the decimal ycbcr labels. Their
// lower end reuses 040.
static char *scale_t42 = const_cast<char *>("3C0");
static char *scale_t43 = const_cast<char *>("200");
// The only label with four characters, one more than the width the other strings keep to.
static char *scale_t44 = const_cast<char *>("1023");
// 8-bit form of 940, as 940 / 4 = 235. The middle value is 502 / 4 = 125.5, cut to 125.
static char *scale_t45 = const_cast<char *>("235");
static char *scale_t46 = const_cast<char *>("125");
static char *scale_t47 = const_cast<char *>("120");
static char *scale_t48 = const_cast<char *>("110");
static char *scale_t49 = const_cast<char *>("-10");
static char *scale_t50 = const_cast<char *>("-20");
static char *scale_t51 = const_cast<char *>("-30");
static char *scale_t52 = const_cast<char *>("-40");
static char *scale_t53 = const_cast<char *>("-50");
// One fifth of 120, with 22 as one fifth of 110; these are needed only by the x5 labels of the 150
// % scale, which reach above full level.
static char *scale_t54 = const_cast<char *>(" 24");
static char *scale_t55 = const_cast<char *>(" 22");
// The space after the sign keeps the digit in the last column, in line with the two-digit labels.
// These four are one fifth of -10 to -40; the fifth of -50 reuses the -10 string.
static char *scale_t56 = const_cast<char *>("- 2");
static char *scale_t57 = const_cast<char *>("- 4");
static char *scale_t58 = const_cast<char *>("- 6");
static char *scale_t59 = const_cast<char *>("- 8");

// One step of .1 V is 40 pixels from the zero line at y 382, so .7 V is 382 - 7 * 40 = 102. Those
// two lines have type 0, the other level lines type 2. Short ticks sit halfway between lines, at
// .05 V. Time ticks are centred on 382 and reach 12 pixels either way for major, 14 for the centre
// and 6 for minor; minor ticks are left out where a major one stands. The bound comes from the
// header: too small a count fails to compile, too large a one leaves all-zero rows at the end.
const DISP_SCALE_TBL scale_wave_1v_tbl[SCALE_WAVE_1V_TBL_COUNT] = {
    {48, 975, 62, 62, 2}, {48, 975, 102, 102, 0}, {48, 975, 142, 142, 2}, {48, 975, 182, 182, 2},
    {48, 975, 222, 222, 2}, {48, 975, 262, 262, 2}, {48, 975, 302, 302, 2}, {48, 975, 342, 342, 2},
    {48, 975, 382, 382, 0}, {48, 975, 422, 422, 2}, {48, 975, 462, 462, 2}, {48, 975, 502, 502, 2},
    {48, 975, 542, 542, 2}, {48, 60, 82, 82, 1}, {48, 60, 122, 122, 1}, {48, 60, 162, 162, 1},
    {48, 60, 202, 202, 1}, {48, 60, 242, 242, 1}, {48, 60, 282, 282, 1}, {48, 60, 322, 322, 1},
    {48, 60, 362, 362, 1}, {48, 60, 402, 402, 1}, {48, 60, 442, 442, 1}, {48, 60, 482, 482, 1},
    {48, 60, 522, 522, 1}, {160, 160, 370, 394, 0}, {260, 260, 370, 394, 0}, {360, 360, 370, 394, 0},
    {460, 460, 370, 394, 0}, {560, 560, 370, 394, 0}, {660, 660, 370, 394, 0}, {760, 760, 370, 394, 0},
    {860, 860, 370, 394, 0}, {960, 960, 370, 394, 0}, {510, 510, 368, 396, 0}, {80, 80, 376, 388, 0},
    {100, 100, 376, 388, 0}, {120, 120, 376, 388, 0}, {140, 140, 376, 388, 0}, {180, 180, 376, 388, 0},
    {200, 200, 376, 388, 0}, {220, 220, 376, 388, 0}, {240, 240, 376, 388, 0}, {280, 280, 376, 388, 0},
    {300, 300, 376, 388, 0}, {320, 320, 376, 388, 0}, {340, 340, 376, 388, 0}, {380, 380, 376, 388, 0},
    {400, 400, 376, 388, 0}, {420, 420, 376, 388, 0}, {440, 440, 376, 388, 0}, {480, 480, 376, 388, 0},
    {500, 500, 376, 388, 0}, {520, 520, 376, 388, 0}, {540, 540, 376, 388, 0}, {580, 580, 376, 388, 0},
    {600, 600, 376, 388, 0}, {620, 620, 376, 388, 0}, {640, 640, 376, 388, 0}, {680, 680, 376, 388, 0},
    {700, 700, 376, 388, 0}, {720, 720, 376, 388, 0}, {740, 740, 376, 388, 0}, {780, 780, 376, 388, 0},
    {800, 800, 376, 388, 0}, {820, 820, 376, 388, 0}, {840, 840, 376, 388, 0}, {880, 880, 376, 388, 0},
    {900, 900, 376, 388, 0}, {920, 920, 376, 388, 0}, {940, 940, 376, 388, 0},
};

// Ten percent is 42 pixels: 100 percent is at y 48 and 0 at 468, both type 0, with unlabelled
// lines at 6 and 510 for 110 and -10 percent. Four short ticks split each step at 8, 16, 24 and 32
// pixels below the upper line, so the last gap is 10 pixels, because 42 does not divide evenly by
// five. The time ticks have the same x positions and lengths as on the 1 V scale but are centred
// on 468.
const DISP_SCALE_TBL scale_wave_100p_tbl[SCALE_WAVE_100P_TBL_COUNT] = {
    {48, 975, 6, 6, 2}, {48, 975, 48, 48, 0}, {48, 975, 90, 90, 2}, {48, 975, 132, 132, 2},
    {48, 975, 174, 174, 2}, {48, 975, 216, 216, 2}, {48, 975, 258, 258, 2}, {48, 975, 300, 300, 2},
    {48, 975, 342, 342, 2}, {48, 975, 384, 384, 2}, {48, 975, 426, 426, 2}, {48, 975, 468, 468, 0},
    {48, 975, 510, 510, 2}, {48, 60, 14, 14, 1}, {48, 60, 22, 22, 1}, {48, 60, 30, 30, 1},
    {48, 60, 38, 38, 1}, {48, 60, 56, 56, 1}, {48, 60, 64, 64, 1}, {48, 60, 72, 72, 1},
    {48, 60, 80, 80, 1}, {48, 60, 98, 98, 1}, {48, 60, 106, 106, 1}, {48, 60, 114, 114, 1},
    {48, 60, 122, 122, 1}, {48, 60, 140, 140, 1}, {48, 60, 148, 148, 1}, {48, 60, 156, 156, 1},
    {48, 60, 164, 164, 1}, {48, 60, 182, 182, 1}, {48, 60, 190, 190, 1}, {48, 60, 198, 198, 1},
    {48, 60, 206, 206, 1}, {48, 60, 224, 224, 1}, {48, 60, 232, 232, 1}, {48, 60, 240, 240, 1},
    {48, 60, 248, 248, 1}, {48, 60, 266, 266, 1}, {48, 60, 274, 274, 1}, {48, 60, 282, 282, 1},
    {48, 60, 290, 290, 1}, {48, 60, 308, 308, 1}, {48, 60, 316, 316, 1}, {48, 60, 324, 324, 1},
    {48, 60, 332, 332, 1}, {48, 60, 350, 350, 1}, {48, 60, 358, 358, 1}, {48, 60, 366, 366, 1},
    {48, 60, 374, 374, 1}, {48, 60, 392, 392, 1}, {48, 60, 400, 400, 1}, {48, 60, 408, 408, 1},
    {48, 60, 416, 416, 1}, {48, 60, 434, 434, 1}, {48, 60, 442, 442, 1}, {48, 60, 450, 450, 1},
    {48, 60, 458, 458, 1}, {48, 60, 476, 476, 1}, {48, 60, 484, 484, 1}, {48, 60, 492, 492, 1},
    {48, 60, 500, 500, 1}, {160, 160, 456, 480, 0}, {260, 260, 456, 480, 0}, {360, 360, 456, 480, 0},
    {460, 460, 456, 480, 0}, {560, 560, 456, 480, 0}, {660, 660, 456, 480, 0}, {760, 760, 456, 480, 0},
    {860, 860, 456, 480, 0}, {960, 960, 456, 480, 0}, {510, 510, 454, 482, 0}, {80, 80, 462, 474, 0},
    {100, 100, 462, 474, 0}, {120, 120, 462, 474, 0}, {140, 140, 462, 474, 0}, {180, 180, 462, 474, 0},
    {200, 200, 462, 474, 0}, {220, 220, 462, 474, 0}, {240, 240, 462, 474, 0}, {280, 280, 462, 474, 0},
    {300, 300, 462, 474, 0}, {320, 320, 462, 474, 0}, {340, 340, 462, 474, 0}, {380, 380, 462, 474, 0},
    {400, 400, 462, 474, 0}, {420, 420, 462, 474, 0}, {440, 440, 462, 474, 0}, {480, 480, 462, 474, 0},
    {500, 500, 462, 474, 0}, {520, 520, 462, 474, 0}, {540, 540, 462, 474, 0}, {580, 580, 462, 474, 0},
    {600, 600, 462, 474, 0}, {620, 620, 462, 474, 0}, {640, 640, 462, 474, 0}, {680, 680, 462, 474, 0},
    {700, 700, 462, 474, 0}, {720, 720, 462, 474, 0}, {740, 740, 462, 474, 0}, {780, 780, 462, 474, 0},
    {800, 800, 462, 474, 0}, {820, 820, 462, 474, 0}, {840, 840, 462, 474, 0}, {880, 880, 462, 474, 0},
    {900, 900, 462, 474, 0}, {920, 920, 462, 474, 0}, {940, 940, 462, 474, 0},
};

// Repeats the 100 % rows and then adds two full-width lines for the ends of the 10-bit range;
// edits to the shared rows must be made in both tables. With 64 at y 468 and 940 at y 48, one code
// is 420 / 876, about 0.479 pixels. Code 1023 is then 83 * 0.479 = 39.8 above 48, which rounds to
// y 8, and code 0 is 64 * 0.479 = 30.7 below 468, which rounds to y 499.
const DISP_SCALE_TBL scale_wave_100p_1023_255_tbl[SCALE_WAVE_100P_1023_255_TBL_COUNT] = {
    {48, 975, 6, 6, 2}, {48, 975, 48, 48, 0}, {48, 975, 90, 90, 2}, {48, 975, 132, 132, 2},
    {48, 975, 174, 174, 2}, {48, 975, 216, 216, 2}, {48, 975, 258, 258, 2}, {48, 975, 300, 300, 2},
    {48, 975, 342, 342, 2}, {48, 975, 384, 384, 2}, {48, 975, 426, 426, 2}, {48, 975, 468, 468, 0},
    {48, 975, 510, 510, 2}, {48, 60, 14, 14, 1}, {48, 60, 22, 22, 1}, {48, 60, 30, 30, 1},
    {48, 60, 38, 38, 1}, {48, 60, 56, 56, 1}, {48, 60, 64, 64, 1}, {48, 60, 72, 72, 1},
    {48, 60, 80, 80, 1}, {48, 60, 98, 98, 1}, {48, 60, 106, 106, 1}, {48, 60, 114, 114, 1},
    {48, 60, 122, 122, 1}, {48, 60, 140, 140, 1}, {48, 60, 148, 148, 1}, {48, 60, 156, 156, 1},
    {48, 60, 164, 164, 1}, {48, 60, 182, 182, 1}, {48, 60, 190, 190, 1}, {48, 60, 198, 198, 1},
    {48, 60, 206, 206, 1}, {48, 60, 224, 224, 1}, {48, 60, 232, 232, 1}, {48, 60, 240, 240, 1},
    {48, 60, 248, 248, 1}, {48, 60, 266, 266, 1}, {48, 60, 274, 274, 1}, {48, 60, 282, 282, 1},
    {48, 60, 290, 290, 1}, {48, 60, 308, 308, 1}, {48, 60, 316, 316, 1}, {48, 60, 324, 324, 1},
    {48, 60, 332, 332, 1}, {48, 60, 350, 350, 1}, {48, 60, 358, 358, 1}, {48, 60, 366, 366, 1},
    {48, 60, 374, 374, 1}, {48, 60, 392, 392, 1}, {48, 60, 400, 400, 1}, {48, 60, 408, 408, 1},
    {48, 60, 416, 416, 1}, {48, 60, 434, 434, 1}, {48, 60, 442, 442, 1}, {48, 60, 450, 450, 1},
    {48, 60, 458, 458, 1}, {48, 60, 476, 476, 1}, {48, 60, 484, 484, 1}, {48, 60, 492, 492, 1},
    {48, 60, 500, 500, 1}, {160, 160, 456, 480, 0}, {260, 260, 456, 480, 0}, {360, 360, 456, 480, 0},
    {460, 460, 456, 480, 0}, {560, 560, 456, 480, 0}, {660, 660, 456, 480, 0}, {760, 760, 456, 480, 0},
    {860, 860, 456, 480, 0}, {960, 960, 456, 480, 0}, {510, 510, 454, 482, 0}, {80, 80, 462, 474, 0},
    {100, 100, 462, 474, 0}, {120, 120, 462, 474, 0}, {140, 140, 462, 474, 0}, {180, 180, 462, 474, 0},
    {200, 200, 462, 474, 0}, {220, 220, 462, 474, 0}, {240, 240, 462, 474, 0}, {280, 280, 462, 474, 0},
    {300, 300, 462, 474, 0}, {320, 320, 462, 474, 0}, {340, 340, 462, 474, 0}, {380, 380, 462, 474, 0},
    {400, 400, 462, 474, 0}, {420, 420, 462, 474, 0}, {440, 440, 462, 474, 0}, {480, 480, 462, 474, 0},
    {500, 500, 462, 474, 0}, {520, 520, 462, 474, 0}, {540, 540, 462, 474, 0}, {580, 580, 462, 474, 0},
    {600, 600, 462, 474, 0}, {620, 620, 462, 474, 0}, {640, 640, 462, 474, 0}, {680, 680, 462, 474, 0},
    {700, 700, 462, 474, 0}, {720, 720, 462, 474, 0}, {740, 740, 462, 474, 0}, {780, 780, 462, 474, 0},
    {800, 800, 462, 474, 0}, {820, 820, 462, 474, 0}, {840, 840, 462, 474, 0}, {880, 880, 462, 474, 0},
    {900, 900, 462, 474, 0}, {920, 920, 462, 474, 0}, {940, 940, 462, 474, 0}, {48, 975, 8, 8, 0},
    {48, 975, 499, 499, 0},
};

// Ten percent is 28 pixels, so the 19 level lines run from 130 percent at y 18 down to -50 percent
// at y 522. The 100 and 0 percent lines fall on 102 and 382, the same as .7 V and 0 on the 1 V
// scale, which is why the time axis rows are identical in the two tables. Moving the zero line
// means shifting all the time ticks with it.
const DISP_SCALE_TBL scale_wave_150p_tbl[SCALE_WAVE_150P_TBL_COUNT] = {
    {48, 975, 18, 18, 2}, {48, 975, 46, 46, 2}, {48, 975, 74, 74, 2}, {48, 975, 102, 102, 0},
    {48, 975, 130, 130, 2}, {48, 975, 158, 158, 2}, {48, 975, 186, 186, 2}, {48, 975, 214, 214, 2},
    {48, 975, 242, 242, 2}, {48, 975, 270, 270, 2}, {48, 975, 298, 298, 2}, {48, 975, 326, 326, 2},
    {48, 975, 354, 354, 2}, {48, 975, 382, 382, 0}, {48, 975, 410, 410, 2}, {48, 975, 438, 438, 2},
    {48, 975, 466, 466, 2}, {48, 975, 494, 494, 2}, {48, 975, 522, 522, 2}, {48, 60, 34, 34, 1},
    {48, 60, 62, 62, 1}, {48, 60, 90, 90, 1}, {48, 60, 118, 118, 1}, {48, 60, 146, 146, 1},
    {48, 60, 174, 174, 1}, {48, 60, 202, 202, 1}, {48, 60, 230, 230, 1}, {48, 60, 258, 258, 1},
    {48, 60, 286, 286, 1}, {48, 60, 314, 314, 1}, {48, 60, 342, 342, 1}, {48, 60, 370, 370, 1},
    {48, 60, 398, 398, 1}, {48, 60, 426, 426, 1}, {48, 60, 454, 454, 1}, {48, 60, 482, 482, 1},
    {48, 60, 510, 510, 1}, {160, 160, 370, 394, 0}, {260, 260, 370, 394, 0}, {360, 360, 370, 394, 0},
    {460, 460, 370, 394, 0}, {560, 560, 370, 394, 0}, {660, 660, 370, 394, 0}, {760, 760, 370, 394, 0},
    {860, 860, 370, 394, 0}, {960, 960, 370, 394, 0}, {510, 510, 368, 396, 0}, {80, 80, 376, 388, 0},
    {100, 100, 376, 388, 0}, {120, 120, 376, 388, 0}, {140, 140, 376, 388, 0}, {180, 180, 376, 388, 0},
    {200, 200, 376, 388, 0}, {220, 220, 376, 388, 0}, {240, 240, 376, 388, 0}, {280, 280, 376, 388, 0},
    {300, 300, 376, 388, 0}, {320, 320, 376, 388, 0}, {340, 340, 376, 388, 0}, {380, 380, 376, 388, 0},
    {400, 400, 376, 388, 0}, {420, 420, 376, 388, 0}, {440, 440, 376, 388, 0}, {480, 480, 376, 388, 0},
    {500, 500, 376, 388, 0}, {520, 520, 376, 388, 0}, {540, 540, 376, 388, 0}, {580, 580, 376, 388, 0},
    {600, 600, 376, 388, 0}, {620, 620, 376, 388, 0}, {640, 640, 376, 388, 0}, {680, 680, 376, 388, 0},
    {700, 700, 376, 388, 0}, {720, 720, 376, 388, 0}, {740, 740, 376, 388, 0}, {780, 780, 376, 388, 0},
    {800, 800, 376, 388, 0}, {820, 820, 376, 388, 0}, {840, 840, 376, 388, 0}, {880, 880, 376, 388, 0},
    {900, 900, 376, 388, 0}, {920, 920, 376, 388, 0}, {940, 940, 376, 388, 0},
};

// Half of .7 V: .35 / .1 * 40 = 140 pixels above the zero line, 382 - 140 = 242. Line type 6
// occurs only in this table and the three 75 tables after it, none of which carry any other type.
const DISP_SCALE_TBL scale_wave_1v_035_tbl[SCALE_WAVE_1V_035_TBL_COUNT] = {
    {48, 975, 242, 242, 6},
};

const DISP_SCALE_TBL scale_wave_1v_75_tbl[SCALE_WAVE_1V_75_TBL_COUNT] = {
    {48, 975, 137, 137, 6}, {48, 975, 347, 347, 6},
};

// The same 87.5 and 12.5 percent levels on the taller grid: 75 percent of 420 is 315 pixels, the
// distance from 100 to 415. The exact positions would be 100.5 and 415.5, so both are cut to whole
// pixels and keep the spacing exact.
const DISP_SCALE_TBL scale_wave_100p_75_tbl[SCALE_WAVE_100P_75_TBL_COUNT] = {
    {48, 975, 100, 100, 6}, {48, 975, 415, 415, 6},
};

// Equal to the 1 V pair because both scales put full level at 102 and zero at 382. If either grid
// changes its height, the two tables have to part.
const DISP_SCALE_TBL scale_wave_150p_75_tbl[SCALE_WAVE_150P_75_TBL_COUNT] = {
    {48, 975, 137, 137, 6}, {48, 975, 347, 347, 6},
};

// Labels all 13 level lines, for example y 50 for the .8 line at 62 and y 370 for the zero line at
// 382. The strings for .7 down to 0 come in through the header, so a change to them reaches beyond
// this table.
const DISP_SCALE_CHAR_TBL scale_char_wave_1v_tbl[SCALE_CHAR_WAVE_1V_TBL_COUNT] = {
    {0, 50, &scale_t0}, {0, 90, &scale_p7}, {0, 130, &scale_p6}, {0, 170, &scale_p5},
    {0, 210, &scale_p4}, {0, 250, &scale_p3}, {0, 290, &scale_p2}, {0, 330, &scale_p1},
    {0, 370, &scale_0}, {0, 410, &scale_t1}, {0, 450, &scale_t2}, {0, 490, &scale_t3},
    {0, 530, &scale_t4},
};

// Same positions as the normal set with each value divided by five, so one 40-pixel step is worth
// .02 V instead of .1 V.
const DISP_SCALE_CHAR_TBL scale_char_wave_1v_x5_tbl[SCALE_CHAR_WAVE_1V_X5_TBL_COUNT] = {
    {0, 50, &scale_t5}, {0, 90, &scale_p14}, {0, 130, &scale_p12}, {0, 170, &scale_p10},
    {0, 210, &scale_p08}, {0, 250, &scale_p06}, {0, 290, &scale_p04}, {0, 330, &scale_p02},
    {0, 370, &scale_0}, {0, 410, &scale_t6}, {0, 450, &scale_t7}, {0, 490, &scale_t8},
    {0, 530, &scale_t9},
};

// Eleven labels for the lines from y 48 to 468; the outer lines at 6 and 510 get none. The code
// sets with eleven rows keep this row order, so a given index means the same level in each of
// them.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_tbl[SCALE_CHAR_WAVE_100P_TBL_COUNT] = {
    {0, 36, &scale_t10}, {0, 78, &scale_t11}, {0, 120, &scale_t12}, {0, 162, &scale_t13},
    {0, 204, &scale_t14}, {0, 246, &scale_t15}, {0, 288, &scale_t16}, {0, 330, &scale_t17},
    {0, 372, &scale_t18}, {0, 414, &scale_t19}, {0, 456, &scale_t20},
};

// Percent values divided by five at unchanged positions: the top line reads 20, the half level 10,
// and each step is worth 2 percent.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_x5_tbl[SCALE_CHAR_WAVE_100P_X5_TBL_COUNT] = {
    {0, 36, &scale_t18}, {0, 78, &scale_t21}, {0, 120, &scale_t22}, {0, 162, &scale_t23},
    {0, 204, &scale_t24}, {0, 246, &scale_t19}, {0, 288, &scale_t25}, {0, 330, &scale_t26},
    {0, 372, &scale_t27}, {0, 414, &scale_t28}, {0, 456, &scale_t20},
};

// Places 0 to 255 directly on 0 to 100 percent, with 128 at half level. Here code 0 is on the 0
// percent line, unlike the 1023_255 sets, where that line carries 64 or 16.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_255_tbl[SCALE_CHAR_WAVE_100P_255_TBL_COUNT] = {
    {0, 36, &scale_t29}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t31}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t20},
};

// Holds the same rows as the normal-gain 255 set. The two are separate arrays, so an edit to one
// does not reach the other.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_255_x5_tbl[SCALE_CHAR_WAVE_100P_255_X5_TBL_COUNT] = {
    {0, 36, &scale_t29}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t31}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t20},
};

// Hexadecimal form of the 255 set: FF, 80 and 00 at the same three lines. The middle label borrows
// the string that the percent sets use for 80 percent.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_FF_tbl[SCALE_CHAR_WAVE_100P_FF_TBL_COUNT] = {
    {0, 36, &scale_t32}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t12}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t33},
};

// Row for row equal to the normal-gain FF set, but stored separately.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_FF_x5_tbl[SCALE_CHAR_WAVE_100P_FF_X5_TBL_COUNT] = {
    {0, 36, &scale_t32}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t12}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t33},
};

// Here 0 to 100 percent spans codes 64 to 940, not the full 10-bit range, so codes below 64 and
// above 940 lie outside the labelled lines.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_tbl[SCALE_CHAR_WAVE_100P_1023_TBL_COUNT] = {
    {0, 36, &scale_t34}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t35}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t36},
};

// Same rows as the normal-gain 1023 set; the code labels are not divided by five as the percent
// and volt labels are.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_x5_tbl[SCALE_CHAR_WAVE_100P_1023_X5_TBL_COUNT] = {
    {0, 36, &scale_t34}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t35}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t36},
};

// Uses x 958 instead of 0, which puts the labels at the right end of the grid and leaves the left
// column free. The upper code is 960 and the middle 512; the lower end shares the 64 string with
// the left-hand sets.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_YCBCR_TBL_COUNT] = {
    {958, 36, &scale_t37}, {958, 78, &scale_t30}, {958, 120, &scale_t30}, {958, 162, &scale_t30},
    {958, 204, &scale_t30}, {958, 246, &scale_t38}, {958, 288, &scale_t30}, {958, 330, &scale_t30},
    {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t36},
};

// Equal to the normal-gain ycbcr rows, so a new code or position has to be entered in both.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_X5_YCBCR_TBL_COUNT] = {
    {958, 36, &scale_t37}, {958, 78, &scale_t30}, {958, 120, &scale_t30}, {958, 162, &scale_t30},
    {958, 204, &scale_t30}, {958, 246, &scale_t38}, {958, 288, &scale_t30}, {958, 330, &scale_t30},
    {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t36},
};

// The 1023 labels in hexadecimal: 3AC, 1F6 and 040 for 940, 502 and 64, at the same lines.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_tbl[SCALE_CHAR_WAVE_100P_3FF_TBL_COUNT] = {
    {0, 36, &scale_t39}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t40}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t41},
};

// Equal to the normal-gain 3FF rows; only the strings are shared, not the positions.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_x5_tbl[SCALE_CHAR_WAVE_100P_3FF_X5_TBL_COUNT] = {
    {0, 36, &scale_t39}, {0, 78, &scale_t30}, {0, 120, &scale_t30}, {0, 162, &scale_t30},
    {0, 204, &scale_t30}, {0, 246, &scale_t40}, {0, 288, &scale_t30}, {0, 330, &scale_t30},
    {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t41},
};

// Right-hand hexadecimal labels 3C0, 200 and 040, matching 960, 512 and 64 in the decimal ycbcr
// set line by line.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_ycbcr_tbl[SCALE_CHAR_WAVE_100P_3FF_YCBCR_TBL_COUNT] = {
    {958, 36, &scale_t42}, {958, 78, &scale_t30}, {958, 120, &scale_t30}, {958, 162, &scale_t30},
    {958, 204, &scale_t30}, {958, 246, &scale_t43}, {958, 288, &scale_t30}, {958, 330, &scale_t30},
    {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t41},
};

// Repeats the normal-gain rows of the right-hand hexadecimal set.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_3FF_X5_YCBCR_TBL_COUNT] = {
    {958, 36, &scale_t42}, {958, 78, &scale_t30}, {958, 120, &scale_t30}, {958, 162, &scale_t30},
    {958, 204, &scale_t30}, {958, 246, &scale_t43}, {958, 288, &scale_t30}, {958, 330, &scale_t30},
    {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t41},
};

// Adds a row at each end of the 1023 set, so every level index is one higher than in the
// eleven-row sets. The added labels belong to the lines at 8 and 499: 8 - 12 = -4 and 499 - 12 =
// 487. The negative y is intended by that offset, so the y field must be able to hold signed
// values.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_tbl[SCALE_CHAR_WAVE_100P_1023_255_TBL_COUNT] = {
    {0, -4, &scale_t44}, {0, 36, &scale_t34}, {0, 78, &scale_t30}, {0, 120, &scale_t30},
    {0, 162, &scale_t30}, {0, 204, &scale_t30}, {0, 246, &scale_t35}, {0, 288, &scale_t30},
    {0, 330, &scale_t30}, {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t36},
    {0, 487, &scale_t20},
};

// Differs from the normal-gain set only in its end labels. At -6 and 498 they line up with the
// grid lines at 6 and 510, not with the code-range lines at 8 and 499.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_x5_tbl[SCALE_CHAR_WAVE_100P_1023_255_X5_TBL_COUNT] = {
    {0, -6, &scale_t44}, {0, 36, &scale_t34}, {0, 78, &scale_t30}, {0, 120, &scale_t30},
    {0, 162, &scale_t30}, {0, 204, &scale_t30}, {0, 246, &scale_t35}, {0, 288, &scale_t30},
    {0, 330, &scale_t30}, {0, 372, &scale_t30}, {0, 414, &scale_t30}, {0, 456, &scale_t36},
    {0, 498, &scale_t20},
};

// Right-hand counterpart with 8-bit codes beside the same lines: 255, 235, 125, 16 and 0 stand
// where the left-hand set has 1023, 940, 502, 64 and 0, each a quarter of the 10-bit value with
// the fraction dropped.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_255_YCBCR_TBL_COUNT] = {
    {958, -4, &scale_t29}, {958, 36, &scale_t45}, {958, 78, &scale_t30}, {958, 120, &scale_t30},
    {958, 162, &scale_t30}, {958, 204, &scale_t30}, {958, 246, &scale_t46}, {958, 288, &scale_t30},
    {958, 330, &scale_t30}, {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t22},
    {958, 487, &scale_t20},
};

// The end labels move to -6 and 498 exactly as in the left-hand x5 set, so the two columns stay
// level with each other; the inner rows are those of the normal-gain set.
const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_255_X5_YCBCR_TBL_COUNT] = {
    {958, -6, &scale_t29}, {958, 36, &scale_t45}, {958, 78, &scale_t30}, {958, 120, &scale_t30},
    {958, 162, &scale_t30}, {958, 204, &scale_t30}, {958, 246, &scale_t46}, {958, 288, &scale_t30},
    {958, 330, &scale_t30}, {958, 372, &scale_t30}, {958, 414, &scale_t30}, {958, 456, &scale_t22},
    {958, 498, &scale_t20},
};

// Eighteen labels for nineteen level lines: the first is 120 at y 34 for the line at 46, and the
// top line at 18 has none. The 100 and 0 labels land on y 90 and 370, the same heights as .7 and 0
// on the 1 V scale.
const DISP_SCALE_CHAR_TBL scale_char_wave_150p_tbl[SCALE_CHAR_WAVE_150P_TBL_COUNT] = {
    {0, 34, &scale_t47}, {0, 62, &scale_t48}, {0, 90, &scale_t10}, {0, 118, &scale_t11},
    {0, 146, &scale_t12}, {0, 174, &scale_t13}, {0, 202, &scale_t14}, {0, 230, &scale_t15},
    {0, 258, &scale_t16}, {0, 286, &scale_t17}, {0, 314, &scale_t18}, {0, 342, &scale_t19},
    {0, 370, &scale_t20}, {0, 398, &scale_t49}, {0, 426, &scale_t50}, {0, 454, &scale_t51},
    {0, 482, &scale_t52}, {0, 510, &scale_t53},
};

// One fifth of the percent values at the same positions, from 24 down to -10 in steps of 2. The
// strings 10 to 20 and 2 to 8 are shared with the x5 labels of the 100 % scale, although the two
// scales place them at different heights.
const DISP_SCALE_CHAR_TBL scale_char_wave_150p_x5_tbl[SCALE_CHAR_WAVE_150P_X5_TBL_COUNT] = {
    {0, 34, &scale_t54}, {0, 62, &scale_t55}, {0, 90, &scale_t18}, {0, 118, &scale_t21},
    {0, 146, &scale_t22}, {0, 174, &scale_t23}, {0, 202, &scale_t24}, {0, 230, &scale_t19},
    {0, 258, &scale_t25}, {0, 286, &scale_t26}, {0, 314, &scale_t27}, {0, 342, &scale_t28},
    {0, 370, &scale_t20}, {0, 398, &scale_t56}, {0, 426, &scale_t57}, {0, 454, &scale_t58},
    {0, 482, &scale_t59}, {0, 510, &scale_t49},
};
