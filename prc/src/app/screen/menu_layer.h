#pragma once
// The menu layer's globals: the soft-key records and page tables, the page
// on the soft keys and the page of each window, and the working copies of
// the mirror records that the menus edit (those of the active window and the
// slot it shows). The menu layer's operations are MainWindow methods
// (win_main.h).

#include <cstdint>

#include "QD_menu.h"
#include "QD_menu_pages.h"
#include "last_memory.h"

extern TOP *realDisp;        // page on the soft keys for the active window
extern TOP *chRealDisp[4];   // page of each window
extern SUB_POP *realPopDisp; // first line of the open pop-up list; null: none
extern uint8_t tEtc;         // knob-target code in force
extern uint8_t chEtc[4];     // knob-target code of each window
extern short eyeBoardVer;    // the eye unit's generation, found once; -1 not yet

// Working copies of the mirror records: the active window's, and the slot's
// it shows.
extern T_PANEL tPanel;
extern T_CAPTURE tCaptureD;
extern T_SYSTEM tSystemD;
extern T_DISPLAY tDisplay;
extern T_SDI_CONFIG tSdiConfigD;
extern T_WFM tWaveD;
extern T_ANALOG_WFM tCsWfmD;
extern T_MPEG_WFM tMpegWfmD;
extern int16_t tMpegWfmL;
extern T_VECTOR tVectorD;
extern T_ANALOG_VECTOR tCsVecD;
extern T_MPEG_VECTOR tMpegVecD;
extern T_PICTURE tPictureD;
extern T_ANALOG_PICTURE tCsPicD;
extern T_MPEG_PICTURE tMpegPicD;
extern T_STATUS_SDI tStatusD;
extern T_ANALOG_STATUS tCsStatD;
extern T_MPEG_STATUS tMpegStatD;
extern T_AUDIO_CONFIG tAudioConfigD;
extern T_AUDIO tAudioD;
extern T_STATUS_AUDIO tStatusAudioD;
extern T_EYE_CONFIG tEyeConfigD;
extern T_EYE tEyeD;
extern T_ANALOG_CONFIG tAnalogConfigD;
extern T_MPEG_CONFIG tMpegConfigD;
extern T_PIC_CONFIG tPicConfigD;

// The service settings; word DEBUG_MENU_EDITION holds the special-order
// edition number read from "/mnt/pst/so_select" at start-up.
extern int16_t tDebugMenu[32];
#define DEBUG_MENU_EDITION 3

// The names of the video format indexes (MainWindow::GetFormat), as the file
// list and the messages show them.
#define VIDEO_FORMAT_COUNT 80
extern const char *const videoFormatName[VIDEO_FORMAT_COUNT];

// The top page of display mode 0..10 on a board of the given type; null
// for any other mode.
TOP *mode_top_page(unsigned char mode, short board);

// Board type of input slot 0..3 (63 for -1, 0 for any other slot), and the
// first input slot holding a digital-audio unit for window 0..3 (-1: the
// window shows no input, or there is no audio unit).
short get_id(short slot);
short convert_window_to_slot(short window);

// The source pages of the option editor and the top-page browse, ending with null.
extern TOP *const initWaveTopTableData[];
extern TOP *const initVectorTopTableData[];
extern TOP *const initMpegWfmTopTableData[];
extern TOP *const initMpegVecTopTableData[];
