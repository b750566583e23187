// The larger key actions: choosing the input, the link and the waveform
// channels of the active window, selecting the active window, the soft keys,
// clearing a frozen capture, and the searches that bind the audio and eye
// units to the window that shows their SDI input.

#include "last_mem.h"
#include "message.h"
#include "win_main.h"

void MainWindow::KeyCommandInputSub(short) {}
void MainWindow::KeyCommandUnitKeySub(short) {}
void MainWindow::KeyCommandChannelSub(short, short) {}
void MainWindow::KeyCommandCh123Sub(int) {}
void MainWindow::KeyCommandScreenSub(short, short) {}
void MainWindow::KeyCommandFunctionSub(short, short) {}
void MainWindow::InputModeSelect(short) {}
void MainWindow::SetModeDisplay(short) {}
void MainWindow::SerachAudioMode(short) {}
void MainWindow::SerachAudioModeAb(short) {}
void MainWindow::ForceSetAudioInput(short) {}
void MainWindow::SerachEyeMode(short) {}
void MainWindow::ModeChangeWaveform(short) {}
void MainWindow::ExtParamSet(short) {}
void MainWindow::CaptureClear() {}
void MainWindow::CaptureClearMulti() {}
void MainWindow::CaptureClearAll() {}
void MainWindow::CaptureClearFrame(short window)
{
    const short w = GetWindow(window);
    last_mem->lstPresetData[w].pstDisplay.captureDisplay = 0;
    send_parameter(669, w, 0);
    if (GetDispMode(0, -1) == 7) {
        TagExec(0, 255, nullptr, 7);
        MainMenuDisply(255, realDisp, -1);
    }
}
