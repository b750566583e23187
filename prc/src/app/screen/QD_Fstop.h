#pragma once
// STOPLUX f-stop readouts: the plain conversions of a sample's levels.

#include <cstdint>

// A sample's 10-bit Y, Cb, Cr levels and their R'G'B' (0..1 scale) and Y'.
struct RGB_PCT {
    float Y, Cb, Cr;
    float Yd, R, G, B;
};
// R'G'B' of the levels by the window's matrix (BT.601 on SD, else BT.709).
void calcRGB_Pct(RGB_PCT &c, short window);
// " 255" at 100 % or more, "   0" at 0 or below, else " %3d" of 8-bit code.
void setChar3_RGB_8Bits(char *text, float percent);
// A readout's f-stop: 100 above 99.9, -100 below -99.9, 0 within +-0.05.
float fstopClamp(float f);
