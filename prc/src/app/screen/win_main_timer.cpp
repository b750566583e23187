// The four periodic timers of the main window (500, 150, 1000 and 50 ms),
// the paint and key events, and the auto-hide timers of the list boxes and
// soft keys. The 500 ms job is where the display program notices what
// c_core changed on its own: formats, links, 3G levels, USB memory, error
// captures and the end of a caption-presence measurement.

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

#include <unistd.h>

#include <algorithm>
#include <initializer_list>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Parameter ids the jobs set and get.
enum : unsigned short {
    P_ERROR_FRAME_SET = 37,     // set error-frame capture
    P_ERROR_FRAME_ERASE = 38,   // erase error frames
    P_ERROR_FRAME_SHOW = 39,
    P_ERROR_FRAME_STORE = 40,   // store the captured frame of a window
    P_USB_MEMORY = 50,
    P_FORM_END = 109,
    P_KEY_LOCK = 198,
    P_LINK_FORMAT = 258,
    P_DUAL_LINK_SYSTEM = 262,
    P_DUAL_LINK_PIX = 263,
    P_DUAL_LINK_SCAN = 264,
    P_ERR_LVL_CHROMA_LOWER = 355,
    P_3G_LEVEL = 476,
    P_FMT_SCANNING = 670,       // 670-673: scanning, frequency, signal, format code
    P_CLR_MATRIX = 695,
    P_EXT_REF = 707,
    P_PICTURE_SIZE = 824,
    P_STATUS_REFRESH = 1175,
    P_READOUT_REFRESH = 1176,   // c_core refreshes the window's readout data
    P_EYE_SWEEP_MODE = 1292,
    P_JIT_SWP_SWEEP_MODE = 1311,
};

// Qt 3 key codes, which the key layer takes.
const int KEY_SHIFT = 0x1020, KEY_CONTROL = 0x1021, KEY_ALT = 0x1023;
const int KEY_F4 = 0x1033, KEY_F8 = 0x1037;
const int KEY_NONE = 0x7FFF;  // matches none of the key layer's keys
const int STATE_CONTROL = 0x200;

bool in(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Format codes that cannot run on the external reference.
bool no_ext_ref(short fmt) { return in(fmt, {58, 59, 60, 61, 62, 68, 69}); }
bool is_1080p(short fmt) { return fmt >= 60 && fmt <= 62; }

// The modifier bits move from bits 25-29 to bits 8-11 and 14.
int qt3_state(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 0x100;
    if (m & Qt::ControlModifier)
        s |= STATE_CONTROL;
    if (m & Qt::AltModifier)
        s |= 0x400;
    if (m & Qt::MetaModifier)
        s |= 0x800;
    if (m & Qt::KeypadModifier)
        s |= 0x4000;
    return s;
}

// The slot's settings; null for a window without an input.

// Status pages that a change of the link format leaves for the status top
// page; the 3G handling also leaves the top page itself (to rebuild it).
TOP *const LINK_STATUS_PAGES[] = {
    statusEdhMenu, statusAribMenu, statusCcMenu, statusNetQMenu, statusNetQTabMenu, statusTriggerMenu,
    statusUserDataMenu, statusUser2DataMenu, statusEia708Menu, statusEia608Menu, statusPdMenu,
    statusVbiMenu, statusAfdMenu, statusAncViewMenu, statusAncViewDumpMenu,
};

bool link_status_page(TOP *page)
{
    return std::find(std::begin(LINK_STATUS_PAGES), std::end(LINK_STATUS_PAGES), page) != std::end(LINK_STATUS_PAGES);
}

// What leaving a file page takes when USB memory is removed.
enum LeaveKind {
    LEAVE_CLOSE_FORM,     // close the open setup form, go to the parent
    LEAVE_CS_LOG,         // the same, then picture page 6
    LEAVE_MEMORY_COPY,    // clear the file list's message line, go to the parent
    LEAVE_MEMORY_USB,     // close the form, back to the internal presets, reopen the file list
};

struct FilePage {
    TOP *page;
    TOP *parent;
    LeaveKind kind;
};

const FilePage FILE_PAGES[] = {
    {pictureCfMenu, pictureTopNextMenu, LEAVE_CLOSE_FORM},
    {pictureCsLogCfMenu, pictureCsLogMenu, LEAVE_CS_LOG},
    {pictureCsLogInputMenu, pictureCsLogMenu, LEAVE_CS_LOG},
    {pictureCsLogWrMenu, pictureCsLogMenu, LEAVE_CS_LOG},
    {pictureCsLogDeleteMenu, pictureCsLogMenu, LEAVE_CS_LOG},
    {statusCf1Menu, statusLogMenu, LEAVE_CLOSE_FORM},
    {statusInput1Menu, statusLogMenu, LEAVE_CLOSE_FORM},
    {statusWr1Menu, statusLogMenu, LEAVE_CLOSE_FORM},
    {statusDelete1Menu, statusLogMenu, LEAVE_CLOSE_FORM},
    {mpegStatCf1Menu, mpegStatLogMenu, LEAVE_CLOSE_FORM},
    {mpegStatInput1Menu, mpegStatLogMenu, LEAVE_CLOSE_FORM},
    {mpegStatWr1Menu, mpegStatLogMenu, LEAVE_CLOSE_FORM},
    {mpegStatDelete1Menu, mpegStatLogMenu, LEAVE_CLOSE_FORM},
    {audioStatCf1Menu, audioStatLogMenu, LEAVE_CLOSE_FORM},
    {audioStatInput1Menu, audioStatLogMenu, LEAVE_CLOSE_FORM},
    {audioStatWr1Menu, audioStatLogMenu, LEAVE_CLOSE_FORM},
    {audioStatDelete1Menu, audioStatLogMenu, LEAVE_CLOSE_FORM},
    {audioLoudCf1Menu, audioSetupMenu, LEAVE_CLOSE_FORM},
    {audioLoudInput1Menu, audioSetupMenu, LEAVE_CLOSE_FORM},
    {audioLoudWr1Menu, audioSetupMenu, LEAVE_CLOSE_FORM},
    {audioLoudDelete1Menu, audioSetupMenu, LEAVE_CLOSE_FORM},
    {statusCfQLogMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusInputQLogMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusWrQLogMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusDeleteQLogMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusCfNetMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusInputNetMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusWrNetMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusDeleteNetMenu, statusNetQMenu, LEAVE_CLOSE_FORM},
    {statusCf2Menu, statusDumpMenu, LEAVE_CLOSE_FORM},
    {statusInput2Menu, statusDumpMenu, LEAVE_CLOSE_FORM},
    {statusWr2Menu, statusDumpMenu, LEAVE_CLOSE_FORM},
    {statusDelete2Menu, statusDumpMenu, LEAVE_CLOSE_FORM},
    {captureCfMenu, captureTopMenu, LEAVE_CLOSE_FORM},
    {captureNameMenu, captureTopMenu, LEAVE_CLOSE_FORM},
    {captureWrMenu, captureTopMenu, LEAVE_CLOSE_FORM},
    {captureDeleteMenu, captureTopMenu, LEAVE_CLOSE_FORM},
    {captureFileSelectMenu, captureTopMenu, LEAVE_CLOSE_FORM},
    {memoryCopy1Menu, memoryTopMenu, LEAVE_MEMORY_COPY},
    {memoryCopy2Menu, memoryTopMenu, LEAVE_MEMORY_COPY},
    {memoryDeleteMenu, memoryTopMenu, LEAVE_MEMORY_COPY},
    {memoryWrMenu, memoryTopMenu, LEAVE_MEMORY_COPY},
    {memoryNeoTopMenu, memoryTopMenu, LEAVE_MEMORY_USB},
    {memoryNeoCommnetMenu, memoryTopMenu, LEAVE_MEMORY_USB},
    {memoryNeoWrMenu, memoryTopMenu, LEAVE_MEMORY_USB},
    {memoryNeoDeleteMenu, memoryTopMenu, LEAVE_MEMORY_USB},
};

// Pages whose menus depend on USB memory: rebuilt when it comes or goes.
TOP *const USB_PAGES[] = {
    memoryTopMenu, pictureTopNextMenu, pictureCsLogMenu, captureTopMenu, statusLogMenu, statusNetMenu,
    statusNetQMenu, statusDumpMenu, mpegStatLogMenu, audioSetupMenu, audioChartMenu, audioStatLogMenu,
};

const int FILE_LIST_FORM = 10;
const uint8_t FILE_KIND_PRESET = 5;

} // namespace

// Qt 6 codes special keys as 0x01000000 + n, Qt 3 as 0x1000 + n.
int qt3_key(int key) { return (key & 0x01000000) ? 0x1000 + (key & 0xFFF) : key; }

void MainWindow::InitTimerSet()
{
    listBoxTimer = new QTimer(this);
    functionTimer = new QTimer(this);
    connect(listBoxTimer, &QTimer::timeout, this, &MainWindow::listbox_disable_timer);
    connect(functionTimer, &QTimer::timeout, this, &MainWindow::function_erase);
    statusTimerId = startTimer(500);
    timecodeTimerId = startTimer(150);
    countdownTimerId = startTimer(1000);
    fiveBarTimerId = startTimer(50);
}

void MainWindow::timerEvent(QTimerEvent *e)
{
    const int id = e->timerId();
    if (id == statusTimerId)
        StatusTimerJob();
    if (id == timecodeTimerId)
        TimecodeTimerJob();
    if (id == countdownTimerId)
        CountdownTimerJob();
    if (id == fiveBarTimerId)
        FiveBarTimerJob();
}

void MainWindow::listbox_disable_timer()
{
    listBoxTimedOut = 1;
    listbox_disable();
}

void MainWindow::listbox_disable()
{
    EraseAllListBox();
    listBoxTimer->stop();
}

void MainWindow::function_erase()
{
    SetFunctionDisp(1, -1);
    functionTimer->stop();
}

void MainWindow::FunctionDispOnAndTimerOn()
{
    tDispQt.functionHidden = 0;
    SetFunctionDisp(0, -1);
}

// --- 500 ms job -----------------------------------------------------------

void MainWindow::StatusTimerJob()
{
    const short cur = GetWindow(-1);
    CsLogEndCheck(cur);
    if (last_mem->lstCapture.target == 1 && _loopFlag == 0)
        ErrorCaptureFollowUp(cur);
    for (short k = 0; k < 4; k++) {
        _frmErrorCaptureForGui[k] = comm->frmErrorCaptureForGui[k];
        _frmErrorCaptureForGuiSlot[k] = GetSlot(k);
        _frmErrorCaptureForGuiCh[k] = GetAb(k, 0);
    }
    Read3gLinkSettings(cur);
    if (last_mem->lstSystem.autoFormat == 0 && GetEdition() == 3 && tDispQt.formNo == 0 &&
        messageFlag == 0)
        AutoLinkFormat(cur);
    if (GetEdition() == 4 && GetDispMode(1, cur) != MODE_DEBUG)
        ForcedSingleLink(cur);
    Check3gLevel();
    for (short w = 0; w < 4; w++)
        PollWindow(w, cur);

    tDispQt.idle = 0;
    BarMainStatusFormat();
    BarMainStatusMatrix();
    BarMainStatusSignal();
    BarMainStatusInput();
    BarMiniStatusMulti();
    DateTimeDisp();
    tDispQt.idle = 1;
    statusBarsFilled = true;
    tDispQt.menuCopyEnable = 1;

    UsbMemoryCheck(cur);
    FromResetMake();
}

// End of a caption-presence (CS log) measurement on ARIB captions: the
// measurement ran while the caption time lay inside the trigger window and
// ends once it has passed the window's end.
void MainWindow::CsLogEndCheck(short cur)
{
    const T_PANEL &panel = last_mem->lstPanel;
    short first = cur, last = cur;
    if (panel.displayMultiSel != 1) {
        if (panel.displayMultiMode != 0) {
            first = 0;
            last = 3;
        } else if (panel.displayNo == 0 || panel.displayNo == 1) {
            first = 0;
            last = 1;
        } else if (panel.displayNo == 2 || panel.displayNo == 3) {
            first = 2;
            last = 3;
        }
    }
    for (short w = first; w <= last; w++) {
        const T_PICTURE &pic = window_data(w).pstPicture;
        const CONFIG_INPUT_ST *s = slot_data(GetSlot(w));
        const short page = GetPictureModeSet(w);
        if (!(GetId(w) == ID_SDI && GetDispMode(1, w) == MODE_PICTURE && (page == 1 || page == 6) &&
              pic.csLog == 0 && s && s->pstPicConfig.picCsTrigger && s->pstSdiConfig.infoTimeCode &&
              pic.ccStd == 2)) {
            messageDispFlag[w] = 0;
            continue;
        }
        const uint32_t now = pCcJp->nowTimecode;
        if (pCcJp->startTimecode <= now && now <= pCcJp->stopTimecode)
            messageDispFlag[w] = 1;
        if (pCcJp->stopTimecode < now && messageDispFlag[w]) {
            DispJpTimecodeMessage();
            messageDispFlag[w] = 0;
            break;
        }
    }
}

// Frame capture on error: arms or disarms c_core's capture as the windows'
// flags change, and stores the frame of every window whose capture ended.
void MainWindow::ErrorCaptureFollowUp(short cur)
{
    _loopFlag = -1;
    bool change = false, armed = false;
    for (int k = 0; k < 4; k++) {
        if (comm->frmErrorCaptureForGui[k] != _frmErrorCaptureForGui[k])
            change = true;
        // A window that shows another input than the one armed is disarmed.
        if (comm->frmErrorCaptureForGui[k] == 1 &&
            (_frmErrorCaptureForGuiSlot[k] != comm->frmErrorCaptureForGuiSlot[k] ||
             _frmErrorCaptureForGuiCh[k] != comm->frmErrorCaptureForGuiCh[k])) {
            change = true;
            comm->frmErrorCaptureForGui[k] = 0;
        }
    }
    for (int k = 0; k < 4; k++)
        armed |= comm->frmErrorCaptureForGui[k] == 1;
    if (change) {
        send_parameter(P_ERROR_FRAME_ERASE, cur, 0);
        if (armed)
            send_parameter(P_ERROR_FRAME_SET, cur, 0);
    }

    if (armed && tDispQt.formNo == 0) {
        send_parameter(P_ERROR_FRAME_SHOW, cur, 0);
        for (short w = 0; w < 4; w++) {
            const short s = GetSlot(w), l = GetAb(w, 0);
            if (GetId(w) != ID_SDI || comm->frmErrorCaptureForGui[w] != 1 || s < 0 || s > 3 || l < 0 || l > 1 ||
                comm->frmErrorCaptureEndFlag[s][l] != 1)
                continue;
            send_parameter(P_ERROR_FRAME_STORE, w, 0);
            // c_core clears the store flag when the frame is written; it is
            // given four seconds.
            for (int i = 0; i < 4 && comm->frmCapStoreEnable[s][l]; i++)
                sleep(1);
            const bool stored = comm->frmCapStoreEnable[s][l] == 0;
            for (int k = 0; k < 4; k++)
                if (comm->frmErrorCaptureForGui[k] == 1 &&
                    comm->frmErrorCaptureForGuiSlot[k] == comm->frmErrorCaptureForGuiSlot[w] &&
                    comm->frmErrorCaptureForGuiCh[k] == comm->frmErrorCaptureForGuiCh[w])
                    comm->frmErrorCaptureForGui[k] = 0;
            comm->frmErrorCaptureEndFlag[s][l] = 0;
            // A store that did not finish in time is reported as failed.
            SubMessage(stored ? MESSAGE_ERROR_FRAME_END : MESSAGE_ERROR_FRAME_FAILED, -1);
            const short mode = GetDispMode(0, -1);
            if (mode == MODE_CAPTURE || mode == MODE_STATUS) {
                TagExec(0, 255, nullptr, mode == MODE_CAPTURE ? 7 : 4);
                MainMenuDisply(255, realDisp, -1);
            }
        }
    }
    _loopFlag = 0;
}

void MainWindow::Read3gLinkSettings(short cur)
{
    const unsigned short ids[] = {P_LINK_FORMAT, P_DUAL_LINK_SYSTEM, P_DUAL_LINK_PIX, P_DUAL_LINK_SCAN};
    for (short s = 0; s < 4; s++) {
        if (GetIdSub_Real(s) != ID_3G)
            continue;
        T_SDI_CONFIG &cfg = last_mem->lstConfigInput[s].pstSdiConfig;
        int16_t *fields[] = {&cfg.linkFormat, &cfg.dualLinkSystem, &cfg.dualLinkPix, &cfg.dualLinkScan};
        for (int i = 0; i < 4; i++)
            read_parameter(ids[i], s, fields[i]);
        if (s == GetSlot(cur)) {
            tSdiConfigD.linkFormat = cfg.linkFormat;
            tSdiConfigD.dualLinkSystem = cfg.dualLinkSystem;
            tSdiConfigD.dualLinkPix = cfg.dualLinkPix;
            tSdiConfigD.dualLinkScan = cfg.dualLinkScan;
        }
    }
}

// Edition 3: an SDI unit runs dual link while both links carry a signal and
// single link while one does.
void MainWindow::AutoLinkFormat(short cur)
{
    for (short s = 0; s < 4; s++) {
        const bool a = pErrorDetect1s[s][0].error.bit.sdiSignal == 0;
        const bool b = pErrorDetect1s[s][1].error.bit.sdiSignal == 0;
        if (!(a || b) || GetIdSub_Real(s) != ID_SDI)
            continue;
        T_SDI_CONFIG &cfg = last_mem->lstConfigInput[s].pstSdiConfig;
        if (bSlotAb[s] == 255) {
            bSlotAb[s] = (uint8_t)cfg.linkFormat;
            continue;
        }
        const uint8_t wanted = a && b ? 1 : 0;
        if (bSlotAb[s] == wanted && cfg.linkFormat == wanted)
            continue;
        cfg.linkFormat = wanted;
        if (wanted == 1)
            UnitSetupSubDual(s, cur);
        else
            UnitSetupSubSingle(s, cur);
        bSlotAb[s] = wanted;
        if (s == GetSlot(cur))
            tSdiConfigD.linkFormat = cfg.linkFormat;
        send_parameter(P_LINK_FORMAT, s, wanted);
        send_parameter(P_ERR_LVL_CHROMA_LOWER, s, cfg.errLvlChromaLower);
        disp_scale_all();
        messageFlag = 1;
        SubMessage(MESSAGE_SYSTEM_RECONFIGURATION, 3900);
        send_parameter(P_FORM_END, cur, 0);
        break;
    }
    messageFlag = 0;
}

// Edition 4 runs every SDI unit on single link.
void MainWindow::ForcedSingleLink(short cur)
{
    for (short s = 0; s < 4; s++) {
        T_SDI_CONFIG &cfg = last_mem->lstConfigInput[s].pstSdiConfig;
        if (GetIdSub(s) != ID_SDI || cfg.linkFormat == 0)
            continue;
        cfg.linkFormat = 0;
        UnitSetupSubSingle(s, cur);
        if (s == GetSlot(cur))
            tSdiConfigD.linkFormat = 0;
        send_parameter(P_LINK_FORMAT, s, 0);
        send_parameter(P_ERR_LVL_CHROMA_LOWER, s, cfg.errLvlChromaLower);
        disp_scale_all();
        SubMessage(MESSAGE_SYSTEM_RECONFIGURATION, 3900);
        send_parameter(P_FORM_END, cur, 0);
        break;
    }
}

// A 3G unit runs level A (3) on link type 0, else no level.
void MainWindow::Check3gLevel()
{
    for (short s = 0; s < 4 && messageFlag == 0; s++) {
        if (GetIdSub_Real(s) != ID_3G)
            continue;
        const int16_t expected = last_mem->lstConfigInput[s].pstSdiConfig.linkType == 0 ? 3 : 0;
        if (comm->cfg3gLevel[s] == expected)
            continue;
        send_parameter(P_3G_LEVEL, s, 0);
        disp_scale_all();
        messageFlag = 1;
        SubMessage(MESSAGE_SYSTEM_RECONFIGURATION, 3900);
        send_parameter(P_FORM_END, GetWindow(-1), 0);
        messageFlag = 0;
        sleep(2);
    }
}

TOP *MainWindow::WindowPage(short w, short cur) { return w == cur ? realDisp : chRealDisp[w]; }

// Whether the window is on screen besides the active one: the shown pair of
// the two-window layout, or any window of the four-window layout.
bool MainWindow::WindowShown(short w)
{
    const T_PANEL &panel = last_mem->lstPanel;
    if (panel.displayMultiSel == 1)
        return false;
    if (panel.displayMultiMode != 0)
        return true;
    if (panel.displayNo == 0 || panel.displayNo == 1)
        return w == 0 || w == 1;
    if (panel.displayNo == 2 || panel.displayNo == 3)
        return w == 2 || w == 3;
    return false;
}

void MainWindow::MoveToPage(short w, short cur, TOP *page)
{
    if (w == cur)
        realDisp = page;
    chRealDisp[w] = page;
    RecallMenuDataMake(w, page, -1);
}

bool MainWindow::StatusPageTwo(short w)
{
    return GetDispMode(1, w) == MODE_STATUS && GetStatusModeSet(w) == 2;
}

// The external reference is switched off on the window, and on all four
// when they share the line selection (source mode 0).
void MainWindow::ClearExtRef(short w, short cur)
{
    window_data(w).pstWfm.extRef = 0;
    if (w == cur)
        tWaveD.extRef = 0;
    if (last_mem->lstSystem.sourceMode == 0) {
        for (short k = 0; k < 4; k++)
            window_data(k).pstWfm.extRef = 0;
        tWaveD.extRef = 0;
        for (short k = 0; k < 4; k++)
            send_parameter(P_EXT_REF, k, 0);
        if (GetDispMode(1, w) == MODE_STATUS)
            send_parameter(P_STATUS_REFRESH, w, 0);
    } else {
        send_parameter(P_EXT_REF, w, 0);
        send_parameter(P_STATUS_REFRESH, w, 0);
    }
}

// The external reference of a window on a 3G unit, after a change.
void MainWindow::Apply3gExtRef(short w, short cur, short link, short fmt)
{
    const T_SDI_CONFIG &cfg = last_mem->lstConfigInput[GetSlot(w)].pstSdiConfig;
    const PRESET_DATA_ST &d = window_data(w);
    const short extRef = d.pstWfm.extRef;
    auto keep = [&](short value) {
        send_parameter(P_EXT_REF, w, value);
        send_parameter(P_STATUS_REFRESH, w, 0);
    };
    if (cfg.linkType == 0) {
        if (d.pstSdiCommon.fmtSignal == 1)
            return;
        if ((link == 3 || link == 4) && is_1080p(fmt))
            keep(StatusPageTwo(w) ? extRef : 0);
        else if ((link == 1 || link == 2) && no_ext_ref(fmt))
            ClearExtRef(w, cur);
        else
            keep(extRef);
    } else if (no_ext_ref(fmt)) {
        ClearExtRef(w, cur);
    } else {
        keep(extRef);
    }
}

void MainWindow::PollWindow(short w, short cur)
{
    PRESET_DATA_ST &d = window_data(w);
    const short s = GetSlot(w);
    CONFIG_INPUT_ST *slot = slot_data(s);
    const bool unit3g = GetIdSub_Real(s) == ID_3G;

    // Eye sweep: all windows in eye mode follow this window's sweep.
    if (GetDispMode(1, w) == MODE_EYE) {
        const bool eye = d.pstEye.eyeDisplay == 0;
        int16_t T_EYE::*field = eye ? &T_EYE::eyeSweepMode : &T_EYE::jitSwpSweepMode;
        const unsigned short id = eye ? P_EYE_SWEEP_MODE : P_JIT_SWP_SWEEP_MODE;
        const int16_t value = d.pstEye.*field;
        bool equal = true;
        for (short k = 0; k < 4; k++)
            equal &= window_data(k).pstEye.*field == value;
        if (!equal) {
            for (short k = 0; k < 4; k++) {
                window_data(k).pstEye.*field = value;
                send_parameter(id, k, value);
            }
            send_parameter(id, w, value);
        }
    }

    // Format poll.
    T_SDI_COMMON &common = d.pstSdiCommon;
    int16_t *fields[] = {&common.fmtScanning, &common.fmtFrequency, &common.fmtSignal, &common.fmtFt};
    for (int i = 0; i < 4; i++)
        read_parameter(P_FMT_SCANNING + i, w, fields[i]);
    const short id = GetId(w);
    const short link = slot ? slot->pstSdiConfig.linkFormat : 0;
    const short level = s >= 0 && s < 4 ? comm->det3gLevel[s] : 0;
    tDispQt.errorStatusFlag[w] = pErrorDetectPrint[w].statusFlag;

    const uint8_t now[] = {(uint8_t)common.fmtScanning, (uint8_t)common.fmtFrequency, (uint8_t)common.fmtSignal,
                           (uint8_t)common.fmtFt, (uint8_t)id, (uint8_t)link, (uint8_t)level};
    uint8_t *bak[] = {&bakScan[w], &bakFreq[w], &bakSignal[w], &bakFt[w], &bakId[w], &bakLink[w], &bak3gLevel[w]};
    bool signalChange = *bak[2] != now[2], more = false;
    for (int i = 0; i < 7; i++)
        if (i != 2 && *bak[i] != now[i])
            more = true;

    if (signalChange || more) {
        if (signalChange && w == cur) {
            FunctionPopClear(0);
            MainMenuDisply(255, realDisp, -1);
        }
        const short fmt = GetFormat(w);
        if (more && GetHdSd(w) == 0 && WindowPage(w, cur) == statusEdhMenu) {
            MoveToPage(w, cur, statusTopMenu);
            StatusModeSet(0, w);
        }
        if (unit3g) {
            if (d.pstWfm.extRef == 1)
                Apply3gExtRef(w, cur, link, fmt);
        } else if (more && id == ID_SDI && d.pstWfm.extRef == 1 && no_ext_ref(fmt)) {
            ClearExtRef(w, cur);
        }
        if (more && (id == ID_SDI || unit3g) && is_1080p(fmt) && d.pstPicture.size == 1) {
            d.pstPicture.size = 0;
            send_parameter(P_PICTURE_SIZE, w, 0);
        }
        if (more) {
            if (w == cur) {
                for (unsigned char page : {0, 1, 2, 3, 4, 5, 7, 8, 10, 9})
                    TagExec(0, 255, nullptr, page);
                disp_scale(w, -1);
                MainMenuDisply(255, realDisp, -1);
            } else if (WindowShown(w)) {
                disp_scale(w, -1);
                if (last_mem->lstPanel.displayMultiMode != 0)
                    MainMenuDisply(255, realDisp, -1);
            }
            for (char k : {0, 1, 2, 4})
                LineMarkerCalc(0, w, k);
            DumpAddresSet(0, w);
        }
        if (last_mem->lstCapture.target == 1)
            CaptureClearFrame(w);

        // 3G unit: a new link format, or a new level on level A/B, leaves
        // the pages that no longer apply.
        if (unit3g && id == ID_SDI &&
            (link != bakLink[w] || ((link == 3 || link == 4) && level != bak3gLevel[w])) &&
            (w == cur || WindowShown(w))) {
            TOP *page = WindowPage(w, cur);
            if (link == 0) {
                if (page == statusTopMenu || page == statusAnalysisMenu || page == statusExtMenu)
                    disp_scale(w, -1);
            } else {
                bool left = true;
                if (link_status_page(page) || page == statusTopMenu) {
                    if (page == statusNetQTabMenu)
                        NextErase();
                    MoveToPage(w, cur, statusTopMenu);
                    StatusModeSet(0, w);
                } else if (page == statusDumpMenu) {
                    TagExec(0, 255, nullptr, 4);
                } else if (page == pictureCcMenu) {
                    MoveToPage(w, cur, pictureTopMenu);
                    PictureModeSet(0, w);
                } else {
                    left = false;
                }
                if (left && w == cur)
                    MainMenuDisply(255, realDisp, -1);
                if (left || page == statusAnalysisMenu || page == statusExtMenu)
                    disp_scale(w, -1);
            }
        }

        // 3G unit on a dual link or level A/B: the waveform shows GBR.
        if (unit3g && link >= 1 && link <= 4 && GetDispMode(1, w) == MODE_WFM &&
            slot->pstSdiConfig.dualLinkSystem == 0 && d.pstWfm.clrMatrix == 0) {
            d.pstWfm.clrMatrix = 1;
            if (w == cur)
                tWaveD.clrMatrix = 1;
            send_parameter(P_CLR_MATRIX, w, 1);
            disp_scale(w, -1);
        }

        for (int i = 0; i < 7; i++)
            *bak[i] = now[i];
    }

    // SDI unit: a page that needs a single link is left when the unit goes
    // dual link.
    if (GetIdSub_Real(s) == ID_SDI && (uint8_t)link != bakDual[w]) {
        TOP *page = WindowPage(w, cur);
        if (link != 0 && link_status_page(page) && (w == cur || last_mem->lstPanel.displayMultiSel != 1)) {
            if (page == statusNetQTabMenu)
                NextErase();
            MoveToPage(w, cur, statusTopMenu);
            StatusModeSet(0, w);
            if (w == cur)
                MainMenuDisply(255, realDisp, -1);
            disp_scale(w, -1);
        }
        bakDual[w] = (uint8_t)link;
    }

    // AFD marker in automatic mode: new AFD margins redraw the marker.
    const T_PICTURE &pic = d.pstPicture;
    if (id == ID_SDI && GetDispMode(1, w) == MODE_PICTURE &&
        (GetHdSd(w) == 0 ? pic.afdMarkerHd == 5 : pic.afdMarkerSd == 4) && tDispQt.afdMarkerRedraw[w] != -1)
        disp_scale(w, -1);
    tDispQt.afdMarkerRedraw[w] = -1;

    // Late reference check of a 3G unit on level A/B with 1080p.
    if (unit3g && d.pstWfm.extRef == 1 && slot->pstSdiConfig.linkType == 0 && common.fmtSignal != 1 &&
        (link == 3 || link == 4) && is_1080p(GetFormat(w)) && !StatusPageTwo(w)) {
        d.pstWfm.extRef = 0;
        if (w == cur)
            tWaveD.extRef = 0;
        send_parameter(P_EXT_REF, w, 0);
        send_parameter(P_STATUS_REFRESH, w, 0);
    }
}

void MainWindow::UsbMemoryCheck(short cur)
{
    read_parameter(P_USB_MEMORY, 0, &last_mem->lstSystem.usbMemory);
    const int16_t usb = last_mem->lstSystem.usbMemory;
    tSystemD.usbMemory = usb;
    if ((uint8_t)usb == bakUsbMemory)
        return;
    if (usb == 0) {
        usbMemoryColor(0);
        usbMemorySet(1);
    } else {
        usbMemorySet(0);
        for (const FilePage &f : FILE_PAGES) {
            if (realDisp != f.page)
                continue;
            switch (f.kind) {
            case LEAVE_CLOSE_FORM:
            case LEAVE_CS_LOG:
                NextErase();
                MoveToPage(cur, cur, f.parent);
                if (f.kind == LEAVE_CS_LOG)
                    PictureModeSet(6, -1);
                break;
            case LEAVE_MEMORY_COPY:
                if (tDispQt.formNo == FILE_LIST_FORM)
                    FileViewMessageErase();
                MoveToPage(cur, cur, f.parent);
                break;
            case LEAVE_MEMORY_USB:
                NextErase();
                tDispQt.fileKind = FILE_KIND_PRESET;
                tDispQt.memoryPageVariant = 0;
                MoveToPage(cur, cur, f.parent);
                TabMake(FILE_LIST_FORM, -1);
                break;
            }
            break;
        }
    }
    if (std::find(std::begin(USB_PAGES), std::end(USB_PAGES), realDisp) != std::end(USB_PAGES)) {
        for (unsigned char page : {2, 4, 7, 9, 3})
            TagExec(0, 255, nullptr, page);
        MainMenuDisply(255, realDisp, -1);
    }
    bakUsbMemory = (uint8_t)usb;
}

// --- 150, 1000 and 50 ms jobs ---------------------------------------------

void MainWindow::TimecodeTimerJob()
{
    if (tDispQt.idle != 1)
        return;
    tDispQt.idle = 0;
    BarMainStatusTimecode();
    BarMiniStatusMultiTimecode();
    tDispQt.idle = 1;
    WriteDisp();
}

void MainWindow::CountdownTimerJob()
{
    secondTick++;
    for (int k = 0; k < 4; k++) {
        if (pEtcParam[k].textCount > 0)
            pEtcParam[k].textCount--;
        if (pEtcParam[k].statusCount > 0)
            pEtcParam[k].statusCount--;
    }
}

// Vector windows with the 5-bar display ask c_core for fresh readouts.
void MainWindow::FiveBarTimerJob()
{
    for (short w = 0; w < 4; w++) {
        const PRESET_DATA_ST &d = window_data(w);
        if (GetId(w) == ID_SDI && GetDispMode(1, w) == MODE_VECTOR && d.pstVector.modeVec5bar == 1 &&
            d.pstSdiCommon.fmtSignal != 1)
            send_parameter(P_READOUT_REFRESH, w, 0);
    }
}

// --- paint and key events -------------------------------------------------

// The form paints its own background (the window paints opaquely); the
// frames show the composed windows over it, recomposed by the 150 ms refresh.
void MainWindow::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), QColor(32, 32, 32));
}

void MainWindow::keyPressEvent(QKeyEvent *e)
{
    int key = qt3_key(e->key());
    int state = qt3_state(e->modifiers());
    if (key == KEY_SHIFT || key == KEY_CONTROL || key == KEY_ALT)
        return;

    // Special-order key lock: only F8, or a release from the network side,
    // opens it; F4 first withdraws a network release.
    if (EnableStatusQ_Log(-1) && (comm->model == 0 || comm->model == 2) && last_mem->lstSystem.soQvbKeylock == 1) {
        if (key == KEY_F4)
            comm->soQvbKeylock_Network = 0;
        if (comm->soQvbKeylock_Network == 1 || key == KEY_F8) {
            last_mem->lstSystem.soQvbKeylock = 0;
            tSystemD.soQvbKeylock = 0;
            send_parameter(P_KEY_LOCK, GetWindow(-1), 0);
            MainMenuDisply(255, realDisp, -1);
        } else {
            key = KEY_NONE;
            state = 0;
        }
        comm->soQvbKeylock_Network = 0;
    }

    if (key != KEY_NONE && SpaceToForm(e))
        return;
    if (state == STATE_CONTROL)
        encorder_sel(key);
    else
        key_command(key);
}

void MainWindow::keyReleaseEvent(QKeyEvent *e)
{
    if (!SpaceToForm(e))
        frm_main::keyReleaseEvent(e);
}

bool MainWindow::SpaceToForm(QKeyEvent *e)
{
    // A Space the widget passed back up (a read-only field's) is not sent again.
    if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier || !e->spontaneous() || !GetTabStatus() ||
        !tabBase)
        return false;
    QWidget *f = focusWidget();
    if (!f || !tabBase->isAncestorOf(f))
        return false;
    QApplication::sendEvent(f, e);
    return true;
}
