#pragma once
// The STOPLUX user tables of the picture mode's f-stop readout: up to five
// tables loaded from "/mnt/pst/<n>.slx", copied there from the USB memory.

#include <QString>
#include <cstdint>

#include "QD_menu_pages.h"
#include "stoplux_file.h"

const short SLOG_TABLES = 5;
const short SLOG_PAST_TABLES = 5;  // tableOfWindow: the choice lies past the loaded tables

struct T_S_LOG {
    int16_t tableOfWindow[4];  // table of the window's gamma choice, -1 none
    int16_t loaded[SLOG_TABLES];
    int16_t type[SLOG_TABLES];
    QString name[SLOG_TABLES];
    uint16_t entry[SLOG_TABLES][SLX_ENTRIES];
    int16_t filePageOpen;  // the picture page's STOPLUX file list is open
};

// Words of the picture page's flag record tPictureDisp: the count of loaded
// tables, and the six gamma pop-up variants (variant c lists c tables; the
// one of the count is shown, 0, the others hidden, 1).
const int PICTURE_DISP_SLOG_COUNT = 94;
const int PICTURE_DISP_GAMMA_VARIANT = 95;

// Table names: entry n from its second byte on. The gamma pop-up's entries
// (pictureGammaPopName, a label buffer of the page tables) are the loaded
// tables in order, 10 visible characters each.
extern char pictureGammaName[SLOG_TABLES][20];
