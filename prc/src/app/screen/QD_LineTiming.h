#pragma once
// The line timing of every input format, indexed by the display program's
// format index (`MainWindow::GetFormat`, 0 none): the sweep timing behind
// the cursor readouts and the raster behind the line select, the picture
// markers and the dump pages.

#include <cstdint>

#include "cursor_tbl.h"

enum { FORMAT_INDEX_COUNT = 74, FORMAT_525 = 22, FORMAT_625 = 23 };

struct T_V_SAMP {
    int16_t format;         // the row's own format index
    int16_t totalSamples;   // luminance samples per line, blanking included
    int16_t activeSamples;
    int16_t blankSamples;
    int16_t field1Lines;    // 0 for progressive formats (so are the next three)
    int16_t field1Blank;
    int16_t field2Lines;
    int16_t field2Blank;
    int16_t totalLines;     // lines per frame
    int16_t progBlank;      // -1 interlaced or segmented frame; else vertical blanking lines
    double spanV, spanH, spanActive, spanBlank;  // ms of the field or frame, line, active part, blanking
    int16_t lineBase;
    // Stored line values (0-based) of the first active line and one past the
    // last of field 1 and field 2; a progressive raster has activeStart2 ==
    // activeEnd2.
    int16_t activeStart1, activeEnd1, activeStart2, activeEnd2;
    int16_t lineAdjust;     // added to every picture position computed from a line
};

extern const T_CURSOR_TBL_CPY tCursorTbl[FORMAT_INDEX_COUNT];
extern const T_V_SAMP sys_v_samp_tbl[FORMAT_INDEX_COUNT];

// The result of the last cursor time conversion, in microseconds.
extern double tSample;
