#pragma once
// Field-frequency measurement of the MIREL editions (9 and 15): the SDI
// unit counts pixel clocks in a gate of 16777216 periods of the 27 MHz
// reference; each pass turns the counts of every shown unit into field
// frequency, ppm deviation and the +-50 ppm limits in COMM_ST.

#include <cstdint>

void SoMirelFreqDetectInit(void);
// Reads the counters of the window's unit, once per pass.
void SoMirelFreqDetectReadData(short window);
// One measurement pass (every 304 ms in editions 9 and 15).
void SoMirelFreqDetectMake(void);

// Of a count and a format-table row 0..22.
double fieldFreqCalc(uint32_t readData, short fmt);
double ppmCalc(uint32_t readData, short fmt);
void upperLowerCalc(short fmt, double *upper, double *lower);
