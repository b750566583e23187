// The memory task (store, delete and load of presets and option-key files,
// the copies of all presets) and the recall task with the preset recall.
// c_core writes and reads the preset files; each request waits on the event
// loop for its hand-over flag, bounded, with a message on time-out.

#include <QFile>

#include <memory>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

enum : short { FILE_KIND_PRESET = 5, FILE_KIND_VE = 7 };
enum : unsigned short {
    P_PRESET_FILENAME = 103,
    P_STORE_PRESET = 110,
    P_RECALL_PRESET = 114,
    P_COPY_TO_USB = 116,
    P_COPY_TO_INTERNAL = 117,
    P_SYNC_DONE = 118,
};
const int RECALL_KEYS = 6;
const uint16_t DONE = 1, COPY_NO_SPACE = 2;
// Bounds of the waits on c_core: a preset is written or read in well under
// a second, a copy of all presets to or from USB memory takes longer.
const int PRESET_WAIT_MS = 30000, COPY_WAIT_MS = 120000, POLL_1S = 1000;

} // namespace

// The start of a file operation: indicator on, its message in the file
// list's line, and an empty box that lets the screen repaint.
void MainWindow::MemoryFileStart(const char *message)
{
    usbMemoryColor(1);
    if (message)
        FileViewMessage(message);
    SubMessage(MESSAGE_REPAINT, 0);
}

void MainWindow::MemoryFileEnd()
{
    if (FILE_VIEW *list = OpenFileView())
        list->setMessageErase();
    FileList(0);
    usbMemoryColor(0);
}

// The store and delete keys act on the list's chosen row. A key pressed
// since the page opened may have closed the list (a mode key the window's
// unit cannot show closes it all the same): the list comes back, saying
// that nothing was done.
bool MainWindow::MemoryListShown()
{
    if (OpenFileView() && tDispQt.currentFileName)
        return true;
    printf("GUI: memory page key without a file list\n");
    TabMake(FILE_LIST_FORM, -1);
    FileViewMessage("No file chosen: choose one, then press again.");
    return false;
}

void MainWindow::exe_MemoryTsk(T_MENU2TASK request)
{
    switch (request.tag) {
    case 9:
    case 10:
        if (tDispQt.fileKind != FILE_KIND_VE && !MemoryListShown())
            return;
        MemoryFileStart("Saving file - Please wait.");
        if (tDispQt.fileKind == FILE_KIND_VE) {
            SaveFileVe();
            MemoryFileEnd();
            return;
        }
        FilenameSend(tDispQt.currentFileName);
        comm->pstDone = 0;
        send_parameter(P_STORE_PRESET, 0, 0);
        // A store that failed (or never ended) says so: the list shows what
        // the preset memory really holds.
        KeyFrameWait([] { return comm->pstDone != 0; }, KeyWaitBound(PRESET_WAIT_MS),
                     "GUI: preset store not finished within 30 s", [this](bool) {
                         MemoryFileEnd();
                         if (comm->pstDone != DONE)
                             UsbSizeCheck(0);
                     });
        return;
    case 13:
        if (!MemoryListShown())
            return;
        MemoryFileStart("Deleting file - Please wait.");
        OpenFileView()->SelectFileRemove();
        comm->syncDone = 0;
        send_parameter(P_SYNC_DONE, 0, 0);
        KeyFrameWait([] { return comm->syncDone != 0; }, KeyWaitBound(PRESET_WAIT_MS),
                     "GUI: delete not synced within 30 s", [this](bool) { MemoryFileEnd(); });
        return;
    case 15:
        MemoryFileStart("Loading file - Please wait.");
        if (tDispQt.fileKind == FILE_KIND_VE)
            LoadFileVe();
        MemoryFileEnd();
        return;
    case 17:
        FileViewMessage("Copying USB data to Internal memory.");
        return;
    case 20:
        FileViewMessage("Copying Internal data to USB memory.");
        return;
    case 18:
    case 21: {
        MemoryFileStart(nullptr);
        comm->pstCpyDone = 0;
        send_parameter(request.tag == 18 ? P_COPY_TO_INTERNAL : P_COPY_TO_USB, 0, 0);
        // A copy that could not be made shows it once; one refused for a
        // broken preset on the USB memory says so.
        auto warned = std::make_shared<bool>(false);
        KeyFrameWait(
            [this, warned] {
                if (comm->pstCpyDone == COPY_NO_SPACE && !*warned) {
                    *warned = true;
                    UsbSizeCheck(0);
                }
                return comm->pstCpyDone != 0;
            },
            KeyWaitBound(COPY_WAIT_MS), "GUI: preset copy not finished within 120 s", [this](bool) {
                MemoryFileEnd();
                if (comm->pstCpyDone == PST_COPY_REFUSED)
                    SubMessage(MESSAGE_BROKEN_PRESET, 1500);
            });
        return;
    }
    case 19:
    case 22:
        if (FILE_VIEW *list = OpenFileView())
            list->setMessageErase();
        return;
    default:
        return;
    }
}

void MainWindow::exe_RecallTsk(T_MENU2TASK request)
{
    if (request.tag >= 1 && request.tag <= RECALL_KEYS)
        RecallRead(short(tDispQt.recallNumber + request.tag - 1));
}

void MainWindow::RecallRead(short n)
{
    const QString name = QString::asprintf("%d.ktg", n);
    if (n < 0 || !QFile::exists("/mnt/pst/PST/" + name))
        return;
    RecallErrorCaptureClear();
    comm->pstDone = 0;
    SetName(comm->pstName, name);
    send_parameter(P_PRESET_FILENAME, 0, 0);
    send_parameter(P_RECALL_PRESET, 0, 0);
    KeyFrameWait([] { return comm->pstDone != 0; }, KeyWaitBound(PRESET_WAIT_MS),
                 "GUI: preset recall not finished within 30 s", [this](bool) {
                     read_kt3470_parameter();
                     initProcess(1);
                     SetDispMode(MODE_RECALL, -1, 1);
                     menuExec(0, 255, 255);
                     tDispQt.fileKind = FILE_KIND_PRESET;
                     if (comm->pstDone != DONE)
                         SubMessage(MESSAGE_NOT_RECALLED, 1500);
                 });
}
