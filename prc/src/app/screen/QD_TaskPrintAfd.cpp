// The AFD code over the picture: the code held per window, kept a few
// refreshes when the packet goes missing, and the hand-over that makes the
// picture graticule redraw its AFD marker when c_core publishes new margins.

#include "QD_TaskPrintAfd.h"

#include "comm.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const unsigned short P_READ = 1176;
// Refreshes without the packet that still show the held code.
const int16_t MISS_HOLD = 4;
const int16_t MARKER_AFD_HD = 5, MARKER_AFD_SD = 4;

// The code texts by the AFD word's code, for a 4:3 (bit 2 clear) and a 16:9
// coded frame.
const char *const afdCode_0[16] = {
    "0000- UNDEFINED", "0001- RESERVED",  "0010- 16:9LBTop",  "0011- 14:9LBTop",
    "0100- >16:9LBox", "0101- RESERVED",  "0110- RESERVED",   "0111- RESERVED",
    "1000- Full Frame", "1001- Full Frame", "1010- 16:9LBox", "1011- 14:9LBox",
    "1100- RESERVED",  "1101-4:3Full14:9", "1110-16:9LB14:9", "1111-16:9LB4:3",
};
const char *const afdCode_1[16] = {
    "0000w UNDEFINED", "0001w RESERVED",   "0010w Full Frame", "0011w 14:9Pillbox",
    "0100w >16:9LBox", "0101w RESERVED",   "0110w RESERVED",   "0111w RESERVED",
    "1000w Full Frame", "1001w 4:3Pillbox", "1010w FullNoCrop", "1011w14:9Pillbox",
    "1100w RESERVED",  "1101w4:3PB14:9",   "1110wFul14:9Safe", "1111wFull4:3Safe",
};

} // namespace

const char *const afdCode_none = "---------";

const char *AfdCodeText(uint16_t word)
{
    return (AfdWide(word) ? afdCode_1 : afdCode_0)[word >> 3 & 0xF];
}

void MainWindow::AfdInit(short window)
{
    if (window >= 0 && window <= 3)
        tDispQt.afdMissCount[window] = -1;
}

void MainWindow::AfdReadData(short window)
{
    if (GetPictureModeSet(window) == 0)
        send_parameter(P_READ, window, 0);
    Reg_AncPacket2(window);
    Reg_DumpArea(window);
}

void MainWindow::AfdMakeDisp(unsigned char valid, short window, short mode)
{
    if (window < 0 || window > 3)
        return;
    int16_t &missed = tDispQt.afdMissCount[window];
    int16_t &held = _dataBackup[window];
    if (valid == 1) {
        AfdReadData(window);
        if (AribCaptionDetect(1, window)) {  // the window's watched packet, here AFD
            missed = 0;
            held = (int16_t)AncDumpWord(7);
        } else {
            if (missed != -1)
                missed++;
            if (missed == -1 || missed > MISS_HOLD)
                missed = -1, held = -1;
        }
    } else {
        missed = -1, held = -1;
    }
    if (mode == -1)
        AfdPrint(window, (unsigned short)held);
}

void MainWindow::AfdPrint(short window, unsigned short code)
{
    charaParam(16, 61, 1, CYAN, code == 0xFFFF ? afdCode_none : AfdCodeText(code), window, 1);
}

void MainWindow::MakePictureAfd(short window)
{
    // The link, the slot and the margins the window showed last.
    static int16_t backupAb[4] = {255, 255, 255, 255}, backupInputNo[4] = {255, 255, 255, 255};
    static int16_t bakLeft[4] = {-1, -1, -1, -1}, bakRight[4] = {-1, -1, -1, -1}, bakTop[4] = {-1, -1, -1, -1},
                   bakBottom[4] = {-1, -1, -1, -1};
    const short w = window;
    if (w < 0 || w > 3)
        return;
    const short slot = GetSlot(w), ab = GetAb(w, 1);
    if (slot != backupInputNo[w] || ab != backupAb[w]) {
        AfdInit(w);
        backupInputNo[w] = slot, backupAb[w] = ab;
    }
    const unsigned char valid = (unsigned char)Module1_FormatCheck(w);
    const T_PICTURE &pic = last_mem->lstPresetData[w].pstPicture;
    if (pic.afdAspectInfo == 0) {
        if (valid != 1)
            AfdInit(w);
        AfdMakeDisp(valid, w, -1);
    } else if (GetHdSd(w) == 0 ? pic.afdMarkerHd == MARKER_AFD_HD : pic.afdMarkerSd == MARKER_AFD_SD) {
        AfdReadData(w);  // the marker needs the margins c_core decodes
    } else {
        AfdInit(w);
    }
    const int16_t left = (int16_t)comm->afdLeft[w], right = (int16_t)comm->afdRight[w],
                  top = (int16_t)comm->afdTop[w], bottom = (int16_t)comm->afdBottom[w];
    if (left != bakLeft[w] || right != bakRight[w] || top != bakTop[w] || bottom != bakBottom[w]) {
        bakLeft[w] = left, bakRight[w] = right, bakTop[w] = top, bakBottom[w] = bottom;
        tDispQt.afdMarkerRedraw[w] = 0;
    }
}
