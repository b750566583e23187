// The menus of the four display windows brought into a consistent state:
// once at start-up (ini_pcb), after a preset, capture or remote recall
// (initProcess), and per window when it is restored (menuMainSubExec,
// MakeDisp2Menu); and the check whether the page on the soft keys may stay
// (RealDispMenuCheck).

#include <cstdio>
#include <cstring>

#include "QD_SoSelect.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_DUMP_MODE = 952, P_AUDIO_DISP_MODE8 = 1213, P_EYE_FILTER = 1293, P_JITTER_FILTER = 1312, P_REFRESH = 1176,
};
const int DUMP_WAIT_MS = 10000;

// A page that may not stay on the soft keys, and where it goes instead.
enum Condition { ALWAYS, VECTOR_TYPE_1, NOT_EDITION_7 };
// Names the setter that records the page number after a replacement. With NO_RESET only realDisp
// changes, and the row's page number is not used.
enum Reset { NO_RESET, STATUS_PAGE, PICTURE_PAGE };
struct PageRule {
    // With six places a row can name five pages and still end in null. Two rows already use all
    // five, so a sixth page needs a larger array.
    TOP *pages[6];  // null-terminated
    Condition condition;
    TOP *replacement;
    Reset reset;
    short page;
};
// RealDispMenuCheck goes on through the table after a replacement. No replacement is itself listed
// as a page in another row, so one pass settles the page; keep that so when adding rows, or the
// result will depend on row order.
const PageRule PAGE_RULES[] = {
    {{vecSetupMenu}, VECTOR_TYPE_1, vectorTopMenu, NO_RESET, 0},
    {{audioMeterSetMenu, audioLissaMapMenu, audioImageMapMenu, audioLoudnessSetMenu, audioDolbyTabMenu}, ALWAYS,
     audioTopMenu, NO_RESET, 0},
    {{statusCmCatchMenu}, ALWAYS, statusTopMenu, STATUS_PAGE, 0},
    {{statusCmDataMenu}, NOT_EDITION_7, statusTopMenu, STATUS_PAGE, 0},
    {{pictureCfMenu, pictureWrMenu, pictureDeleteMenu}, ALWAYS, pictureTopMenu, PICTURE_PAGE, 0},
    {{pictureCsLogCfMenu, pictureCsLogInputMenu, pictureCsLogWrMenu, pictureCsLogDeleteMenu, pictureCsTriggerMenu},
     ALWAYS, pictureCsLogMenu, PICTURE_PAGE, 6},
    {{statusCf1Menu, statusInput1Menu, statusWr1Menu, statusDelete1Menu}, ALWAYS, statusLogMenu, STATUS_PAGE, 14},
    {{statusCfQLogMenu, statusInputQLogMenu, statusWrQLogMenu, statusDeleteQLogMenu}, ALWAYS, statusNetQMenu,
     STATUS_PAGE, 8},
    {{statusCfNetMenu, statusInputNetMenu, statusWrNetMenu, statusDeleteNetMenu}, ALWAYS, statusNetQMenu,
     STATUS_PAGE, 8},
    {{mpegStatCf1Menu, mpegStatInput1Menu, mpegStatWr1Menu, mpegStatDelete1Menu}, ALWAYS, mpegStatTopMenu,
     NO_RESET, 0},
    {{audioStatCf1Menu, audioStatInput1Menu, audioStatWr1Menu, audioStatDelete1Menu}, ALWAYS, audioTopMenu,
     NO_RESET, 0},
    {{audioLoudCf1Menu, audioLoudInput1Menu, audioLoudWr1Menu, audioLoudDelete1Menu}, ALWAYS, audioTopMenu,
     NO_RESET, 0},
    {{statusCf2Menu, statusInput2Menu, statusWr2Menu, statusDelete2Menu}, ALWAYS, statusDumpMenu, STATUS_PAGE, 1},
    {{statusNetQTabMenu}, ALWAYS, statusNetQMenu, STATUS_PAGE, 8},
};

// Pages that a check keeps and a replacement never touches.
TOP *const KEPT_PAGES[] = {captureCfMenu, captureNameMenu, captureWrMenu, captureDeleteMenu, captureFileSelectMenu,
                           systemInSlotMenu, systemEtherMenu, systemDateMenu, systemInitMenu, systemInfoDisplayMenu};
// Status pages that the special-order status-Q log does not allow.
TOP *const STATUS_Q_PAGES[] = {statusEia708Menu, statusEia608Menu, statusPdMenu, statusVbiMenu};
// File pages.
TOP *const FILE_PAGES[] = {pictureCfMenu, pictureCsLogCfMenu, statusCf1Menu, statusCf2Menu, captureCfMenu};

// Null entries are skipped, so a null page matches nothing and the answer is false.
template <size_t N> bool listed(TOP *const (&pages)[N], const TOP *page)
{
    for (TOP *p : pages)
        if (p && p == page)
            return true;
    return false;
}

} // namespace

// --- start-up ------------------------------------------------------------------

void MainWindow::ini_pcb()
{
// Pastes each name of MODE_TASK_HOOKS into a call, so a mode task on that list needs an
// ini_...Tsk() function and gets its start-up call here without a separate line.
#define MODE_TASK_HOOK_CALL(name) ini_##name##Tsk();
    MODE_TASK_HOOKS(MODE_TASK_HOOK_CALL)
#undef MODE_TASK_HOOK_CALL
    InitSoSelect();
    // FlashWriteExec writes this same word to the edition file, so it has to start from the
    // edition in force. Otherwise DATA WRITE without a new choice would store a different one.
    tDebugMenu[DEBUG_MENU_EDITION] = GetSoSelect();

    listBoxTimedOut = 0;
    tDispQt.menuCopyEnable = 0;
    tDispQt.csLogFileName = "CSLOG";
    tDispQt.logFileName = "LOG";
    tDispQt.qLogFileName = "QLOG";
    tDispQt.netQFileName = "NETQ";
    tDispQt.dumpFileName = "DUMP";
    tDispQt.loudnessFileName = "LOUDNESS";
    tDispQt.captureFileName = " ";
    tDispQt.veFileName = "VE";
    tDispQt.listPosition = 0;
    topPageSetFlag = 0;
    tDispQt.idle = 1;
    optionRowFlag = 0;
    menuMoveCtrl = 0;
    tDispQt.veSelect = 0;

    // Unit names " 1/A " .. " 4/B"; no name edit pending.
    tUnitDisp.disp = 0;
    // Two names per number: n = 0 gives " 1/A ", n = 3 gives 3 / 2 + 1 = 2 and the odd letter, so
    // " 2/B ", and n = 7 gives " 4/B ".
    for (int n = 0; n < 8; n++)
        snprintf(tUnitDisp.name[n], sizeof(tUnitDisp.name[n]), " %d/%c ", n / 2 + 1, n % 2 ? 'B' : 'A');
    pBackupCaptureD = nullptr;
    pBackupPanel = nullptr;
    pBackupSystemD = nullptr;
    pBackupUnitDisp = nullptr;

    // Time-since-reset clocks, the timecode flags of the current error
    // records, the dump page switches, the service switches and the refresh pacing.
    T_DISP_QT &d = tDispQt;
    // The loop variable is a plain pointer, so sizeof would give the pointer's size. The length is
    // therefore written out: 8 bytes here, 4 for the audio and MPEG clocks below.
    for (uint8_t *clock : {d.sdiResetHour, d.sdiResetMinute, d.sdiResetSecond})
        memset(clock, 0, 8);
    for (uint8_t *clock : {d.audioResetHour, d.audioResetMinute, d.audioResetSecond, d.mpegResetHour,
                           d.mpegResetMinute, d.mpegResetSecond})
        memset(clock, 0, 4);
    d.sdiResetLastTick = d.sdiResetTick = d.audioResetLastTick = d.audioResetTick = 0;
    d.mpegResetLastTick = d.mpegResetTick = 0;
    if (pErrorDetectCheck)
        for (int i = 0; i < 4; i++)
            for (int link = 0; link < 2; link++)
                pErrorDetectCheck[i][link].timecode.bit.flag = 0;
    memset(d.dumpChannelDisp, 0, sizeof(d.dumpChannelDisp));
    NetQ_HoldClear_All();
    d.menuVariant = 0;
    d.generalFlag = 0;
    d.memoryPageVariant = 0;
    for (int w = 0; w < 4; w++) {
        d.ccCount608[w] = 1;
        d.ccCount708[w] = 3;
        d.ccCountArib[w] = 1;
    }

    InitCodecs();

    // The special-order key lock is released (c_core is not told).
    last_mem->lstSystem.soQvbKeylock = 0;
    tSystemD.soQvbKeylock = 0;
    comm->soQvbKeylock_Network = 0;

    // Stays true only if GetEyeVerSub is below 2 for all four windows. One newer result is enough
    // to leave the stored filters of every window alone in the step below.
    bool oldEye = true;
    for (short w = 0; w < 4; w++) {
        window_data(w).pstStatSdi.dumpMode = 0;
        send_parameter(P_DUMP_MODE, w, 0);
        oldEye = GetEyeVerSub(w) < 2 && oldEye;
        AncCmCatchInit(w);
        AfdInit(w);
        AncCmDataInit(w);
        d.afdMarkerRedraw[w] = -1;
    }
    if (oldEye)
        for (short w = 0; w < 4; w++) {
            T_EYE &eye = window_data(w).pstEye;
            // Filter values 0 to 3 are kept for the older eye units. A stored 3 stays, while a
            // stored 4 becomes 0 and is sent, so that c_core and the record agree.
            if (eye.eyeFilter > 3) {
                eye.eyeFilter = 0;
                send_parameter(P_EYE_FILTER, w, 0);
            }
            if (eye.jitSwpFilter > 3) {
                eye.jitSwpFilter = 0;
                send_parameter(P_JITTER_FILTER, w, 0);
            }
        }

    // The service menu's eye pages by the eye unit installed (1 hides an entry).
    struct EyePages {
        short real;
        int16_t hidden[3];
        TOP *eye;
    };
    // The first row that matches wins, so the order is a priority. The last row has real = 0,
    // which matches without a search, so one page is copied even when no eye unit is found.
    static const EyePages EYE_PAGES[] = {
        {ID_EYE_3G, {0, 0, 1}, debug3gEyeMenu}, {ID_EYE_NEW, {0, 0, 0}, debugEyeMenu}, {ID_EYE, {0, 1, 0}, debugEyeMenu},
        {0, {1, 1, 1}, debugEyeMenu},
    };
    for (const EyePages &p : EYE_PAGES)
        if (p.real == 0 || GetRealIdSearch(p.real)) {
            // The three flags land in tDebugDisp[5] to [7]. With ID_EYE_3G found, 5 and 6 become 0
            // and 7 becomes 1, which hides that entry.
            memcpy(&tDebugDisp[5], p.hidden, sizeof(p.hidden));
            // The page is copied over debugEyeMenu_0 rather than pointed to, so menu entries that
            // refer to that array need no change.
            memcpy(debugEyeMenu_0, p.eye, sizeof(TOP) * MENU_KEYS);
            break;
        }
    memcpy(debugJitterMenu_0, GetRealIdSearch(ID_EYE_3G) ? debugJitterMenu07 : debugJitterMenu,
           sizeof(TOP) * MENU_KEYS);

    // Comes last because it rebuilds all four windows from the records, filters and service pages
    // settled above.
    initProcess(1);
}

// The caption text codec: EUC-JP, opened once through the C library.
void MainWindow::InitCodecs()
{
    // A missing codec is only reported; start-up carries on without it.
    if (!eucJpCodec.open())
        printf("GUI: no EUC-JP text codec\n");
}

// --- rebuilding all windows ------------------------------------------------------

void MainWindow::initProcess(uint8_t restore)
{
    NextErase();
    realDisp = nullptr;
    ParamIpcSet(0);
    // displayNo serves as the window number of the loop below, so the real one is kept here.
    // Leaving the function before it is put back would leave another window active.
    const short active = last_mem->lstPanel.displayNo;
    last_mem->lstPanel.displayNo = 0;
    MenuOptionEmpty(0);
    MenuOptionEmpty(1);
    // The list is not a plain count: mode 6, the service menu, is left out, 10 comes before 9, and
    // modes 0, 1, 2 and 4 get tag 255 a second time.
    for (unsigned char m : {0, 1, 2, 3, 4, 5, 7, 8, 10, 9, 0, 1, 2, 4})
        TagExec(0, 255, nullptr, m);

    for (short j = 0; j < 4; j++) {
        last_mem->lstPanel.displayNo = j;
        ParamIpcSet(j);
        if (restore)
            RecallMenuDataGet(j);
        else
            MakeDisp2Menu(j);
        const short id = GetId(j);
        // A window without input, or on an eye unit's own slot, gets the dummy page. As realDisp
        // is then not null, the fallback to the waveform page is skipped.
        if (id == ID_EYE || id == ID_NONE)
            realDisp = waveDummyMenu;
        if (realDisp) {
            chRealDisp[j] = realDisp;
        } else {
            // No page was found, so the window falls back to mode 0 with its picture, status and
            // eye modes at 0. Page and modes must change together, or the later steps would work
            // on a mix.
            menuExec(0, 0, -1);
            RecallMenuDataMake(j, nullptr, 0);
            chRealDisp[j] = waveTopMenu;
            SetDispMode(0, j, 1);
            PictureModeSet(0, j);
            StatusModeSet(0, j);
            EyeModeSet(0, j);
        }
        RealDispMenuCheck(0, j);
        // Redraw 0 makes this call repair the window's state and return before drawing. The
        // drawing is done once, after the loop, for the active window.
        menuMainSubExec(restore, 0, j);
        ParamCopy(j, 0);
    }

    last_mem->lstPanel.displayNo = active;
    // The mask keeps the index within the four windows: 5 would become 1.
    realDisp = chRealDisp[active & 3];
    ParamIpcSet(active);
    // Writing each mode back with its own value has an effect. EyeModeSet, for one, updates the
    // working record tEyeD only for the window in displayNo, which has just changed, and sends the
    // value to c_core.
    SetDispMode(GetDispMode(1, -1), -1, 1);
    PictureModeSet(GetPictureModeSet(-1), -1);
    StatusModeSet(GetStatusModeSet(-1), -1);
    EyeModeSet(GetEyeModeSet(-1), -1);
    if (GetDispMode(2, -1) != MODE_NONE)
        menuExec(1, (unsigned char)GetDispMode(0, -1), -1);
    menuExec(1, 255, -1);
    SetGeometryFrame_0();
    SetGeometryFrame_1();
    SetGeometryFrame_2();
    SetGeometryFrame_3();
    SetGeometryFrameSize();
    disp_scale_all();
}

// --- restoring one window -----------------------------------------------------------

void MainWindow::menuMainSubExec(uint8_t keep, uint8_t redraw, short window)
{
    // A nonzero keep is handed on to menuExec, but drops to 0 once the page had to be replaced.
    // Redraw 0 ends after the state is repaired; other values go on to draw.
    const short win = GetWindow(window);
    TOP *page = realDisp;
    const short m0 = GetDispMode(0, win), m1 = GetDispMode(1, win);
    if (redraw == 0 && m0 >= MODE_DEBUG && m0 <= MODE_RECALL) {
        menuExec(1, (unsigned char)m1, -1);
        RecallMenuDataMake(win, nullptr, 0);
        SetDispMode(m1, win, 1);
    }
    bool invalid = false;
    if (m0 > MODE_RECALL) {
        SetDispMode(0, win, 1);
        invalid = true;
    }
    // The null test stands first so that MenuCheck is called only with a page. A page it answers
    // with 0xFFFF is replaced by the waveform top page.
    if (!realDisp || MenuCheck(realDisp) == 0xFFFF) {
        realDisp = page = waveTopMenu;
        invalid = true;
    }
    bool numbered = true;
    // In a valid page entry k carries key number k. A single entry out of place rejects the whole
    // page and sends the window to the waveform top page.
    for (int k = 0; k < MENU_KEYS; k++)
        numbered = numbered && page[k].key == k;
    if (invalid || !numbered) {
        realDisp = chRealDisp[win] = waveTopMenu;
        SetDispMode(0, win, 1);
        keep = 0;
    }
    MenuTop2Top(&realDisp);
    RecallMenuDataMake(win, nullptr, 0);

    // Settings that may not survive a restore.
    PRESET_DATA_ST &p = window_data(win);
    // The working records belong to the active window. Each correction below goes to the window's
    // stored record and to c_core, but to the working record only if this window is active;
    // otherwise it would overwrite another window's setting.
    const bool active = win == GetWindow(-1);
    const short slot = GetSlot(win), link = GetAb(win, 0);
    // The slot and link ranges are tested before frmCapStoreEnable is indexed, since a window need
    // not have a valid input.
    if (last_mem->lstCapture.target == 1 && p.pstStatSdi.dumpMode == 2 && slot >= 0 && slot < 4 && link >= 0 &&
        link < 2 && comm->frmCapStoreEnable[slot][link] != 0) {
        p.pstStatSdi.dumpMode = 0;
        if (active)
            tStatusD.dumpMode = 0;
        send_parameter(P_DUMP_MODE, win, 0);
    }
    if (p.pstAudio.noCh == 0 && p.pstAudio.dispMode8 == 3 &&
        (tPanel.displayMultiSel != 0 || last_mem->lstPanel.displayMultiMode != 0) && p.pstAudio.mixMode == 0) {
        p.pstAudio.dispMode8 = 0;
        if (active)
            tAudioD.dispMode8 = 0;
        send_parameter(P_AUDIO_DISP_MODE8, win, 0);
    }
    // The same limit as at start-up, applied to this window alone, because a restored record can
    // hold a filter above 3.
    if (GetEyeVer(win) < 2) {
        if (p.pstEye.eyeFilter > 3) {
            p.pstEye.eyeFilter = 0;
            if (active)
                tEyeD.eyeFilter = 0;
            send_parameter(P_EYE_FILTER, win, 0);
        }
        if (p.pstEye.jitSwpFilter > 3) {
            p.pstEye.jitSwpFilter = 0;
            if (active)
                tEyeD.jitSwpFilter = 0;
            send_parameter(P_JITTER_FILTER, win, 0);
        }
    }
    // The data dump is read only for a window whose input takes the SDI
    // dump path; the key frame waits for it on the event loop, 10 s at most.
    const short real = GetId_Real(win);
    if (m1 == MODE_STATUS && GetStatusModeSet(win) == 1 && (real == ID_SDI || real == ID_3G)) {
        comm->tDumpFileStatus.window = win;
        // Window and flag are set before the request goes out. If the flag were raised afterwards,
        // a quick answer could already have cleared it and the wait would run to its limit.
        comm->tDumpFileStatus.dumpFileFlag = 1;
        send_parameter(P_REFRESH, win, 0);
        // The limit is multiplied before it is divided, because 50 / 100 would be 0 in whole
        // numbers: at 50 percent it is 5000 ms, at 100 it is 10000 ms. The last callback is empty,
        // so a timeout starts no further step here.
        KeyFrameWait([] { return comm->tDumpFileStatus.dumpFileFlag == 0; },
                     DUMP_WAIT_MS * key_wait_time_percent / 100, "GUI: data dump not read within 10 s",
                     [](bool) {});
    }

    if (redraw == 0)
        return;
    // Redraw 2 skips this first call and goes straight to the final one. With redraw 1 the first
    // call uses up keep, so the final call runs with 0.
    if (GetDispMode(2, win) != MODE_NONE && redraw != 2) {
        menuExec(keep, (unsigned char)GetDispMode(0, win), -1);
        if (redraw == 1)
            keep = 0;
    }
    menuExec(keep, 255, -1);
}

// Builds the window's page from its stored display mode instead of a remembered page, then writes
// the modes back through their setters. initProcess uses it when restore is 0.
void MainWindow::MakeDisp2Menu(short window)
{
    const short win = GetWindow(window);
    menuExec(0, (unsigned char)GetDispMode(1, win), -1);
    RecallMenuDataMake(win, nullptr, 0);
    SetDispMode(GetDispMode(1, win), win, 1);
    PictureModeSet(GetPictureModeSet(win), win);
    StatusModeSet(GetStatusModeSet(win), win);
    EyeModeSet(GetEyeModeSet(win), win);
}

// --- pages that may not stay --------------------------------------------------------------

int MainWindow::RealDispMenuCheck(uint8_t check, short window)
{
    // With check nonzero nothing is changed, and 1 reports that a test below applies to the page.
    // With check 0 the page is replaced where needed and the result is 0 in every case.
    const short win = GetWindow(window);
    if (realDisp == waveButtonMultiMenu) {
        const short mode = GetDispMode(1, win);
        // Only modes 0 to 5 are exchanged for their top page; in another mode the multi-window
        // button page stays.
        if (mode >= 0 && mode <= 5) {
            if (check)
                return 1;
            realDisp = mode_top_page((unsigned char)mode, GetId(win));
        }
    }
    for (const PageRule &r : PAGE_RULES) {
        if (!listed(r.pages, realDisp))
            continue;
        // A condition that is not met skips the row, so the vector setup page is replaced only
        // while modeVec5bar is 1.
        if (r.condition == VECTOR_TYPE_1 && window_data(win).pstVector.modeVec5bar != 1)
            continue;
        if (r.condition == NOT_EDITION_7 && GetEdition() == 7)
            continue;
        if (check)
            return 1;
        realDisp = r.replacement;
        // The page number must follow the new page. For example, statusCf2Menu goes to
        // statusDumpMenu with status page 1, the number menuMainSubExec looks for before it
        // requests a data dump.
        if (r.reset == STATUS_PAGE)
            StatusModeSet(r.page, -1);
        else if (r.reset == PICTURE_PAGE)
            PictureModeSet(r.page, -1);
    }
    // Tests for exactly 1, unlike the other places, where any nonzero check counts. Another
    // nonzero value gets no answer for these pages here.
    if (check == 1 && (listed(KEPT_PAGES, realDisp) || GetDispMode(2, window) == MODE_MEMORY))
        return 1;
    if (EnableStatusQ_Log(window) && listed(STATUS_Q_PAGES, realDisp)) {
        if (check)
            return 1;
        realDisp = statusTopMenu;
        StatusModeSet(0, -1);
    }
    return 0;
}

int MainWindow::RealDispFileMenuCheck() { return listed(FILE_PAGES, realDisp) ? 1 : 0; }
