// Status, ANC, caption and log pages.

#include "last_mem.h"
#include "win_main.h"

short MainWindow::Module1_FormatCheck(short window)
{
    return last_mem->lstPresetData[GetWindow(window)].pstSdiCommon.fmtSignal == 0 ? 1 : 0;
}

// Placeholders until the status pages are built. The status-Q log feature
// is off: the control area does not carry its switch yet.
void MainWindow::DumpAddresSet(short, short) {}
bool MainWindow::EnableStatusQ_Log(short) { return false; }
void MainWindow::DispJpTimecodeMessage() {}
void MainWindow::DispTitleCmData() {}
void MainWindow::CieCursorPosMove(short, int, int) {}
void MainWindow::AfdMakeDisp(unsigned char, short, short) {}
// The debug form's refresh asks for the working cable-length values of
// both links; recorded, by slot, in `readoutLog`.
void MainWindow::SampleCalLastDataHd_temp(short slot, short) { RecordReadout("SampleCalLastDataHd_temp", slot); }
void MainWindow::SampleCalLastDataSd_temp(short slot, short) { RecordReadout("SampleCalLastDataSd_temp", slot); }

int8_t holdAncList[4], holdAncListDump[4];

// Placeholders until the readouts of the area are built.
READOUT_PRINTERS_STATUS_PAGES(READOUT_STANDIN)
