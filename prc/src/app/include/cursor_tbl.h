#pragma once
// Sweep timing of one input format: the record of the cursor tables that
// both programs keep (c_core by its format row, c_screen by its format index).

#include <cstdint>

struct T_CURSOR_TBL_CPY {
    uint8_t dummy_no;   // the row's key
    uint16_t H;         // interface words per line at the word clock
    uint16_t V;         // lines per frame
    uint16_t F1, F2;    // lines of fields 1 and 2; V for progressive formats
    uint16_t ACTIVE;    // active words per line
    uint16_t BLANK_1H;  // horizontal blanking words
    uint16_t BLANK_2H;  // blanking words across the two-line sweep's blanking magnification
    uint16_t TOTAL;     // pixel width of the waveform sweep
    float FS;           // word clock in MHz
};
