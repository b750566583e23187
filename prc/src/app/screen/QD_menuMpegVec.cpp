// The MPEG unit's vector pages: a chosen item becomes a request for the MPEG
// vector task; the drawing handler names the SETUP key of the top page,
// fills its run-time page and decides the FIELD and SETUP keys.

#include <cstring>

#include "QD_menu_request.h"
#include "win_main.h"

namespace {

enum { TASK_VECTOR = 1 };
const uint8_t MPEG_VECTOR_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                     24, 25, 26, 27, 28, 29, 30, 31, 0};
const uint8_t MPEG_VECTOR_REDRAW[] = {3, 4, 5, 11, 12, 13, 15, 23, 24, 28, 0};

} // namespace

void MainWindow::TagMpegVecExec(short tag, SUB_POP *line)
{
    static const menu_page::TagList tags = {MPEG_VECTOR_KNOWN, MPEG_VECTOR_REDRAW};
    menu_page::page_request(*this, "TagMpegVecExec", TASK_VECTOR, tags, tag, line);
}

void MainWindow::TagMpegVecDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegVecDispExec", tag, line);
    strcpy(mpegVecSetup1Name, "COLOR");
    strcpy(mpegVecSetup2Name, "SYSTEM");
    memcpy(mpegVecSetupMenu, mpegVecColorMatrixMenu, sizeof(TOP) * MENU_KEYS);
    mpegVecSetupFlag = mpegVecTopFlag;
    int16_t *d = tMpegVecDisp;
    d[1] = menu_page::SHOWN;
    d[2] = GetInterProg(-1) != 0 ? menu_page::HIDDEN : menu_page::SHOWN;
    d[0] = tMpegVecD.clrMatrix == 0              ? menu_page::HIDDEN
           : GetNtscPal(GetWindow(-1)) == 1 ? menu_page::SHOWN
                                            : menu_page::HIDDEN;
}
