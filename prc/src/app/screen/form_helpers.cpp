// Helpers shared by the setup forms, the timers and the menu layer: the
// message box with its table of texts, the hand-off of file names to c_core,
// the file list refill, the USB free-space check, the coupling of the CS-log
// trigger with the loudness trigger, and the follow-ups of a link change.

#include <QDialog>
#include <QPointer>

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "dialog.h"
#include "file_view.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "setup_form.h"
#include "win_main.h"

int message_box_time_percent = 100;

namespace {

struct MessageRow {
    const char *text;
    bool red;  // text colour: red RGB(255, 43, 43), else blue RGB(85, 0, 255)
};

// Message numbers 21 and above without a row give an empty, invisible box.
const MessageRow MESSAGES[] = {
    {"System reconfiguration.", false},
    {"Frame capture is the mode which is not effective.", false},
    {"Error Frame capture ends.\n Push Any Key", false},
    {"Error Frame capture is being preserved.", false},
    {"Saving file - Please wait.", false},
    {"No Empty Capacity.", true},
    {"Capture is invalid.", false},
    {"Audio System Reconfiguration.", false},
    {"LOG is measured.\n -OK- \n\n Push Any Key", false},
    {"LOG is measured.\n Front NG \n\n Push Any Key", true},
    {"LOG is measured.\n Rear NG \n\n Push Any Key", true},
    {"LOG is measured.\n Front/Rear NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG -OK- \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Rear NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front/Rear NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG -OK- \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", false},
    {"LOG is measured.\n CS LOG Front NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Rear NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front/Rear NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"SubMessage[TEST]", false},
    {nullptr, false},  // 21: an empty box, to let the screen repaint before a long job
    // An error frame whose store did not finish in time.
    {"Error Frame capture failed.\n Push Any Key", true},
    // 23: the service menu could not write the edition file.
    {"SO SELECT write failed.\n Push Any Key", true},
    // 24: c_core could not write the loudness files, or did not answer.
    {"Loudness file not stored.", true},
    // 25: a log, dump or CS log file that could not be written whole.
    {"File not written.", true},
    // 26: a preset recall that failed (a broken or unreadable preset file).
    {"Preset not recalled.", true},
    // 27: a copy in from the USB memory refused for a broken preset there.
    {"Broken preset on USB memory.\n Nothing copied.", true},
};

const QColor RED(255, 43, 43), BLUE(85, 0, 255);
const int KEY_MODE = -1, PLACEMENT_MODE = -2;
const QPoint PLACEMENT(337, 180);

// The numbered ending of a file name: "07.TXT" with numbering on (flag 0)
// and counter 7, ".TXT" with it off.
QString Suffix(short numberingOff, short counter, const char *extension)
{
    return (numberingOff == 0 ? QString::asprintf("%02d", counter) : QString()) + extension;
}

} // namespace

void MainWindow::SubMessage(unsigned char number, int time)
{
    const bool known = number < sizeof(MESSAGES) / sizeof(MESSAGES[0]) && MESSAGES[number].text;
    if (known)
        printf("GUI: message %d (%d ms): %s\n", number, time, MESSAGES[number].text);
    if (DIALOG *standing = subMessageDialog ? subMessageDialog->findChild<DIALOG *>() : nullptr)
        standing->giveKeyboardBack();
    delete subMessageDialog;
    subMessageDialog = new QDialog(this);
    QPointer<QDialog> holder = subMessageDialog;
    QPointer<DIALOG> box = new DIALOG(subMessageDialog, nullptr, false);
    connect(box, &DIALOG::keyHeld, this, [this](int key) { KeyHeld(key); });
    const int scaled = time >= 0 ? int(qint64(time) * message_box_time_percent / 100) : time;
    box->initDialog(scaled);
    if (known)
        box->write(MESSAGES[number].text, MESSAGES[number].red ? RED : BLUE);
    else
        box->setGeometry(QRect(QPoint(0, 0), QPoint(-1, -1)));
    if (time == PLACEMENT_MODE) {
        box->move(PLACEMENT);
        box->exec();
        if (box)
            box->show();
    } else if (time == KEY_MODE) {
        box->show();
        box->takeKeyboard();
    } else {
        box->exec();
        // A message shown meanwhile has replaced this box.
        if (holder && subMessageDialog == holder) {
            box->hide();
            delete subMessageDialog;
            subMessageDialog = nullptr;
        }
    }
}

void MainWindow::FilenameSend(QString *name)
{
    const short w = GetWindow(-1);
    short off, counter;
    FileKindName(tDispQt.fileKind, &off, &counter);
    switch (tDispQt.fileKind) {
    case 0:
        SetName(comm->logName, *name + Suffix(off, counter, ".TXT"));
        send_parameter(107, w, 0);
        break;
    case 1:
        SetName(comm->dumpName, *name + Suffix(off, counter, ".TXT"));
        send_parameter(106, w, 0);
        break;
    case 2: case 3: case 4: case 6: case 9: case 10: case 11: case 12: case 13: case 14:
        SetName(comm->capName, *name + Suffix(off, counter, ".BMP"));
        send_parameter(105, w, 0);
        break;
    case 5:
        // The preset is the file list's selected row: without the list
        // open there is none.
        if (tDispQt.formNo != FILE_LIST_FORM || !GetTabStatus()) {
            printf("GUI: FilenameSend: no file list open\n");
            return;
        }
        if (name->isEmpty())
            *name = "NONE";
        SetName(comm->pstComment, *name);
        send_parameter(104, w, 0);
        SetName(comm->pstName, tabFileView->GetFileMemory());
        send_parameter(103, w, 0);
        break;
    case 15:
        SetName(comm->qlogName, *name + Suffix(off, counter, ".TXT"));
        send_parameter(107, w, 0);
        break;
    case 16:
        SetName(comm->netName, *name + Suffix(off, counter, ".CSV"));
        send_parameter(107, w, 0);
        break;
    case 17:
        if (CsAndLoudness(GetSlot(-1))) {
            SetName(comm->loudCsvName, "LO_" + *name + Suffix(off, counter, ".CSV"));
            SetName(comm->loudTxtName, "LO_" + *name + Suffix(off, counter, ".TXT"));
            SetName(comm->logName, "CS_" + *name + Suffix(off, counter, ".TXT"));
        } else {
            SetName(comm->logName, *name + Suffix(off, counter, ".TXT"));
        }
        send_parameter(107, w, 0);
        break;
    case 18:
        SetName(comm->loudCsvName, *name + Suffix(off, counter, ".CSV"));
        SetName(comm->loudTxtName, *name + Suffix(off, counter, ".TXT"));
        break;
    }
}

void MainWindow::FileList(char mode)
{
    tSystemD.usbMemoryMaxU = comm->usbMemoryMaxU;
    tSystemD.usbMemoryMaxL = comm->usbMemoryMaxL;
    tSystemD.usbMemoryFreeU = comm->usbMemoryFreeU;
    tSystemD.usbMemoryFreeL = comm->usbMemoryFreeL;
    if (mode == -1)
        tDispQt.listPosition = 0;
    short off, counter;
    FileKindName(tDispQt.fileKind, &off, &counter);
    if (tDispQt.formNo == FILE_LIST_FORM && GetTabStatus() && tDispQt.currentFileName)
        tabFileView->initList(*tDispQt.currentFileName, off, counter, tSystemD, mode);
}

int MainWindow::UsbSizeCheck(unsigned long size)
{
    // Free 1 KiB blocks, split by c_core into a signed upper and an unsigned lower half.
    const unsigned long free = (unsigned long)(long(comm->usbMemoryFreeU) * 65536 + uint16_t(comm->usbMemoryFreeL));
    if (size != 0 && free > size)
        return 0;
    SubMessage(5, 1500);
    return -1;
}

short MainWindow::FirstInputSlotOf(short type)
{
    for (short k = 0; k < 4; k++)
        if (GetIdSub(k) == type)
            return k;
    return -1;
}

// The loudness chart of slot k starts afresh.
void MainWindow::ResetLoudnessChart(short k)
{
    tAudioConfigD.chartActive = 0;
    last_mem->lstConfigInput[k].pstAudConfig.chartActive = 0;
    send_parameter(544, k, 0);
    send_parameter(478, k, 0);
}

void MainWindow::CopyLoudTimecodeSub(short slot)
{
    static const IdRun FIRST[] = {{502, 504}};
    static const IdRun REST[] = {{505, 522}, {525, 532}, {524, 524}, {523, 523}};
    SendMirrorIds(slot, FIRST, 1);
    const double t = last_mem->lstConfigInput[slot].pstAudConfig.audLoudTargetLevel / 10.0;
    const short a = get60dBtoPixel(t + 9), b = get60dBtoPixel(t - 18);
    if (audio_data && a != b)
        audio_data->chart.mag.yz = 240.0f / float(std::abs(a - b));
    SendMirrorIds(slot, REST, sizeof(REST) / sizeof(REST[0]));
}

void MainWindow::CopyLoudTimecode(short slot, short window)
{
    LAST_MEMORY_ST &m = *last_mem;
    if (slot < 0 || slot > 3 || m.lstPresetData[window].pstPicture.csLoudMode != 0)
        return;
    const T_PIC_CONFIG &p = m.lstConfigInput[slot].pstPicConfig;
    const short k = FirstInputSlotOf(ID_AUDIO_LOUDNESS);
    if (p.picCsTrigger == 0 || m.lstConfigInput[slot].pstSdiConfig.infoTimeCode == 0 || k < 0)
        return;
    for (T_AUDIO_CONFIG *a : {&m.lstConfigInput[k].pstAudConfig, &tAudioConfigD}) {
        a->audLoudTrigger = p.picCsTrigger;
        a->audLoudTriggerStartHour = p.picCsTriggerStartHour;
        a->audLoudTriggerStartMin = p.picCsTriggerStartMin;
        a->audLoudTriggerStartSec = p.picCsTriggerStartSec;
        a->audLoudTriggerEndHour = p.picCsTriggerEndHour;
        a->audLoudTriggerEndMin = p.picCsTriggerEndMin;
        a->audLoudTriggerEndSec = p.picCsTriggerEndSec;
    }
    static const IdRun TRIGGER[] = {{516, 522}};
    SendMirrorIds(k, TRIGGER, 1);
    ResetLoudnessChart(k);
    CopyLoudTimecodeSub(k);
}

void MainWindow::CopyLoudTimecodeOff(short, short)
{
    const short k = FirstInputSlotOf(ID_AUDIO_LOUDNESS);
    if (k < 0)
        return;
    tAudioConfigD.audLoudTrigger = 0;
    last_mem->lstConfigInput[k].pstAudConfig.audLoudTrigger = 0;
    ResetLoudnessChart(k);
    CopyLoudTimecodeSub(k);
}

void MainWindow::UnitSetupSubSingle(short slot, short window)
{
    for (short i = 0; i < 4; i++) {
        T_WFM &wfm = last_mem->lstPresetData[i].pstWfm;
        if (GetSlot(i) != slot || wfm.clrMatrix == 3)
            continue;
        wfm.clrMatrix = 0;
        if (i == window)
            tWaveD.clrMatrix = 0;
        send_parameter(695, i, 0);
    }
}

void MainWindow::UnitSetupSubDual(short slot, short window)
{
    if (slot < 0 || slot > 3)
        return;
    const short system = last_mem->lstConfigInput[slot].pstSdiConfig.dualLinkSystem;
    for (short i = 0; i < 4; i++) {
        if (GetSlot(i) != slot)
            continue;
        PRESET_DATA_ST &win = last_mem->lstPresetData[i];
        if ((system == 0 || system == 2) && win.pstWfm.clrMatrix == 0) {
            win.pstWfm.clrMatrix = 1;
            if (i == window)
                tWaveD.clrMatrix = 1;
            send_parameter(695, i, 1);
        }
        const short format = GetFormat(i);
        if ((format == 60 || format == 61 || format == 62) && win.pstPicture.size == 1) {
            win.pstPicture.size = 0;
            send_parameter(824, i, 0);
        }
    }
}

void MainWindow::AnalogOutputChangeSelFix(short slot, short link)
{
    for (short o = 0; o < 2; o++) {
        int16_t &v = last_mem->lstConfigOutput[o].pstAloConfig.opeModeSelFix;
        if (v >= 3 * slot && v <= 3 * slot + 2)
            v = int16_t(link ? 3 * slot + 2 : 3 * slot);
        else if (v > 11)
            v = int16_t(link ? 2 : 0);
        else
            continue;
        send_parameter(658, o, v);
    }
}
