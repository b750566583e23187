// The task dispatcher: a menu request, with the active window filled in,
// goes to the mode task its task number and the window's board name, after
// the working copies the task reads are stored into the mirror. Also the
// start-up hooks of the tasks, the scale redraw after a request of kind 2,
// and the steps the tasks share.

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_DID_SDID = 1175 };
const unsigned char STORE = 1;

using Task = void (MainWindow::*)(T_MENU2TASK);
using Store = void (*)(MainWindow &, short window);

// One row per task number: what is stored first, and the task by board.
struct TaskRow {
    Store store;
    Task composite, mpeg, other;
    bool pictureConfig;  // also the picture configuration, for the other boards
};

const TaskRow TASKS[] = {
    {[](MainWindow &m, short w) { m.ParamWave(STORE, w, -1); }, &MainWindow::exe_AnalogWaveFormTsk,
     &MainWindow::exe_MpegWaveFormTsk, &MainWindow::exe_WaveFormTsk, false},
    {[](MainWindow &m, short w) { m.ParamVector(STORE, w, -1); }, &MainWindow::exe_AnalogVectorTsk,
     &MainWindow::exe_MpegVectorTsk, &MainWindow::exe_VectorTsk, false},
    {[](MainWindow &m, short w) { m.ParamAudio(STORE, w, -1); }, &MainWindow::exe_AudioTsk,
     &MainWindow::exe_AudioTsk, &MainWindow::exe_AudioTsk, false},
    {[](MainWindow &m, short w) { m.ParamPicture(STORE, w, -1); }, &MainWindow::exe_AnalogPictureTsk,
     &MainWindow::exe_MpegPictureTsk, &MainWindow::exe_PictureTsk, true},
    {[](MainWindow &m, short w) { m.ParamStatusSdi(STORE, w, -1); }, &MainWindow::exe_AnalogStatusTsk,
     &MainWindow::exe_MpegStatusTsk, &MainWindow::exe_StatusTsk, false},
    {[](MainWindow &m, short) { m.ParamCapture(STORE, -1); }, &MainWindow::exe_CaptureTsk,
     &MainWindow::exe_CaptureTsk, &MainWindow::exe_CaptureTsk, false},
    {[](MainWindow &m, short w) {
         m.ParamSystem(STORE, -1);
         m.ParamAudioConfig(STORE, w, -1);
         m.ParamSdiConfig(STORE, w, -1);
         m.ParamEyeConfig(STORE, w, -1);
         m.ParamAnalogConfig(STORE, w, -1);
         m.ParamMpegConfig(STORE, w, -1);
     },
     &MainWindow::exe_SystemTsk, &MainWindow::exe_SystemTsk, &MainWindow::exe_SystemTsk, false},
    {nullptr, &MainWindow::exe_MemoryTsk, &MainWindow::exe_MemoryTsk, &MainWindow::exe_MemoryTsk, false},
    {nullptr, &MainWindow::exe_RecallTsk, &MainWindow::exe_RecallTsk, &MainWindow::exe_RecallTsk, false},
    {nullptr, nullptr, nullptr, nullptr, false},
    {[](MainWindow &m, short w) { m.ParamEye(STORE, w, -1); }, &MainWindow::exe_EyeTsk, &MainWindow::exe_EyeTsk,
     &MainWindow::exe_EyeTsk, false},
    {nullptr, &MainWindow::exe_MpegTsk, &MainWindow::exe_MpegTsk, &MainWindow::exe_MpegTsk, false},
};

} // namespace

void MainWindow::exe_MenuTsk(T_MENU2TASK request)
{
    if (request.kind != 1 && request.kind != 2)
        return;
    if (last_mem->lstPanel.displayNo == tPanel.displayNo)
        ParamCopy(-1, -1);
    request.window = last_mem->lstPanel.displayNo;
    ParamPanel(STORE, -1);
    ParamDisplay(STORE, request.window, -1);
    keep_latest(menuTaskLog, request);
    if (request.task < sizeof(TASKS) / sizeof(TASKS[0])) {
        const TaskRow &t = TASKS[request.task];
        const short id = GetId(-1);
        if (t.store)
            t.store(*this, request.window);
        if (t.pictureConfig && id != ID_COMPOSITE && id != ID_MPEG)
            ParamPicConfig(STORE, request.window, -1);
        const Task task = id == ID_COMPOSITE ? t.composite : id == ID_MPEG ? t.mpeg : t.other;
        if (task)
            (this->*task)(request);
    }
    if (request.kind == 2)
        exe_ScaleTsk();
}

void MainWindow::exe_ScaleTsk()
{
    if (tPanel.displayNo >= 0 && tPanel.displayNo <= 3)
        disp_scale(tPanel.displayNo, -1);
}

// Only the system task's hook does something at start-up.
#define MODE_TASK_HOOK_EMPTY(name) void MainWindow::ini_##name##Tsk() {}
MODE_TASK_HOOK_EMPTY(WaveForm) MODE_TASK_HOOK_EMPTY(Vector) MODE_TASK_HOOK_EMPTY(Status) MODE_TASK_HOOK_EMPTY(Scale)
MODE_TASK_HOOK_EMPTY(Recall) MODE_TASK_HOOK_EMPTY(Picture) MODE_TASK_HOOK_EMPTY(Eye) MODE_TASK_HOOK_EMPTY(Memory)
MODE_TASK_HOOK_EMPTY(Capture) MODE_TASK_HOOK_EMPTY(Audio) MODE_TASK_HOOK_EMPTY(AnalogWaveForm)
MODE_TASK_HOOK_EMPTY(AnalogVector) MODE_TASK_HOOK_EMPTY(AnalogPicture) MODE_TASK_HOOK_EMPTY(AnalogStatus)
#undef MODE_TASK_HOOK_EMPTY
void MainWindow::ini_SystemTsk() { iniSystemTopF6(); }

// --- steps the tasks share -------------------------------------------------------

// A window on its status page searches its ANC packets again for the input
// it now shows.
void MainWindow::DidSdidRefresh(short window)
{
    if (GetDispMode(1, window) == MODE_STATUS)
        send_parameter(P_DID_SDID, window, 0);
}

// The window shows a 3G-SDI unit whose links work together.
bool MainWindow::Linked3g(short window)
{
    const short slot = GetSlot(window);
    return GetId_Real(window) == ID_3G && slot >= 0 && slot < 4 &&
           last_mem->lstConfigInput[slot].pstSdiConfig.linkType == 0;
}
