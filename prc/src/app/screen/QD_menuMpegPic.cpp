// The MPEG unit's picture pages: a chosen item becomes a request for the
// MPEG picture task; the drawing handler names the aspect marker by signal
// class and decides the marker, line, caption, gamut and MENU OFF keys.

#include <cstring>

#include "last_mem.h"
#include "QD_menu_request.h"
#include "win_main.h"

using namespace menu_page;

namespace {

enum { TASK_PICTURE = 3, SIZE_FIT = 0, CC_SMPTE = 1, CC_ARIB = 2 };
const uint8_t MPEG_PICTURE_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                      24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 115, 0};
const uint8_t MPEG_PICTURE_REDRAW[] = {9, 10, 11, 12, 13, 16, 0};

} // namespace

void MainWindow::TagMpegPicExec(short tag, SUB_POP *line)
{
    static const TagList tags = {MPEG_PICTURE_KNOWN, MPEG_PICTURE_REDRAW};
    page_request(*this, "TagMpegPicExec", TASK_PICTURE, tags, tag, line);
}

void MainWindow::TagMpegPicDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegPicDispExec", tag, line);
    int16_t *d = tMpegPicDisp;
    switch (GetHdSd(-1)) {
    case 0:
        d[2] = HIDDEN, d[1] = SHOWN;
        strcpy(mpegPicMarkerName, "   4:3");
        break;
    case 1:
        d[1] = HIDDEN, d[2] = SHOWN;
        strcpy(mpegPicMarkerName, "  16:9");
        break;
    default: break;
    }
    d[0] = d[4] = tMpegPicD.size == SIZE_FIT ? SHOWN : HIDDEN;
    if (tMpegPicD.ccStd == CC_SMPTE) {
        set(d, {6, 7, 8}, SHOWN);
        set(d, {9, 10}, HIDDEN);
    } else if (tMpegPicD.ccStd == CC_ARIB) {
        set(d, {6, 9, 10}, SHOWN);
        set(d, {7, 8}, HIDDEN);
    } else {
        set(d, {6, 7, 8, 9, 10}, HIDDEN);
    }
    const short slot = GetSlot(GetWindow(-1));
    d[3] = slot >= 0 && slot < 4 && last_mem->lstConfigInput[slot].pstSdiConfig.errGamut != 0 ? HIDDEN : SHOWN;
    d[11] = tPanel.displayMultiSel != 1 ? HIDDEN : SHOWN;
    d[5] = GetInterProg(-1) != 0 ? HIDDEN : SHOWN;
}
