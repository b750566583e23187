// The system task: a menu item of the system pages becomes the system
// parameter; a shared source mode makes the input, channel and reference of
// all windows follow, and the system initialisation waits on the event loop
// until c_core has re-read its store, then rebuilds the mirror and the menus.
// Also the MPEG task of the PID form.

#include "QD_Task.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "mpeg_pid.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_SOURCE_MODE = 95, P_ASPECT = 179, P_LOUDNESS_RESET = 478, P_SYSTEM_INIT = 102, P_DATE_YEAR = 44,
    P_MPEG_SEMI_AUTO = 617, P_MPEG_PID_DISP = 640,
};
const int MPEG_PID_FORM = 27;
const int SYSTEM_INIT_WAIT_MS = 10000;

const TaskItem<T_SYSTEM> SYSTEM_ITEMS[] = {
    {12, 42, nullptr}, {13, 43, nullptr}, {14, 100, nullptr}, {16, 55, nullptr}, {17, 96, nullptr},
    {19, 56, nullptr}, {27, 101, nullptr}, {48, 198, nullptr},
};

// The six date words, year to second (44-49).
int16_t T_SYSTEM::*const DATE_FIELDS[] = {&T_SYSTEM::dateYear, &T_SYSTEM::dateMonth, &T_SYSTEM::dateDay,
                                          &T_SYSTEM::dateHour, &T_SYSTEM::dateMinute, &T_SYSTEM::dateSecond};

} // namespace

void MainWindow::exe_SystemTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    if (send_task_item(SYSTEM_ITEMS, last_mem->lstSystem, request.tag, w, v))
        return;
    switch (request.tag) {
    case 11:
        send_parameter(P_SOURCE_MODE, w, v);
        if (last_mem->lstSystem.sourceMode == 0)
            for (uint8_t item : {45, 41, 44}) {
                T_MENU2TASK follow = request;
                follow.tag = item;
                exe_WaveFormTsk(follow);
            }
        return;
    case 15:
        disp_scale_all();
        send_parameter(P_ASPECT, w, v);
        return;
    case 26:
        for (int i = 0; i < 6; i++)
            send_parameter(P_DATE_YEAR + i, w, tSystemD.*DATE_FIELDS[i]);
        return;
    case 33: {
        comm->prmAllRead = 0;
        const short slot = convert_window_to_slot(w);
        if (get_id(slot) == ID_AUDIO_LOUDNESS) {
            send_parameter(P_LOUDNESS_RESET, w, 0);
            const T_AUDIO &audio = last_mem->lstPresetData[w & 3].pstAudio;
            if (tAudioD.noCh == 1 || (audio.audDolby != 1 && audio.mixMode != 0))
                SubMessage(7, 15000);
        }
        send_parameter(P_SYSTEM_INIT, w, v);
        KeyFrameWait([] { return comm->prmAllRead != 0; }, SYSTEM_INIT_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: system initialisation not confirmed within 10 s", [this](bool done) {
                         if (done)
                             SystemInitDone();
                     });
        return;
    }
    default:
        if (request.tag >= 51 && request.tag <= 56)
            send_parameter(P_DATE_YEAR + request.tag - 51, w, last_mem->lstSystem.*DATE_FIELDS[request.tag - 51]);
        return;
    }
}

// After c_core has re-read its store: the status clocks start again, the
// mirror is read anew and every window's menus are rebuilt.
void MainWindow::SystemInitDone()
{
    T_DISP_QT &d = tDispQt;
    for (uint8_t *clock : {d.sdiResetHour, d.sdiResetMinute, d.sdiResetSecond})
        memset(clock, 0, 8);
    for (uint8_t *clock : {d.audioResetHour, d.audioResetMinute, d.audioResetSecond})
        memset(clock, 0, 4);
    read_kt3470_parameter();
    initProcess(0);
}

void MainWindow::exe_MpegTsk(T_MENU2TASK request)
{
    if (tDispQt.formNo != MPEG_PID_FORM || !tabMpegPid)
        return;
    if (request.tag == 1)
        send_parameter(P_MPEG_SEMI_AUTO, tabMpegPid->GetTagData(), request.value);
    else if (request.tag == 6)
        send_parameter(P_MPEG_PID_DISP, tabMpegPid->GetTagData(), request.value);
}
