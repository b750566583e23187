/*
 * Aims each display window's packet capture on its SDI unit and copies the caught data into the
 * register image. set_did_sdid turns the window's mode and status page into a DID/SDID filter and
 * a Y or C choice, and get_v_anc runs the reader that belongs to the same page; both find the page
 * in one table by statusMode. A register address is the slot base plus the window's offset, plus
 * LINK_B when anc_link picks link B. A packet dump keeps a fixed order: caught bit, filter and
 * line registers, data block, then the end bit.
 */
#include "c_core_act1_sdi_anc.h"

#include <cstdio>

#include "QD_SoSelect.h"
#include "anc_list.h"
#include "c_core.h"
#include "c_core_act1_sdi_afd.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_qvb.h"
#include "QD_closed_caption_sub.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_usbio.h"
#include "usbio_dev.h"

namespace {

// Bus base per input slot, 0x40000 apart. None of them is 0, so get_sdi_slot can return 0 for "no
// SDI unit".
const int slot_base[4] = {0x80000, 0xC0000, 0x100000, 0x140000};
// Added to an offset to reach the same register on link B: the filter of window 1 is at 0x4010 on
// link A and at 0x5010 on link B.
const uint32_t LINK_B = 0x1000;

// The ANC capture registers of each window (offsets from the slot base).
struct AncWindowRegs {
    uint32_t filter;     // DID, SDID, control, RAM word
    uint16_t caught;     // bit in 0x4020
    uint16_t end;        // bit written to 0x4022
    uint32_t user_line;  // followed by line 1 and line 2
    int yc_bit;          // in 0x404E
    uint32_t data;       // 1024-byte ANC data area
};
// Indexed by window. Windows 1 and 2 are crossed in every column: window 1 takes the third
// register set (0x4010, data 0x2800) and window 2 the second (0x4008, data 0x2400), so the rows
// cannot be replaced by a fixed step per window.
const AncWindowRegs window_regs[4] = {
    {0x4000, 0x01, 0x1, 0x4024, 0, 0x2000},
    {0x4010, 0x10, 0x4, 0x4030, 2, 0x2800},
    {0x4008, 0x04, 0x2, 0x402A, 1, 0x2400},
    {0x4018, 0x40, 0x8, 0x4036, 3, 0x2C00},
};
const uint32_t REG_CAUGHT = 0x4020, REG_END = 0x4022, REG_YC = 0x404E;
const uint32_t REG_LINE_SAMPLE_CTRL = 0x404C, AREA_LINE_SAMPLE = 0x4800, AREA_CM_DATA = 0x4402, AREA_CM_CATCH = 0x440E;
const uint32_t ANC_AREA_BYTES = 1024, LINE_SAMPLE_BYTES = 1024, CM_DATA_BYTES = 512, CM_CATCH_BYTES = 120;

// How a register group picks its link.
enum LinkRule {
    BY_INPUT_CH,         // B when the window shows link B
    BY_INPUT_CH_STRICT,  // as the window shows, no access for another value
    BY_ID_PAGE,          // B only on the format-ID page with its link setting B
    ALWAYS_A,
};
// Per group, the rule of a single link, a dual link and a 3G link format.
const LinkRule link_rules[4][3] = {
    {BY_INPUT_CH, BY_ID_PAGE, BY_ID_PAGE},           // capture, lines, data area
    {BY_INPUT_CH_STRICT, BY_ID_PAGE, BY_INPUT_CH},  // Y/C select
    {BY_INPUT_CH, ALWAYS_A, BY_INPUT_CH},           // CM areas
    {BY_INPUT_CH, BY_INPUT_CH, BY_INPUT_CH},         // line/sample
};

bool is_window(int w) { return w >= 0 && w <= 3; }
// There is no range check here; w must already be 0..3.
PRESET_DATA_ST &window_data(int w) { return last_mem->lstPresetData[w]; }
const T_STATUS_SDI &status_of(int w) { return window_data(w).pstStatSdi; }
// The link format of the window's slot; single link without a slot.
int16_t link_format(int w)
{
    const short s = window_data(w).pstDisplay.inputNo;
    return s >= 0 && s <= 3 ? last_mem->lstConfigInput[s].pstSdiConfig.linkFormat : 0;
}

// A register of the window's unit into the image; false when it failed.
bool read_reg(short w, uint32_t offset, uint32_t &value)
{
    // Cleared first, so a failed read does not leave the caller's variable uninitialised. The slot
    // base is not tested here: without an SDI unit it is 0 and the access would go to the bare
    // offset, so callers check get_sdi_slot beforehand.
    value = 0;
    return io_read(IO_AREA_IMAGE_RD, (uint32_t)get_sdi_slot(w) + offset, 2, &value, 0) == 0;
}
bool write_reg(short w, uint32_t offset, uint16_t data)
{
    uint32_t v = data;
    return io_write(IO_AREA_IMAGE_WR, (uint32_t)get_sdi_slot(w) + offset, 2, &v, 0) == 0;
}
// Reads registers in turn; the first failure stops and prints `error`.
template <size_t N>
void read_regs(short w, const uint32_t (&offsets)[N], const char *error)
{
    if (get_sdi_slot(w) == 0)
        return;
    uint32_t v;
    // The values are dropped; the reads are done for the copy they leave in the register image.
    for (uint32_t o : offsets)
        if (!read_reg(w, o, v)) {
            printf("%s", error);
            return;
        }
}
// A block of the unit into the image: complete only when the helper says so.
bool read_block(short w, uint32_t offset, uint32_t size)
{
    // The completion check runs only when the transfer itself was accepted, and both must succeed
    // before the block counts as read.
    return usbio_blk_read(USBIO_BLK_READ_IMAGE, (uint32_t)get_sdi_slot(w) + offset, size) == 0 &&
           usbio_check_fin() == USBIO_FIN_OK;
}
uint32_t capture_link(short w) { return anc_link(w, ANC_GROUP_CAPTURE) == 1 ? LINK_B : 0; }

// ---- the filter of each status page ----

struct AncFilter {
    // The three words in the order regDidSdid writes them. A control of 0x100 makes the SDID
    // count; with 0 only the DID is compared.
    uint16_t did, sdid, control;
};
// Whether the page has a filter for the window's settings, and which.
using FilterRule = bool (*)(short w, AncFilter &f);

// A packet of the page's own: by DID and SDID, or (SDID 0) by DID alone.
AncFilter packet(uint8_t did, uint8_t sdid)
{
    if (sdid == 0)
        return {anc_parity(did), 0, 0};
    // For example 5F/FE becomes 0x25F and 0x1FE, because 0x5F has six ones (even) and 0xFE has
    // seven (odd).
    return {anc_parity(did), anc_parity(sdid), 0x100};
}

bool filter_format_id(short w, AncFilter &f)
{
    // The 5F/FE packet is a choice for single link only; dual and 3G link formats look for 41/01
    // whatever ancIdPacket says.
    f = link_format(w) == 0 && status_of(w).ancIdPacket != 0 ? packet(0x5F, 0xFE) : packet(0x41, 0x01);
    return true;
}
bool filter_audio_control(short w, AncFilter &f)
{
    static const uint8_t hd[4] = {0xE3, 0xE2, 0xE1, 0xE0}, sd[4] = {0xEF, 0xEE, 0xED, 0xEC};
    const int g = status_of(w).audioGroup;
    // The group indexes the DID tables, so a setting outside 0..3 gives no filter and the
    // registers keep what they held.
    if (g < 0 || g > 3)
        return false;
    // The DID falls as the group rises, and 525/625 signals have their own set: group 0 is 0xE3
    // normally and 0xEF there. SDID 0 makes packet compare the DID alone.
    f = packet(chk_hd_sd(w) ? sd[g] : hd[g], 0);
    return true;
}
bool filter_arib_caption(short w, AncFilter &f)
{
    static const uint8_t sdid[4] = {0xDF, 0xDE, 0xDD, 0xDC};
    const int t = status_of(w).ancAribCcType;
    if (t < 0 || t > 3)
        return false;
    f = packet(0x5F, sdid[t]);
    return true;
}
// The custom SDID setting holds the SDID plus one; 0 compares the DID only.
bool filter_custom(short w, AncFilter &f)
{
    const T_STATUS_SDI &s = status_of(w);
    const uint16_t did = anc_parity((uint8_t)s.ancCustomDid);
    // packet is not used here because it would read SDID 0 as "DID only". A setting of 1 means a
    // real SDID of 0 and gives the word 0x200 with control 0x100, while a setting of 0 gives
    // control 0.
    f = s.ancCustomSdid == 0 ? AncFilter{did, 0, 0} : AncFilter{did, anc_parity((uint8_t)(s.ancCustomSdid - 1)), 0x100};
    return true;
}
const T_ANC_LIST *anc_list_row(short w)
{
    const int row = status_of(w).ancListVar;
    // Null for a row outside the list; both users of the row test for it.
    return row >= 0 && row < ANC_LIST_PAGES ? &ancList[row] : nullptr;
}
bool filter_anc_list(short w, AncFilter &f)
{
    const T_ANC_LIST *r = anc_list_row(w);
    if (!r)
        return false;
    // With an SDID of 0 in the list the word still carries its parity (0x200), but control 0 keeps
    // it out of the comparison.
    f = {anc_parity(r->did), anc_parity(r->sDid), (uint16_t)(r->sDid != 0 ? 0x100 : 0)};
    return true;
}

// ---- the refresh of each status page ----

void dump(short w) { regDumpArea(w); }
void data_dump(short w) { c_core_act_sdi_get_data_dump(w); }
void ext_ref(short w) { regExtRef(w); }
void net_q(short w)
{
    regDumpArea(w);
    // Only displays 3 and 4 need the additional QVB data, which is fetched after the packet
    // itself.
    if (status_of(w).ancNetQDisp == 3 || status_of(w).ancNetQDisp == 4)
        GetQvbDataRead(w);
}
// Display 0 goes through the caption decoder, the others through the plain dump. The cast drops
// the int result because both arms of the conditional must be void.
void cea708(short w) { status_of(w).ancSmpte708Disp == 0 ? CcInterrupt(w) : (void)regDumpArea(w); }
void cea608(short w) { status_of(w).ancSmpte608Disp == 0 ? CcInterrupt(w) : (void)regDumpArea(w); }
void caption(short w) { CcInterrupt(w); }
void cm_catch(short w)
{
    // The packet dump and the CM area are separate transfers; a failure of the first does not stop
    // the second.
    regDumpArea(w);
    regCmCatchArea(w);
}
void cm_data(short w)
{
    regDumpArea(w);
    regCmDataArea(w);
}
void line_sample(short w) { regLineSampleArea(w); }

// The status pages 0..22: the filter (fixed packet, a rule, or none) and
// the refresh.
struct AncPage {
    uint8_t did, sdid;  // the fixed packet, when did is not 0
    FilterRule rule;
    void (*refresh)(short w);
};
// Indexed directly by statusMode, so a row's position is its page number and a new page has to go
// in at its own number. When a rule is present it decides alone and the fixed packet is ignored.
const AncPage pages[] = {
    {0, 0, nullptr, nullptr},                    // 0 status
    {0, 0, nullptr, data_dump},                  // 1 data dump
    {0, 0, nullptr, ext_ref},                    // 2 external reference
    {0, 0, nullptr, dump},                       // 3 ANC packet overview
    {0xF4, 0, nullptr, dump},                    // 4 EDH
    {0, 0, filter_format_id, dump},              // 5 format ID
    {0, 0, filter_audio_control, dump},          // 6 audio control packet
    {0, 0, filter_arib_caption, dump},           // 7 closed caption (ARIB)
    {0x5F, 0xFE, nullptr, net_q},                // 8 Net-Q
    {0x5F, 0xFC, nullptr, dump},                 // 9 user data
    {0x61, 0x01, nullptr, cea708},               // 10 EIA-708
    {0x61, 0x02, nullptr, cea608},               // 11 EIA-608
    {0, 0, nullptr, caption},                    // 12 program
    {0, 0, nullptr, caption},                    // 13 VBI
    {0, 0, nullptr, nullptr},                    // 14 log
    {0x5F, 0xFD, nullptr, dump},                 // 15 data trigger
    {0, 0, filter_custom, dump},                 // 16 custom packet
    {0x5F, 0xFB, nullptr, dump},                 // 17 user data 2
    {0x5F, 0xFE, nullptr, cm_catch},             // 18 CM catch
    {0x5F, 0xFE, nullptr, cm_data},              // 19 CM data
    {0x41, 0x05, nullptr, dump},                 // 20 AFD
    {0, 0, nullptr, line_sample},                // 21 line/sample
    {0, 0, filter_anc_list, dump},               // 22 ANC list
};
const int PAGE_COUNT = sizeof pages / sizeof pages[0];
const AncPage *page_of(short w)
{
    // Null for a mode outside the table; callers then set no filter and run no refresh.
    const int m = status_of(w).statusMode;
    return m >= 0 && m < PAGE_COUNT ? &pages[m] : nullptr;
}

const int16_t MODE_PICTURE = 2, MODE_STATUS = 4;

}  // namespace

int get_sdi_slot(int window)
{
    if (!is_window(window))
        return 0;
    const short s = window_data(window).pstDisplay.inputNo;
    // The range test comes first because s indexes idSlot. Any board other than BOARD_SDI also
    // yields 0, which makes the register functions return without touching the bus.
    if (s < 0 || s > 3 || BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) != BOARD_SDI)
        return 0;
    return slot_base[s];
}

int anc_link(short w, AncGroup group)
{
    const int16_t ch = window_data(w).pstWfm.inputCh;
    const int16_t lf = link_format(w);
    // Link formats 1 and 2 use the dual link column, 3 and 4 the 3G column, and everything else
    // the single link column. So format 3 with ANC_GROUP_YC follows the input channel, while with
    // ANC_GROUP_CAPTURE it follows the format-ID page.
    const LinkRule rule = link_rules[group][lf == 1 || lf == 2 ? 1 : lf == 3 || lf == 4 ? 2 : 0];
    switch (rule) {
    case BY_INPUT_CH:
        return ch == 1 ? 1 : 0;
    case BY_INPUT_CH_STRICT:
        // The only rule that can return -1; regYCselect then leaves the register alone.
        return ch == 0 || ch == 1 ? ch : -1;
    case BY_ID_PAGE:
        // Off the format-ID page this is link A, even when the window shows channel 1.
        return status_of(w).statusMode == 5 && status_of(w).ancIdLink == 1 ? 1 : 0;
    case ALWAYS_A:
        return 0;
    }
    return 0;
}

// window is used as an index unchecked. Window 2 on link B gives 0x2400 + 0x1000 = 0x3400.
uint32_t anc_data_area(short window, int link) { return window_regs[window].data + (link == 1 ? LINK_B : 0); }

int chk_hd_sd(short window)
{
    if (!is_window(window))
        return 0;
    const PRESET_DATA_ST &p = window_data(window);
    const short s = p.pstDisplay.inputNo;
    short link = p.pstWfm.inputCh;
    if (s >= 0 && s <= 3) {
        // The input channel is kept in a different setting for each board type; pstWfm.inputCh
        // stands unless the board is one of these two.
        const int type = BOARD_TYPE(last_mem->lstBoadId.idSlot[s]);
        if (type == BOARD_CS)
            link = last_mem->lstConfigInput[s].pstAnalogConfig.inputCh;
        else if (type == BOARD_MPEG)
            link = p.pstMpegWfm.inputCh;
    }
    const uint16_t ft = disp_slot_input(s, link).ft;
    // Bits 8-11 of the format code equal to 2 mark the 525/625 signals. FORMAT_NONE is ruled out
    // first, so a missing signal counts as not SD.
    return ft != FORMAT_NONE && (ft >> 8 & 0xF) == 2 ? 1 : 0;
}

void regDidSdid(uint16_t did, uint16_t sdid, uint16_t control, short window)
{
    if (get_sdi_slot(window) == 0)
        return;
    // DID, SDID and control lie in consecutive 16-bit registers. The first failed write ends the
    // sequence, leaving the later words unchanged.
    const uint32_t base = window_regs[window].filter + capture_link(window);
    const uint16_t words[3] = {did, sdid, control};
    for (int i = 0; i < 3; i++)
        if (!write_reg(window, base + 2 * i, words[i])) {
            printf("ERROR!!:c_core_act_sdi_sub1:regDidSdid()\n");
            return;
        }
}

void regYCselect(uint16_t select, short window)
{
    const int link = anc_link(window, ANC_GROUP_YC);
    if (get_sdi_slot(window) == 0 || link < 0)
        return;
    const uint32_t reg = REG_YC + (link == 1 ? LINK_B : 0);
    uint32_t v;
    if (!read_reg(window, reg, v))
        return;
    const uint16_t bit = (uint16_t)(1u << window_regs[window].yc_bit);
    // All four windows share this register, one bit each, so it is read, changed and written back
    // to keep the other windows' choices. For window 1 (bit 2) 'C' sets 0x4; any other value
    // clears it.
    uint16_t word = (uint16_t)(v & 0xF & ~bit);
    if (select == 'C')
        word |= bit;
    write_reg(window, reg, word);
}

void set_did_sdid(short window)
{
    if (!is_window(window))
        return;
    const int16_t mode = window_data(window).pstDisplay.mode;
    if (mode == MODE_PICTURE) {
        // The picture display needs the AFD packet, which AfdDecode takes from the dump made in
        // get_v_anc.
        const AncFilter afd = packet(0x41, 0x05);
        regDidSdid(afd.did, afd.sdid, afd.control, window);
        regYCselect('Y', window);
        return;
    }
    if (mode != MODE_STATUS)
        return;
    char stream = 'Y';
    if (const AncPage *page = page_of(window)) {
        // A page with neither rule nor fixed DID, or a rule that refuses its setting, leaves the
        // filter registers as they were.
        AncFilter f{};
        const bool has = page->rule ? page->rule(window, f) : page->did != 0;
        if (!page->rule && has)
            f = packet(page->did, page->sdid);
        if (has)
            regDidSdid(f.did, f.sdid, f.control, window);
        // Only the ANC list names its own stream; every other page looks in Y.
        if (page->rule == filter_anc_list && anc_list_row(window))
            stream = anc_list_row(window)->stream;
    }
    // Also reached when statusMode has no page, so the window then falls back to Y.
    regYCselect((uint16_t)stream, window);
}

int chkAncEnb(int window)
{
    if (get_sdi_slot(window) == 0)
        return -1;
    uint32_t v;
    if (!read_reg((short)window, REG_CAUGHT + capture_link((short)window), v)) {
        printf("ERROR!!:c_core_act_sdi_sub1:setAncEnb()\n");
        return -1;
    }
    // The caught register is shared by the windows; only this window's bit is looked at.
    return v & window_regs[window].caught ? 1 : 0;
}

void setAncEnd(short window)
{
    if (get_sdi_slot(window) == 0)
        return;
    if (!write_reg(window, REG_END + capture_link(window), window_regs[window].end))
        printf("ERROR!!:c_core_act_sdi_sub1:setAncEnd()\n");
}

void regAncDidSdidSetRam(short window)
{
    if (get_sdi_slot(window) == 0)
        return;
    const uint32_t b = window_regs[window].filter + capture_link(window);
    read_regs(window, {b, b + 2, b + 4, b + 6}, "ERROR!!:c_core_act_sdi_sub1:regAncDidSdidSetRam()\n");
}

void regAncLine(int window)
{
    if (get_sdi_slot(window) == 0)
        return;
    // The two line registers follow the user line register, which regAncUserLine reads separately.
    const uint32_t b = window_regs[window].user_line + capture_link((short)window);
    read_regs((short)window, {b + 2, b + 4}, "ERROR!!:c_core_act_sdi_sub1:regAncLine()\n");
}

void regAncUserLine(short window)
{
    if (get_sdi_slot(window) == 0)
        return;
    read_regs(window, {window_regs[window].user_line + capture_link(window)},
              "ERROR!!:c_core_act_sdi_sub1:regAncUserLine()\n");
}

int regDumpArea(short window)
{
    // The area comes over only when the unit has caught a new packet.
    if (chkAncEnb(window) == 0)
        return 0;
    // Only a clear caught bit returned above; -1 goes on. Without an SDI unit these readers do
    // nothing and the test below returns -1, while after a failed register read the block is still
    // tried.
    regAncDidSdidSetRam(window);
    regAncLine(window);
    regAncUserLine(window);
    if (get_sdi_slot(window) == 0)
        return -1;
    if (!read_block(window, anc_data_area(window, anc_link(window, ANC_GROUP_CAPTURE)), ANC_AREA_BYTES)) {
        printf("V-ANC RD INCOMPLETED.\n");
        return -1;
    }
    // Written only after the whole area has arrived; an incomplete read returns earlier and leaves
    // the end bit unwritten.
    setAncEnd(window);
    return 0;
}

int regCmCatchArea(short window)
{
    if (get_sdi_slot(window) == 0)
        return -1;
    if (!read_block(window, AREA_CM_CATCH + (anc_link(window, ANC_GROUP_CM) == 1 ? LINK_B : 0), CM_CATCH_BYTES)) {
        printf("CM CATCH RD INCOMPLETED.\n");
        return -1;
    }
    return 0;
}

int regCmDataArea(short window)
{
    if (get_sdi_slot(window) == 0)
        return -1;
    if (!read_block(window, AREA_CM_DATA + (anc_link(window, ANC_GROUP_CM) == 1 ? LINK_B : 0), CM_DATA_BYTES)) {
        printf("CM DATA RD INCOMPLETED.\n");
        return -1;
    }
    return 0;
}

int regLineSampleArea(short window)
{
    if (get_sdi_slot(window) == 0)
        return -1;
    // Unlike the packet dump, this area follows the input channel in every link format and is read
    // without asking for the caught bit.
    const uint32_t link = anc_link(window, ANC_GROUP_LINE_SAMPLE) == 1 ? LINK_B : 0;
    if (!read_block(window, AREA_LINE_SAMPLE + link, LINE_SAMPLE_BYTES)) {
        printf("LINE/SAMPLE RD INCOMPLETED.\n");
        return -1;
    }
    setAncEnd(window);
    if (!write_reg(window, REG_LINE_SAMPLE_CTRL + link, 1))
        printf("ERROR!!:regLineSampleArea\n");
    return 0;
}

void regExtRef(short window)
{
    if (get_sdi_slot(window) == 0)
        return;
    const T_STATUS_SDI &s = status_of(window);
    const int16_t lf = link_format(window);
    // Offset of the first of two consecutive registers to read. The tests run in order, so the
    // GetSoSelect case wins over the link settings; a single link on channel B uses 0x022, and a
    // dual link with extRefDualLink 1 uses 0x076.
    uint32_t h = 0x01E;
    if (GetSoSelect() == 1 && s.extRefRefrenceSelect == 1)
        h = 0x076;
    else if (lf == 0 && window_data(window).pstWfm.inputCh == 1)
        h = 0x022;
    else if ((lf == 1 || lf == 2) && s.extRefDualLink == 1)
        h = 0x076;
    read_regs(window, {h, h + 2, 0x01C, 0x032}, "ERROR!!:c_core_act_sdi_sub1:regExtRef()\n");
}

void get_v_anc(short window)
{
    if (!is_window(window))
        return;
    const PRESET_DATA_ST &p = window_data(window);
    const short s = p.pstDisplay.inputNo;
    // This test uses lstRealBoadId and also admits BOARD_3G_SDI, whereas get_sdi_slot accepts only
    // BOARD_SDI in lstBoadId. A reader started below can therefore still find no unit and return
    // early.
    const int real = s >= 0 && s <= 3 ? BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]) : BOARD_NONE;
    if (real != BOARD_SDI && real != BOARD_3G_SDI) {
        c_core_act_sdi_img_picture_shadow(window, 0);
        return;
    }
    if (p.pstDisplay.mode == MODE_STATUS) {
        // Pages 0 and 14 have no refresh, so nothing is read for them.
        if (const AncPage *page = page_of(window); page && page->refresh)
            page->refresh(window);
    } else if (p.pstDisplay.mode == MODE_PICTURE) {
        // Must come before AfdDecode, which works on the packet last caught.
        regDumpArea(window);
        if (p.pstPicture.mode == 0)
            AfdDecode(window);
        else
            c_core_act_sdi_img_picture_shadow(window, 0);
    }
}

void get_ivl(short window)
{
    const int base = get_sdi_slot(window);
    if (base == 0)
        return;
    const short s = window_data(window).pstDisplay.inputNo;
    const uint8_t *block = manage.shmaddr_interval_read + USBIO_IVL_SLOT_AREA * s;
    // The interval block holds 16-bit words high byte first: bytes 0x12, 0x34 read as 0x1234.
    auto word = [&](int n) { return (uint16_t)(block[2 * n] << 8 | block[2 * n + 1]); };
    const int link = link_format(window) == 0 ? (window_data(window).pstWfm.inputCh == 1 ? 1 : 0)
                                              : anc_link(window, ANC_GROUP_CAPTURE);
    // Each link has its own status word: 1 for link A, 63 for link B.
    const uint16_t status = word(link == 1 ? 63 : 1);
    // Goes on only when the low byte of word 0 is 1 and the status does not have bit 4 set with
    // bit 0 clear: 0x10 stops here, 0x11 and 0x00 pass.
    if ((word(0) & 0xFF) != 1 || ((status & 0x10) && !(status & 0x01)))
        return;
    printf("%04x, %04x, %04x\n", word(0), word(2), word(64));
    // The pointer counts 16-bit words, hence the byte offsets divided by 2. s is a valid slot here
    // because get_sdi_slot did not return 0.
    const uint16_t *unit = manage.inputSlotTop[s];
    printf("%04x, %04x, %04x\n", unit[0x1000 / 2], unit[0x1100 / 2], unit[0x1200 / 2]);
}
