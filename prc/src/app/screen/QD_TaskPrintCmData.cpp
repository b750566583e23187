// The CM data page (edition 7): the held Net-Q values of the CM catch page
// and the last commercial-management event of the window's CM data
// packet. c_core raises one flag per event kind; the page consumes them,
// holds the event's texts and hands the event to the later windows on the
// same input.

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "cm_pages.h"
#include "error_table.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

char timeStampBuff[20];

namespace {

const short DISP_STATUS = 4, PAGE_CM_DATA = 19;
const char MARK_EUC[] = "\xA1\xFC";  // ● in EUC-JP
const int16_t MARKER[2] = {4, 19};

// Where the fields of an event lie in the CM data area: a time stamp or a
// run of characters, into one of the window's text buffers; and the rows
// drawn from the buffers, x 80 the label, x 256 the text.
const int STAMP = -1;
struct Copy {
    int buffer, first, count;  // first STAMP: the time stamp of kind `count`
};
struct Row {
    short y;
    const char *label;  // EUC-JP
    int buffer;
    bool always;  // drawn also while the buffer is empty
};
struct Event {
    uint8_t kind;
    Copy copies[6];
    Row rows[6];
};
const char *const PROGRAM = "\xC8\xD6\xC1\xC8", *const CHANCE = "\xA5\xC1\xA5\xE3\xA5\xF3\xA5\xB9",
                  *const MATERIAL = "CM\xC1\xC7\xBA\xE0", *const STATION_ID = "\xB6\xC9ID",
                  *const MATERIAL_ID = "\xC1\xC7\xBA\xE0\xBC\xB1\xCA\xCC",
                  *const MATERIAL_COMMON = "\xC1\xC7\xBA\xE0\xB6\xA6\xC4\xCC", *const STATION = "\xC8\xAF\xB6\xC9";
// 番組 programme, チャンス chance, CM素材 CM material, 局ID station ID,
// 素材識別 material identification, 素材共通 material common code, 発局 station.
const Event EVENTS[] = {
    {1, {{0, STAMP, 1}, {1, 0, 20}}, {{374, PROGRAM, 0, true}, {402, "KEY", 1, false}}},
    {2, {{2, STAMP, 2}, {3, 63, 15}}, {{374, CHANCE, 2, true}, {402, "FORMAT", 3, false}}},
    {3,
     {{2, STAMP, 2}, {3, 63, 15}, {4, STAMP, 3}, {5, 127, 4}, {6, 131, 16}, {7, 150, 20}},
     {{374, CHANCE, 2, true},
      {402, "FORMAT", 3, false},
      {430, MATERIAL, 4, true},
      {458, STATION_ID, 5, false},
      {486, MATERIAL_ID, 6, false},
      {514, MATERIAL_COMMON, 7, false}}},
    {4, {{8, STAMP, 4}, {9, 191, 4}}, {{374, STATION, 8, true}, {402, STATION_ID, 9, false}}},
};
// The first word of each kind's time stamp, and where its mark stands.
const int STAMP_BASE[5] = {0, 20, 78, 170, 195};
const short MARK_X[5] = {0, 144, 352, 512, 640};

// The event flags in the order of the event kinds 1 to 5.
uint16_t T_CM_DATA::*const EVENT_FLAGS[5] = {&T_CM_DATA::programStart, &T_CM_DATA::cmChance, &T_CM_DATA::cmMaterials,
                                             &T_CM_DATA::station, &T_CM_DATA::programEnd};

bool present(short w) { return *pAncPacket1[w] & CM_PACKET; }

// The event flags of a slot and link; a dual-link or 3G input (link 2)
// reads link A's, as its ANC words are. Null without a slot.
T_CM_DATA *event_flags(short slot, short link)
{
    if (!pCmDataFlag || slot < 0 || slot > 3)
        return nullptr;
    return &pCmDataFlag[slot][link == 1 ? 1 : 0];
}

} // namespace

void MainWindow::AncCmDataInit(short window)
{
    if (!cm_shown(window))
        return;
    NetQHoldClear(tDispQt.netQHold[window]);
    AncCmDataBuffInit(window);
}

void MainWindow::AncCmDataBuffInit(short window)
{
    if (!cm_shown(window))
        return;
    T_CM_DATA_HOLD &h = tDispQt.cmDataHold[window];
    memcpy(h.marker, MARKER, sizeof(h.marker));
    h.newEvent = h.kind = 0;
    h.miss = 0;
    tDispQt.cmDataReset = 0;
    for (char *t : h.text)
        t[0] = 0;
}

void MainWindow::MakeAncCmDataDisp(short window)
{
    static int16_t backupInputNo[4] = {255, 255, 255, 255}, backupAb[4] = {255, 255, 255, 255};
    const short w = GetWindow(window);
    if (!cm_shown(w))
        return;
    const short slot = GetSlot(w), link = GetAb(w, 1);
    T_CM_DATA_HOLD &h = tDispQt.cmDataHold[w];
    if (slot != backupInputNo[w] || link != backupAb[w] || memcmp(h.marker, MARKER, sizeof(MARKER)) != 0) {
        if (T_CM_DATA *flags = event_flags(slot, link))
            *flags = T_CM_DATA{};
        AncCmDataInit(w);
        backupInputNo[w] = slot;
        backupAb[w] = link;
    }
    if (tDispQt.cmDataReset != 0) {
        for (short s = 0; s < 4; s++)
            for (short l = 0; l < 2; l++)
                if (T_CM_DATA *flags = event_flags(s, l))
                    *flags = T_CM_DATA{};
        for (short k = 0; k < 4; k++)
            AncCmDataInit(k);
    }
    if (Module1_FormatCheck(w) != 1) {
        AncCmDataInit(w);
        return;
    }
    AncInterrupt(w, -1);
    NetQ_Mark(1, w);
    NetQ1(1, w);
    NetQ2(1, w);
    NetQ3(1, w);
    NetQ4(1, w);
    NetQ_MarkQ1Disp(1, w);
    DispCmDataStatus(w);
    DispProgramData(w);
    DispCmChanceData(w);
    DispCmMaterialData(w);
    DispStationPickOutData(w);
}

void MainWindow::NetQ_MarkQ1Disp(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    const T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (NetQ_HoldQ1(window))
        DispJpParamChara(256, 234, 1, YELLOW, MARK_EUC, window, 1);
    const struct {
        short x;
        int16_t value;
    } values[2] = {{512, h.q1Counter}, {768, h.q1CountDown}};
    for (const auto &v : values) {
        if (v.value == -1)
            continue;
        char text[8];
        snprintf(text, sizeof(text), "%3d", v.value & 0xFF);
        DispJpParamChara(v.x, 234, 1, YELLOW, text, window, 1);
    }
}

void MainWindow::DispCmDataStatus(short window)
{
    if (!cm_shown(window))
        return;
    T_CM_DATA_HOLD &h = tDispQt.cmDataHold[window];
    const short slot = GetSlot(window), link = GetAb(window, 1);
    T_CM_DATA *flags = event_flags(slot, link);
    bool raised = false;
    for (uint16_t T_CM_DATA::*k : EVENT_FLAGS)
        raised = raised || (flags && flags->*k == 1);
    if (present(window) && raised) {
        h.newEvent = 1;
        for (uint8_t i = 0; i < 5; i++)
            if (flags->*EVENT_FLAGS[i] == 1) {
                flags->*EVENT_FLAGS[i] = 0;
                h.kind = i + 1;
            }
    } else if (CmHoldExpired(h.miss, false) && last_mem->lstPresetData[window].pstStatSdi.cmDataDisp == 0) {
        AncCmDataBuffInit(window);
    }
    if (h.newEvent == 1) {
        h.miss = 0;
        if (h.kind >= 1 && h.kind <= 4)
            DispJpParamChara(MARK_X[h.kind], 318, 1, YELLOW, MARK_EUC, window, 1);
        for (short k = window + 1; k < 4; k++) {
            if (GetSlot(k) == slot && GetAb(k, 1) == link && GetId(k) == ID_SDI && GetDispMode(1, k) == DISP_STATUS &&
                GetStatusModeSet(k) == PAGE_CM_DATA) {
                tDispQt.cmDataHold[k].newEvent = 1;
                tDispQt.cmDataHold[k].kind = h.kind;
            }
        }
        if (h.kind == 5)
            AncCmDataBuffInit(window);
    }
    h.newEvent = 0;
}

void MainWindow::GetAncTimeStamp(unsigned char kind)
{
    if (kind < 1 || kind > 4 || !pt_CmDataUdw)
        return;
    // Year, month, day, hours, minutes, seconds: the characters of the
    // words from the base, each part followed by its separator.
    static const struct {
        int count;
        char after;
    } PARTS[6] = {{4, '/'}, {2, '/'}, {2, ' '}, {2, ':'}, {2, ':'}, {2, 0}};
    int word = STAMP_BASE[kind];
    char *p = timeStampBuff;
    for (const auto &part : PARTS) {
        for (int i = 0; i < part.count; i++)
            *p++ = static_cast<char>(pt_CmDataUdw[word++] & 0xFF);
        if (part.after)
            *p++ = part.after;
    }
    *p = 0;
}

// Copies the fields of `kind`'s event while the packet is present, and
// draws the event's rows while it is the window's event.
void MainWindow::DispCmEvent(short window, uint8_t kind)
{
    if (!cm_shown(window))
        return;
    T_CM_DATA_HOLD &h = tDispQt.cmDataHold[window];
    if (h.kind != kind)
        return;
    const Event *event = nullptr;
    for (const Event &e : EVENTS)
        if (e.kind == kind)
            event = &e;
    if (!event)
        return;
    if (present(window) && pt_CmDataUdw)
        for (const Copy &c : event->copies) {
            if (c.count == 0)
                break;
            char *text = h.text[c.buffer];
            if (c.first == STAMP) {
                GetAncTimeStamp(static_cast<unsigned char>(c.count));
                snprintf(text, CM_DATA_TEXT_SIZE, "%s", timeStampBuff);
            } else {
                CmAreaText(text, CM_DATA_TEXT_SIZE, pt_CmDataUdw, c.first, c.count);
            }
        }
    for (const Row &r : event->rows) {
        if (!r.label)
            break;
        const char *text = h.text[r.buffer];
        if (!r.always && text[0] == 0)
            continue;
        DispJpParamChara(80, r.y, 1, CYAN, r.label, window, 1);
        DispJpParamChara(256, r.y, 1, CYAN, text, window, 1);
    }
}

void MainWindow::DispProgramData(short window) { DispCmEvent(window, 1); }
void MainWindow::DispCmChanceData(short window) { DispCmEvent(window, 2); }
void MainWindow::DispCmMaterialData(short window) { DispCmEvent(window, 3); }
void MainWindow::DispStationPickOutData(short window) { DispCmEvent(window, 4); }
