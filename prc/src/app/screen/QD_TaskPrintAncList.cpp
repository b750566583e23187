// The ANC data viewer and ANC dump pages: the known packet kinds of ancList
// with where each was last found, and the words of the kind selected in the
// list. c_core fills the line and sample tables and the selected kind's dump
// area when asked (parameter 1176); the pages pace those asks.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "anc_list.h"
#include "anc_register.h"
#include "anc_text.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const unsigned short P_ANC_LIST_DUMP_VAR = 1134;
const int LIST_ROWS = 15, LIST_PAGES = 5, DUMP_ROWS = 12, DUMP_TOP = 234;
// The last labelled row of the dump page (CHECKSUM).
const int LAST_LABEL = 259;
// Refreshes left after a read before the next: the list's; the dump page's
// by ancListHold (1 short, 2 long); HOLD reads no more until a restart.
const uint8_t LIST_PACE = 10, PACE_HOLD = 255, DUMP_PACE[3] = {PACE_HOLD, 6, 20};

// What a page was started on, and the refreshes left before its next read.
struct Pace {
    int16_t holdTime = 255, ab = 255, inputNo = 255, formatCode = 255;
    uint8_t holdCount = 0;
};
Pace listPace[4], dumpPace[4];

// Starts a page afresh when it was not shown in the window's last refresh
// or its input, link, format or hold setting changed.
void restart_if_changed(int8_t &hold, Pace &p, int16_t holdTime, int16_t ab, int16_t slot, int16_t format)
{
    if (hold == 0 && p.holdTime == holdTime && p.ab == ab && p.inputNo == slot && p.formatCode == format)
        return;
    hold = 0;
    p = Pace{holdTime, ab, slot, format, 0};
}

// The selected row; a preset or a remote set may hold any value.
int selected_row(const T_STATUS_SDI &s) { return std::clamp<int>(s.ancListVar, 0, ANC_LIST_PAGES - 1); }

// Status of a line word: bits 14-15 flag an error, bits 0-10 the line.
struct ListStatus {
    const char *text;
    unsigned short colour;
    bool located;  // the line and sample are shown
};
ListStatus list_status(uint16_t lineWord)
{
    if (lineWord & 0xC000)
        return {"ERROR", RED, true};
    if (lineWord & 0x7FF)
        return {"DETECT", CYAN, true};
    return {"MISSING", YELLOW, false};
}

// Interlaced formats whose second field starts after the line given.
struct FieldTwo {
    short firstFormat, lastFormat, lastLineOfField1;
};
const FieldTwo FIELD_TWO[] = {{1, 8, 563}, {22, 22, 265}, {23, 23, 312}};

const char *field_mark(bool progressive, short format, int line)
{
    if (progressive)
        return "--";
    for (const FieldTwo &f : FIELD_TWO)
        if (format >= f.firstFormat && format <= f.lastFormat && line > f.lastLineOfField1)
            return "F2";
    return "F1";
}

uint16_t table_word(const uint16_t *table, int row) { return table ? table[row] : 0; }

} // namespace

void MainWindow::CharReturnAncListDump(unsigned short index, unsigned char type, unsigned char *out)
{
    char *text = reinterpret_cast<char *>(out);
    if (index == 2 && type != ANC_BY_DID_SDID)
        strcpy(text, DataEdhDisp[2]);  // "    DBN"
    else if (index <= 3)
        strcpy(text, DataCaptionDisp[index]);
    else if (index < LAST_LABEL)
        MakeUserHeader(index - 3, out);
    else if (index == LAST_LABEL)
        strcpy(text, DataCaptionDisp[CAPTION_LABEL_ROWS - 1]);
}

void MainWindow::MakeAncList(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short ab = GetAb(w, 1), slot = GetSlot(w), format = GetFormat(w);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    Pace &pace = listPace[w];
    restart_if_changed(holdAncList[w], pace, st.ancListHold, ab, slot, format);
    if (pace.holdCount != 0) {
        pace.holdCount--;
        AncInterrupt(w, 0);
    } else {
        // The tables are the input's and link's: one read serves every
        // window that shows them.
        for (short k = 0; k < 4; k++)
            if (GetSlot(k) == slot && GetAb(k, 1) == ab)
                listPace[k].holdCount = LIST_PACE;
        AncInterrupt(w, -1);
    }
    const bool valid = Module1_FormatCheck(w) == 1;
    const int row0 = selected_row(st), page = row0 / LIST_ROWS;
    snprintf(ancBuff, sizeof(ancBuff), "%d/%d", page + 1, LIST_PAGES);
    charaParam(928, 38, 1, CYAN, ancBuff, w, 1);
    const bool progressive = GetInterProg(w) != 0;
    for (int r = 0; r < LIST_ROWS; r++) {
        const int row = LIST_ROWS * page + r;
        const T_ANC_LIST &e = ancList[row];
        if (e.type == ANC_LIST_END)
            break;
        const short y = 122 + 28 * r;
        if (row == row0)
            lineParam(16, y - 24, 992, y + 4, 0, 0, BLUE, w, 1);
        charaParam(32, y, 1, WHITE, e.name, w, 1);
        char text[24];
        if (e.type == ANC_BY_DID)
            snprintf(text, sizeof(text), "%2X /--", e.did);
        else
            snprintf(text, sizeof(text), "%2X /%2X", e.did, e.sDid);
        charaParam(352, y, 1, WHITE, text, w, 1);
        if (!valid)
            continue;
        const uint16_t lineWord = table_word(pAncListLine, row);
        const ListStatus s = list_status(lineWord);
        charaParam(480, y, 1, s.colour, s.text, w, 1);
        if (!s.located)
            continue;
        const int line = lineWord & 0x7FF;
        snprintf(text, sizeof(text), "%4d /%s", line, field_mark(progressive, format, line));
        charaParam(624, y, 1, CYAN, text, w, 1);
        snprintf(text, sizeof(text), "%5d /FRAME", table_word(pAncListSample, row));
        charaParam(784, y, 1, CYAN, text, w, 1);
    }
}

void MainWindow::MakeAncListDump(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short ab = GetAb(w, 1), slot = GetSlot(w), format = GetFormat(w);
    T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    Pace &pace = dumpPace[w];
    restart_if_changed(holdAncListDump[w], pace, st.ancListHold, ab, slot, format);
    if (pace.holdCount != 0) {
        if (pace.holdCount != PACE_HOLD)
            pace.holdCount--;
        AncInterrupt(w, 0);
    } else {
        pace.holdCount = st.ancListHold >= 0 && st.ancListHold <= 2 ? DUMP_PACE[st.ancListHold] : PACE_HOLD;
        AncInterrupt(w, -1);
    }
    if (Module1_FormatCheck(w) != 1)
        return;
    const T_ANC_LIST &e = ancList[selected_row(st)];
    charaParam(400, 66, 1, CYAN, e.name, w, 1);
    char text[24];
    snprintf(text, sizeof(text), "%d", e.type);
    charaParam(400, 94, 1, CYAN, text, w, 1);
    const char stream[2] = {e.stream, 0};
    charaParam(400, 122, 1, CYAN, GetHdSd(w) == 1 ? "YC" : stream, w, 1);
    if (AribCaptionDetect(1, w) != 1)  // the window's watched packet
        return;
    charaParam(400, 178, 1, CYAN, AribUserLine(1, w), w, 1);
    // The packet's checksum is dump word c, shown on row c - 3: the last
    // page ends there.
    const int c = *pAncRam[w] & 0x3FF, checksum = c - 3;
    if (st.ancListDumpVar + DUMP_ROWS > checksum) {
        st.ancListDumpVar = (int16_t)std::max(0, checksum - DUMP_ROWS);
        if (w == GetWindow(-1))
            tStatusD.ancListDumpVar = st.ancListDumpVar;
        send_parameter(P_ANC_LIST_DUMP_VAR, w, st.ancListDumpVar);
    }
    char label[24];
    AncWordList(
        w,
        [&](int n) -> const char * {
            if (n == checksum)
                return DataCaptionDisp[CAPTION_LABEL_ROWS - 1];
            if (n > checksum)
                return "                    ";
            if (n < 0 || n > LAST_LABEL)
                return nullptr;
            CharReturnAncListDump(n, e.type, reinterpret_cast<unsigned char *>(label));
            return label;
        },
        st.ancListDumpVar, std::min(LAST_LABEL, checksum - 1), true, st.ancListDump != 0, DUMP_ROWS, DUMP_TOP);
}
