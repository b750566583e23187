// The call record of the page handlers (the latest MENU_LOG_KEEP calls), and
// stand-ins for operations of other areas until their areas are built
// (docs/pending.md).

#include "last_mem.h"
#include "win_main.h"

void MainWindow::RecordPageHandler(const char *handler, short tag, SUB_POP *line)
{
    keep_latest(pageHandlerLog, PageHandlerCall{handler, tag, line});
}

// Stand-ins for the operations of other areas the key dispatcher and the
// menu start-up call: nothing.

