#pragma once
// The CEA-708 caption decoder: the service blocks of the service the
// board's decoder extracts for a window, from the window's caption ring,
// into the eight caption windows of segment `cc708`.

#include <cstdint>

#include "caption_data.h"

// The editor state of one display window: the current caption window and
// the pen and layout of each caption window.
struct CC708Edit {
    struct {
        int16_t id;  // current caption window 0-7, 255 none
        struct {
            int16_t dw;                  // 1 once defined
            int16_t i, j;                // pen column and row in the window
            int16_t rc, cc;              // row and column counts
            int16_t offset_r, offset_c;  // always 0
            int16_t jst, pd, sd;         // justification, print and scroll direction
            int16_t ws, ps;              // window and pen style of the definition
            int16_t norefswa, norefspa;
            uint8_t fr, fg, fb, br, bg, bb, er, eg, eb;  // pen colours
            uint8_t prmtr_u, prmtr_i;    // pen underline and italics
        } cWin[8];
    } sWin[4];
};
extern CC708Edit cc708ed;

void cc708_init(void);
// Per-refresh entry (parameter 1176) of a window with CEA-708 captions.
void InterruptCc708(short window);
void set_service_data(short window);
void CcCc708DecSelectChWrite(short writeDisp, short window);
void clrCc708SvcBuf(short window);
// One decoding run; the new ring read position.
uint16_t cc708decoder(short window);
uint16_t handle_cc_c0_ext1_p16(short window, uint8_t code, uint16_t idx);
uint16_t handle_cc_c1(short window, uint8_t code, uint16_t idx);
uint16_t substituteG2(uint16_t data);
uint16_t substituteG3(uint16_t data);
void append_character(short window, uint16_t data);
// Carriage return by scroll direction in caption window `cwid`: the new
// pen row (up, down) or column (left, right).
int16_t CR_UpMoveBottomClear(short window, int cwid, int16_t j);
int16_t CR_DownMoveTopClear(short window, int cwid, int16_t j);
int16_t CR_LeftMoveRightClear(short window, int cwid, int16_t i);
int16_t CR_RightMoveLeftClear(short window, int cwid, int16_t i);
// Row choice of the caption area table.
int SafeActionTableSelect(short window);
extern const int16_t SafeActionTable[4][4];
