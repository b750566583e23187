#pragma once
// Names the graticule drawing shares: the display layout of the windows,
// the display modes and the board types it tests; every page of the
// display program takes the modes and unit ids from here.

enum DisplayLayout { LAYOUT_SINGLE, LAYOUT_DUAL, LAYOUT_QUAD, LAYOUT_NONE };

// Single when `displayMultiSel` is 1; otherwise dual or quad by
// `displayMultiMode` 0 or 1; any other value is no layout.
DisplayLayout display_layout();

enum { MODE_WFM = 0, MODE_VECTOR, MODE_PICTURE, MODE_AUDIO, MODE_STATUS, MODE_EYE, MODE_DEBUG, MODE_CAPTURE,
       MODE_SYSTEM, MODE_MEMORY, MODE_RECALL, MODE_NONE };
// The unit id a slot reports (`GetId`).
enum { ID_SDI = 1, ID_AUDIO = 3, ID_EYE = 4, ID_COMPOSITE = 5, ID_MPEG = 6, ID_AUDIO_LOUDNESS = 7, ID_EYE_NEW = 9,
       ID_3G = 10, ID_EYE_3G = 11, ID_NONE = 63 };

inline bool is_audio_board(short id) { return id == ID_AUDIO || id == ID_AUDIO_LOUDNESS; }

// The graticule record of the audio pages for the display aspect: 0 4:3
// unless the second model shows 15:9, 16:9 or 16:10 (1-3).
int audio_aspect_index();
