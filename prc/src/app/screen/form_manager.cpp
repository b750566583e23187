// The setup-form manager: the forms by number, the container they open in,
// the copies of the records each form is given, and the process time zone.

#include <QWidget>

#include <cstdlib>
#include <ctime>

#include "QD_TaskScale.h"
#include "analog_output.h"
#include "audio_error.h"
#include "comment.h"
#include "cs_timecode.h"
#include "debug.h"
#include "dolby.h"
#include "eye_error.h"
#include "file_view.h"
#include "general.h"
#include "info.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "lissa_ch.h"
#include "loudness_setting.h"
#include "message.h"
#include "meter.h"
#include "mpeg_pid.h"
#include "name_input.h"
#include "net_q.h"
#include "sound_ch.h"
#include "unit_setup.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

// The container between the status bar (rows 0-26) and the soft keys (from row 680).
const QRect TAB_BASE_RECT(QPoint(0, 28), QPoint(1023, 679));

} // namespace

// GetTabStatus() judges by tabBase alone, so the pointer has to be null before the first
// TabMake(), which would otherwise delete whatever it held.
void MainWindow::TabInit()
{
    tabBase = nullptr;
    subMessageDialog = nullptr;
    tDispQt.formNo = 0;
    TimezoneInit();
}

// Setting k of the network settings is UTC offset k - 12 hours; the POSIX
// "Etc/GMT" names carry the opposite sign.
void MainWindow::TimezoneInit()
{
    const T_SYSTEM &s = last_mem->lstSystem;
    QByteArray zone = "Asia/Tokyo";
    if (s.etherTimeServerSelect == 1 && s.etherTimeZone >= 0 && s.etherTimeZone <= 24) {
        // The sign is turned here: setting 21 gives west -9 and the zone "Etc/GMT-9", which is
        // nine hours ahead of UTC, while setting 12 gives "Etc/GMT+0". With another server
        // selection or a setting outside 0 to 24 the zone stays Asia/Tokyo.
        const int west = 12 - s.etherTimeZone;
        zone = QByteArray("Etc/GMT") + (west >= 0 ? "+" : "-") + QByteArray::number(std::abs(west));
    }
    // The last argument replaces a TZ that is already set. The C library takes the new value over
    // in tzset(), and the setting is shared by the whole process.
    setenv("TZ", zone.constData(), 1);
    tzset();
}

short MainWindow::GetTabStatus() { return tabBase ? 1 : 0; }

void MainWindow::DeleteTabBase()
{
    // The keyboard of a unit-name edit closed by any other way than its up
    // key ends the edit.
    if (pBackupSystemD && !unitNameSwitching)
        EndUnitNameHandOver();
    // The form is a child widget of the container and is deleted with it. With no container the
    // delete does nothing, so this can be called at any time.
    delete tabBase;
    tabBase = nullptr;
    // Only the common pointer is cleared. The typed ones, such as tabFileView, keep their old
    // address, so their users must check tDispQt.formNo first.
    tabForm = nullptr;
}

// Replaces the open form by form number `form`. The old form is closed before the new one is
// tried, so a refused number or slot leaves no form open and formNo at 0.
void MainWindow::TabMake(unsigned char form, short slot)
{
    tabEditMode = 0;
    if (GetTabStatus()) {
        // The mode is left while its form still exists, that is, before the container is deleted.
        if (IsMpegPidSelectMode())
            ExitMpegPidSelectMode();
        DeleteTabBase();
    }
    send_parameter(P_WAVE_DISABLE, 0, 0);
    MakeForm(form, slot);
    // MakeForm() returns no result. A null tabBase is the sign that it refused the form, which
    // holds because the old container was deleted above.
    if (tabBase) {
        TabMakeInit();
        TabShow();
        tDispQt.formNo = form;
        TabFocusTab(0);
    } else {
        tDispQt.formNo = 0;
    }
    // This follows formNo on both paths, so in edition 7 it becomes 0 when no form opened.
    if (GetEdition() == 7)
        tDispQt.cmDataReset = tDispQt.formNo;
}

// The base name of a file kind and its numbering pair (flag: numbering off
// when non-zero, counter), the pairs always of display window 0.
QString *MainWindow::FileKindName(unsigned short kind, short *numberingOff, short *counter)
{
    const PRESET_DATA_ST &w0 = last_mem->lstPresetData[0];
    struct Pair {
        QString *name;
        short off, counter;
    } p{&tDispQt.commentText, 0, 0};
    // A kind without a case, such as 5, 8 or one above 18, keeps the preset: the comment text with
    // both numbering values 0. Kind 7 replaces only the name, so its numbering values stay 0 too.
    switch (kind) {
    case 0: p = {&tDispQt.logFileName, w0.pstStatSdi.logAutoInc, w0.pstStatSdi.logAutoIncCounter}; break;
    case 1: p = {&tDispQt.dumpFileName, w0.pstStatSdi.dumpAutoInc, w0.pstStatSdi.dumpAutoIncCounter}; break;
    // These kinds share one name and one counter.
    case 2: case 3: case 4: case 6: case 9: case 10: case 11: case 12: case 13: case 14:
        p = {&tDispQt.captureFileName, last_mem->lstCapture.autoIncCapture, last_mem->lstCapture.autoIncCounter};
        break;
    case 7: p.name = &tDispQt.veFileName; break;
    case 15: p = {&tDispQt.qLogFileName, w0.pstStatSdi.qlogAutoInc, w0.pstStatSdi.qlogAutoIncCounter}; break;
    case 16: p = {&tDispQt.netQFileName, w0.pstStatSdi.netAutoInc, w0.pstStatSdi.netAutoIncCounter}; break;
    case 17: p = {&tDispQt.csLogFileName, w0.pstPicture.csLogAutoInc, w0.pstPicture.csLogAutoIncCounter}; break;
    case 18: p = {&tDispQt.loudnessFileName, w0.pstAudio.loudAutoInc, w0.pstAudio.loudAutoIncCounter}; break;
    }
    // Either output may be null, as for the name entry form, which needs only the name.
    if (numberingOff)
        *numberingOff = p.off;
    if (counter)
        *counter = p.counter;
    // Points at the member of tDispQt itself, not at a copy, so it stays usable after the return
    // and shows later changes of the name.
    return p.name;
}

// The CS log goes with the loudness log: a digital-audio unit with the
// loudness processor is installed, window 0 couples the two, and `slot` has
// its CS trigger and time code on.
short MainWindow::CsAndLoudness(short slot)
{
    // The file list and the name entry can arrive here with slot -1, because MakeForm() does not
    // check the slot for them. InputSlot() has to pass before slot is used as an index below.
    if (!GetIdSearchInputSlot(ID_AUDIO_LOUDNESS) || last_mem->lstPresetData[0].pstPicture.csLoudMode != 0 ||
        !InputSlot(slot))
        return 0;
    const CONFIG_INPUT_ST &c = last_mem->lstConfigInput[slot];
    return c.pstPicConfig.picCsTrigger != 0 && c.pstSdiConfig.infoTimeCode != 0 ? 1 : 0;
}

// Creates the container and the form of number `form` with copies of its
// records. A number outside the table, or a per-slot form without a valid
// slot, creates nothing.
void MainWindow::MakeForm(unsigned char form, short slot)
{
    LAST_MEMORY_ST &m = *last_mem;
    const short edition = GetEdition();
    // These forms index lstConfigInput with the slot. They are refused before the container is
    // made, so tabBase stays null.
    const bool perSlot = form == 14 || form == 15 || form == 20 || form == 27 || form == 30;
    if (perSlot && !InputSlot(slot))
        return;
    // Slots 4 and 5 stand for entries 0 and 1 of lstConfigOutput, which is indexed with slot - 4
    // below.
    if (form == 28 && slot != 4 && slot != 5)
        return;
    // The loudness form ignores the `slot` argument and works on the slot behind the current
    // window.
    const short loudnessSlot = convert_window_to_slot(GetWindow(-1));
    if (form == 29 && !InputSlot(loudnessSlot))
        return;

    // Keeps the form in the common pointer and returns it with its own type, so one expression can
    // fill the typed member and initialise the form. tabForm is thus already set when the form's
    // init function runs.
    auto make = [&](auto *f) {
        tabForm = f;
        return f;
    };
    tabBase = new QWidget(this);
    switch (form) {
    case 5:
        (tabNetQ = make(new NET_Q(tabBase)))->FlagInit(tStatusD);
        break;
    case 10: {
        // The memory figures are copied from comm first because the list receives them inside
        // tSystemD.
        tSystemD.usbMemoryMaxU = comm->usbMemoryMaxU;
        tSystemD.usbMemoryMaxL = comm->usbMemoryMaxL;
        tSystemD.usbMemoryFreeU = comm->usbMemoryFreeU;
        tSystemD.usbMemoryFreeL = comm->usbMemoryFreeL;
        short off, counter;
        tDispQt.currentFileName = FileKindName(tDispQt.fileKind, &off, &counter);
        const short flag = tDispQt.fileKind == 17 ? CsAndLoudness(slot) : 0;
        tDispQt.listPosition = 0;
        (tabFileView = make(new FILE_VIEW(tabBase)))
            ->init(tDispQt.fileKind, *tDispQt.currentFileName, off, counter, tSystemD, flag);
        break;
    }
    case 11: {
        const unsigned short kind = tDispQt.fileKind;
        // Kinds 7, 8 and above 18 keep a name pointer that was set earlier and fall back to
        // FileKindName() only when it is null. All other kinds choose the name afresh from the
        // kind.
        if (!(kind == 7 || kind == 8 || kind > 18) || !tDispQt.currentFileName)
            tDispQt.currentFileName = FileKindName(kind, nullptr, nullptr);
        const short flag = kind == 17 ? CsAndLoudness(slot) : 0;
        (tabNameInput = make(new NAME_INPUT(tabBase)))->init(kind, *tDispQt.currentFileName, flag);
        break;
    }
    case 13: {
        // Made without make(), so tabForm does not point at this form.
        tabDebug = new DEBUG(tabBase);  // read-only: no knob, no pages
        tabDebug->init();
        const short s = GetSlot(-1);
        // Without calibration data the form gets a value-initialised record, so the setters below
        // can take it by reference either way.
        const T_DEBUG calibration = pDebugD ? *pDebugD : T_DEBUG{};
        if (GetHdSd(-1) == 0) {
            tabDebug->setHdTitle();
            tabDebug->setHd(s, calibration);
            tabDebug->setHdTemp(s, calibration);
        } else {
            tabDebug->setSdTitle();
            tabDebug->setSd(s, calibration);
            tabDebug->setSdTemp(s, calibration);
        }
        break;
    }
    case 14: {
        const short eye3g = GetRealIdSearch(ID_EYE_3G);
        (tabEyeError = make(new EYE_ERROR(tabBase)))
            ->FlagInit_Eye(m.lstConfigInput[slot].pstEyeConfig, slot, eye3g, eye3g);
        break;
    }
    case 15:
        (tabUnitSetup = make(new UNIT_SETUP(tabBase)))
            ->FlagInit_Sdi(m.lstConfigInput[slot].pstSdiConfig, slot, edition, comm->sdiBoardVersion[slot],
                           comm->_3gBoardVersion[slot], m.lstSystem.autoFormat, tDispQt.veSelect,
                           GetIdSub_Real(slot) == ID_3G ? 10 : 1,
                           GetIdSearch(ID_AUDIO) || GetIdSearch(ID_AUDIO_LOUDNESS) ? 1 : 0);
        break;
    case 16:
        (tabInfo = make(new INFO(tabBase)))
            ->FlagInit(m.lstRealBoadId, audio_data, comm->sdiBoardVersion, edition, comm->unitDevInfo);
        break;
    case 17:
        (tabLissaCh = make(new LISSA_CH(tabBase)))->FlagInit(tAudioD);
        break;
    case 18:
        (tabSoundCh = make(new SOUND_CH(tabBase)))->FlagInit(tAudioD);
        break;
    case 19:
        (tabMeter = make(new METER(tabBase)))->FlagInit(tAudioD);
        break;
    case 20:
        (tabAudioError = make(new AUDIO_ERROR(tabBase)))
            ->FlagInit(m.lstBoadId, m.lstConfigInput[slot].pstAudConfig, slot, GetRealIdSearch(ID_AUDIO_LOUDNESS));
        break;
    case 21:
        tabComment = make(new COMMENT(tabBase));
        if (pBackupSystemD) {
            // A unit name is being edited, so the keyboard starts with that name from the backup
            // copy. The position is reduced to one of eight names, for example 10 to entry 2.
            // strnlen() stops at the array's size, so a name that fills it needs no terminator.
            const char *name = tBackupUnitDisp.name[tabChangePos % 8];
            tabComment->init(QString::fromLatin1(name, int(strnlen(name, sizeof(tBackupUnitDisp.name[0])))), 0);
        } else {
            tabComment->init(tDispQt.commentText);
        }
        break;
    case 23:
        (tabDolby = make(new DOLBY(tabBase)))->FlagInit(tAudioD);
        break;
    case 26: {
        // While a unit-name edit holds backups, the system, capture, panel and unit-name records
        // all come from the backup set, so live and backup values are not mixed. comm and
        // generalFlag are the live ones in both cases.
        const bool back = pBackupSystemD != nullptr;
        (tabGeneral = make(new GENERAL(tabBase)))
            ->FlagInit(back ? tBackupSystemD : tSystemD, back ? tBackupCaptureD : tCaptureD, m.lstBoadId,
                       back ? tBackupPanel : tPanel, *comm, edition, back ? tBackupUnitDisp : tUnitDisp,
                       tDispQt.generalFlag);
        break;
    }
    case 27:
        (tabMpegPid = make(new MPEG_PID(tabBase)))->FlagInit(m.lstConfigInput[slot].pstMpegConfig, slot);
        break;
    case 28: {
        short linkFormats[4];
        // The output form gets the link formats of input slots 0 to 3 together, since it belongs
        // to an output slot and not to one input.
        for (int s = 0; s < 4; s++)
            linkFormats[s] = m.lstConfigInput[s].pstSdiConfig.linkFormat;
        (tabAnalogOutput = make(new ANALOG_OUTPUT(tabBase)))
            ->FlagInit(m.lstBoadId, linkFormats, m.lstConfigOutput[slot - 4].pstAloConfig, slot);
        break;
    }
    case 29: {
        // Two sources meet here: the channel display and Dolby settings belong to the window, the
        // audio configuration to the slot derived from it.
        const PRESET_DATA_ST &w = m.lstPresetData[GetWindow(-1)];
        (tabLoudness = make(new LOUDNESS(tabBase)))
            ->FlagInit(m.lstConfigInput[loudnessSlot].pstAudConfig, loudnessSlot, w.pstAudio.dispCh,
                       m.lstSystem.interfaceBitSelect, w.pstAudio.audDolby);
        break;
    }
    case 30:
        (tabCsTimecode = make(new CS_TIMECODE(tabBase)))
            ->FlagInit(m.lstConfigInput[slot].pstPicConfig, m.lstConfigInput[slot].pstSdiConfig.infoTimeCode, slot);
        break;
    default:
        // The container already exists at this point. Deleting it again makes tabBase null, which
        // TabMake() reads as "no form".
        DeleteTabBase();
        break;
    }
}

void MainWindow::TabMakeInit()
{
    // A QRect built from two points includes both corners, so the size is 1024 by 652. Equal
    // minimum and maximum sizes keep the container from being resized.
    tabBase->setGeometry(TAB_BASE_RECT);
    tabBase->setMinimumSize(TAB_BASE_RECT.size());
    tabBase->setMaximumSize(TAB_BASE_RECT.size());
}

void MainWindow::TabShow()
{
    if (GetTabStatus())
        tabBase->show();
    // Runs whether or not there is a container to show.
    EraseFrameAll();
}

void MainWindow::FileViewMessageErase()
{
    if (tDispQt.formNo == FILE_LIST_FORM && tabFileView)  // the pointer outlives a closed list
        tabFileView->setMessageErase();
}
