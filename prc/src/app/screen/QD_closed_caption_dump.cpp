// The packet dump view of the EIA-708 CDP and EIA/CEA-608 pages: fifteen
// words of the window's last caption ANC packet, each labelled with the
// field it holds by a walk over the sections of the caption distribution
// packet (header, time code 0x71, cc_data 0x72, ccsvcinfo 0x73, footer
// 0x74, future sections 0x75-0xEF).

#include <cstdio>
#include <cstring>
#include <iterator>

#include "anc_register.h"
#include "caption_data.h"
#include "cc_text.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const uint16_t MODE_708 = 10, MODE_608 = 11;
const int TITLE_ROWS = 259, SHOWN_ROWS = 15;
const int16_t HOLD_SECONDS = 16;
// DID 61h with SDID 01h (CDP) or 02h (608), parity bits included.
const uint16_t CAPTION_DID = 0x161, SDID_708 = 0x101, SDID_608 = 0x102;

// The fixed rows before the first section.
const CC_LABEL HEAD_708[] = {CC_DID,     CC_SDID,           CC_DC,         CC_CDP_ID1,   CC_CDP_ID2,
                             CC_CDP_LENGTH, CC_CDP_FRAME_RATE, CC_CDP_STATUS, CC_SEQ_CNT1, CC_SEQ_CNT2};
const CC_LABEL HEAD_608[] = {CC_DID, CC_SDID, CC_DC, CC_LINE, CC_SEQ_CNT1, CC_SEQ_CNT2};
// Rows of the sections after their count row, in order; the triplets and
// services repeat from the first.
const CC_LABEL TIME_CODE[] = {CC_TC_ID, CC_HOUR, CC_MIN, CC_SEC, CC_FRAME};
const CC_LABEL CC_DATA[] = {CC_CC_TYPE, CC_CC_DATA1, CC_CC_DATA2};
const CC_LABEL SVC_INFO[] = {CC_SERVICE_NUMBER, CC_SVC_DATA1, CC_SVC_DATA2, CC_SVC_DATA3,
                             CC_SVC_DATA4,      CC_SVC_DATA5, CC_SVC_DATA6};
const CC_LABEL FOOTER[] = {CC_CDP_FOOTER_ID, CC_SEQ_CNT1, CC_SEQ_CNT2, CC_CDP_CS, CC_ANC_CS};

int16_t &scroll_of(T_STATUS_SDI &st, uint16_t mode) { return mode == MODE_708 ? st.dump708Var : st.dump608Var; }

// A row without a field: its fifth and seventh characters are blanks.
bool blank_label(const char *label)
{
    const size_t n = strlen(label);
    return n > 6 && label[4] == ' ' && label[6] == ' ';
}

} // namespace

void MainWindow::MakeCcFutureData(unsigned short index, unsigned char *text)
{
    strcpy(reinterpret_cast<char *>(text), CcDataCaptionDisp[CC_FUTURE_DATA]);
    MakeNoSet2(index, text + 17, -1);
    text[20] = 0;
}

void MainWindow::CcDataDump(short window, unsigned short mode)
{
    if (window < 0 || window > 3 || (mode != MODE_708 && mode != MODE_608))
        return;
    // The packet's rows run from the DID (row 0) to its ANC checksum (row
    // DC + 3), and the last of the fifteen screen rows reaches it at the
    // scroll DC - 11 (mend: DC - 13 left the packet checksum and the ANC
    // checksum below the screen). A short packet gives a very large limit,
    // that is none.
    const uint16_t lim = uint16_t((AncDumpWord(6) & 0xFF) - 11);
    int16_t &scroll = scroll_of(last_mem->lstPresetData[window].pstStatSdi, mode);
    if (lim < scroll) {
        scroll = int16_t(lim);
        if (GetWindow(-1) == window)
            scroll_of(tStatusD, mode) = int16_t(lim);
    }
    auto set = [this](int row, const char *label) {
        snprintf(CcDataTitleDump[row], sizeof(CcDataTitleDump[row]), "%s", label);
    };
    const CC_LABEL *head = mode == MODE_708 ? HEAD_708 : HEAD_608;
    const int first = mode == MODE_708 ? int(std::size(HEAD_708)) : int(std::size(HEAD_608));
    for (int i = 0; i < first; i++)
        set(i, CcDataCaptionDisp[head[i]]);
    const bool held = pEtcParam && pEtcParam[window].statusCount >= 1;
    // The walk: next section row, section id, row within it, repeats left.
    int next = first, k = 0;
    uint8_t section = 0;
    uint16_t left = 0;
    for (int i = first; i < TITLE_ROWS; i++) {
        if (!held) {
            set(i, CcDataCaptionDisp[CC_BLANK]);
            continue;
        }
        const uint16_t word = AncDumpWord(i + 4);
        if (i == next) {
            k = 0, left = 0;
            section = uint8_t(word);
        }
        CC_LABEL label = CC_BLANK;
        if (section == 0x71) {
            label = TIME_CODE[k];
            if (k == 4)
                next = i + 1;
            else
                k++;
        } else if (section == 0x72 || section == 0x73) {
            const bool cc = section == 0x72;
            const int repeat = cc ? int(std::size(CC_DATA)) : int(std::size(SVC_INFO));
            if (k == 0) {
                label = cc ? CC_CC_ID : CC_CCSVCINFO_ID;
            } else if (k == 1) {
                label = cc ? CC_CC_CNT : CC_CCSVCINFO_CNT;
                left = word & (cc ? 0x1F : 0x0F);
            } else {
                label = cc ? CC_DATA[k - 2] : SVC_INFO[k - 2];
            }
            if (++k == 2 + repeat) {
                k = 2;
                if (--left == 0)
                    next = i + 1;
            }
        } else if (section == 0x74) {
            label = FOOTER[k];
            if (++k == int(std::size(FOOTER)))
                next = 0, section = 0;
        } else if (section >= 0x75 && section <= 0xEF) {
            if (k == 0) {
                label = CC_FUTURE_ID;
            } else if (k == 1) {
                label = CC_FUTURE_CNT;
                left = word & 0xFF;
            } else {
                MakeCcFutureData(uint16_t(k - 1), reinterpret_cast<unsigned char *>(CcDataTitleDump[i]));
                left--;
            }
            if (k++ >= 1 && left == 0)
                next = i + 1;
            if (label == CC_BLANK)
                continue;
        }
        set(i, CcDataCaptionDisp[label]);
    }
}

void MainWindow::CcDumpView(short window, bool cea608)
{
    CcParamSet(window);
    const unsigned char v = (unsigned char)Module1_FormatCheck(window);
    T_ETC_PARAM *etc = pEtcParam ? &pEtcParam[window] : nullptr;
    if (cea608 && v == 0 && etc)
        etc->statusCount = -1;
    if (etc && AncDumpWord(4) == CAPTION_DID && AncDumpWord(5) == (cea608 ? SDID_608 : SDID_708))
        etc->statusCount = HOLD_SECONDS;
    const uint16_t mode = cea608 ? MODE_608 : MODE_708;
    CcDataDump(window, mode);
    if (cea608 && v == 0)
        return;
    const T_STATUS_SDI &st = last_mem->lstPresetData[window].pstStatSdi;
    const int scroll = cea608 ? st.dump608Var : st.dump708Var;
    const bool binary = (cea608 ? st.ancSmpte608Dump : st.ancSmpte708Dump) != 0;
    const bool held = etc && etc->statusCount >= 1;
    for (int s = 0; s < SHOWN_ROWS; s++) {
        const int r = scroll + s;
        if (r < 0 || r >= TITLE_ROWS)
            continue;
        const short y = short(66 + 28 * s);
        charaParam(80, y, 1, WHITE, CcDataTitleDump[r], window, 1);
        if (v != 1 || blank_label(CcDataTitleDump[r]))
            continue;
        const uint16_t word = held ? AncDumpWord(r + 4) : 0;
        char value[12];
        if (binary)
            AncDec2Bin(reinterpret_cast<unsigned char *>(value), word, 10);
        else
            snprintf(value, sizeof(value), "%s%s%s", AncDec2Bin(word >> 8), AncDec2Bin(word >> 4), AncDec2Bin(word));
        charaParam(480, y, 1, CYAN, value, window, 1);
    }
}
