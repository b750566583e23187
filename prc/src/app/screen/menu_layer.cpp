// The menu layer's services to the display shell: the window, board and
// display-mode queries, which read the parameter mirror, the page records
// and menu copies, and the start-up of the menu layer. The menu engine, its
// page tables and the mode tasks come with the menu layer itself; until
// then their entry points here do nothing (docs/pending.md).

#include "QD_SoSelect.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

#define MENU_PAGE_DEFINE(name) TOP name[MENU_PAGE_COUNT];
MENU_PAGES(MENU_PAGE_DEFINE)
#undef MENU_PAGE_DEFINE

TOP *realDisp;
TOP *chRealDisp[4];
SUB_POP *realPopDisp;

T_SDI_CONFIG tSdiConfigD;
T_WFM tWaveD;
T_PICTURE tPictureD;
T_STATUS_SDI tStatusD;
T_SYSTEM tSystemD;
T_PANEL tPanel;
int16_t tDebugMenu[32];

struct T_S_LOG {};
T_S_LOG tSlog;

namespace {

enum { ID_COMPOSITE = 5, ID_NONE = 63 };
const unsigned short P_PICTURE_MODE = 849, P_STATUS_MODE = 1119, P_CAPTURE_DISPLAY = 669;

PRESET_DATA_ST &window_data(short w) { return last_mem->lstPresetData[w]; }

short board_type(int16_t id) { return id & 0x3F; }

} // namespace

short MainWindow::GetWindow(short window) { return window == -1 ? last_mem->lstPanel.displayNo : window; }

short MainWindow::GetSlot(short window) { return window_data(GetWindow(window)).pstDisplay.inputNo; }

short MainWindow::GetIdSub(short slot)
{
    if (slot == -1)
        return ID_NONE;
    return slot >= 0 && slot < 6 ? board_type(last_mem->lstBoadId.idSlot[slot]) : 0;
}

short MainWindow::GetIdSub_Real(short slot)
{
    if (slot == -1)
        return ID_NONE;
    return slot >= 0 && slot < 6 ? board_type(last_mem->lstRealBoadId.idSlot[slot]) : 0;
}

short MainWindow::GetId(short window) { return GetIdSub(GetSlot(window)); }

short MainWindow::GetAb(short window, short both)
{
    const short w = GetWindow(window);
    const short s = GetSlot(w);
    if (s < 0 || s > 3)
        return 0;
    const CONFIG_INPUT_ST &slot = last_mem->lstConfigInput[s];
    short ch;
    if (GetId(w) == ID_COMPOSITE) {
        ch = slot.pstAnalogConfig.inputCh;
    } else {
        const short link = slot.pstSdiConfig.linkFormat;
        if (link != 0 && link != 3 && link != 4)
            return both ? 2 : 0;
        ch = window_data(w).pstWfm.inputCh;
    }
    return ch == -1 ? 0 : ch;
}

short MainWindow::GetDispMode(unsigned char kind, short window)
{
    if (kind == 0) {
        const T_PANEL &panel = last_mem->lstPanel;
        if (panel.systemMode == 1)
            return 8;
        if (panel.captureMode == 1)
            return 7;
        if (panel.presetMode == 1)
            return 9;
        if (panel.presetMode == 2)
            return 10;
    }
    return window_data(GetWindow(window)).pstDisplay.mode;
}

// Placeholder: the video format index comes with the menu layer.
short MainWindow::GetFormat(short) { return 0; }

short MainWindow::GetHdSd(short window)
{
    const short fmt = GetFormat(window);
    return fmt == 22 || fmt == 23 ? 1 : 0;
}

short MainWindow::GetStatusModeSet(short window) { return window_data(GetWindow(window)).pstStatSdi.statusMode; }
short MainWindow::GetPictureModeSet(short window) { return window_data(GetWindow(window)).pstPicture.mode; }

void MainWindow::StatusModeSet(short page, short window)
{
    const short w = GetWindow(window);
    window_data(w).pstStatSdi.statusMode = page;
    if (w == GetWindow(-1))
        tStatusD.statusMode = page;
    send_parameter(P_STATUS_MODE, w, page);
}

void MainWindow::PictureModeSet(short page, short window)
{
    const short w = GetWindow(window);
    window_data(w).pstPicture.mode = page;
    if (w == GetWindow(-1))
        tPictureD.mode = page;
    send_parameter(P_PICTURE_MODE, w, page);
}

void MainWindow::CaptureClearFrame(short window)
{
    const short w = GetWindow(window);
    window_data(w).pstDisplay.captureDisplay = 0;
    send_parameter(P_CAPTURE_DISPLAY, w, 0);
    if (GetDispMode(0, -1) == 7) {
        TagExec(0, 255, nullptr, 7);
        MainMenuDisply(255, realDisp, -1);
    }
}

void MainWindow::NextErase() { TabErase(1); }

// Placeholders until the menu engine, page codes and tasks are built.
void MainWindow::RecallMenuDataMake(short, TOP *, char) {}
void MainWindow::MainMenuDisply(unsigned short, TOP *, short) {}
void MainWindow::TagExec(unsigned char, short, SUB_POP *, unsigned char) {}
void MainWindow::FromResetMake() {}
void MainWindow::key_command(int) {}
void MainWindow::encorder_sel(int) {}
void MainWindow::LoadS_logGet(T_S_LOG *, short) {}

// The parts of the menu layer's start-up that the shell relies on: the
// edition, the display-state defaults and the release of the key lock. The
// task start-ups, fonts, codecs and first menus come with the menu layer.
void MainWindow::ini_pcb()
{
    InitSoSelect();
    tDebugMenu[DEBUG_MENU_EDITION] = GetSoSelect();

    listBoxTimedOut = 0;
    tDispQt.menuCopyEnable = 0;
    tDispQt.csLogFileName = "CSLOG";
    tDispQt.logFileName = "LOG";
    tDispQt.qLogFileName = "QLOG";
    tDispQt.netQFileName = "NETQ";
    tDispQt.dumpFileName = "DUMP";
    tDispQt.loudnessFileName = "LOUDNESS";
    tDispQt.captureFileName = " ";
    tDispQt.veFileName = "VE";
    tDispQt.listPosition = 0;
    tDispQt.idle = 1;
    tDispQt.veSelect = 0;
    tDispQt.menuVariant = 0;
    tDispQt.memoryPageVariant = 0;
    for (int w = 0; w < 4; w++) {
        tDispQt.ccCount608[w] = 1;
        tDispQt.ccCount708[w] = 3;
        tDispQt.ccCountArib[w] = 1;
    }

    last_mem->lstSystem.soQvbKeylock = 0;
    tSystemD.soQvbKeylock = 0;
    comm->soQvbKeylock_Network = 0;
}
