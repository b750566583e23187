// The menu layer's services to the display shell: the window, board and
// display-mode queries, which read the parameter mirror, the display-mode
// changes that report to c_core, the time-since-reset clocks and the
// start-up of the menu layer. The menu engine is QD_menu.cpp, the mirroring
// of the working copies QD_menu_data.cpp.

#include "QD_SoSelect.h"
#include "QD_Stoplux.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

TOP *realDisp;
TOP *chRealDisp[4];
SUB_POP *realPopDisp;
uint8_t tEtc;
uint8_t chEtc[4];
short eyeBoardVer = -1;
int16_t tDebugMenu[32];

namespace {

enum : unsigned short {
    P_SYSTEM_MODE = 8, P_CAPTURE_MODE = 9, P_PRESET_MODE = 14,
    P_DISPLAY_MODE = 666, P_PICTURE_MODE = 849, P_STATUS_MODE = 1119,
};

short board_type(int16_t id) { return id & 0x3F; }

// The slot's settings; null for a window without an input.

// Advances every clock of a group by n seconds; hours run 0..99.
void advance_clocks(uint8_t *hour, uint8_t *minute, uint8_t *second, int clocks, int n)
{
    for (int i = 0; i < n; i++)
        for (int c = 0; c < clocks; c++) {
            if (second[c] <= 58) {
                second[c]++;
                continue;
            }
            second[c] = 0;
            if (minute[c] <= 58) {
                minute[c]++;
                continue;
            }
            minute[c] = 0;
            hour[c] = hour[c] > 98 ? 0 : hour[c] + 1;
        }
}

// Seconds since the group's last-seen tick, counted in the ones digit of
// the wall-clock second the clock display wrote.
void advance_group(uint8_t *hour, uint8_t *minute, uint8_t *second, int clocks, uint8_t &last, uint8_t cur)
{
    if (cur % 10 == last % 10)
        return;
    int n = cur % 10 - last % 10;
    if (n < 0)
        n += 10;
    last = cur;
    advance_clocks(hour, minute, second, clocks, n);
}

} // namespace

short get_id(short slot)
{
    if (slot == -1)
        return ID_NONE;
    return slot >= 0 && slot < 4 ? board_type(last_mem->lstBoadId.idSlot[slot]) : 0;
}

short convert_window_to_slot(short window)
{
    if (window < 0 || window > 3)
        return -1;
    const short input = window_data(window).pstDisplay.inputNo;
    if (input < 0 || input > 3)
        return -1;
    for (short s = 0; s < 4; s++)
        if (get_id(s) == ID_AUDIO || get_id(s) == ID_AUDIO_LOUDNESS)
            return s;
    return -1;
}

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

short MainWindow::GetRealIdSub(short slot) { return GetIdSub_Real(slot); }

short MainWindow::GetVerSub(short slot)
{
    if (slot == -1)
        return 3;
    return slot >= 0 && slot < 6 ? (last_mem->lstBoadId.idSlot[slot] >> 8) & 3 : 0;
}

short MainWindow::GetId(short window) { return GetIdSub(GetSlot(window)); }
short MainWindow::GetId_Real(short window) { return GetIdSub_Real(GetSlot(window)); }
short MainWindow::GetVer(short window) { return GetVerSub(GetSlot(window)); }

short MainWindow::GetEyeVerSub(short)
{
    if (eyeBoardVer != -1)
        return eyeBoardVer;
    for (short s = 0; s < 4; s++) {
        const short real = GetRealIdSub(s);
        if (real == ID_EYE)
            return eyeBoardVer = GetVerSub(s);
        if (real == ID_EYE_NEW || real == ID_EYE_3G)
            return eyeBoardVer = GetVerSub(s) + 3;
    }
    return -1;
}

short MainWindow::GetEyeVer(short window) { return GetEyeVerSub(window); }

namespace {
bool status_board(short type) { return type == 1 || type == ID_COMPOSITE || type == ID_MPEG || type == ID_3G; }
} // namespace

short MainWindow::GetIdStatus(short window) { return status_board(GetId(window)) ? 1 : 0; }
short MainWindow::GetIdStatusSlot(short slot) { return status_board(GetIdSub(slot)) ? 1 : 0; }

short MainWindow::GetIdSearch(short type)
{
    for (short s = 0; s < 6; s++)
        if (GetIdSub(s) == type)
            return 1;
    return 0;
}

short MainWindow::GetRealIdSearch(short type)
{
    for (short s = 0; s < 6; s++)
        if (GetRealIdSub(s) == type)
            return 1;
    return 0;
}

short MainWindow::GetIdSearchInputSlot(short type)
{
    for (short s = 0; s < 4; s++)
        if (GetIdSub(s) == type)
            return 1;
    return 0;
}

short MainWindow::GetIdSearchDetect()
{
    for (short s = 0; s < 4; s++)
        if (GetIdSub(s) != ID_NONE)
            return 1;
    return 0;
}

// A window without input has no eye unit bound to it (an eye unit's relSlot
// of -1 means "bound to none", not "bound to the window without input").
short MainWindow::GetEyeSlotSearch(short window)
{
    const short slot = GetSlot(window);
    if (slot < 0 || slot > 3)
        return -1;
    for (short s = 0; s < 4; s++)
        if (GetIdSub(s) == ID_EYE)
            return last_mem->lstConfigInput[s].pstEyeConfig.relSlot == slot ? s : -1;
    return -1;
}

// The link shown: the composite unit's own channel, else the window's; a
// dual-link slot shows both (2) or A. `single` lists the link formats that
// count as a single link. A window without input shows link 0.
short MainWindow::LinkShown(short window, short both, bool level_modes_single)
{
    const short w = GetWindow(window);
    const CONFIG_INPUT_ST *slot = slot_data(GetSlot(w));
    if (!slot)
        return 0;
    short ch;
    if (GetId(w) == ID_COMPOSITE) {
        ch = slot->pstAnalogConfig.inputCh;
    } else {
        const short link = slot->pstSdiConfig.linkFormat;
        const bool single = link == 0 || (level_modes_single && (link == 3 || link == 4));
        if (!single)
            return both ? 2 : 0;
        ch = window_data(w).pstWfm.inputCh;
    }
    return ch == -1 ? 0 : ch;
}

short MainWindow::GetAb(short window, short both) { return LinkShown(window, both, true); }
short MainWindow::GetAb(short both) { return GetAb(-1, both); }
short MainWindow::GetAb3gDisCh(short window, short both) { return LinkShown(window, both, false); }
short MainWindow::GetAb3gDisCh(short both) { return GetAb(-1, both); }

short MainWindow::GetDispMode(unsigned char kind, short window)
{
    short w = GetWindow(window);
    if (w == -1)
        w = 0;
    if (kind > 2)
        return 0;
    if (kind != 1) {
        const T_PANEL &panel = last_mem->lstPanel;
        if (panel.systemMode == 1)
            return MODE_SYSTEM;
        if (panel.captureMode == 1)
            return MODE_CAPTURE;
        if (panel.presetMode == 1)
            return MODE_MEMORY;
        if (panel.presetMode == 2)
            return MODE_RECALL;
        if (kind == 2)
            return MODE_NONE;
    }
    return window_data(w).pstDisplay.mode;
}

void MainWindow::SetDispMode(short mode, short window, short send) { ChangeDispMode(mode, window, send, true); }
void MainWindow::SetDispModeSub(short mode, short window, short send) { ChangeDispMode(mode, window, send, false); }

// Modes -1, 0..6 and 12 are a window's own and leave the instrument-wide
// modes (always, or with `clear_always` false only on the active window);
// 7..10 select one instrument-wide mode, 11 none, any other changes nothing.
// DEBUG is never reported.
void MainWindow::ChangeDispMode(short mode, short window, short send, bool clear_always)
{
    short w = GetWindow(window);
    if (w == -1)
        w = 0;
    // The instrument-wide mode each value selects: system, capture, preset.
    struct Overlay { short mode, system, capture, preset; };
    static const Overlay OVERLAYS[] = {
        {MODE_CAPTURE, 0, 1, 0}, {MODE_SYSTEM, 1, 0, 0}, {MODE_MEMORY, 0, 0, 1},
        {MODE_RECALL, 0, 0, 2}, {MODE_NONE, 0, 0, 0},
    };
    auto set_overlay = [](const Overlay &o) {
        for (T_PANEL *p : {&last_mem->lstPanel, &tPanel}) {
            p->systemMode = o.system;
            p->captureMode = o.capture;
            p->presetMode = o.preset;
        }
    };
    if ((mode >= -1 && mode <= MODE_DEBUG) || mode == 12) {
        window_data(w).pstDisplay.mode = mode;
        if (w == GetWindow(-1))
            tDisplay.mode = mode;
        if (clear_always || w == GetWindow(-1))
            set_overlay(OVERLAYS[4]);
    } else {
        for (const Overlay &r : OVERLAYS)
            if (r.mode == mode)
                set_overlay(r);
    }
    if (send != 1 || mode == MODE_DEBUG)
        return;
    send_parameter(P_DISPLAY_MODE, w, window_data(w).pstDisplay.mode);
    send_parameter(P_SYSTEM_MODE, w, tPanel.systemMode);
    send_parameter(P_CAPTURE_MODE, w, tPanel.captureMode);
    send_parameter(P_PRESET_MODE, w, tPanel.presetMode);
}

void MainWindow::FromResetMake()
{
    T_DISP_QT &d = tDispQt;
    advance_group(d.sdiResetHour, d.sdiResetMinute, d.sdiResetSecond, 8, d.sdiResetLastTick, d.sdiResetTick);
    advance_group(d.audioResetHour, d.audioResetMinute, d.audioResetSecond, 4, d.audioResetLastTick,
                  d.audioResetTick);
    advance_group(d.mpegResetHour, d.mpegResetMinute, d.mpegResetSecond, 4, d.mpegResetLastTick, d.mpegResetTick);
}

short MainWindow::GetWaveSweep(short window) { return window_data(GetWindow(window)).pstWfm.sweepMode; }
short MainWindow::GetMpegWfmSweep(short window) { return window_data(GetWindow(window)).pstMpegWfm.sweepMode; }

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
    if (page == 0)
        tSlog.filePageOpen = 0;
    send_parameter(P_PICTURE_MODE, w, page);
}

// Closes an open setup form without applying it; nothing without one.
void MainWindow::NextErase()
{
    if (GetTabStatus())
        TabErase(1);
}

short MainWindow::GetEdition() { return tDebugMenu[DEBUG_MENU_EDITION]; }
