#pragma once
// The display program's global display state: layout and modes of the
// screen that every part of the display program reads and writes. Each field
// has the owner its comment names; all of it lives on the one GUI thread.

#include <QString>

#include <cstdint>

// A held number of none is -1, a held text of none is empty.
struct T_NETQ_HOLD {
    int16_t miss;                      // refreshes without the packet
    char station[17];                  // station code, 8 big-endian 16-bit characters
    int16_t videoCurrent[2], videoNext[2];    // format and flags words
    int16_t aspectCurrent[2], aspectNext[2];  // format and aspect words
    int16_t videoCountDown, audioCurrent, audioNext, audioCountDown, downMixCurrent, downMixNext;
    int16_t q1Counter, q1CountDown;
};
struct T_CM_CATCH_HOLD {
    int16_t miss;
    int16_t station, network;  // code characters
    char material[12], perStation[9], common[11];
};
// The texts of a CM data event, each NUL-terminated within its buffer.
const int CM_DATA_TEXTS = 10, CM_DATA_TEXT_SIZE = 32;
struct T_CM_DATA_HOLD {
    int16_t marker[2];  // 4, 19 once the buffers were reset
    uint8_t newEvent, kind;  // kind: 0 none, 1 programme start, 2 CM chance, 3 CM material, 4 pick-out, 5 end
    int16_t miss;
    char text[CM_DATA_TEXTS][CM_DATA_TEXT_SIZE];
};

struct T_DISP_QT {
    // Only the text members get a start value of their own: null strings.
    // Every other field starts at zero with the global object.
    T_DISP_QT() = default;

    uint8_t functionHidden;       // 1: the soft keys stay hidden after a layout change
    uint8_t formNo;               // number of the open setup form, 0 none
    uint8_t menuCopyEnable;       // 1 from the first 500 ms tick on: menu copies may follow the mirror
    uint8_t idle;                 // 1 while no key, status-bar rewrite, composition or scale drawing runs
    uint16_t errorStatusFlag[4];  // per window: statusFlag of its current error record

    // Time since the last error reset, per window and link (2*w + link) for
    // the SDI status page, per window for audio and MPEG; each group with the
    // clock tick it last consumed and the tick the clock display wrote.
    uint8_t sdiResetHour[8], sdiResetMinute[8], sdiResetSecond[8];
    uint8_t sdiResetLastTick, sdiResetTick;
    uint8_t audioResetHour[4], audioResetMinute[4], audioResetSecond[4];
    uint8_t audioResetLastTick, audioResetTick;
    uint8_t mpegResetHour[4], mpegResetMinute[4], mpegResetSecond[4];
    uint8_t mpegResetLastTick, mpegResetTick;

    // Cursor state of the window being drawn and the cursor spans the menus set.
    int16_t cursorLine[4];
    int16_t wfmCursor[4];
    int32_t wfmCursorYSpan[4];
    int16_t csCursor[4];
    int32_t csCursorYSpan[4];
    int16_t eyeCursor[4];
    int32_t eyeCursorYSpan[4];
    // Edition 7: per window the display mode and status page of the last refresh.
    struct { uint16_t mode, page; } lastPage[4];
    // Frame of the measurement cursors, set before each cursor drawing.
    int16_t curFrameLeft, curFrameRight, curFrameTop, curFrameBottom;

    // File list and name entry: kind of file (0 log, 1 dump, 2-4 bitmap,
    // 5 internal presets, 7 VE, 8 STOPLUX, 15 Q log, 16 Net-Q log, 17 CS log,
    // 18 loudness; 6 and 9-14 frame recall) and the name being edited, which
    // points at one of the texts below.
    uint16_t fileKind;
    QString *currentFileName;
    QString csLogFileName, logFileName, qLogFileName, netQFileName, dumpFileName, loudnessFileName,
        captureFileName, veFileName, commentText;
    int16_t listPosition;
    int16_t recallNumber;
    int16_t dumpChannelDisp[4];   // data-dump display switch per window; nothing sets it
    int16_t dumpPhase[4];         // data-dump refresh phase per window: 0, 1, 0, ... by refresh
    int16_t veSelect;             // always 0
    int16_t menuVariant;          // picks one of the two waveform top menus (key 4113)
    int16_t memoryPageVariant;    // memory key opens: 0 internal presets, 1 VE files on USB memory
    int16_t optionMenuCopy[6][7]; // option menus kept for the VE file
    int16_t generalFlag;          // the general form's name-page switch (a service-menu item)

    // Refresh pacing per window (window composition).
    int16_t ccCount608[4], ccCount708[4], ccCountArib[4], audioSkipCount[4];

    // STOPLUX f-stop calibration: line segments {slope, intercept, end value}
    // of nine sets (seven used per set), and the sample and reference line
    // positions per window.
    float fstopLine[9][9][8][3];
    int16_t fstopSampleLine[4], fstopSampleDiffLine[4], fstopRefPosLine[4];
    int16_t fstopLevel[4];        // level at the f-stop sample point (the calibration keys read it)

    // Per window: the Net-Q values the CM catch and CM data pages hold, the
    // CM catch codes and the last CM data event (QD_TaskPrintCmCatch.cpp,
    // QD_TaskPrintCmData.cpp).
    T_NETQ_HOLD netQHold[4];
    T_CM_CATCH_HOLD cmCatchHold[4];
    T_CM_DATA_HOLD cmDataHold[4];

    int16_t afdMissCount[4];      // refreshes without an AFD packet, per window
    int16_t afdMarkerRedraw[4];   // 0: the AFD margins changed, the marker is redrawn; -1 none
    uint8_t cmDataReset;          // edition 7: the CM-data page clears its buffer while non-zero
};

extern T_DISP_QT tDispQt;
