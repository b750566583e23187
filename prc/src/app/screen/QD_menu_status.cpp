// The page handlers of the SDI status family: a chosen entry switches the
// status sub-page, drives the file list, the name entry and the Net-Q bit
// mask, and becomes a request for the status task; the drawing handler
// decides which keys and entries the input, the edition and the USB memory
// allow, composes the CM, reference and Net-Q pages and forces a dump mode
// the capture target no longer allows back to RUN. Also the file-page keys
// the status and audio families share.

#include <cstring>

#include "QD_TaskScale.h"
#include "QD_menu_request.h"
#include "QD_menu_states.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "name_input.h"
#include "net_q.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_DUMP_MODE = 952 };
enum { TASK_STATUS = 4 };
enum { NAME_INPUT_FORM = 11, NET_Q_FORM = 5 };
enum { STATUS_CM_CATCH = 18 };
using menu_page::SHOWN;
using menu_page::HIDDEN;
using menu_page::pop_value;

// Entries that switch the sub-page: the tags, and the sub-page they show.
struct SubPage {
    std::initializer_list<short> tags;
    short page;
};
const SubPage SUB_PAGES[] = {
    {{1, 2}, 14},       {{64}, 1},          {{92}, 2},         {{101, 102}, 23}, {{110, 170}, 3},
    {{111}, 4},         {{114}, 5},         {{117}, 6},        {{122, 123}, 7},  {{126, 127}, 8},
    {{138, 139}, 15},   {{141, 142}, 9},    {{144}, 17},       {{146}, 18},      {{148}, 19},
    {{151, 152}, 10},   {{154, 155}, 11},   {{157, 158}, 12},  {{160, 161}, 13}, {{163, 164, 165}, 16},
    {{107}, 20},        {{103}, 21},        {{104}, 22},       {{169}, 0},
};

// The four file families of the status pages by their first tag: USB
// MEMORY, NAME INPUT, the six name-entry keys, the name page's up key,
// STORE; and the file kind the list opens with.
struct FilePage {
    short usb, name, keys, nameUp, store, kind;
};
const FilePage FILE_PAGES[] = {
    {6, 7, 8, 14, 15, 0}, {26, 27, 28, 34, 35, 15}, {46, 47, 48, 54, 55, 16}, {74, 75, 76, 82, 83, 1},
};

} // namespace

// --- file pages the status and audio families share -------------------------------

// The six name-entry keys CLEAR ALL, DELETE, INSERT, "<=", "=>", CHAR SET on
// the open name-entry form.
void MainWindow::NameEntryKey(short n)
{
    if (tDispQt.formNo != NAME_INPUT_FORM || !tabNameInput)
        return;
    text_cell_key(*tabNameInput, n);
}

// STORE: a name the list already holds moves the engine on to the OVER WR
// page and sends nothing (kind 0); otherwise the page stays and the store
// runs (kind 1).
uint8_t MainWindow::StoreKeyKind()
{
    const bool exists = tDispQt.formNo == FILE_LIST_FORM && tabFileView && tabFileView->SelectFileCheck() == -1;
    menuMoveCtrl = exists ? 2 : 1;
    return exists ? 0 : 1;
}

// --- status pages ---------------------------------------------------------------------

// The Net log of edition 13.
bool MainWindow::EnableNet_Log() { return GetEdition() == 13; }

void MainWindow::TagStatusExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagStatusExec", tag, line);
    T_MENU2TASK r = {};
    r.task = TASK_STATUS;
    r.tag = tag > 0 && tag <= 196 && tag != 66 ? (uint8_t)tag : 0;
    r.kind = 1;
    r.value = pop_value(line);
    for (const SubPage &s : SUB_PAGES)
        if (tag_in(tag, s.tags)) {
            StatusModeSet(s.page, -1);
            r.kind = 2;
        }
    if (tag_in(tag, {67, 68, 69, 70, 99, 100, 108, 112, 115, 116, 118, 120, 124}))
        r.kind = 2;
    for (const FilePage &f : FILE_PAGES) {
        if (tag == f.usb) {
            tDispQt.fileKind = f.kind;
            TabMake(FILE_LIST_FORM, -1);
        } else if (tag == f.name) {
            TabMake(NAME_INPUT_FORM, -1);
        } else if (tag >= f.keys && tag < f.keys + 6) {
            NameEntryKey(tag - f.keys);
        } else if (tag == f.nameUp) {
            TabErase(0);
            TabMake(FILE_LIST_FORM, -1);
        } else if (tag == f.store) {
            r.kind = StoreKeyKind();
        }
    }
    const bool netQ = tDispQt.formNo == NET_Q_FORM && tabNetQ;
    switch (tag) {
    case 192:
    case 193:
        tStatusD.CustomVar = last_mem->lstPresetData[GetWindow(-1) & 3].pstStatSdi.CustomVar = 0;
        r.kind = 2;
        break;
    case 23: case 43: case 63: case 91: case 132:
        TabErase(0);
        break;
    case 130: TabMake(NET_Q_FORM, -1); break;
    case 133: TabChangeTab(-1); break;
    case 134: TabChangeTab(1); break;
    case 135:
        if (netQ)
            tabNetQ->ALL_ON();
        break;
    case 136:
        if (netQ)
            tabNetQ->ALL_OFF();
        break;
    case 137: TabErase(1); break;
    default: break;
    }
    Menu2Task(r);
}

void MainWindow::TagStatusDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagStatusDispExec", tag, line);
    int16_t *d = tStatusDisp;
    const short w = GetWindow(-1), slot = GetSlot(-1), edition = GetEdition();
    const bool input = slot >= 0 && slot < 4;
    // A window without input reads no slot record: single link, no board.
    const short linkFormat = input ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
    const short det3gLevel = input ? comm->det3gLevel[slot] : 0;

    d[8] = GetHdSd(-1) == 0 ? HIDDEN : SHOWN;
    d[14] = tStatusD.dumpMode == 1 ? HIDDEN : SHOWN;

    // FRM CAP only with the capture target FRAME and no frame waiting to be stored.
    d[4] = HIDDEN;
    if (last_mem->lstCapture.target == 1) {
        const short link = GetAb(-1, 0);
        if (input && link >= 0 && link < 2 && comm->frmCapStoreEnable[slot][link]) {
            if (tStatusD.dumpMode == 2) {
                tStatusD.dumpMode = last_mem->lstPresetData[w & 3].pstStatSdi.dumpMode = 0;
                send_parameter(P_DUMP_MODE, w, 0);
            }
        } else {
            d[4] = SHOWN;
        }
    }
    d[23] = HIDDEN;

    // The CM page of the edition behind the ARIB page's sixth key.
    if (edition == 2 || edition == 5) {
        strcpy(statusCmSoMenuName, "CM CATCH");
        statusCmSoFlag = statusAncAribCmFlag;
        memcpy(statusCmSoMenu, statusCmCatchMenu, sizeof(TOP) * MENU_KEYS);
        d[44] = SHOWN, d[43] = HIDDEN;
    } else if (edition == 7) {
        strcpy(statusCmSoMenuName, "CM DATA");
        statusCmSoFlag = statusAncAribCmDataFlag;
        memcpy(statusCmSoMenu, statusCmDataMenu, sizeof(TOP) * MENU_KEYS);
        d[44] = HIDDEN, d[43] = SHOWN;
    } else {
        statusCmSoMenuName[0] = 0;
        statusCmSoFlag = statusOffFlag;
        memcpy(statusCmSoMenu, statusCmDummyMenu, sizeof(TOP) * MENU_KEYS);
        d[43] = d[44] = HIDDEN;
    }
    // A remote command shows the CM catch page on any edition: the page
    // then has its own keys, though the ARIB page offers no key to it.
    if (tStatusD.statusMode == STATUS_CM_CATCH)
        memcpy(statusCmSoMenu, statusCmCatchMenu, sizeof(TOP) * MENU_KEYS);

    // The reference key: the generator model choice of edition 6, else the reference select.
    const bool model = GetId(-1) == ID_SDI && linkFormat == 0 && edition == 6;
    strcpy(statusMenuName, model ? "MODEL" : "SELECT");
    statusSpecialOptionFlag = model ? statusExtRefPhaseChangeFlag : statusExtParamFlag;
    statusPopSpecialOption = model ? statusPopExtRefPhaseChange : statusPopExtRefrence;
    d[42] = model ? SHOWN : HIDDEN;

    d[17] = EnableStatusQ_Log(-1) ? SHOWN : HIDDEN;

    // Dump DISPLAY entries, from the list as the tables give it. Outside
    // editions 11 and 12 the list of one link or stream ends after BINARY
    // (the store keeps DECIMAL in those editions only).
    static const VALUE valueOrg = statusDumpDisplayNormalValue;
    static SUB_POP *const binaryNextOrg = statusPopDisplayMenu22.next;
    statusDumpDisplayNormalValue = valueOrg;
    statusPopDisplayMenu22.next = binaryNextOrg;
    const bool link3g = linkFormat == 3 || linkFormat == 4;
    const T_SDI_CONFIG *config = input ? &last_mem->lstConfigInput[slot].pstSdiConfig : nullptr;
    const bool oneStream = link3g && (config->manualFormat ? config->manLink == 0 : det3gLevel == 3);
    if (edition == 11 || edition == 12) {
        statusDumpDisplayNormalValue.maximum = 3;
    } else if (linkFormat == 0 || oneStream) {
        statusDumpDisplayNormalValue.maximum = 2;
        statusPopDisplayMenu22.next = nullptr;
    }

    const short usb = tSystemD.usbMemory != 0 ? HIDDEN : SHOWN;
    set_states(d, {15, 16, 18, 20}, usb);
    d[24] = tStatusD.audioDisplay == 0 ? HIDDEN : SHOWN;
    d[25] = tStatusD.ancAribCcDisp == 0 ? HIDDEN : SHOWN;

    // The Net-Q page by its display choice.
    struct NetQPage {
        short disp, s26, s27, s28, s29;
        TOP *page;
    };
    TOP *const qLogPage = EnableNet_Log() ? statusNetQMenu_ED4730918 : statusNetQMenu_NORMAL;
    const NetQPage netQ[] = {
        {1, 0, 1, 1, 1, statusNetQMenu_NORMAL},
        {2, 1, 0, 0, 1, qLogPage},
        {3, 1, 1, 1, 0, statusNetQMenu_QVB_STATUS},
        {4, 1, 0, 1, 1, statusNetQMenu_QVB_STATUS_LOG},
        {-1, 1, 0, 0, 1, statusNetQMenu_NORMAL},
    };
    for (const NetQPage &n : netQ)
        if (n.disp == tStatusD.ancNetQDisp || n.disp == -1) {
            d[26] = n.s26, d[27] = n.s27, d[28] = n.s28, d[29] = n.s29;
            memcpy(statusNetQMenu, n.page, sizeof(TOP) * MENU_KEYS);
            break;
        }

    d[31] = tStatusD.ancAribCcTrigger != 0 ? SHOWN : HIDDEN;
    d[32] = tStatusD.ancSmpte708Disp != 0 ? SHOWN : HIDDEN;
    d[33] = tStatusD.ancSmpte608Disp != 0 ? SHOWN : HIDDEN;
    d[37] = tStatusD.afdDisp != 0 ? SHOWN : HIDDEN;
    d[7] = SHOWN;
    d[46] = EnableStatusQ_Log(-1) ? HIDDEN : SHOWN;

    const bool audioUnit = GetIdSearchInputSlot(ID_AUDIO) || GetIdSearchInputSlot(ID_AUDIO_LOUDNESS);
    d[47] = GetId_Real(-1) == ID_SDI && audioUnit && linkFormat != 1 && linkFormat != 2 ? SHOWN : HIDDEN;

    if (linkFormat == 0) {
        set_states(d, {0, 1}, SHOWN);
        set_states(d, {2, 3, 5, 11}, HIDDEN);
        d[10] = SHOWN;
        d[9] = tStatusD.edhDisplay == 0 ? HIDDEN : SHOWN;
        strcpy(statusFmtIdLink3GMenuName, "LINK");
        set_states(d, {21, 22, 12, 41, 45, 36, 6}, SHOWN);
        set_states(d, {40, 13}, HIDDEN);
        set_states(d, {38, 39}, edition == 1 ? SHOWN : HIDDEN);
    } else if (link3g) {
        if (oneStream) {
            set_states(d, {0, 1}, SHOWN);
            set_states(d, {2, 3}, HIDDEN);
        } else {
            set_states(d, {2, 1}, HIDDEN);
            set_states(d, {0, 3}, SHOWN);
        }
        set_states(d, {5, 9, 10, 12, 38, 39, 21, 22, 36, 6}, HIDDEN);
        set_states(d, {11, 40, 13, 41, 45}, SHOWN);
        strcpy(statusFmtIdLink3GMenuName, "STREAM");
        tStatusD.extRefRefrenceSelect = 1;
    } else {
        d[0] = SHOWN;
        set_states(d, {1, 3}, HIDDEN);
        if (edition == 11 || edition == 12) {
            d[2] = HIDDEN, d[5] = SHOWN;
            statusDumpDisplayNormalValue.maximum = 3;
        } else {
            d[2] = SHOWN, d[5] = HIDDEN;
        }
        set_states(d, {10, 9, 13, 21, 22, 38, 36, 6}, HIDDEN);
        set_states(d, {11, 40, 12, 39, 45}, SHOWN);
        strcpy(statusFmtIdLink3GMenuName, "LINK");
        d[41] = last_mem->lstPresetData[w & 3].pstStatSdi.extRefDualLink == 1 ? HIDDEN : SHOWN;
    }
}
