// Stand-ins for the page handlers of every family, the mode tasks and the
// operations of other areas, until their areas are built (docs/pending.md):
// a page handler records what it was asked to do, the latest MENU_LOG_KEEP
// calls (the built handlers record their calls too); none does anything else. A family leaves MENU_STANDIN_FAMILIES when
// its handlers are written.

#include "last_mem.h"
#include "win_main.h"

void MainWindow::RecordPageHandler(const char *handler, short tag, SUB_POP *line)
{
    keep_latest(pageHandlerLog, PageHandlerCall{handler, tag, line});
}

#define MENU_STANDIN_FAMILIES(X)                                                                                       \
    X(MpegWfm) X(MpegVec) X(MpegPic) X(MpegStatus)
#define MENU_HANDLER_STANDIN(family)                                                                                   \
    void MainWindow::Tag##family##Exec(short tag, SUB_POP *line) { RecordPageHandler("Tag" #family "Exec", tag, line); } \
    void MainWindow::Tag##family##DispExec(short tag, SUB_POP *line)                                                   \
    {                                                                                                                  \
        RecordPageHandler("Tag" #family "DispExec", tag, line);                                                        \
    }
MENU_STANDIN_FAMILIES(MENU_HANDLER_STANDIN)
#undef MENU_HANDLER_STANDIN


// Stand-ins for the operations of other areas the key dispatcher and the
// menu start-up call: nothing.
void MainWindow::NetQ_HoldClear_All() {}
void MainWindow::AncCmCatchInit(short) {}
void MainWindow::AfdInit(short) {}
void MainWindow::AncCmDataInit(short) {}
short MainWindow::SaveCs_Log() { return 0; }

// Stand-ins for the Net-Q, status-Q and dump writers, the Net-Q hold and the data-dump
// position and read of the status pages: a writer checks the room on USB
// memory (255 without) and writes nothing.
short MainWindow::SaveQ_StatusLog() { return UsbSizeCheck(1024) != 0 ? 255 : 0; }
short MainWindow::SaveNet_Log() { return UsbSizeCheck(1024) != 0 ? 255 : 0; }
short MainWindow::SaveDump(short) { return UsbSizeCheck(1024) != 0 ? 255 : 0; }
void MainWindow::NetQ_HoldClear(short) {}
void MainWindow::sav_address_set(short) {}
void MainWindow::eav_address_set(short) {}
void MainWindow::data_dump_read_all_hold(short) {}

// Stand-ins for the mode tasks still to come: nothing (the dispatcher
// records every request it runs).
#define MODE_TASK_STANDIN(name) \
    void MainWindow::exe_##name##Tsk(T_MENU2TASK) {}
MODE_TASKS_STANDIN(MODE_TASK_STANDIN)
#undef MODE_TASK_STANDIN
