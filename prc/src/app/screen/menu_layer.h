#pragma once
// The menu layer's records that the display shell reads and writes: the
// soft-key page record, the menu pages the shell compares or switches to,
// the page pointers and the menu copies of the mirror records. The menu
// layer's own operations are MainWindow methods (win_main.h).

#include <cstdint>

#include "last_memory.h"

struct FLAG;
struct VALUE;
struct SUB_POP;

// One soft key of a menu page; a page is an array of seven, in key order.
struct TOP {
    int32_t key;        // 0..6, the entry's index in its page
    const char *line1;  // first label line; null or empty: the key is blank
    const char *line2;
    FLAG *flag;
    TOP *up;            // page a return key returns to
    TOP *next;          // page shown when the key is pressed; null: none
    SUB_POP *pop;       // first line of the key's pop-up list; null: none
    VALUE *value;
    uint8_t *knob;      // knob-target code
};

#define MENU_PAGE_COUNT 7

// The pages the shell knows by name. Their contents come with the menu
// tables; until then each is an empty page, and only its identity counts.
#define MENU_PAGES(X)                                                                              \
    X(waveTopMenu) X(vectorTopMenu)                                                                \
    X(statusTopMenu) X(statusEdhMenu) X(statusAribMenu) X(statusCcMenu) X(statusNetQMenu)          \
    X(statusNetQTabMenu) X(statusTriggerMenu) X(statusUserDataMenu) X(statusUser2DataMenu)         \
    X(statusEia708Menu) X(statusEia608Menu) X(statusPdMenu) X(statusVbiMenu) X(statusAfdMenu)      \
    X(statusAncViewMenu) X(statusAncViewDumpMenu) X(statusAnalysisMenu) X(statusExtMenu)           \
    X(statusDumpMenu) X(statusLogMenu) X(statusNetMenu)                                            \
    X(statusCf1Menu) X(statusInput1Menu) X(statusWr1Menu) X(statusDelete1Menu)                     \
    X(statusCf2Menu) X(statusInput2Menu) X(statusWr2Menu) X(statusDelete2Menu)                     \
    X(statusCfQLogMenu) X(statusInputQLogMenu) X(statusWrQLogMenu) X(statusDeleteQLogMenu)         \
    X(statusCfNetMenu) X(statusInputNetMenu) X(statusWrNetMenu) X(statusDeleteNetMenu)             \
    X(pictureTopMenu) X(pictureCcMenu) X(pictureTopNextMenu) X(pictureCfMenu) X(pictureCsLogMenu)  \
    X(pictureCsLogCfMenu) X(pictureCsLogInputMenu) X(pictureCsLogWrMenu) X(pictureCsLogDeleteMenu) \
    X(mpegStatLogMenu) X(mpegStatCf1Menu) X(mpegStatInput1Menu) X(mpegStatWr1Menu)                \
    X(mpegStatDelete1Menu)                                                                         \
    X(audioSetupMenu) X(audioChartMenu) X(audioStatLogMenu) X(audioStatCf1Menu)                    \
    X(audioStatInput1Menu) X(audioStatWr1Menu) X(audioStatDelete1Menu) X(audioLoudCf1Menu)        \
    X(audioLoudInput1Menu) X(audioLoudWr1Menu) X(audioLoudDelete1Menu)                             \
    X(captureTopMenu) X(captureCfMenu) X(captureNameMenu) X(captureWrMenu) X(captureDeleteMenu)    \
    X(captureFileSelectMenu)                                                                       \
    X(memoryTopMenu) X(memoryWrMenu) X(memoryDeleteMenu) X(memoryCopy1Menu) X(memoryCopy2Menu)     \
    X(memoryNeoTopMenu) X(memoryNeoCommnetMenu) X(memoryNeoWrMenu) X(memoryNeoDeleteMenu)

#define MENU_PAGE_DECLARE(name) extern TOP name[MENU_PAGE_COUNT];
MENU_PAGES(MENU_PAGE_DECLARE)
#undef MENU_PAGE_DECLARE

extern TOP *realDisp;       // page on the soft keys for the active window
extern TOP *chRealDisp[4];  // page of each window
extern SUB_POP *realPopDisp; // first line of the open pop-up list; null: none

// Menu copies of the mirror records, for the active window and its slot.
extern T_SDI_CONFIG tSdiConfigD;
extern T_WFM tWaveD;
extern T_PICTURE tPictureD;
extern T_STATUS_SDI tStatusD;
extern T_SYSTEM tSystemD;
extern T_PANEL tPanel;

// The service settings; word DEBUG_MENU_EDITION holds the special-order
// edition number read from "/mnt/pst/so_select" at start-up.
extern int16_t tDebugMenu[32];
#define DEBUG_MENU_EDITION 3
