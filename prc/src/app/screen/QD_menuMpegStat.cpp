// The MPEG unit's status pages: a chosen entry switches the window's MPEG
// status page, opens the file list and name entry of the event log and
// becomes a request for the MPEG status task; the drawing handler decides
// which keys the unit's version, the layout and the USB memory allow.

#include "QD_TaskMpegSub.h"
#include "QD_menu_request.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

enum { TASK_STATUS = 4, NAME_INPUT_FORM = 11, EVENT_LOG_FILES = 0 };
enum { PAGE_ERRORS = 0, PAGE_TREE = 1, PAGE_PMT_DETAILS = 2, PAGE_DUMP = 3, PAGE_BIT_RATE = 4, PAGE_ISDB = 5,
       PAGE_SFN = 6, PAGE_TMCC = 7, PAGE_ALL_BIT_RATE = 9, PAGE_EVENT_LOG = 10 };
const uint8_t MPEG_STATUS_KNOWN[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                     24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 44,
                                     174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189,
                                     190, 191, 192, 193, 196, 0};
const uint8_t MPEG_STATUS_REDRAW[] = {1, 2, 192, 193, 0};

// The items that only switch the page, and the page.
struct PageItem {
    uint8_t item;
    short page;
};
const PageItem PAGE_ITEMS[] = {
    {1, PAGE_EVENT_LOG}, {2, PAGE_EVENT_LOG}, {24, PAGE_TREE},    {25, PAGE_ISDB},       {26, PAGE_SFN},
    {27, PAGE_TMCC},     {29, PAGE_ISDB},     {34, PAGE_ERRORS},  {35, PAGE_TREE},       {36, PAGE_BIT_RATE},
    {38, PAGE_ALL_BIT_RATE}, {41, PAGE_ERRORS}, {44, PAGE_ERRORS},
};

} // namespace

short MainWindow::MpegGetStatusModeSet(short window) { return window_data(GetWindow(window)).pstMpegStatus.statusMode; }

void MainWindow::TagMpegStatusExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegStatusExec", tag, line);
    static const menu_page::TagList tags = {MPEG_STATUS_KNOWN, MPEG_STATUS_REDRAW};
    T_MENU2TASK r = menu_page::request_for(TASK_STATUS, tags, tag, menu_page::pop_value(line));
    const short slot = GetSlot(GetWindow(-1));
    for (const PageItem &p : PAGE_ITEMS)
        if (p.item == tag)
            MpegStatusModeSet(p.page);
    switch (tag) {
    case 6:
        tDispQt.fileKind = EVENT_LOG_FILES;
        TabMake(FILE_LIST_FORM, -1);
        break;
    case 7: TabMake(NAME_INPUT_FORM, -1); break;
    case 8: case 9: case 10: case 11: case 12: case 13: NameEntryKey(tag - 8); break;
    case 14:
        TabErase(0);
        TabMake(FILE_LIST_FORM, -1);
        break;
    case 15: r.kind = StoreKeyKind(); break;
    case 23: TabErase(0); break;
    case 30:  // the details open only on a PMT row
        if (MpegPmtDetailsDetermine(slot) != 0)
            r.kind = 0;
        else
            MpegStatusModeSet(PAGE_PMT_DETAILS);
        break;
    case 32:
        MpegDumpDumpDetermine(slot);
        MpegStatusModeSet(PAGE_DUMP);
        break;
    default: break;
    }
    Menu2Task(r);
}

void MainWindow::TagMpegStatusDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegStatusDispExec", tag, line);
    int16_t *d = tMpegStatDisp;
    const T_PANEL &panel = last_mem->lstPanel;
    d[22] = panel.displayMultiSel == 0 && panel.displayMultiMode == 0 ? menu_page::HIDDEN : menu_page::SHOWN;

    const short w = GetWindow(-1);
    const T_MPEG_STATUS &stored = window_data(w).pstMpegStatus;
    const int version = getDeviceVersion(GetSlot(w));
    if (version == 0) {
        menu_page::set(d, {20, 21, 23}, menu_page::HIDDEN);
    } else {
        menu_page::set(d, {20, 21}, menu_page::SHOWN);
        d[23] = stored.bitRateDispMode == 0 ? menu_page::HIDDEN : menu_page::SHOWN;
        d[24] = version == 1 ? menu_page::HIDDEN : menu_page::SHOWN;
        // The first generation keeps no event log.
        if (version == 1 && stored.statusMode == PAGE_EVENT_LOG)
            MpegStatusModeSet(PAGE_ERRORS);
    }
    menu_page::set(tStatusDisp, {15, 20}, tSystemD.usbMemory != 0 ? menu_page::HIDDEN : menu_page::SHOWN);
}
