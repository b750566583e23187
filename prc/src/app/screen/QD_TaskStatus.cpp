// The SDI status task: a menu item of the status pages becomes a status
// setting or a status command for c_core; the event log, status-Q log,
// Net-Q log and data dump are stored, listed and deleted through the file
// list, each store and delete waiting on the event loop (key frame held)
// for c_core's done flag. Other tasks hand their event-log keys over with
// delegateToMainStatus.

#include <algorithm>
#include <functional>

#include "QD_Task.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// P_STORE_LOG serves three file families, so the command alone does not tell which log is meant;
// the file name sent ahead of it differs by family.
enum : unsigned short {
    P_LOG = 940, P_LOG_MODE = 943, P_QLOG = 941, P_QLOG_MODE = 944, P_NET_LOG = 942, P_NET_MODE = 945,
    P_LOG_AUTO_INC = 946, P_QLOG_AUTO_INC = 948, P_NET_AUTO_INC = 950, P_DUMP_AUTO_INC = 982,
    P_LOG_VAR = 967, P_NETQ_LOG_VAR = 968, P_NETQ_STATUS_VAR = 969, P_DUMP_NETQ_VAR = 975, P_LIP_SYNC_DISPLAY = 954,
    P_EXT_REF_MODEL = 1046, P_DUMP_JUMP = 1121, P_ANC_LIST_VAR = 1133,
    P_LOG_CLEAR = 1150, P_DUMP = 1152, P_ERR_RESET = 1171, P_NETQ_CLEAR = 1174, P_DUMP_READ = 1176,
    P_STORE_DUMP = 112, P_STORE_LOG = 113, P_SYNC_DONE = 118,
};
// The limit at 100 percent: FileOperationWait scales it by key_wait_time_percent, so 150 gives
// 10000 * 150 / 100 = 15000 ms. Multiplying before dividing keeps the integer result exact for
// percentages below 100.
const int FILE_WAIT_MS = 10000;
// Rows run from 0 to 73 and pages start at 0, 15, 30, 45 and 60, so the last page holds 14 rows.
const int ANC_LIST_ROWS = 74, ANC_LIST_PAGE = 15;

} // namespace

// The four file families: their menu items, settings, save routine, command
// and done flag. An item 0 is a key the family does not have.
struct StatusFileFamily {
    // Menu items compared with the request's 8-bit tag. An item in `names` puts the family's
    // counter back to 0, and either item in `store` starts the same save.
    uint8_t log, mode, names[4], store[2], list, remove, autoInc;
    // Members of the window's stored status. The first two are null for the dump family, so its
    // log and mode items must stay 0. `autoIncOff` works inverted: the counter steps only while
    // the member is 0.
    int16_t T_STATUS_SDI::*logSwitch, T_STATUS_SDI::*logMode, T_STATUS_SDI::*counter, T_STATUS_SDI::*autoIncOff;
    unsigned short logId, modeId, autoIncId;
    // Returns 0 when the file was written; with any other result the store ends there and c_core
    // gets no command.
    short (*save)(MainWindow &);
    unsigned short command;
    // Cleared before the command goes out and polled for the value 1. The three log families share
    // logDone, so it does not tell which log was stored.
    uint16_t COMM_ST::*done;
    uint16_t fileKind;
};

namespace {

// StatusFileItem takes the first family that matches, and exe_StatusTsk asks it before any other
// table, so an item used here must not appear again in another row, in EXT_REF_KEYS or in
// STATUS_ITEMS. In the last row, 76, 77, 78 and 81 reset dumpAutoIncCounter, 83 and 84 store, 86
// lists, 88 deletes and 90 sets dumpAutoInc.
const StatusFileFamily FILE_FAMILIES[] = {
    {3, 5, {8, 9, 10, 13}, {15, 16}, 18, 20, 22, &T_STATUS_SDI::logLog, &T_STATUS_SDI::logMode,
     &T_STATUS_SDI::logAutoIncCounter, &T_STATUS_SDI::logAutoInc, P_LOG, P_LOG_MODE, P_LOG_AUTO_INC,
     [](MainWindow &m) { return m.SaveLog(); }, P_STORE_LOG, &COMM_ST::logDone, 0},
    {24, 25, {28, 29, 30, 33}, {35, 36}, 38, 40, 42, &T_STATUS_SDI::qlogLog, &T_STATUS_SDI::qlogMode,
     &T_STATUS_SDI::qlogAutoIncCounter, &T_STATUS_SDI::qlogAutoInc, P_QLOG, P_QLOG_MODE, P_QLOG_AUTO_INC,
     [](MainWindow &m) { return m.SaveQ_StatusLog(); }, P_STORE_LOG, &COMM_ST::logDone, 15},
    {44, 45, {48, 49, 50, 53}, {55, 56}, 58, 60, 62, &T_STATUS_SDI::netLog, &T_STATUS_SDI::netMode,
     &T_STATUS_SDI::netAutoIncCounter, &T_STATUS_SDI::netAutoInc, P_NET_LOG, P_NET_MODE, P_NET_AUTO_INC,
     [](MainWindow &m) { return m.SaveNet_Log(); }, P_STORE_LOG, &COMM_ST::logDone, 16},
    {0, 0, {76, 77, 78, 81}, {83, 84}, 86, 88, 90, nullptr, nullptr, &T_STATUS_SDI::dumpAutoIncCounter,
     &T_STATUS_SDI::dumpAutoInc, 0, 0, P_DUMP_AUTO_INC, [](MainWindow &m) { return m.SaveDump(-1); },
     P_STORE_DUMP, &COMM_ST::dumpDone, 1},
};

// Items that send one status setting or command: (id, w, v), or the
// window's stored value for the knob items.
const TaskItem<T_STATUS_SDI> STATUS_ITEMS[] = {
    {1, 1149, nullptr}, {2, 1149, nullptr}, {65, 952, nullptr}, {67, 953, nullptr}, {68, 1120, nullptr},
    {69, 1120, nullptr}, {70, 1120, nullptr}, {72, 1122, nullptr}, {73, 963, nullptr}, {92, 1166, nullptr},
    {93, 1043, nullptr}, {98, 1045, nullptr}, {99, 1044, nullptr}, {102, 955, &T_STATUS_SDI::lipSyncScale},
    {173, 1151, nullptr}, {105, 1131, nullptr}, {106, 1132, nullptr}, {108, 1129, nullptr}, {109, 1130, nullptr},
    {110, 1153, nullptr}, {111, 1154, nullptr}, {112, 1123, nullptr}, {113, 1140, nullptr}, {114, 1155, nullptr},
    {115, 984, nullptr}, {116, 985, nullptr}, {117, 1156, nullptr}, {118, 1124, nullptr}, {119, 1141, nullptr},
    {120, 1142, nullptr}, {121, 1157, nullptr}, {122, 1159, nullptr}, {123, 986, nullptr}, {124, 1125, nullptr},
    {125, 987, nullptr}, {126, 1160, nullptr}, {127, 988, nullptr}, {128, 989, nullptr}, {138, 1172, nullptr},
    {139, 1126, nullptr}, {140, 1143, nullptr}, {141, 1161, nullptr}, {142, 1038, nullptr}, {143, 1039, nullptr},
    {145, 1040, nullptr}, {147, 1138, nullptr}, {149, 1139, nullptr}, {150, 1158, nullptr}, {151, 1162, nullptr},
    {152, 1041, nullptr}, {153, 1144, nullptr}, {154, 1163, nullptr}, {155, 1042, nullptr}, {156, 1145, nullptr},
    {157, 1164, nullptr}, {158, 1127, nullptr}, {159, 1146, nullptr}, {160, 1165, nullptr}, {161, 1128, nullptr},
    {162, 1147, nullptr}, {163, 1173, nullptr}, {166, 1148, nullptr}, {167, 1137, nullptr},
    {175, 967, &T_STATUS_SDI::logVar}, {178, 966, &T_STATUS_SDI::dumpFdValueSample},
    {180, 976, &T_STATUS_SDI::EdhVar}, {181, 977, &T_STATUS_SDI::AudioVar}, {182, 970, &T_STATUS_SDI::ccVar},
    {184, 978, &T_STATUS_SDI::TriggerVar}, {185, 971, &T_STATUS_SDI::userVar},
    {187, 973, &T_STATUS_SDI::dump708Var}, {188, 974, &T_STATUS_SDI::dump608Var},
    {189, 979, &T_STATUS_SDI::PdVar}, {190, 980, &T_STATUS_SDI::VbiVar}, {191, 981, &T_STATUS_SDI::CustomVar},
    {192, 1135, &T_STATUS_SDI::ancCustomDid}, {193, 1136, &T_STATUS_SDI::ancCustomSdid},
    {194, 1133, &T_STATUS_SDI::ancListVar}, {195, 1134, &T_STATUS_SDI::ancListDumpVar},
};

// The external-reference memory keys: the step before the command.
struct ExtRefKey {
    uint8_t item;
    // Runs for the request's window before `command` is sent for that window with the request's
    // value.
    void (MainWindow::*step)(short window);
    unsigned short command;
};
const ExtRefKey EXT_REF_KEYS[] = {
    {94, &MainWindow::ExtRefMemorySet, 1167},   {95, &MainWindow::ExtRefMemoeyClear, 1168},
    {96, &MainWindow::ExtRefUserSet, 1169},     {97, &MainWindow::ExtRefUserDefault, 1170},
};

// The mask keeps the index within the four windows, so 5 reads window 1. The result is a
// reference: writing through it changes the stored preset data.
T_STATUS_SDI &window_status(short w) { return last_mem->lstPresetData[w & 3].pstStatSdi; }

// Entries of 0 are skipped, so an unused place in a family's item list cannot match a request
// whose tag is 0.
bool one_of(uint8_t item, const uint8_t *items, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (items[i] && items[i] == item)
            return true;
    return false;
}

} // namespace

// Gives one setting the same value in all windows, through the working copy tStatusD and the
// stored presets. The file counters are passed with id 0, as the family table holds no id for
// them.
void MainWindow::StatusAllWindows(int16_t T_STATUS_SDI::*member, unsigned short id, short value)
{
    set_all_windows(tStatusD, &PRESET_DATA_ST::pstStatSdi, member, value, id);
}

// Runs the request at once as if the status menu had sent it: window and value stay the caller's
// and only the tag is replaced. Only the low 8 bits of the item count, so 0x103 arrives as item 3.
void MainWindow::delegateToMainStatus(T_MENU2TASK request, short item)
{
    T_MENU2TASK r = request;
    r.tag = (uint8_t)(item & 0xff);
    exe_StatusTsk(r);
}

// The file operation's end: message line cleared, list refreshed, USB
// indicator off.
void MainWindow::FileOperationEnd()
{
    // Both ways out of a file operation come here, a save that failed before anything was sent and
    // the end of the wait, so whatever an operation switches on at its start has to be switched
    // off here.
    FileViewMessageErase();
    FileList(0);
    usbMemoryColor(0);
}

// Hands a file to c_core: `send` names it and sends the command; the key
// frame stays open until `done` is set, at most FILE_WAIT_MS.
void MainWindow::FileOperationWait(uint16_t COMM_ST::*done, const char *timeoutLine, std::function<void()> send)
{
    // The flag must be cleared before the command is sent. A 1 left by the previous operation
    // would end the wait at once, and clearing it after the send could wipe out a quick answer.
    comm->*done = 0;
    send();
    // The condition looks at comm afresh on each call, since only the member pointer is captured.
    // The end step ignores its bool argument, so it does the same work whatever the wait reports.
    KeyFrameWait([done] { return comm->*done == 1; }, FILE_WAIT_MS * key_wait_time_percent / 100, timeoutLine,
                 [this](bool) { FileOperationEnd(); });
}

// Deletes the file selected in the list, then waits for c_core's sync.
void MainWindow::FileDeleteSelected()
{
    usbMemoryColor(1);
    FileViewMessage("Deleting file - Please wait.");
    SubMessage(21, 0);
    // The removal needs the file list to be the open form and its view to exist. Without them
    // nothing is removed, yet the sync request and the wait still follow.
    if (tDispQt.formNo == FILE_LIST_FORM && tabFileView)
        tabFileView->SelectFileRemove();
    FileOperationWait(&COMM_ST::syncDone, "GUI: file delete not synced within 10 s",
                      [] { send_parameter(P_SYNC_DONE, 0, 0); });
}

// Saves the file first and involves c_core only after that succeeded. The indicator and message go
// up before the save and are taken down by FileOperationEnd on either path.
void MainWindow::StatusFileStore(const StatusFileFamily &f)
{
    usbMemoryColor(1);
    FileViewMessage("Saving file - Please wait.");
    SubMessage(21, 0);
    if (f.save(*this) != 0) {
        FileOperationEnd();
        return;
    }
    tDispQt.fileKind = f.fileKind;
    // The name is fetched before the wait starts, while the counter still has its old value; the
    // send step below gets a copy of the pointer.
    QString *name = FileKindName(f.fileKind, nullptr, nullptr);
    FileOperationWait(f.done, f.done == &COMM_ST::dumpDone ? "GUI: data dump not stored within 10 s"
                                                            : "GUI: log not stored within 10 s",
                      [=] {
                          // The name has to go ahead of the command, because the store command
                          // itself carries only zeros.
                          FilenameSend(name);
                          send_parameter(f.command, 0, 0);
                          // The name just sent carries the counter before the step.
                          const T_STATUS_SDI &w0 = window_status(0);
                          // Window 0 supplies the counter and all windows receive the result: 42
                          // becomes 43, while 99 would give 100 and so wraps to 0. The step is
                          // made when the command is sent, without waiting for the done flag.
                          if (w0.*f.autoIncOff == 0)
                              StatusAllWindows(f.counter, 0, w0.*f.counter + 1 > 99 ? 0 : w0.*f.counter + 1);
                      });
}

// Returns true when the item belonged to one of the families, which tells exe_StatusTsk to stop;
// false lets it go on to its other tables.
bool MainWindow::StatusFileItem(uint8_t item, short v)
{
    for (const StatusFileFamily &f : FILE_FAMILIES) {
        // Testing f.log first matters for the dump family: a tag of 0 would otherwise equal its
        // item 0 and use a null member pointer.
        if (f.log && item == f.log) {
            StatusAllWindows(f.logSwitch, f.logId, v);
        } else if (f.mode && item == f.mode) {
            StatusAllWindows(f.logMode, f.modeId, v);
        } else if (one_of(item, f.names, 4)) {
            StatusAllWindows(f.counter, 0, 0);
        } else if (one_of(item, f.store, 2)) {
            StatusFileStore(f);
        } else if (item == f.list) {
            FileList(0);
        } else if (item == f.remove) {
            FileDeleteSelected();
        } else if (item == f.autoInc) {
            StatusAllWindows(f.autoIncOff, f.autoIncId, v);
            FileList(0);
        } else {
            // Skips the return below, so the next family is tried.
            continue;
        }
        return true;
    }
    return false;
}

// Looks for the tag in a fixed order: file families, external-reference keys, the cases that need
// more than one step, and last the plain table STATUS_ITEMS. The first match ends the search.
void MainWindow::exe_StatusTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_STATUS_SDI &s = window_status(w);
    if (StatusFileItem(request.tag, v))
        return;
    for (const ExtRefKey &k : EXT_REF_KEYS)
        if (request.tag == k.item) {
            (this->*k.step)(w);
            send_parameter(k.command, w, v);
            return;
        }
    switch (request.tag) {
    case 4:
        StatusAllWindows(&T_STATUS_SDI::logVar, P_LOG_VAR, 0);
        send_parameter(P_LOG_CLEAR, w, v);
        return;
    case 64:
        send_parameter(P_DUMP, w, v);
        if (s.dumpMode == 0) {
            // Window and flag are put into comm before P_DUMP_READ is sent, so they are already in
            // place when the command is acted on. This happens only in dump mode 0.
            comm->tDumpFileStatus.window = w;
            comm->tDumpFileStatus.dumpFileFlag = 1;
            send_parameter(P_DUMP_READ, w, 0);
        }
        return;
    case 71: {
        // The value sent is the stored jump setting, not the request's value. The matching address
        // is set first: 1 takes the SAV routine, any other value the EAV one.
        const short j = s.dumpJump;
        if (j == 1)
            sav_address_set(w);
        else
            eav_address_set(w);
        send_parameter(P_DUMP_JUMP, w, j);
        return;
    }
    case 74:
        if (s.dumpMode == 0) {
            comm->tDumpFileStatus.window = w;
            comm->tDumpFileStatus.dumpFileFlag = 1;
            send_parameter(P_DUMP_READ, w, 0);
        }
        // Runs in every dump mode, unlike the read command above it.
        data_dump_read_all_hold(w);
        return;
    case 100:
        StatusAllWindows(&T_STATUS_SDI::extRefPhaseModelType, P_EXT_REF_MODEL, v);
        disp_scale_all();
        return;
    case 101:
        send_parameter(P_LIP_SYNC_DISPLAY, w, 0);
        return;
    case 129:
        // Display 4 has its own position, netQstatusVar; every other display resets netQlogVar.
        // The reset reaches all windows, while the clear command names only this one.
        if (s.ancNetQDisp == 4)
            StatusAllWindows(&T_STATUS_SDI::netQstatusVar, P_NETQ_STATUS_VAR, 0);
        else
            StatusAllWindows(&T_STATUS_SDI::netQlogVar, P_NETQ_LOG_VAR, 0);
        send_parameter(P_NETQ_CLEAR, w, v);
        return;
    case 131:
        NetQ_HoldClear(GetSlot(w));
        return;
    case 168:
        StatusErrorClear(w);
        send_parameter(P_ERR_RESET, w, v);
        return;
    case 171:
    case 172: {
        const short c = tStatusD.ancListVar, step = request.tag == 171 ? -ANC_LIST_PAGE : ANC_LIST_PAGE;
        // Start of the page to move to. From row 37 forward it is 15 * 2 + 15 = 45, so the move is
        // allowed and the row becomes 52. From row 65 it is 75, beyond the last row, and from row
        // 10 backward it is -15, so both leave the position alone.
        const int first = ANC_LIST_PAGE * (c / ANC_LIST_PAGE) + step;
        if (first < 0 || first >= ANC_LIST_ROWS)
            return;
        // The upper limit is needed for row 59: its next page starts at 60 and is allowed, but 59
        // + 15 = 74 is one past the end and becomes 73.
        const short row = std::max(0, std::min(ANC_LIST_ROWS - 1, c + step));
        tStatusD.ancListVar = s.ancListVar = row;
        send_parameter(P_ANC_LIST_VAR, w, row);
        return;
    }
    case 179:
        LineSelectParamSet(s.dumpFdValueLine, last_mem->lstSystem.sourceMode, 4, w, -1);
        return;
    case 183:
        // The id and the value are picked by the same tests on ancNetQDisp, 2, 4 or anything else.
        // Change both together, or one position would be sent under another's id.
        send_parameter(s.ancNetQDisp == 2 ? P_NETQ_LOG_VAR : s.ancNetQDisp == 4 ? P_NETQ_STATUS_VAR : P_DUMP_NETQ_VAR,
                       w, s.ancNetQDisp == 2 ? s.netQlogVar : s.ancNetQDisp == 4 ? s.netQstatusVar : s.dumpNetQVar);
        return;
    default:
        send_task_item(STATUS_ITEMS, s, request.tag, w, v);
        return;
    }
}

// ERROR CLEAR: the time-since-reset clocks of the links the window shows
// start again in every window that shows the same slot; a window without
// input resets none.
void MainWindow::StatusErrorClear(short w)
{
    // A link value of 2 clears both links of a window; 0 or 1 clears just that link.
    const short slot = GetSlot(w), links = GetAb(w, 1);
    T_DISP_QT &d = tDispQt;
    for (short i = 0; i < 4 && slot >= 0; i++) {
        if (GetSlot(i) != slot)
            continue;
        for (short link = 0; link < 2; link++)
            if (links == 2 || links == link) {
                // Each window owns two neighbouring clocks, so window 2 with link 1 is entry 5 and
                // the arrays need eight entries.
                const int c = 2 * i + link;
                d.sdiResetHour[c] = d.sdiResetMinute[c] = d.sdiResetSecond[c] = 0;
            }
    }
    // Takes the present tick as the new starting point, so time that passed before the reset is
    // not added to the cleared clocks. It is set even when no clock was cleared.
    d.sdiResetLastTick = d.sdiResetTick;
}
