// The MPEG status task: a status-page choice of an MPEG window becomes its
// MPEG status parameter; the event-log items run the SDI status task, which
// keeps and stores the log.

#include "QD_Task.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_ALL_PMT_DETAILS = 641, P_ERROR_CLEAR = 1717, P_COLOR_LAYER = 1725,
                        P_BIT_RATE_SCALE = 1727, P_BIT_RATE_DISP_MODE = 1729 };
const uint16_t NO_PID = 0xFFFF;

// The page items that tell c_core which page is on show, and the value.
struct ShowItem {
    uint8_t item;
    unsigned short id;
    short value;
};
const ShowItem SHOW_ITEMS[] = {
    {24, 1718, 1}, {25, 1719, 1}, {26, 1720, 1}, {27, 1721, 1}, {30, 1723, 0},
    {32, 1724, 1}, {36, 1726, 1}, {38, 1728, 1}, {40, 1730, 1},
};

bool delegated(uint8_t item) { return item == 1 || (item >= 3 && item <= 13) || (item >= 15 && item <= 22); }

} // namespace

void MainWindow::exe_MpegStatusTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value, slot = GetSlot(w);
    const uint8_t item = request.tag;
    const T_MPEG_STATUS &stored = window_data(w).pstMpegStatus;
    if (delegated(item)) {
        delegateToMainStatus(request, item);
        return;
    }
    for (const ShowItem &s : SHOW_ITEMS)
        if (s.item == item) {
            send_parameter(s.id, w, s.value);
            return;
        }
    switch (item) {
    case 28: send_parameter(1722, w, v); return;
    case 31:
        if (slot < 0 || slot > 3)
            return;
        last_mem->lstConfigInput[slot].pstMpegConfig.treeAllPmtDetails = tMpegConfigD.treeAllPmtDetails;
        send_parameter(P_ALL_PMT_DETAILS, slot, v);
        return;
    case 33: send_parameter(P_COLOR_LAYER, w, stored.treeColorLayer); return;
    case 35:  // no dump target
        if (pMpegData && slot >= 0 && slot < 4)
            pMpegData->control[slot].nodeDumpPMT.pid = pMpegData->control[slot].nodeDumpPMT.progNum = NO_PID;
        return;
    case 37: send_parameter(P_BIT_RATE_SCALE, w, stored.bitRateScale); return;
    case 39: send_parameter(P_BIT_RATE_DISP_MODE, w, tMpegStatD.bitRateDispMode); return;
    case 43:  // error reset: the time since reset restarts on every window of the slot
        for (short i : SameSlotWindows(w))
            tDispQt.mpegResetHour[i] = tDispQt.mpegResetMinute[i] = tDispQt.mpegResetSecond[i] = 0;
        tDispQt.mpegResetLastTick = tDispQt.mpegResetTick;
        send_parameter(P_ERROR_CLEAR, w, 1);
        return;
    case 147: delegateToMainStatus(request, 175); return;
    default: return;
    }
}
