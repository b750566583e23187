#pragma once
// Named values of parameter store fields (last_memory.h includes this file;
// code includes last_memory.h).

// A board id word: board type in bits 0-5, version in bits 8-15.
#define BOARD_ID_EMPTY 831   // type 63: no unit in the slot
#define BOARD_TYPE(id) ((id) & 0x3F)

// Board types (low six bits of a board id).
enum {
    BOARD_SDI = 1, BOARD_DVI = 2, BOARD_AUDIO = 3, BOARD_EYE = 4, BOARD_CS = 5,
    BOARD_MPEG = 6, BOARD_AUDIO_LOUD = 7, BOARD_ALO = 8, BOARD_EYE2 = 9,
    BOARD_3G_SDI = 10, BOARD_3G_EYE = 11, BOARD_CS2 = 34, BOARD_NONE = 63,
};

// pstDisplay.mode
#define DISPLAY_MODE_STATUS 4

// pstStatSdi.statusMode
#define STATUS_MODE_LIPSYNC 23
