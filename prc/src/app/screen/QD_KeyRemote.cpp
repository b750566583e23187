// The remote-change key (F8): c_core has changed the store behind the
// display program's back (remote command, SNMP, parallel remote input,
// shortcut recall) and left the changed ids in the list of COMM_ST.param.
// Each entry brings the mirror, the menus and the measurement state up to
// date; entry 0 is freed at the end, which lets c_core post again.

#include <cstdio>

#include "QD_TaskScale.h"
#include "comm.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_RECALL = 114 };
enum : short { NO_REBUILD = -1, FROM_MODES = 0, FROM_PAGES = 1 };

// The soft-key page of each SDI status page (`statusMode` 0..18), the page
// its soft key leads to: a status page set from outside shows its own keys.
TOP *status_page_keys(short page)
{
    TOP *const PAGES[] = {statusTopMenu,      statusDumpMenu,     statusExtMenu,      statusAncMenu,
                          statusEdhMenu,      statusFormatIdMenu, statusAudioMenu,    statusCcMenu,
                          statusNetQMenu,     statusUserDataMenu, statusEia708Menu,   statusEia608Menu,
                          statusPdMenu,       statusVbiMenu,      statusLogMenu,      statusTriggerMenu,
                          statusCustomMenu,   statusUser2DataMenu, statusCmSoMenu};
    return page >= 0 && page < (short)(sizeof PAGES / sizeof PAGES[0]) ? PAGES[page] : nullptr;
}

// The window an entry's index names (-1 the active one); -1 for none.
short entry_window(MainWindow &m, short index)
{
    const short w = index == -1 ? m.GetWindow(-1) : index;
    return w >= 0 && w < 4 ? w : -1;
}

// A remote MAKE file not written: c_core answers the command's error at the
// end of this key operation.
void remote_file_result(short result)
{
    if (result < 0)
        comm->remoteFileFailed = 1;
}

} // namespace

void MainWindow::KeyRemoteExec()
{
    // One row per id the list carries; every other id, 0 included, is an
    // ordinary parameter.
    using Step = void (*)(MainWindow &m, short window);
    struct RemoteRow {
        uint16_t action;
        bool reread;      // re-read the whole store first
        Step step;        // the entry's own step, run for a window the index names
        bool needsWindow; // the step is skipped when the index names no window
        short rebuild;    // initProcess(FROM_MODES / FROM_PAGES) or NO_REBUILD
        bool recall;      // send 114 (index, 0): c_core applies the store to the hardware
    };
    static const RemoteRow ROWS[] = {
        {102, true, nullptr, false, FROM_MODES, false},  // system initialisation
        {114, true, nullptr, false, FROM_PAGES, false},  // preset recall
        {256, true, nullptr, false, FROM_PAGES, false},  // shortcut recall
        {1121, true,
         [](MainWindow &m, short w) {
             if (window_data(w).pstStatSdi.dumpJump != 0)
                 m.sav_address_set(w);
             else
                 m.eav_address_set(w);
         },
         true, NO_REBUILD, false},
        {1119, true,
         [](MainWindow &m, short w) {
             if (m.GetDispMode(1, w) != MODE_STATUS)
                 return;
             if (TOP *keys = status_page_keys(window_data(w).pstStatSdi.statusMode))
                 m.RecallMenuDataMake(w, keys, 0);
         },
         true, FROM_PAGES, true},
        {1171, false, [](MainWindow &m, short w) { m.StatusErrorClear(w); }, true, NO_REBUILD, false},
        {1283, false, [](MainWindow &m, short w) { m.AudioErrorClear(w); }, true, NO_REBUILD, false},
        {1356, true, [](MainWindow &m, short w) { m.ChangeEyeMode(w); }, true, FROM_PAGES, true},
        {1375, false, [](MainWindow &m, short) { m.timingPeak = m.alignmentPeak = JitterPeak{}; }, false,
         FROM_PAGES, false},
        {1786, false, [](MainWindow &m, short) { remote_file_result(m.SaveLog_sub(0)); }, false, NO_REBUILD, false},
        {1787, false, [](MainWindow &m, short w) { remote_file_result(m.SaveDump_sub(0, w)); }, true, NO_REBUILD,
         false},
    };
    static const RemoteRow ORDINARY = {0, true, nullptr, false, FROM_PAGES, true};

    NextErase();
    for (int i = 0; i < PARM_CHG_COUNT; i++) {
        const uint16_t action = comm->param[i].action;
        const short index = comm->param[i].slot_disp;
        if (action == PARM_CHG_FREE)
            break;
        const RemoteRow *row = &ORDINARY;
        for (const RemoteRow &r : ROWS)
            if (r.action == action)
                row = &r;
        if (row->reread)
            read_kt3470_parameter();
        if (row->step) {
            const short w = entry_window(*this, index);
            if (w >= 0 || !row->needsWindow)
                row->step(*this, w);
            else
                printf("GUI: remote change %u: index %d names no window\n", action, index);
        }
        if (row->rebuild != NO_REBUILD)
            initProcess((uint8_t)row->rebuild);
        if (row->recall)
            send_parameter(P_RECALL, index, 0);
    }
    comm->param[0].action = PARM_CHG_FREE;
}
