// Closing a setup form: discarding its edits, or applying them: the edited
// records go into the menu copies and the mirror, and every field the form
// may have changed is sent to c_core, in the order c_core's actions expect.

#include <QWidget>

#include <cstring>

#include "QD_TaskScale.h"
#include "analog_output.h"
#include "audio_error.h"
#include "comment.h"
#include "cs_timecode.h"
#include "dolby.h"
#include "eye_error.h"
#include "general.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "lissa_ch.h"
#include "loudness_setting.h"
#include "message.h"
#include "meter.h"
#include "name_input.h"
#include "net_q.h"
#include "param_dictionary.h"
#include "sound_ch.h"
#include "unit_setup.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

// A link format with 2K (2) counted as dual (1).
short Link(short linkFormat) { return linkFormat == 2 ? 1 : linkFormat; }

// Where parameter `id` of copy `index` lies in the mirror; null for a copy
// the id does not have.
void *MirrorField(short id, short index)
{
    // The id picks a dictionary row, the row's area picks the copy layout. The id is used directly
    // as a subscript, so it must lie within PARAM_DICT_TBL.
    const PARAM_DICT_ST &p = PARAM_DICT_TBL[id];
    const PARAM_INDEX_ST &copies = PARAM_INDEX_TBL[PARAM_AREA_TBL[p.area].index];
    // A negative offset means the parameter has no place in the mirror. With stride 0 there is one
    // shared copy, so any index from 0 up is accepted and leads to the same address; otherwise the
    // index must be below the number of copies.
    if (p.offset < 0 || index < 0 || (copies.stride != 0 && index >= copies.copies))
        return nullptr;
    // The sum is in bytes, hence the char pointer: base 1000, stride 200, index 2 and offset 12
    // would give byte 1412.
    return reinterpret_cast<char *>(last_mem) + copies.base + copies.stride * index + p.offset;
}

// Both ends of a run are included, so {990, 1021} sends 32 ids.
const IdRun NET_Q_IDS[] = {{990, 1021}, {1022, 1037}};
// 608 to 614 go out before 591 to 607; the runs are in sending order and must not be sorted.
const IdRun EYE_ERROR_IDS[] = {{557, 573}, {574, 590}, {608, 614}, {591, 607}};
const IdRun LISSA_CH_IDS[] = {{1188, 1197}, {1237, 1244}, {1267, 1276}};
const IdRun SOUND_CH_IDS[] = {{1180, 1187}};
// A run only counts upwards, so the descending order 1200, 1199, 1198 takes three runs of one id.
const IdRun METER_IDS[] = {{1200, 1200}, {1199, 1199}, {1198, 1198}};
const IdRun AUDIO_ERROR_IDS[] = {{499, 501}, {533, 539}};
const IdRun DOLBY_IDS[] = {{1245, 1246}};
const IdRun ANALOG_OUTPUT_IDS[] = {{657, 659}};
const IdRun CS_TIMECODE_IDS[] = {{545, 555}};
// The unit setup after its link format 258; 356, 357, 458 and 462 are not the form's.
const IdRun UNIT_SETUP_IDS[] = {{259, 261}, {257, 257}, {262, 301}, {302, 303}, {459, 459}, {304, 304},
                                {358, 450}, {460, 461}, {463, 467}, {305, 355}, {451, 457}};
// Single ids stand between the ranges to fix their place: 95 and 81 go first, 30 goes last.
const IdRun GENERAL_IDS[] = {{95, 95},   {81, 81},   {94, 94},   {82, 85},   {42, 43},   {56, 56},
                             {69, 80},   {55, 55},   {97, 97},   {96, 96},   {86, 93},   {98, 98},
                             {119, 119}, {177, 177}, {172, 176}, {180, 197}, {203, 204}, {30, 30}};

} // namespace

// The values are read from the mirror, not from the form, so a caller has to store the edited
// records there before calling this.
void MainWindow::SendMirrorIds(short index, const IdRun *runs, size_t count)
{
    for (size_t r = 0; r < count; r++)
        for (short id = runs[r].first; id <= runs[r].last; id++) {
            const void *field = MirrorField(id, index);
            // Ids without such a copy are passed over, and the rest of the run is still sent.
            if (!field)
                continue;
            // The dictionary type decides both how the bytes are read and which call sends them;
            // whatever is not PARAM_FLOAT is read as a 16-bit integer.
            if (PARAM_DICT_TBL[id].type == PARAM_FLOAT)
                send_flt_parameter(id, index, *static_cast<const float *>(field));
            else
                send_parameter(id, index, *static_cast<const int16_t *>(field));
        }
}

// Zero in cancel applies the edits, any other value discards them; the closing steps after that
// are the same for both.
void MainWindow::TabErase(unsigned char cancel)
{
    TabEditModeOff();
    bool linkChanged = false;
    // This has to come before formNo is cleared and the tab is deleted, because ApplyForm selects
    // by formNo and reads the edits out of the form's widgets.
    if (cancel == 0)
        linkChanged = ApplyForm();
    send_parameter(P_WAVE_ENABLE, 0, 0);
    TabErase();
    // The message waits until the form has been hidden, which is why ApplyForm only reports the
    // link change.
    if (linkChanged)
        SubMessage(MESSAGE_SYSTEM_RECONFIGURATION, 3900);
    tDispQt.formNo = 0;
    if (GetTabStatus()) {
        // An applied form 27 has already left this mode; a cancelled one may still be in it, so it
        // is left here while the tab still exists.
        if (IsMpegPidSelectMode())
            ExitMpegPidSelectMode();
        DeleteTabBase();
    }
    releaseKeyboard();
}

// Only hides the tab. The object stays, so TabErase(cancel) can still test for it and delete it
// afterwards.
void MainWindow::TabErase()
{
    TabEditModeOff();
    ShowFrameAll();
    if (GetTabStatus())
        tabBase->hide();
}

// A macro, because sizeof must see the array itself; a run list passed as a pointer would give a
// wrong count.
#define SEND_IDS(index, runs) SendMirrorIds(index, runs, sizeof(runs) / sizeof(runs[0]))

// The apply step of the open form; true when a unit setup changed its unit's link.
bool MainWindow::ApplyForm()
{
    if (!GetTabStatus())
        return false;
    LAST_MEMORY_ST &m = *last_mem;
    // w subscripts the per-window records and s, the slot of that window, the per-input ones; the
    // two numbers are not interchangeable.
    const short w = GetWindow(-1);
    const short s = GetSlot(w);
    PRESET_DATA_ST &win = m.lstPresetData[w];
    switch (tDispQt.formNo) {
    case 5:
        // FlagExec takes a record and returns it with the form's edits. The result goes into the
        // working copy and the mirror together, so that the sending below reads the new values.
        win.pstStatSdi = tStatusD = tabNetQ->FlagExec(tStatusD);
        SEND_IDS(w, NET_Q_IDS);
        break;
    case 11:
        *tDispQt.currentFileName = tabNameInput->FlagExec();
        FilenameSend(tDispQt.currentFileName);
        break;
    case 14: {
        const short e = tabEyeError->GetTagData();
        // The form's input e need not be the one the active window shows. The working copy belongs
        // to slot s and is touched only when both are the same; the mirror record of e is updated
        // either way.
        if (e == s)
            tEyeConfigD = tabEyeError->FlagExec_Eye(tEyeConfigD);
        m.lstConfigInput[e].pstEyeConfig = tabEyeError->FlagExec_Eye(m.lstConfigInput[e].pstEyeConfig);
        SEND_IDS(e, EYE_ERROR_IDS);
        break;
    }
    case 15:
        return ApplyUnitSetup(w, s);
    case 17:
        // Forms 17, 18, 19 and 23 all edit this one audio record and differ in the ids they send.
        win.pstAudio = tAudioD = tabLissaCh->FlagExec(tAudioD);
        SEND_IDS(w, LISSA_CH_IDS);
        break;
    case 18:
        win.pstAudio = tAudioD = tabSoundCh->FlagExec(tAudioD);
        SEND_IDS(w, SOUND_CH_IDS);
        break;
    case 19:
        win.pstAudio = tAudioD = tabMeter->FlagExec(tAudioD);
        SEND_IDS(w, METER_IDS);
        break;
    case 20: {
        const short a = tabAudioError->GetTagData();
        // As for the eye errors: the working copy follows only if the form was opened for the
        // active window's slot.
        if (a == s)
            tAudioConfigD = tabAudioError->FlagExec(tAudioConfigD);
        m.lstConfigInput[a].pstAudConfig = tabAudioError->FlagExec(m.lstConfigInput[a].pstAudConfig);
        SEND_IDS(a, AUDIO_ERROR_IDS);
        break;
    }
    case 21:
        tDispQt.commentText = tabComment->FlagExec();
        break;
    case 23:
        win.pstAudio = tAudioD = tabDolby->FlagExec(tAudioD);
        SEND_IDS(w, DOLBY_IDS);
        break;
    case 26:
        ApplyGeneral(w);
        break;
    case 27:
        send_parameter(P_WAVE_DISABLE, 0, 0);
        ExitMpegPidSelectMode();
        break;
    case 28: {
        const short o = tabAnalogOutput->GetTagData();
        // The output tag counts from 4 and the records from 0, so tag 5 edits lstConfigOutput[1];
        // the copy index sent has to be shifted in the same way.
        T_ALO_CONFIG &alo = m.lstConfigOutput[o - 4].pstAloConfig;
        alo = tabAnalogOutput->FlagExec(alo);
        SEND_IDS(o - 4, ANALOG_OUTPUT_IDS);
        break;
    }
    case 29:
        ApplyLoudness();
        break;
    case 30:
        if (!InputSlot(s))
            break;
        // Here the edit starts from the mirror's record, and the working copy is refreshed from
        // the result; the trigger test below relies on that new value.
        m.lstConfigInput[s].pstPicConfig = tPicConfigD = tabCsTimecode->FlagExec(m.lstConfigInput[s].pstPicConfig);
        SEND_IDS(s, CS_TIMECODE_IDS);
        if (win.pstPicture.csLog == 0) {
            CopyLoudTimecode(s, w);
        } else {
            const short k = FirstInputSlotOf(ID_AUDIO_LOUDNESS);
            // The chart is reset only if a loudness slot was found, csLoudMode is 0, the trigger
            // is on and the input's infoTimeCode is set.
            if (k >= 0 && win.pstPicture.csLoudMode == 0 && tPicConfigD.picCsTrigger != 0 &&
                m.lstConfigInput[s].pstSdiConfig.infoTimeCode != 0)
                ResetLoudnessChart(k);
        }
        break;
    }
    return false;
}

bool MainWindow::ApplyUnitSetup(short w, short s)
{
    LAST_MEMORY_ST &m = *last_mem;
    const short u = tabUnitSetup->GetTagData();
    T_SDI_CONFIG &unit = m.lstConfigInput[u].pstSdiConfig;
    // Taken before FlagExec_Sdi overwrites the record behind the reference. As Link folds 2 into
    // 1, going from 1 to 2 does not count as a link change.
    const short oldLink = Link(unit.linkFormat), oldType = unit.linkType;
    if (u == s)
        tSdiConfigD = tabUnitSetup->FlagExec_Sdi(tSdiConfigD);
    unit = tabUnitSetup->FlagExec_Sdi(unit);
    const bool g3 = GetIdSub_Real(u) == ID_3G;

    // A 3G-SDI unit on level A: every window showing it follows the active
    // window's link.
    if (g3 && unit.linkType == 0)
        for (short k = 0; k < 4; k++) {
            if (m.lstPresetData[k].pstDisplay.inputNo != u)
                continue;
            m.lstPresetData[k].pstWfm.inputCh = m.lstPresetData[w].pstWfm.inputCh;
            send_parameter(706, k, m.lstPresetData[k].pstWfm.inputCh);
            if (GetDispMode(1, k) == MODE_STATUS)
                send_parameter(1175, k, 0);
        }

    // A 3G unit gets its link format sent only when manualFormat is 1; other units get it each
    // time, ahead of the remaining ids.
    if (!g3 || unit.manualFormat == 1)
        send_parameter(258, u, unit.linkFormat);
    SEND_IDS(u, UNIT_SETUP_IDS);

    const short newLink = Link(unit.linkFormat), newType = unit.linkType;
    // A 3G unit is judged by its link type, any other unit by its folded link format.
    const bool changed = g3 ? newType != oldType : newLink != oldLink;
    if (changed) {
        if (m.lstCapture.target == 1)
            for (short k = 0; k < 4; k++)
                if (GetSlot(k) == u)
                    comm->frmErrorCaptureForGui[k] = 0;
        AnalogOutputChangeSelFix(u, newLink);
    }
    // The single branch needs a real change to 0, while the dual one runs again even for an
    // unchanged link: 3 to 0 runs the first, 1 to 1 the second, 0 to 0 neither.
    if (newLink == 0 && newLink != oldLink)
        UnitSetupSubSingle(u, w);
    else if (newLink == 1 || newLink == 3 || newLink == 4)
        UnitSetupSubDual(u, w);
    if (unit.infoTimeCode == 0 && pCcJp)
        pCcJp->ccTimecodeError = 0;
    disp_scale_all();
    return changed;
}

void MainWindow::ApplyGeneral(short w)
{
    LAST_MEMORY_ST &m = *last_mem;
    // The old values are kept because the FlagExec calls overwrite them; each block further down
    // runs only if its own setting differs.
    const short oldMulti = tPanel.displayMultiMode, oldTarget = tCaptureD.target,
                oldMarker = tSystemD.windowMarker, oldSource = tSystemD.sourceMode;
    m.lstSystem = tSystemD = tabGeneral->FlagExec_System(tSystemD);
    m.lstCapture = tCaptureD = tabGeneral->FlagExec_Capture(tCaptureD);
    m.lstPanel = tPanel = tabGeneral->FlagExec_Panel(tPanel);
    tUnitDisp = tabGeneral->FlagExec_UnitDisp(tUnitDisp);
    SEND_IDS(w, GENERAL_IDS);
    if (m.lstCapture.target == 0) {
        memset(comm->frmErrorCaptureForGui, 0, sizeof(comm->frmErrorCaptureForGui));
        send_parameter(38, 0, 0);
    }
    send_parameter(12, w, m.lstPanel.displayMultiMode);

    if (tSystemD.sourceMode != oldSource) {
        if (tSystemD.sourceMode == 0) {
            // realDisp is put back before menuExec, so that the switching calls in between leave
            // no trace in it.
            TOP *saved = realDisp;
            KeyCommandInputSub(GetSlot(w));
            KeyCommandChannelSub(GetAb(w, 0), 0);
            SingleChangeParamSet(w);
            for (short k = 0; k < 4; k++)
                if (k != w)
                    SingleChangeParamSet(k);
            SetDispMode(8, w, 1);
            realDisp = saved;
            menuExec(1, 255, 0);
            if (m.lstCapture.target == 1)
                for (short k = 0; k < 4; k++) {
                    // The other three windows take over the active window's capture error state
                    // and display trigger.
                    if (k == w)
                        continue;
                    comm->frmErrorCaptureForGui[k] = comm->frmErrorCaptureForGui[w];
                    m.lstPresetData[k].pstDisplay.captureDisplayTrigger =
                        m.lstPresetData[w].pstDisplay.captureDisplayTrigger;
                    send_parameter(668, k, m.lstPresetData[k].pstDisplay.captureDisplayTrigger);
                }
        } else if (tSystemD.sourceMode == 2) {
            SingleChangeParamSet(w);
            for (short k = 0; k < 4; k++)
                if (k != w)
                    SingleChangeParamSet(k);
        }
        SetGeometryFrameSize();
        disp_scale_all();
    }
    if (tCaptureD.target != oldTarget)
        CaptureClearAll();
    if (tPanel.displayMultiMode != oldMulti) {
        if (tPanel.displayMultiSel != 0 || tPanel.displayMultiMode != 0)
            for (short k = 0; k < 4; k++) {
                T_AUDIO &a = m.lstPresetData[k].pstAudio;
                // Only a window with noCh 0 and dispMode8 3 falls back to dispMode8 0; other
                // combinations are kept.
                if (a.noCh != 0 || a.dispMode8 != 3)
                    continue;
                a.noCh = 0;
                a.dispMode8 = 0;
                // tAudioD mirrors the active window's record, so it has to change along with it.
                if (k == w) {
                    tAudioD.noCh = 0;
                    tAudioD.dispMode8 = 0;
                }
                send_parameter(1211, k, 0);
                send_parameter(1213, k, 0);
            }
        TagExec(1, GetId(w) == 5 ? 43 : 56, nullptr, 0);
        SetGeometryFrameSize();
        disp_scale_all();
        send_parameter(24, tPanel.displayNo, 0);
        CaptureClear();
    }
    if (tSystemD.windowMarker != oldMarker)
        SelectFrameMulti(tPanel.displayNo);
    TimezoneInit();
    veMenuMode = m.lstSystem.displayVeMenu == 1 ? 1 : 0;
}

void MainWindow::ApplyLoudness()
{
    LAST_MEMORY_ST &m = *last_mem;
    const short l = tabLoudness->getInputSlot();
    T_AUDIO_CONFIG &a = m.lstConfigInput[l].pstAudConfig;
    a = tAudioConfigD = tabLoudness->FlagExec(a);
    CopyLoudTimecodeSub(l);
    // These go to the window named by the input's relSlot_Window, which need not be the active
    // one.
    send_parameter(1213, a.relSlot_Window, tAudioD.dispMode8);
    send_parameter(1179, a.relSlot_Window, tAudioD.displayMode);
    if (tPictureD.csLoudMode != 0)
        return;
    const T_PIC_CONFIG &p = tPicConfigD;
    // csLoudMode stays 0 only if the trigger is 2 and both time ranges agree to the second. An end
    // of 11:00:00 against 11:00:01 is enough to switch all four windows to 1.
    if (a.audLoudTrigger == 2 && p.picCsTriggerStartHour == a.audLoudTriggerStartHour &&
        p.picCsTriggerStartMin == a.audLoudTriggerStartMin && p.picCsTriggerStartSec == a.audLoudTriggerStartSec &&
        p.picCsTriggerEndHour == a.audLoudTriggerEndHour && p.picCsTriggerEndMin == a.audLoudTriggerEndMin &&
        p.picCsTriggerEndSec == a.audLoudTriggerEndSec)
        return;
    tPictureD.csLoudMode = 1;
    for (short k = 0; k < 4; k++)
        m.lstPresetData[k].pstPicture.csLoudMode = 1;
    for (short k = 0; k < 4; k++)
        send_parameter(928, k, 1);
}

#undef SEND_IDS
