// The MPEG unit's PID-select mode and its error-setup sub-mode, with the
// handler pair of their two pages, and the MPEG status page choice.
//
// PID-select puts the MPEG slot's decoded picture on window 3 of a
// four-window layout under the MPEG PID form; leaving it gives back what
// entry changed (window 3's input and mode, the layout) and then re-reads
// the parameter store, so that settings made meanwhile (the error setup, a
// remote change) stay in the mirror as c_core holds them.

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "mpeg_pid.h"
#include "QD_TaskMpegSub.h"
#include "QD_menu_request.h"
#include "win_main.h"

using namespace menu_page;

namespace {

enum : unsigned short {
    P_MULTI_SEL = 11, P_MULTI_MODE = 12, P_INPUT_NO = 663, P_ERR_FREEZE = 643, P_MPEG_STATUS_MODE = 1710,
};
enum { TASK_MPEG = 11, MPEG_PID_FORM = 27 };
const short PID_WINDOW = 3;  // the window that shows the decoded picture
const uint8_t NONE[] = {0};

} // namespace

bool isMpegSemiAutoSearch() { return tMpegConfigD.semiAutoSearch == 0; }

bool MainWindow::IsMpegPidSelectMode() { return mpegPidSelectMode == 1; }
bool MainWindow::IsMpegErrorSetupMode() { return mpegErrorSetupMode == 1; }

void MainWindow::MpegStatusModeSet(short page)
{
    const short w = GetWindow(-1);
    tMpegStatD.statusMode = window_data(w).pstMpegStatus.statusMode = page;
    send_parameter(P_MPEG_STATUS_MODE, w, page);
}

void MainWindow::EnterMpegPidSelectMode(short slot)
{
    mpegPidSelectMode = 1;
    T_DISPLAY &pidWindow = window_data(PID_WINDOW).pstDisplay;
    tagBak = pidWindow.inputNo;
    pidWindow.inputNo = slot;
    send_parameter(P_INPUT_NO, PID_WINDOW, slot);
    modeBak = pidWindow.mode;
    SetDispMode(MODE_PICTURE, PID_WINDOW, 1);

    multiModeBak = tPanel.displayMultiMode;
    multiSelBak = tPanel.displayMultiSel;
    displayNoBak = tPanel.displayNo;
    tPanel.displayMultiMode = last_mem->lstPanel.displayMultiMode = 1;  // four windows
    tPanel.displayMultiSel = last_mem->lstPanel.displayMultiSel = 0;    // multi-window
    send_parameter(P_MULTI_MODE, PID_WINDOW, 1);
    send_parameter(P_MULTI_SEL, tPanel.displayNo, 0);

    // c_core keeps the layout to come back to in slot 0's freeze area.
    T_MPEG_CONFIG &keep = last_mem->lstConfigInput[0].pstMpegConfig;
    const short kept[] = {0, (short)multiSelBak, (short)multiModeBak, tagBak, modeBak};
    int16_t T_MPEG_CONFIG::*const members[] = {&T_MPEG_CONFIG::errFreeze, &T_MPEG_CONFIG::errFreezeAreaUp,
                                               &T_MPEG_CONFIG::errFreezeAreaLo, &T_MPEG_CONFIG::errFreezeAreaLeft,
                                               &T_MPEG_CONFIG::errFreezeAreaRight};
    for (int i = 0; i < 5; i++) {
        keep.*members[i] = kept[i];
        send_parameter((unsigned short)(P_ERR_FREEZE + i), 0, kept[i]);
    }
    disp_scale_all();
    SetDispMode(MODE_SYSTEM, -1, 1);
}

void MainWindow::ExitMpegPidSelectMode()
{
    if (!IsMpegPidSelectMode())
        return;
    if (IsMpegErrorSetupMode())
        ExitMpegErrorSetupMode();
    mpegPidSelectMode = 0;

    window_data(PID_WINDOW).pstDisplay.inputNo = tagBak;
    send_parameter(P_INPUT_NO, PID_WINDOW, tagBak);
    SetDispMode(modeBak, PID_WINDOW, 1);

    tPanel.displayMultiSel = last_mem->lstPanel.displayMultiSel = multiSelBak;
    tPanel.displayNo = last_mem->lstPanel.displayNo = displayNoBak;
    tPanel.displayMultiMode = last_mem->lstPanel.displayMultiMode = multiModeBak;
    send_parameter(P_MULTI_MODE, PID_WINDOW, (short)multiModeBak);
    send_parameter(P_MULTI_SEL, tPanel.displayNo, (short)multiSelBak);

    last_mem->lstConfigInput[0].pstMpegConfig.errFreeze = 1;
    send_parameter(P_ERR_FREEZE, 0, 1);

    read_kt3470_parameter();
    ParamCopy(-1, -1);
    disp_scale_all();
    SetDispMode(MODE_SYSTEM, -1, 1);
}

// The open MPEG PID form, or null.
MPEG_PID *MainWindow::MpegPidForm() { return tDispQt.formNo == MPEG_PID_FORM ? tabMpegPid : nullptr; }

void MainWindow::EnterMpegErrorSetupMode(short)
{
    MPEG_PID *form = MpegPidForm();
    const short s = form ? form->GetTagData() : -1;
    if (s < 0 || s > 3)
        return;
    form->showErrorSetupTab(last_mem->lstConfigInput[s].pstMpegConfig);
    mpegErrorSetupMode = 1;
}

void MainWindow::ExitMpegErrorSetupMode()
{
    if (MPEG_PID *form = MpegPidForm())
        form->hideErrorSetupTab();
    mpegErrorSetupMode = 0;
}

void MainWindow::SendMpegConfig()
{
    MPEG_PID *form = MpegPidForm();
    const short s = form ? form->GetTagData() : -1;
    if (s < 0 || s > 3)
        return;
    if (s == GetSlot(GetWindow(-1)))
        tMpegConfigD = form->FlagExec(tMpegConfigD);
    T_MPEG_CONFIG &config = last_mem->lstConfigInput[s].pstMpegConfig;
    config = form->FlagExec(config);
    for (const MpegErrorSetting &e : MPEG_ERROR_SETTINGS)
        send_parameter(e.id, s, config.*e.member);
}

void MainWindow::TagMpegExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMpegExec", tag, line);
    MPEG_PID *form = MpegPidForm();
    const short slot = form ? form->GetTagData() : -1;
    switch (tag) {
    case 0:
    case 1:
    case 6:
        break;
    case 2:
    case 3:
    case 4:
        if (slot >= 0 && slot < 4)
            (tag == 2 ? MpegPidSelectDecodePmt : tag == 3 ? MpegPidSelectDecodeVideo : MpegPidSelectDecodeAudio)(slot);
        break;
    case 5:
        EnterMpegErrorSetupMode(0);
        break;
    case 8:
        SendMpegConfig();
        ExitMpegErrorSetupMode();
        break;
    case 9:
    case 10:
        TabChangeTab(tag == 9 ? -1 : 1);
        break;
    case 11:
        ExitMpegErrorSetupMode();
        break;
    default:  // up menu: the form closes with its changes, which ends the mode
        tag = 0;
        TabErase(0);
        break;
    }
    // Every item goes to the MPEG task as it is (kind 1).
    static const uint8_t KNOWN[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 0};
    static const TagList tags = {KNOWN, NONE};
    Menu2Task(request_for(TASK_MPEG, tags, tag, pop_value(line)));
}

void MainWindow::TagMpegDispExec(short tag, SUB_POP *line) { RecordPageHandler("TagMpegDispExec", tag, line); }
