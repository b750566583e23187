// MPEG status pages and the PID selection.

#include "win_main.h"

#include <cstring>

// Placeholder until the MPEG display draws the PID tree.
void MainWindow::MpegDispPidSelectTree(short, QPainter *) {}

// Placeholders until the MPEG display reads the MPEG segment: no stream,
// chroma format 4:2:0 and no decoded PIDs.
short MainWindow::MpegGetChromaFormat(short) { return 1; }
short MainWindow::MpegIsDvbAsiExists(short) { return 0; }
void MainWindow::MpegGetDecodePidStr(short, char *out) { strcpy(out, "V:---- A:----"); }
// The decode-PID text of the status line: recorded in `readoutLog`.
void MainWindow::PrintMpegDecodePid(short window) { RecordReadout("PrintMpegDecodePid", window); }

// Placeholders until the readouts of the area are built.
READOUT_PRINTERS_MPEG(READOUT_STANDIN)
