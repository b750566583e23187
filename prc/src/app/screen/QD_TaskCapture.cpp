// The capture task: the capture page's choices as capture parameters of
// c_core, the arming of frame capture on error, the store and delete of a
// capture on USB memory, and the recall of a stored capture. Each wait on
// c_core runs on the event loop, bounded, with a message on time-out.

#include <QFile>

#include <memory>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "setup_form.h"
#include "shell_command.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_CAPTURE_DISPLAY_ALL = 27,
    P_AUTO_INC = 28,
    P_TARGET = 30,
    P_TRIGGER = 34,
    P_HOLD = 35,
    P_RECALL = 36,
    P_CAPTURE_FILENAME = 105,
    P_STORE_CAPTURE = 111,
    P_SYNC_DONE = 118,
    P_CAPTURE_DISPLAY = 669,
};
const short TARGET_FRAME = 1, TRIGGER_MANUAL = 0, TRIGGER_ERROR = 1, DISPLAY_BOTH = 2;
const unsigned char MESSAGE_SAVING = 4;
const uint16_t CAPTURE_NO_SPACE = 2;
const int CAPTURE_WAIT_MS = 60000, SYNC_WAIT_MS = 30000;

// The file-kind choices, items 6-10, and their parameters.
const unsigned short FILE_KIND_IDS[] = {31, 32, 120, 121, 122};

} // namespace

// Drops the armed flags of the windows together. The slot and channel noted beside them are left
// as they were.
void MainWindow::RecallErrorCaptureClear()
{
    memset(comm->frmErrorCaptureForGui, 0, sizeof(comm->frmErrorCaptureForGui));
}

// Disarms the error capture of window i when it shows `slot` and `link`.
void MainWindow::CaptureDisarm(short i, short slot, short link)
{
    if (comm->frmErrorCaptureForGui[i] == 1 && GetSlot(i) == slot && GetAb(i, 0) == link)
        comm->frmErrorCaptureForGui[i] = 0;
}

// Takes the frame target, the source mode and the current window once, then dispatches on the item
// tag. Parameters mostly go out with the window of the request, while arming works with the
// current window w. Unknown tags do nothing.
void MainWindow::exe_CaptureTsk(T_MENU2TASK r)
{
    const short w = GetWindow(-1), slot = GetSlot(w), link = GetAb(w, 0);
    const bool frame = tCaptureD.target == TARGET_FRAME;
    // A non-zero source mode limits arming and trigger changes to one window; with 0 they apply to
    // windows 0..3.
    const bool single = last_mem->lstSystem.sourceMode != 0;
    switch (r.tag) {
    case 1:
        capRefresh_flg = 1;
        // With a frame target and the error trigger, the key arms the capture and returns before
        // P_HOLD is sent. With any other combination the hold goes out at once.
        if (frame && tDisplay.captureDisplayTrigger == TRIGGER_ERROR) {
            for (short i = 0; i < 4; i++) {
                // With source mode 0 and w = 2, windows 0..3 are armed, each with the slot and
                // link of window 2. In single mode only window 2 is.
                if (single && i != w)
                    continue;
                comm->frmErrorCaptureForGui[i] = 1;
                comm->frmErrorCaptureForGuiSlot[i] = slot;
                comm->frmErrorCaptureForGuiCh[i] = link;
            }
            return;
        }
        if (frame)
            for (short i = 0; i < 4; i++)
                CaptureDisarm(i, slot, link);
        send_parameter(P_HOLD, r.window, r.value);
        return;
    case 3:
        send_parameter(P_TARGET, r.window, r.value);
        return;
    case 4:
        // The trigger is stored and sent per window index here, not with r.window, so the four
        // presets stay equal. Going back to manual also disarms a pending frame capture, which
        // would otherwise stay armed under a manual trigger.
        if (!single) {
            for (short i = 0; i < 4; i++) {
                last_mem->lstPresetData[i].pstDisplay.captureDisplayTrigger = r.value;
                send_parameter(P_TRIGGER, i, r.value);
                if (frame && r.value == TRIGGER_MANUAL)
                    comm->frmErrorCaptureForGui[i] = 0;
            }
            return;
        }
        if (frame && r.value == TRIGGER_MANUAL)
            comm->frmErrorCaptureForGui[w] = 0;
        send_parameter(P_TRIGGER, r.window, r.value);
        return;
    case 5:
        send_parameter(frame ? P_CAPTURE_DISPLAY : P_CAPTURE_DISPLAY_ALL, r.window, r.value);
        return;
    case 6: case 7: case 8: case 9: case 10:
        // The case labels keep the index within the five entries: item 6 gives index 0 and
        // parameter 31, item 10 gives index 4 and parameter 122.
        send_parameter(FILE_KIND_IDS[r.tag - 6], r.window, r.value);
        return;
    case 13:
    case 23:
        CaptureStore();
        return;
    case 14:
        FileList(0);
        return;
    case 16: case 17: case 18: case 21:
        // The live value and the stored copy are reset together so that both count from 0 again.
        tCaptureD.autoIncCounter = 0;
        last_mem->lstCapture.autoIncCounter = 0;
        return;
    case 25:
        usbMemoryColor(1);
        FileViewMessage("Deleting file - Please wait.");
        SubMessage(MESSAGE_REPAINT, 0);
        if (FILE_VIEW *list = OpenFileView())
            list->SelectFileRemove();
        // Cleared before the request goes out. A value left from an earlier sync would end the
        // wait on its first poll.
        comm->syncDone = 0;
        send_parameter(P_SYNC_DONE, 0, 0);
        KeyFrameWait([] { return comm->syncDone != 0; }, KeyWaitBound(SYNC_WAIT_MS),
                     "GUI: capture delete not synced within 30 s", [this](bool) { MemoryFileEnd(); });
        return;
    case 27:
        FileList(0);
        send_parameter(P_AUTO_INC, r.window, r.value);
        return;
    case 29:
        RecallCapture();
        return;
    default:
        return;
    }
}

// Sends the file name, then the store request, and returns while the wait goes on. The USB colour
// and the message stay up until the closing callback takes them down.
void MainWindow::CaptureStore()
{
    usbMemoryColor(1);
    SubMessage(MESSAGE_SAVING, -2);
    tDispQt.currentFileName = &tDispQt.captureFileName;
    const QString name = tDispQt.captureFileName.trimmed();
    // An empty or blank name skips the check and goes on to FilenameSend. A refused name returns
    // before any wait starts, so the message and the USB colour are undone here.
    if (!name.isEmpty() && !is_store_file_name(name)) {
        printf("GUI: capture file name refused: \"%s\"\n", name.toLatin1().constData());
        SubMessage(MESSAGE_REPAINT, 0);
        usbMemoryColor(0);
        return;
    }
    FilenameSend(tDispQt.currentFileName);
    comm->capDone = 0;
    send_parameter(P_STORE_CAPTURE, 0, 0);
    // The poll runs after this function has returned, so the flag lives on the heap and the lambda
    // holds a share of it. A local captured by reference would be gone by then.
    auto warned = std::make_shared<bool>(false);
    KeyFrameWait(
        [this, warned] {
            // Value 2 warns and, being non-zero, also ends the wait in the same poll. The flag is
            // set before UsbSizeCheck, so a poll that comes in during that call cannot warn again.
            if (comm->capDone == CAPTURE_NO_SPACE && !*warned) {
                *warned = true;
                UsbSizeCheck(0);
            }
            return comm->capDone != 0;
        },
        KeyWaitBound(CAPTURE_WAIT_MS), "GUI: capture store not finished within 60 s", [this](bool) {
            SubMessage(MESSAGE_REPAINT, 0);
            usbMemoryColor(0);
        });
}

void MainWindow::RecallCapture()
{
    FILE_VIEW *list = OpenFileView();
    const QString name = list ? list->GetFileMemory() : QString();
    // The empty test is needed besides the file test: with no name the path is the folder itself,
    // which can exist. A missing list also ends here, as it yields an empty name.
    if (name.isEmpty() || !QFile::exists("/mnt/ext/bmp/" + name))
        return;
    if (!is_store_file_name(name)) {
        printf("GUI: capture file name refused: \"%s\"\n", name.toLatin1().constData());
        return;
    }
    RecallErrorCaptureClear();
    usbMemoryColor(1);
    FileViewMessage("Recall file - Please wait.");
    SubMessage(MESSAGE_REPAINT, 0);
    // The done flag is cleared and the name is in shared memory before either parameter is sent,
    // and the name parameter precedes the recall that depends on it.
    comm->capDone = 0;
    SetName(comm->capName, name);
    send_parameter(P_CAPTURE_FILENAME, 0, 0);
    send_parameter(P_RECALL, 0, 0);
    KeyFrameWait([] { return comm->capDone != 0; }, KeyWaitBound(CAPTURE_WAIT_MS),
                 "GUI: capture recall not finished within 60 s", [this](bool) {
                     read_kt3470_parameter();
                     initProcess(1);
                     SetDispMode(MODE_CAPTURE, -1, 1);
                     // The stored copy, the live copy and the parameter sent next all get the
                     // value 2, so menu and display agree after the recall.
                     last_mem->lstCapture.display = DISPLAY_BOTH;
                     tCaptureD.display = DISPLAY_BOTH;
                     send_parameter(P_CAPTURE_DISPLAY_ALL, GetWindow(-1), DISPLAY_BOTH);
                     menuExec(0, 255, 255);
                     usbMemoryColor(0);
                 });
}
