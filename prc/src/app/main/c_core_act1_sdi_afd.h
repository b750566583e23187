#pragma once
// AFD and bar-data decoding of a picture window: the active picture that the
// signal's ST 2016-3 packet announces, as blanking edges for the display
// board and as edges in display coordinates (1920 x 1080) for the display
// program (COMM_ST afdLeft, afdRight, afdTop, afdBottom).

#include <cstdint>

// One AFD pattern's edges: a sample or line number, or one of the marks.
struct T_BAR_AFD {
    uint16_t pixel_number_end_of_left_bar;
    uint16_t pixel_number_start_of_right_bar;
    uint16_t line_number_end_of_top_bar;
    uint16_t line_number_start_of_bottom_bar;
    uint16_t line_number_end_of_top_bar2;     // field 2
    uint16_t line_number_start_of_bottom_bar2;
};
#define AFD_NO_BAR 0xF000     // the format's default edge
#define AFD_BAR_DATA 0xD000   // the edge from the packet's bar data
#define AFD_BAR_FIELD 0xE000  // the bar-data edge moved into the other field
#define AFD_PATTERNS 25
#define AFD_NONE 0xFFFF

// Geometry of the window's format: 0 1080 interlaced, 1 1080 progressive,
// 2 720p, 3 525i, 4 625i.
uint16_t AfdFmtMode(short row);
// A sample or line number of the signal in display coordinates.
uint16_t AfdGuiChangeH(uint16_t fmtMode, uint16_t data);
uint16_t AfdGuiChangeV(uint16_t fmtMode, uint16_t data);
// The AFD pattern (0..17) of an AFD code and the aspect-ratio bit.
int AfdPattern(int code, bool wide);
// Decodes the packet last caught for the window; -1 when its slot holds no
// SDI unit (and the marker is on), else 0.
int AfdDecode(short window);
