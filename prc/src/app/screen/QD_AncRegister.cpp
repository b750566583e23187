// The ANC register images of the status pages (anc_register.h): the map of
// a slot's image as a table, the re-pointing and read request of each
// refresh (AncInterrupt), the external-reference copies, and the small
// routines every ANC page shares.

#include "anc_register.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "QD_TaskScale.h"
#include "comm.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {
// Keeps pointers into each input slot's register image and moves them to the slot and link a
// window shows. AncInterrupt is the entry for a refresh: it picks the items of the current page,
// has RegPoint or ReadExtRefData point them, and then may send a read request. The text routines
// further down read through those pointers, so they depend on that call having come first. Until
// then the per-window pointers aim at these zero words and can be dereferenced, while the single
// pointers are null.
uint16_t tErrStatus[4], tEdhFlag[4], tQ_Status1[4], tQ_Status2[4], tS_Status[4],
    tAncPacket1[4], tAncPacket2[4], tAncCcType[4], tAncRam[4], tAncUserLine[4], tAncLineW1[4], tAncLineW2[4];
#define ZERO_WORDS(t) {&t[0], &t[1], &t[2], &t[3]}
} // namespace

uint16_t *pErrStatus[4] = ZERO_WORDS(tErrStatus),
         *pEdhFlag[4] = ZERO_WORDS(tEdhFlag);  // pTimeCodeInfo1 is the status bar's
uint16_t *pQ_Status1[4] = ZERO_WORDS(tQ_Status1), *pQ_Status2[4] = ZERO_WORDS(tQ_Status2),
         *pS_Status[4] = ZERO_WORDS(tS_Status);
uint16_t *pAncPacket1[4] = ZERO_WORDS(tAncPacket1), *pAncPacket2[4] = ZERO_WORDS(tAncPacket2),
         *pAncCcType[4] = ZERO_WORDS(tAncCcType);
// Set only when RegPoint handles REG_PACKET2 with link choice 2; at other times they keep their
// last target.
uint16_t *pAncPacket2_DualA, *pAncPacket2_DualB;
uint16_t *pAncData;
uint16_t *pAncRam[4] = ZERO_WORDS(tAncRam), *pAncUserLine[4] = ZERO_WORDS(tAncUserLine),
         *pAncLineW1[4] = ZERO_WORDS(tAncLineW1), *pAncLineW2[4] = ZERO_WORDS(tAncLineW2);
uint16_t *pAncListLine, *pAncListSample, *pt_CmCatchUdw, *pt_CmDataUdw;
uint16_t *pQvbA_Video, *pQvbB_Video, *pQvbA_Audio, *pQvbB_Audio, *pQvbA_Q_Count, *pQvbB_Q_Count, *pQvbA_StatusCode,
    *pQvbB_StatusCode, *pQvbA_Error1, *pQvbB_Error1, *pQvbA_Error2, *pQvbB_Error2, *pQvbC_Error, *pQvbA_StationMoji1,
    *pQvbA_StationMoji2, *pQvbA_StationMoji3, *pQvbB_StationMoji1, *pQvbB_StationMoji2, *pQvbB_StationMoji3,
    *pAncPacketA1, *pAncPacketB1;
uint16_t *pExtRefV, *pExtRefH, *pExtRefPcb, *pExtRefDual;
// Values copied by ReadExtRefData at the moment of its call; the pointers above keep following the
// image.
uint16_t tempExtRefV, tempExtRefH, tempExtRefPcb, tempExtRefDual;
// For composite input, pExtRefPcb and pExtRefDual point at these two instead of the image, so
// readers need not tell the input kinds apart.
uint16_t analogExtRefPcb, analogExtRefDual;
// Shared result buffer of AribLine, AribUserLine and the label form of AncWordList; a returned
// text lasts only until the next of these calls.
char ancBuff[40];

namespace {

const unsigned short P_DUMP_READ = 1176;
const short REAL_3G = 10, REAL_COMPOSITE_TRI = 34;
const short PAGE_FORMAT_ID = 5, PAGE_NETQ = 8;

// Block position of a window's per-window items (its hardware channel).
const int POSITION[4] = {0, 2, 1, 3};
// Link B's copy lies this far above link A's: registers, areas.
const uint32_t LINK_B_REGISTER = 0x100, LINK_B_AREA = 0x1000;

// One item of the image: the pointer (per window or single), its link-A
// offset, the step per block position, and whether link B is also taken
// for the FORMAT ID page's link choice on dual-link and 3G signals.
struct ImageItem {
    // Exactly one of perWindow and single is set in each entry, and RegPoint looks at perWindow
    // first.
    uint16_t **perWindow;  // [4], or null for a single pointer
    uint16_t **single;
    uint32_t offset;
    uint16_t step;
    bool dualRule;
};

// REG_NETQ_STATUS has no entry in IMAGE_MAP; RegPoint serves it from QVB_WORDS.
enum Reg {
    REG_TIMECODE, REG_ERR_STATUS, REG_EDH_FLAG, REG_NETQ, REG_PACKET1, REG_PACKET2, REG_CC_TYPE, REG_LINE,
    REG_USER_LINE, REG_RAM, REG_DUMP, REG_LIST, REG_CM_CATCH, REG_CM_DATA, REG_NETQ_STATUS, REG_COUNT
};

struct RegItems {
    Reg reg;
    ImageItem items[3];
    int count;
};

// Searched by reg and not indexed, so the order of entries is free; an item group holds at most
// three pointers.
const RegItems IMAGE_MAP[] = {
    {REG_TIMECODE, {{pTimeCodeInfo1, nullptr, 0x1102, 0, false}}, 1},
    {REG_ERR_STATUS, {{pErrStatus, nullptr, 0x1108, 0, false}}, 1},
    {REG_EDH_FLAG, {{pEdhFlag, nullptr, 0x110A, 0, false}}, 1},
    {REG_NETQ, {{pQ_Status1, nullptr, 0x110E, 0, false}, {pQ_Status2, nullptr, 0x1110, 0, false},
                {pS_Status, nullptr, 0x1112, 0, false}}, 3},
    {REG_PACKET1, {{pAncPacket1, nullptr, 0x1114, 0, false}}, 1},
    {REG_PACKET2, {{pAncPacket2, nullptr, 0x1116, 0, true}}, 1},
    {REG_CC_TYPE, {{pAncCcType, nullptr, 0x111C, 0, false}}, 1},
    {REG_LINE, {{pAncLineW1, nullptr, 0x4026, 6, true}, {pAncLineW2, nullptr, 0x4028, 6, true}}, 2},
    {REG_USER_LINE, {{pAncUserLine, nullptr, 0x4024, 6, false}}, 1},
    {REG_RAM, {{pAncRam, nullptr, 0x4006, 8, false}}, 1},
    {REG_DUMP, {{nullptr, &pAncData, 0x2000, 0x400, true}}, 1},
    {REG_LIST, {{nullptr, &pAncListLine, 0x4802, 0, false}, {nullptr, &pAncListSample, 0x4A02, 0, false}}, 2},
    {REG_CM_CATCH, {{nullptr, &pt_CmCatchUdw, 0x440E, 0, false}}, 1},
    {REG_CM_DATA, {{nullptr, &pt_CmDataUdw, 0x4402, 0, false}}, 1},
};

// The two-channel Net-Q check block: one copy only.
struct QvbWord {
    uint16_t **pointer;
    uint32_t offset;
};
// These offsets are used as they stand, without window step or link choice. The last two are the
// REG_PACKET1 word of link A, 0x1114, and of link B, 0x1114 + 0x100 = 0x1214.
const QvbWord QVB_WORDS[] = {
    {&pQvbA_Video, 0xC020},        {&pQvbB_Video, 0xC030},        {&pQvbA_Audio, 0xC022},
    {&pQvbB_Audio, 0xC032},        {&pQvbA_Q_Count, 0xC024},      {&pQvbB_Q_Count, 0xC034},
    {&pQvbA_StatusCode, 0xC026},   {&pQvbB_StatusCode, 0xC036},   {&pQvbA_Error1, 0xC028},
    {&pQvbB_Error1, 0xC038},       {&pQvbA_Error2, 0xC02A},       {&pQvbB_Error2, 0xC03A},
    {&pQvbC_Error, 0xC040},        {&pQvbA_StationMoji1, 0xC044}, {&pQvbA_StationMoji2, 0xC046},
    {&pQvbA_StationMoji3, 0xC048}, {&pQvbB_StationMoji1, 0xC054}, {&pQvbB_StationMoji2, 0xC056},
    {&pQvbB_StationMoji3, 0xC058}, {&pAncPacketA1, 0x1114},       {&pAncPacketB1, 0x1214},
};

// The pages of a status window and the image items each points, in order;
// `request` false for the pages that never ask for a read.
struct AncPage {
    short page;
    Reg regs[5];
    int count;
    bool request;
};
// Pages 2, 5 and 8 are handled in AncInterrupt itself. A page found nowhere points nothing but
// still asks for a read, so a page that must not ask needs an entry here with request false.
const AncPage ANC_PAGES[] = {
    {0, {}, 0, false},
    {12, {}, 0, false},
    {14, {}, 0, false},
    {3, {REG_PACKET2, REG_TIMECODE, REG_PACKET1, REG_DUMP}, 4, true},
    {4, {REG_PACKET2, REG_EDH_FLAG, REG_ERR_STATUS, REG_LINE, REG_DUMP}, 5, true},
    {6, {REG_PACKET2, REG_LINE, REG_DUMP}, 3, true},
    {7, {REG_PACKET2, REG_LINE, REG_DUMP}, 3, true},
    {20, {REG_PACKET2, REG_LINE, REG_DUMP}, 3, true},
    {9, {REG_PACKET1, REG_LINE, REG_DUMP}, 3, true},
    {15, {REG_PACKET1, REG_LINE, REG_DUMP}, 3, true},
    {17, {REG_PACKET1, REG_LINE, REG_DUMP}, 3, true},
    {10, {REG_DUMP}, 1, true},
    {11, {REG_DUMP}, 1, true},
    {13, {REG_DUMP}, 1, true},
    {16, {REG_PACKET2, REG_USER_LINE, REG_DUMP, REG_RAM}, 4, true},
    {22, {REG_PACKET2, REG_USER_LINE, REG_DUMP, REG_RAM}, 4, true},
    {18, {REG_PACKET1, REG_DUMP, REG_NETQ, REG_CM_CATCH}, 4, true},
    {19, {REG_PACKET1, REG_DUMP, REG_NETQ, REG_CM_DATA}, 4, true},
    {21, {REG_LIST}, 1, true},
};

// The expected interface lines (first field, second field) of a page group
// by format class; {0, 0} where none is expected.
enum FormatClass { CLASS_1080I, CLASS_1080P, CLASS_720P, CLASS_525I, CLASS_625I, CLASS_NONE };
struct Lines {
    short first, second;
};
enum Group { GROUP_DEFAULT, GROUP_ACP, GROUP_CAPTION, GROUP_DATA, GROUP_EDH };
const Lines EXPECTED_LINES[5][5] = {
    {{10, 572}, {10, 10}, {10, 10}, {13, 276}, {9, 322}},
    {{9, 571}, {9, 9}, {9, 9}, {12, 275}, {8, 321}},
    {{19, 582}, {0, 0}, {24, 24}, {18, 281}, {0, 0}},
    {{20, 583}, {0, 0}, {25, 25}, {19, 282}, {0, 0}},
    {{0, 0}, {0, 0}, {0, 0}, {9, 272}, {5, 318}},
};

bool progressive_1080(short f)
{
    return (f >= 9 && f <= 13) || (f >= 38 && f <= 42) || (f >= 48 && f <= 52) || (f >= 63 && f <= 69) || f == 72 ||
           f == 73;
}

// Checks nothing itself; callers must first make sure that the slot is 0 to 3 and its inputSlotTop
// is set.
uint16_t *word_at(short slot, uint32_t offset)
{
    return reinterpret_cast<uint16_t *>(inputSlotTop[slot] + offset);
}

} // namespace

short MainWindow::Module1_FormatCheck(short window)
{
    // The 1 returned for fmtSignal 0 is the valid argument that the MakeAnc1_ methods compare with
    // exactly 1.
    return last_mem->lstPresetData[GetWindow(window)].pstSdiCommon.fmtSignal == 0 ? 1 : 0;
}

// Points the items of `reg` at the window's slot and link.
void MainWindow::RegPoint(int reg, short window)
{
    // On a bad window or slot, or a slot without an image, the pointers keep their earlier
    // targets.
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3 || slot < 0 || slot > 3 || !inputSlotTop[slot])
        return;
    if (reg == REG_NETQ_STATUS) {
        for (const QvbWord &q : QVB_WORDS)
            *q.pointer = word_at(slot, q.offset);
        return;
    }
    // Choice 1 means link B and 2 means both links. The list has no form for both, so for REG_LIST
    // any nonzero answer becomes link B.
    const short choice = reg == REG_LIST ? (GetAb3gDisCh(w, 0) != 0 ? 1 : 0) : GetAb3gDisCh(w, 1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    // With both links chosen, only the FORMAT ID page can move an item to link B, and only items
    // marked dualRule follow.
    const bool formatIdB = choice == 2 && st.statusMode == PAGE_FORMAT_ID && st.ancIdLink == 1;
    for (const RegItems &r : IMAGE_MAP) {
        if (r.reg != reg)
            continue;
        for (int i = 0; i < r.count; i++) {
            const ImageItem &it = r.items[i];
            const bool linkB = choice == 1 || (it.dualRule && formatIdB);
            // Example for pAncLineW1 in window 1: 0x4026 + 6 * 2 = 0x4032, and 0x5032 on link B.
            // The base offset alone, without the step, decides between the register and the area
            // distance, so 0x2000 already counts as an area.
            const uint32_t offset = it.offset + it.step * POSITION[w] +
                                    (linkB ? (it.offset < 0x2000 ? LINK_B_REGISTER : LINK_B_AREA) : 0);
            (it.perWindow ? it.perWindow[w] : *it.single) = word_at(slot, offset);
        }
    }
    // Both links' words are kept here because pAncPacket2 can hold only one of them; MakeAnc1Disp
    // shows the two side by side.
    if (reg == REG_PACKET2 && choice == 2) {
        pAncPacket2_DualA = word_at(slot, 0x1116);
        pAncPacket2_DualB = word_at(slot, 0x1116 + LINK_B_REGISTER);
    }
}

// These wrappers move the pointers of one item group and send no read request; AncInterrupt does
// the whole set for a page.
void MainWindow::Reg_TimeCodeInfo1(short window) { RegPoint(REG_TIMECODE, window); }
void MainWindow::Reg_ErrStatus(short window) { RegPoint(REG_ERR_STATUS, window); }
void MainWindow::Reg_EdhFlag(short window) { RegPoint(REG_EDH_FLAG, window); }
void MainWindow::Reg_NetQ(short window) { RegPoint(REG_NETQ, window); }
void MainWindow::Reg_AncPacket1(short window) { RegPoint(REG_PACKET1, window); }
void MainWindow::Reg_AncPacket2(short window) { RegPoint(REG_PACKET2, window); }
void MainWindow::Reg_AncCcType(short window) { RegPoint(REG_CC_TYPE, window); }
void MainWindow::Reg_AncLine(short window) { RegPoint(REG_LINE, window); }
void MainWindow::Reg_AncUserLine(short window) { RegPoint(REG_USER_LINE, window); }
void MainWindow::Reg_Ram(short window) { RegPoint(REG_RAM, window); }
void MainWindow::Reg_DumpArea(short window) { RegPoint(REG_DUMP, window); }
void MainWindow::Reg_AncList(short window) { RegPoint(REG_LIST, window); }
void MainWindow::Reg_CmCatch(short window) { RegPoint(REG_CM_CATCH, window); }
void MainWindow::Reg_CmData(short window) { RegPoint(REG_CM_DATA, window); }
void MainWindow::Reg_NetQ_Status(short window) { RegPoint(REG_NETQ_STATUS, window); }

void MainWindow::ReadExtRefData(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3 || slot < 0 || slot > 3 || !inputSlotTop[slot])
        return;
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    // Offsets for the case that no rule below applies; the V word lies 2 above the H word in every
    // case.
    uint32_t h = 30, v = 32;
    if (GetId(w) == ID_COMPOSITE) {
        const bool tri34 = GetId_Real(w) == REAL_COMPOSITE_TRI;
        // The state word and its coding depend on the real board id: offset 226 with bits 12 to
        // 14, or offset 24 with bit 2.
        const uint16_t state = *word_at(slot, tri34 ? 226 : 24);
        // With bits 12 to 14 clear the result is 0, with bit 12 set it is 1, and with only bit 13
        // or 14 set it is 3; so 0x3000 gives 1 and 0x2000 gives 3.
        if (tri34)
            analogExtRefPcb = state & 0x7000 ? (state & 0x1000 ? 1 : 3) : 0;
        else
            analogExtRefPcb = state >> 2 & 1;
        const bool triLevel = tri34 && (state & 0x1000);
        // The conditional covers the whole && expression: 228 needs both triLevel and GetHdSd 0,
        // and all else takes 160.
        h = triLevel && GetHdSd(w) == 0 ? 228 : 160;
        v = h + 2;
        analogExtRefDual = 0;
        pExtRefPcb = &analogExtRefPcb;
        pExtRefDual = &analogExtRefDual;
    } else {
        const short link = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
        if (link == 0) {
            // On a single link the edition 1 selection comes before the channel choice, so GetAb
            // matters only when that selection is not active.
            if (GetEdition() == 1 && st.extRefRefrenceSelect == 1)
                h = 118;
            else if (GetAb(w, 1) == 1)
                h = 34;
        } else if ((link == 1 || link == 2) && st.extRefDualLink == 1) {
            h = 118;
        }
        v = h + 2;
        pExtRefPcb = word_at(slot, 28);
        pExtRefDual = word_at(slot, 50);
    }
    pExtRefH = word_at(slot, h);
    pExtRefV = word_at(slot, v);
    // The copies must follow the pointer setup, as they are read through the pointers just set.
    tempExtRefH = *pExtRefH;
    tempExtRefV = *pExtRefV;
    tempExtRefPcb = *pExtRefPcb;
    tempExtRefDual = *pExtRefDual;
}

void MainWindow::AncInterrupt(short window, short request)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    // Not the exact opposite of Module1_FormatCheck, which tests for 0: another fmtSignal value is
    // neither valid there nor without signal here.
    const bool noSignal = last_mem->lstPresetData[w].pstSdiCommon.fmtSignal == 1;
    // The countdown of the two-channel Net-Q pages, per window.
    static uint16_t flagNetQStatus[4];
    // byRule allows the normal request and can be withdrawn by a page; forced sends one whatever
    // the signal state or the request argument.
    bool byRule = true, forced = false;
    if (GetId(w) == ID_COMPOSITE) {
        ReadExtRefData(w);
    } else {
        const short page = GetStatusModeSet(w), slot = GetSlot(w);
        const short link = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
        if (page == 2) {
            ReadExtRefData(w);
        } else if (page == PAGE_FORMAT_ID) {
            // The same condition as singleId in AribLine; the two must agree so that the packet
            // word and the expected lines belong to the same kind of packet.
            RegPoint(st.ancIdPacket != 0 && link == 0 ? REG_PACKET1 : REG_PACKET2, w);
            RegPoint(REG_LINE, w);
            RegPoint(REG_DUMP, w);
        } else if (page == PAGE_NETQ) {
            if (st.ancNetQDisp == 0 || st.ancNetQDisp == 1) {
                for (Reg r : {REG_PACKET1, REG_LINE, REG_DUMP, REG_NETQ})
                    RegPoint(r, w);
            } else if (st.ancNetQDisp == 2) {
                // This display points nothing and asks for no read.
                byRule = false;
            } else if (st.ancNetQDisp == 3 || st.ancNetQDisp == 4) {
                RegPoint(REG_NETQ_STATUS, w);
                // Without a signal the reads go on while a link still has
                // one, and five more once both have lost it.
                if (noSignal && slot >= 0 && slot < 4 && pErrorDetect1s) {
                    const bool bothLost =
                        pErrorDetect1s[slot][0].error.bit.sdiSignal && pErrorDetect1s[slot][1].error.bit.sdiSignal;
                    if (!bothLost) {
                        // Rearmed on each refresh while a link still has its signal. Once both are
                        // lost the count runs 5, 4, 3, 2, 1 with a forced read each time, and
                        // stops at 0.
                        flagNetQStatus[w] = 5;
                        forced = true;
                    } else if (flagNetQStatus[w] > 0) {
                        flagNetQStatus[w]--;
                        forced = true;
                    }
                }
            }
        } else {
            for (const AncPage &p : ANC_PAGES)
                if (p.page == page) {
                    for (int i = 0; i < p.count; i++)
                        RegPoint(p.regs[i], w);
                    byRule = p.request;
                }
        }
    }
    // A request other than -1 only moves the pointers, unless the countdown forces the read.
    // Composite input comes here with byRule still true, so it asks as well.
    if ((byRule && !noSignal && request == -1) || forced)
        send_parameter(P_DUMP_READ, w, 0);
}

// Gives the packet's line numbers as text, and sets the colour to red when they differ from the
// lines expected for the page and format. The result is a blank literal or ancBuff, so the caller
// must use it before the next call.
const char *MainWindow::AribLine(unsigned char detected, unsigned char *colour, short window)
{
    *colour = CYAN;
    // Nine spaces cover the width of the longest usual form, four digits, a comma and four digits.
    if (detected != 1)
        return "         ";
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3 || slot < 0 || slot > 3)
        return "         ";
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    const short page = st.statusMode, link = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
    const bool singleId = link == 0 && st.ancIdPacket != 0;
    Group group = GROUP_DEFAULT;
    if (page == 6)
        group = GROUP_ACP;
    else if (page == 7)
        group = GROUP_CAPTION;
    else if ((page == PAGE_FORMAT_ID && singleId) || page == 8 || page == 9 || page == 15 || page == 17)
        group = GROUP_DATA;
    else if (page == 4)
        group = GROUP_EDH;
    const short f = GetFormat(w);
    FormatClass fc;
    // On link formats 3 and 4, formats 60 to 62 also count as progressive when the detected 3G
    // level is 3; && binds tighter than ||, so the level matters only for those three.
    if (link == 3 || link == 4)
        fc = progressive_1080(f) || (f >= 60 && f <= 62 && comm->det3gLevel[slot] == 3) ? CLASS_1080P : CLASS_1080I;
    else if (progressive_1080(f))
        fc = CLASS_1080P;
    else if (f >= 14 && f <= 21)
        fc = CLASS_720P;
    else if (f == 22)
        fc = CLASS_525I;
    else if (f == 23)
        fc = CLASS_625I;
    else
        fc = f >= 1 && f <= 73 ? CLASS_1080I : CLASS_NONE;
    // The two fields may arrive in either order; sorting them below lets them be compared with the
    // table, whose first number is the lower.
    int low, high;
    if (page == PAGE_FORMAT_ID && GetId_Real(w) == REAL_3G && !singleId) {
        // The stream follows ancIdLink with a link format set and the waveform input channel
        // without one; & 1 keeps the index at 0 or 1.
        const int k = (link != 0 ? st.ancIdLink : last_mem->lstPresetData[w].pstWfm.inputCh) & 1;
        low = comm->s352m_line_1[slot][k] & 0x7FF;
        high = comm->s352m_line_2[slot][k] & 0x7FF;
    } else {
        // Line numbers take 11 bits, so 0x7FF drops the upper bits of the word.
        low = *pAncLineW1[w] & 0x7FF;
        high = *pAncLineW2[w] & 0x7FF;
    }
    if (low > high)
        std::swap(low, high);
    if (fc != CLASS_NONE) {
        const Lines &e = EXPECTED_LINES[group][fc];
        // A first line of 0 in the table means no expectation, and the colour then stays cyan. On
        // CLASS_1080I with GROUP_DEFAULT, 10 and 572 pass while 10 and 571 turn red.
        if (e.first != 0 && (low != e.first || high != e.second))
            *colour = RED;
    }
    // Equal lines, as expected for progressive formats, are shown once.
    if (low == high)
        snprintf(ancBuff, sizeof(ancBuff), "%4d", low);
    else
        snprintf(ancBuff, sizeof(ancBuff), "%4d,%4d", low, high);
    return ancBuff;
}

const char *MainWindow::AribUserLine(unsigned char detected, short window)
{
    const short w = GetWindow(window);
    if (detected != 1 || w < 0 || w > 3)
        return "         ";
    // Overwrites ancBuff, so a text from AribLine must be drawn before this call.
    snprintf(ancBuff, sizeof(ancBuff), "%4d", *pAncUserLine[w] & 0x7FF);
    return ancBuff;
}

const char *MainWindow::AncDec2Bin(unsigned char value)
{
    static const char *const DIGITS[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                           "8", "9", "A", "B", "C", "D", "E", "F"};
    // Only the low four bits count, which lets AncWordText pass shifted words without masking
    // them: 0x2A5 >> 4 ends in A.
    return DIGITS[value & 0xF];
}

// The low n bits of a value as n characters '0' or '1', most significant
// first; `text` holds n + 1 bytes.
void MainWindow::AncDec2Bin(unsigned char *text, unsigned short value, unsigned char n)
{
    // With n = 4 the value 5 gives 0101, the first character coming from bit n - 1.
    for (unsigned char i = 0; i < n; i++)
        text[i] = (value >> (n - 1 - i)) & 1 ? '1' : '0';
    text[n] = 0;
}

uint16_t AncDumpWord(int k)
{
    // A null pointer or an index outside the dump area reads as 0, so callers need no check of
    // their own.
    return pAncData && k >= 0 && k < ANC_DUMP_WORDS ? pAncData[k] : 0;
}

void MainWindow::AncWordList(short window, const std::function<const char *(int row)> &label, int scroll,
                             int lastValue, bool shown, bool binary, int rows, short top)
{
    for (int r = 0; r < rows; r++) {
        const short y = top + 28 * r;
        // A null label leaves the name out, but the value on that line can still be drawn.
        if (const char *text = label(scroll + r + 1))
            charaParam(80, y, 1, WHITE, text, window, 1);
        // Label row n stands beside dump word n + 3: with scroll 0 the first line shows label 1
        // and word 4.
        const int k = scroll + r + 4;
        if (!shown || scroll + r > lastValue || k < 0 || k >= ANC_DUMP_WORDS)
            continue;
        // The binary form needs 11 bytes, ten digits and the final zero.
        char value[12];
        AncWordText(AncDumpWord(k), binary, value);
        charaParam(432, y, 1, CYAN, value, window, 1);
    }
}
void MainWindow::AncWordText(uint16_t word, bool binary, char *text)
{
    // The word 0x2A5 becomes 1010100101 in binary form and 2A5 in hexadecimal form.
    if (binary)
        AncDec2Bin(reinterpret_cast<unsigned char *>(text), word, 10);
    else
        snprintf(text, 4, "%s%s%s", AncDec2Bin(word >> 8), AncDec2Bin(word >> 4), AncDec2Bin(word));
}

void MainWindow::AncWordList(short window, void (MainWindow::*label)(unsigned short, unsigned char *, short),
                             int lastRow, int scroll, bool shown, bool binary)
{
    // Wraps the label method in a function that writes to ancBuff. This works because the other
    // form draws each label before asking for the next one. With ANC_DUMP_WORDS as last value, the
    // end of the dump area is what limits the values.
    AncWordList(
        window,
        [&](int row) -> const char * {
            if (row < 0 || row > lastRow)
                return nullptr;
            (this->*label)(row, reinterpret_cast<unsigned char *>(ancBuff), window);
            return ancBuff;
        },
        scroll, ANC_DUMP_WORDS, shown, binary);
}

void MainWindow::MakeNoSet(unsigned short number, unsigned char *destination, short)
{
    char text[8];
    snprintf(text, sizeof(text), "%3d", number);
    // Copies three characters without a final zero, so the destination must supply its own end.
    // The number is right-aligned, 7 giving two spaces and 7; from 1000 up only the first three
    // digits remain.
    memcpy(destination, text, 3);
}

void MainWindow::MakeNoSet2(unsigned short number, unsigned char *destination, short)
{
    char text[8];
    // Left-aligned, so 7 is followed by two spaces; otherwise the same rules as MakeNoSet.
    snprintf(text, sizeof(text), "%-3d", number);
    memcpy(destination, text, 3);
}
