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
void MainWindow::AncCmCatchInit(short) {}
void MainWindow::AfdInit(short) {}
void MainWindow::AncCmDataInit(short) {}
void MainWindow::getTyokusenAB(short, short, int16_t (*)[2]) {}
void MainWindow::setFZero(short, short, short, float, int16_t (*)[2]) {}
short MainWindow::SaveCs_Log() { return 0; }

// Stand-ins for the external-reference phase memories of the status pages:
// recorded in `readoutLog`.
void MainWindow::ExtRefMemorySet(short window) { RecordReadout("ExtRefMemorySet", window); }
void MainWindow::ExtRefMemoeyClear(short window) { RecordReadout("ExtRefMemoeyClear", window); }
void MainWindow::ExtRefUserSet(short window) { RecordReadout("ExtRefUserSet", window); }
void MainWindow::ExtRefUserDefault(short window) { RecordReadout("ExtRefUserDefault", window); }

// Stand-ins for the position resets of the vector CIE and marker cursors
// (by window): recorded in `knobStandinLog` with their argument.
#define POSITION_RESET_STANDIN(name)                                                                                   \
    void MainWindow::name(short n) { keep_latest(knobStandinLog, #name " " + std::to_string(n)); }
POSITION_RESET_STANDIN(initCieDiaCursorVPos)
POSITION_RESET_STANDIN(initCieDiaCursorHPos)
POSITION_RESET_STANDIN(initCieTempCursorVPos)
POSITION_RESET_STANDIN(initCieTempCursorHPos)
POSITION_RESET_STANDIN(initVecMkrCursorVPos)
POSITION_RESET_STANDIN(initVecMkrCursorHPos)
#undef POSITION_RESET_STANDIN
