// The capture pages: screen or frame capture, the file kinds written to USB
// memory, store and recall of a capture. The page handler turns a chosen
// entry into a request of the capture task, the flag setter decides which
// keys show and arms frame capture on error, and the frame check tells
// whether a stored frame suits the current input.

#include <QFile>

#include <cstdio>

#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "name_input.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

enum { TASK_CAPTURE = 5, ITEM_LAST = 34 };
enum : unsigned short { P_CAPTURE_DISPLAY = 669, P_DUMP_MODE = 952 };
const short TARGET_FRAME = 1, TRIGGER_MANUAL = 0, TRIGGER_ERROR = 1, NO_SIGNAL = 1;
// The REFRESH of a manual frame capture waits for a frame store c_core is
// still finishing, at most four seconds.
const int STORE_LOOK_MS = 1000, STORE_LOOKS = 4;

// The file list's kind of a frame recall, by DPX, TIF and FRM (0 ON, 1 OFF).
const unsigned short FRAME_KINDS[2][2][2] = {{{9, 14}, {12, 10}}, {{13, 11}, {6, 6}}};

} // namespace

unsigned short MainWindow::CaptureFileKind()
{
    const T_SYSTEM &s = tSystemD;
    if (tCaptureD.target == TARGET_FRAME)
        return FRAME_KINDS[s.capFileDpx != 0][s.capFileTif != 0][s.capFileFrm != 0];
    if (tCaptureD.fileBmp == 0)
        return tCaptureD.fileBsg == 0 ? 2 : 3;
    return 4;
}

void MainWindow::TagCaptureExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCaptureExec", tag, line);
    T_MENU2TASK r = {};
    r.task = TASK_CAPTURE;
    r.tag = tag >= 0 && tag <= ITEM_LAST && tag != 2 && tag != 30 ? uint8_t(tag) : 0;
    r.kind = 1;
    r.value = line ? *line->value->variable : 255;
    switch (tag) {
    case 11:
        tDispQt.fileKind = CaptureFileKind();
        TabMake(FILE_LIST_FORM, -1);
        break;
    case 12:
        TabMake(11, -1);
        break;
    case 13:
        tDispQt.fileKind = CaptureFileKind();
        break;
    case 16: case 17: case 18: case 19: case 20: case 21:
        if (GetTabStatus() && tDispQt.formNo == 11)
            text_cell_key(*tabNameInput, tag - 16);
        break;
    case 22:
        TabErase(0);
        TabMake(FILE_LIST_FORM, -1);
        break;
    case 28:
        TabErase(0);
        break;
    }
    Menu2Task(r);
}

void MainWindow::TagCaptureDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagCaptureDispExec", tag, line);
    const short w = GetWindow(-1), slot = GetSlot(-1), link = GetAb(w, 0);
    const bool usb = last_mem->lstSystem.usbMemory == 0;
    const T_SDI_COMMON &common = last_mem->lstPresetData[w].pstSdiCommon;
    tCaptureDisp[4] = usb ? 0 : 1;
    tCaptureDisp[5] = 1;
    FILE_VIEW *list = OpenFileView();
    if (usb && list) {
        const QString name = list->GetFileMemory();
        if (tCaptureD.target != TARGET_FRAME) {
            if (name.endsWith("bsg"))
                tCaptureDisp[5] = 0;
        } else if (common.fmtSignal != NO_SIGNAL) {
            if (GetFrameFormatStatus(GetFormat(-1)) == 1 && name.endsWith("frm"))
                tCaptureDisp[5] = 0;
        } else {
            GetFrameFormatStatus(-1);
        }
    }
    tCaptureDisp[2] = tCaptureDisp[3] = 1;
    if (tCaptureD.target != TARGET_FRAME) {
        tCaptureDisp[1] = usb ? 0 : 1;
        if (usb)
            tCaptureDisp[2] = 0;
        tCaptureDisp[7] = 0, tCaptureDisp[8] = 1, tCaptureDisp[9] = 1;
        tCaptureDisp[6] = (tCaptureD.fileBmp != 0 && tCaptureD.fileBsg != 0) || tCaptureDisp[4] == 1 ? 1 : 0;
        tCaptureDisp[0] = 1;
        tCaptureDisp[10] = 0;
        return;
    }
    tCaptureDisp[1] = usb ? 0 : 1;
    if (usb)
        tCaptureDisp[3] = 0;
    tCaptureDisp[7] = 1;
    tCaptureDisp[10] = common.fmtSignal == NO_SIGNAL ? 1 : 0;
    char *storeFlag = InputSlot(slot) && (link == 0 || link == 1) ? &comm->frmCapStoreEnable[slot][link] : nullptr;
    if (tag == 1 && storeFlag && tDisplay.captureDisplayTrigger == TRIGGER_MANUAL && *storeFlag) {
        // The frame store c_core is finishing: the keys follow once it is done.
        KeyFrameWait([storeFlag] { return !*storeFlag; }, STORE_LOOK_MS * STORE_LOOKS * key_wait_time_percent / 100,
                     "GUI: frame store still running after 4 s", [this, storeFlag](bool) {
                CaptureFrameKeys(*storeFlag);
                MainMenuDisply(255, realDisp, -1);
            });
        CaptureFrameKeys(*storeFlag);
        return;
    }
    if (tag == 1 && storeFlag && tDisplay.captureDisplayTrigger == TRIGGER_ERROR && *storeFlag != 1) {
        *storeFlag = 1;
        for (short i = 0; i < 4; i++) {
            if (GetSlot(i) != slot || GetAb(i, 0) != link)
                continue;
            PRESET_DATA_ST &p = last_mem->lstPresetData[i];
            p.pstStatSdi.dumpMode = 0;
            p.pstDisplay.captureDisplay = 0;
            if (i == w)
                tStatusD.dumpMode = 0, tDisplay.captureDisplay = 0;
            send_parameter(P_DUMP_MODE, i, 0);
            send_parameter(P_CAPTURE_DISPLAY, i, 0);
        }
    }
    CaptureFrameKeys(storeFlag ? *storeFlag : 0);
}

// The frame-capture keys by the store-enable flag of the window's input.
void MainWindow::CaptureFrameKeys(char storeFlag)
{
    const T_SYSTEM &s = tSystemD;
    if (storeFlag) {
        tCaptureDisp[6] = 1, tCaptureDisp[8] = 1, tCaptureDisp[9] = 0;
    } else {
        const bool allOff = s.capFileDpx != 0 && s.capFileTif != 0 && s.capFileFrm != 0;
        tCaptureDisp[6] = allOff || tCaptureDisp[4] == 1 ? 1 : 0;
        tCaptureDisp[8] = 0, tCaptureDisp[9] = 1;
    }
    tCaptureDisp[0] = 0;
}

short MainWindow::GetFrameFormatStatus(short fmt)
{
    FILE_VIEW *list = OpenFileView();
    if (!list)
        return 0;
    const QString name = list->GetFileMemory();
    const QString path = "/mnt/ext/bmp/" + name;
    if (name.isEmpty() || !name.endsWith(".frm") || !QFile::exists(path)) {
        list->PutFormatMessage(0, 0);
        return 0;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Five little-endian words; the fourth (bytes 6-7) is the stored format
    // word. A file shorter than the header has no format.
    const QByteArray head = f.read(10);
    const short w = GetWindow(-1);
    short fileFormat = 0;
    if (head.size() == 10)
        fileFormat = GetFt2Fmt(w, uint16_t(uint8_t(head[6]) | uint8_t(head[7]) << 8));
    const short slot = GetSlot(-1);
    if (InputSlot(slot)) {
        const short linkFormat = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
        if (linkFormat == 3 || linkFormat == 4) {
            const short level = comm->det3gLevel[slot];
            if ((fmt == 60 || fmt == 61 || fmt == 62) && (level == 3 || level == 4))
                fmt = short(fmt + (level == 3 ? 14 : 17));
            else
                fmt = 0;
        }
    }
    list->PutFormatMessage(fmt, fileFormat);
    return fileFormat == fmt && fileFormat != 0 ? 1 : 0;
}
