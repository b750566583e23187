// Format detection of the input links and its propagation: each link's
// format word and lock state (ft_slot_ch, lk_slot_ch) from the receiver
// status word, then the unit's and the display processor's format registers
// and the windows that show the link.

#include "c_core_act1_sdi_det.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act4_cs.h"
#include "c_core_act6_output.h"
#include "c_core_cap.h"
#include "c_core_usbio.h"

namespace {

// Bits of the receiver status word: bit 8 is lock, bit 15 the rate flag that becomes bit 0 of a
// format word.
const uint16_t LOCK = 0x100, RATE = 0x8000;
const uint32_t REG_CONTROL = 0x002;

bool is_slot(int slot) { return slot >= 0 && slot <= 3; }
int real_type(int slot) { return BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]); }
T_SDI_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
// Bits 10 to 14 give an index 0..31 into SDI_FT_TBL. For example 0x2B28 and 0xAB28 both give code
// 10 and differ in the rate bit alone.
int status_code(uint16_t word) { return (word >> 10) & 0x1F; }

// The composite-A unit's whole status words and their format words.
const struct {
    uint16_t status, ft;
} composite_a_words[] = {
    {0x2B28, 0x000}, {0xAB28, 0x001}, {0x3330, 0x002}, {0x2D2C, 0x00A}, {0xAD2C, 0x00B}, {0x3534, 0x00C},
    {0x4140, 0x00E}, {0xC140, 0x00F}, {0x4744, 0x004}, {0xC744, 0x005}, {0x5754, FORMAT_NONE},
};

uint16_t composite_word(int type, uint16_t word, int code)
{
    // The CS2 unit is matched on the whole status word, so 0xAB28 gives 0x001. A word missing from
    // the table falls through to the general rule below.
    if (type == BOARD_CS2)
        for (const auto &w : composite_a_words)
            if (w.status == word)
                return w.ft;
    // The low bits are 1 with the rate bit set and 2 without it, added to the table's family.
    return SDI_FT_TBL[code].ft | ((word & RATE) ? 1 : 2);
}

// The dual-link families: by colour system and 12-bit depth, the frame codes
// each dual-link scan (0, 1, 2) accepts, as a mask of 1 << fr.
#define FR(x) (1u << (x))
// One row holds the settings that select a family and, per scan setting, the frame codes allowed.
// A mask of 0 accepts nothing, yet the row still names its family.
struct DualRow {
    int system;
    bool pix12;
    uint16_t family;
    uint16_t accepts[3];
    bool to_progressive;  // the accepted interlaced codes 0 / 2 become 6 / 8
};
const DualRow dual_rows[] = {
    {0, false, 0x800, {FR(0) | FR(2), FR(0) | FR(2) | FR(4), FR(10) | FR(12) | FR(14)}, false},
    {0, true, 0x900, {FR(0) | FR(2), FR(0) | FR(2) | FR(4), FR(10) | FR(12) | FR(14)}, false},
    {1, true, 0xB00, {FR(0) | FR(2), FR(0) | FR(2) | FR(4), FR(10) | FR(12) | FR(14)}, false},
    {1, false, 0xA00, {0, 0, FR(0) | FR(2)}, true},
    {2, true, 0xD00, {0, FR(4), FR(14)}, false},
    {2, false, 0xC00, {0, 0, 0}, false},
};
// 2048 samples: no YCbCr family.
const DualRow dual_rows_2k[] = {
    {0, false, 0x880, {0, 0, 0}, false},
    {0, true, 0x980, {0, FR(4), FR(14)}, false},
    {2, false, 0xC80, {0, 0, 0}, false},
    {2, true, 0xD80, {0, FR(4), FR(14)}, false},
};
#undef FR

// An MPEG unit keeps its link choice in its own waveform settings, so the window's type decides
// which field is read.
int link_of_window(int w, int type)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    return type == BOARD_MPEG ? p.pstMpegWfm.inputCh : p.pstWfm.inputCh;
}

// The format words and lock states of a slot's two links, a link without
// format counting as unlocked.
struct LinkState {
    uint16_t ft[2], lk[2];
    // Two links without format also have equal words, but link_state has marked them unlocked, so
    // they fail here.
    bool dual_ok() const { return lk[0] == 0 && lk[1] == 0 && ft[0] == ft[1]; }
};
LinkState link_state(int slot)
{
    LinkState s;
    for (int l = 0; l < 2; l++) {
        s.ft[l] = manage.ft_slot_ch[slot][l];
        s.lk[l] = s.ft[l] == FORMAT_NONE ? 1 : manage.lk_slot_ch[slot][l];
    }
    return s;
}

}  // namespace

// The result is ORed into a format word as bit 0. Code 22 gives 1 even when bit 15 of the status
// word is clear.
uint16_t sdi_rate_bit(int code, uint16_t word)
{
    switch (code) {
    case 22: case 23: case 25: case 27: return 1;
    case 24: case 26: return 0;
    default: return (word & RATE) ? 1 : 0;
    }
}

bool dual_link_family(int system, int pix, int scan, bool two_k, uint16_t &fr, uint16_t &family)
{
    // The family is set even when the frame code is refused, so the caller can still build a
    // format word while treating the link as unmatched.
    family = FORMAT_NONE;
    const DualRow *first = two_k ? dual_rows_2k : dual_rows;
    const DualRow *end = two_k ? dual_rows_2k + sizeof dual_rows_2k / sizeof *dual_rows_2k
                               : dual_rows + sizeof dual_rows / sizeof *dual_rows;
    for (const DualRow *r = first; r != end; r++) {
        if (r->system != system || r->pix12 != (pix == 1))
            continue;
        family = r->family;
        // The range tests keep scan inside accepts and the shift below 16 before the mask is read.
        const bool match = scan >= 0 && scan <= 2 && fr < 16 && (r->accepts[scan] & (1u << fr));
        // The row that converts accepts codes 0 and 2 alone, so the result is 6 or 8. With system
        // 1, 10 bits and scan 2, code 0 becomes 6, and with rate bit 1 the caller's word is 0xA07.
        if (match && r->to_progressive)
            fr = fr == 0 ? 6 : 8;
        return match;
    }
    return false;
}

// Three layouts are told apart: one window, all four, or the pair holding the selected window. In
// the pair layout displayNo 3 puts windows 2 and 3 on screen.
bool window_on_screen(int w)
{
    const T_PANEL &p = last_mem->lstPanel;
    if (p.displayMultiSel == 1)
        return w == p.displayNo;
    if (p.displayMultiMode == 1)
        return w >= 0 && w <= 3;
    if (p.displayMultiMode != 0)
        return false;
    if (p.displayNo == 0 || p.displayNo == 1)
        return w == 0 || w == 1;
    if (p.displayNo == 2 || p.displayNo == 3)
        return w == 2 || w == 3;
    return false;
}

int chk_fmt_change(int slot, int ch)
{
    if (!is_slot(slot) || ch < 0 || ch > 1)
        return 0;
    // The unit's real board type picks the path; a slot with another type is left untouched.
    switch (real_type(slot)) {
    case BOARD_3G_SDI: return chk_fmt_change_3g_sdi(slot, ch);
    case BOARD_SDI:
    case BOARD_MPEG:
    case BOARD_CS:
    case BOARD_CS2: return chk_fmt_change_normal(slot, ch);
    default: return 0;
    }
}

int chk_fmt_change_normal(int slot, int ch)
{
    const uint16_t word = (uint16_t)manage.slot[slot].fmt_rd[ch];
    const bool was_locked = manage.slot_old[slot].fmt_rd[ch] & LOCK, locked = word & LOCK;
    // Only a link that was and stays unlocked is skipped. A link that stays locked is decoded
    // again, since its format code may have changed under the lock. A pending link set-up change
    // also forces the pass.
    if (was_locked == locked && !locked && manage.dual_link_change[slot] != 1)
        return 0;
    const int type = real_type(slot);
    const int code = status_code(word);
    const SDI_INPUT_ST &e = SDI_FT_TBL[code];
    T_SDI_CONFIG &c = config(slot);
    uint16_t &ft = manage.ft_slot_ch[slot][ch];
    uint16_t &lk = manage.lk_slot_ch[slot][ch];
    manage.comm->det3gLevel[slot] = 0;

    // A code without format marks the link unlocked and leaves its last format word in place.
    if (e.ft == FORMAT_NONE && manage.dual_link_change[slot] != 1) {
        lk = 1;
    } else {
        const uint16_t rate = sdi_rate_bit(code, word);
        if (type == BOARD_CS || type == BOARD_CS2) {
            ft = composite_word(type, word, code);
        } else if (c.linkFormat == 1 || c.linkFormat == 2) {
            // A dual link can be formed from table family 0 alone; any other family withdraws the
            // match and keeps the earlier format word.
            if (e.ft != 0) {
                manage.dual_link_match[slot] = 0;
            } else {
                uint16_t fr = e.fr, family;
                const bool match = dual_link_family(c.dualLinkSystem, c.dualLinkPix, c.dualLinkScan, c.linkFormat == 2, fr, family);
                manage.dual_link_match[slot] = match ? 1 : 0;
                // Family, rate bit and frame code share no bits: 0x800, rate 1 and code 4 give
                // 0x805. This uses fr after dual_link_family may have changed it.
                ft = family == FORMAT_NONE ? FORMAT_NONE : (uint16_t)(family | rate | fr);
                manage.dual_link_change[slot] = 0;
            }
        } else {
            ft = e.ft | e.fr | rate;
        }
        // Receiver lock is not enough on an SDI unit with a link format set: the settings must
        // also match the detected signal.
        if (!locked)
            lk = 1;
        else if (type == BOARD_SDI && c.linkFormat != 0)
            lk = manage.dual_link_match[slot] == 1 ? 0 : 1;
        else
            lk = 0;
    }
    // This check can turn an accepted link into an unlocked one but never the reverse, so it has
    // to follow the lock decision.
    if (lk == 0 && type == BOARD_SDI && c.manualFormat == 1)
        chk_manual_format(slot, ch);
    if (type == BOARD_SDI)
        set_sdi_wr_reg(slot, ch);
    // ft and lk refer to the stored entries in manage, so from here on the calls work from the
    // final values. chk_display reads them back through link_state.
    c_core_act_sdi_com_ft(slot, ch);
    chk_display(slot, ch);
    if (type == BOARD_SDI)
        SlotGamutFpgaReset((short)slot, (short)ch);
    if (type == BOARD_SDI || type == BOARD_MPEG)
        c_core_set_analog_output(0, slot, ch);
    return 0;
}

int set_sdi_wr_reg(int slot, int ch)
{
    if (!is_slot(slot) || ch < 0 || ch > 1)
        return -1;
    SdiDataWriteInput(ch == 0 ? 0x006 : 0x008, manage.ft_slot_ch[slot][ch], (short)slot);
    return 0;
}

void chk_manual_format(int slot, int ch)
{
    const FORMAT_CODE_ST &row = FT_TBL_ASP_16X9[GetFt2FmtInput((short)slot, (short)ch)];
    const T_SDI_CONFIG &c = config(slot);
    // Nothing is written on agreement, so an earlier unlocked state survives.
    if (row.sc != c.manualFmt || row.fr != c.manualFreq)
        manage.lk_slot_ch[slot][ch] = 1;
}

int chk_display(int slot, int ch)
{
    // Taken once for both links, because a dual link needs the state of its partner as well as
    // that of the changed link.
    const LinkState s = link_state(slot);
    const int lf = config(slot).linkFormat;
    bool detect = false;
    for (int w = 0; w < 4; w++) {
        const short shown = last_mem->lstPresetData[w].pstDisplay.inputNo;
        const int type = c_core_act_aud_get_id(shown);
        // A composite window follows the slot's analog input choice, not the waveform link, and
        // ignores the link format.
        if (type == BOARD_CS) {
            if (shown == slot && last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh == ch)
                set_fmt_change((uint16_t)w, s.ft[ch], s.lk[ch]);
            continue;
        }
        const bool this_link = shown == slot && link_of_window(w, type) == ch;
        if (lf == 0 && this_link) {
            set_fmt_change((uint16_t)w, s.ft[ch], s.lk[ch]);
        } else if ((lf == 3 || lf == 4) && this_link) {
            detect = true;
            // Formats 3 and 4 carry the whole picture on one link, so the other link's state plays
            // no part.
            set_fmt_change((uint16_t)w, s.ft[ch], s.lk[ch]);
        } else if ((lf == 1 || lf == 2) && shown == slot) {
            // A dual link is shown locked only while both links carry one format.
            if (s.dual_ok()) {
                detect = true;
                set_fmt_change((uint16_t)w, s.ft[ch], s.lk[ch]);
            } else {
                // The word is passed on but lock is forced to 1, so a change on either link
                // unlocks each window showing the slot until both agree.
                set_fmt_change((uint16_t)w, s.ft[ch], 1);
            }
        }
        if (type != BOARD_MPEG)
            ctl_usbkey(0, 1);
    }
    // The reset needs two things: a window that shows the link under formats 1 to 4, and a link
    // whose stored state is not unlocked.
    if (detect && manage.lk_slot_ch[slot][ch] != 1)
        c_core_act_sdi_com_cfg1_rst_active(slot);
    SlotGamutFtWrite(s.ft[ch], (short)slot, (short)ch);
    if (lf == 0 || lf == 3 || lf == 4) {
        if (ch == 0)
            Sdi2ConfigSet_A((short)slot);
        else
            Sdi2ConfigSet_B((short)slot);
    } else if (lf == 1 || lf == 2) {
        // Both links are configured although one changed, since the pair forms one signal.
        Sdi2ConfigSet_A((short)slot);
        Sdi2ConfigSet_B((short)slot);
    }
    c_core_cap_frm_make_valid((short)slot, (short)ch);
    return 0;
}

int set_fmt_change(uint16_t window, uint16_t ft, uint16_t lk)
{
    if (window > 3)
        return 0;
    const short w = (short)window;
    PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    // Bit 15 is dropped before the word is looked up and stored, so fmtFt never goes negative.
    ft &= 0x7FFF;
    const FORMAT_CODE_ST &row = FT_TBL_ASP_16X9[GetFt2Fmt(w, (short)ft)];
    p.pstSdiCommon.fmtScanning = (int16_t)row.sc;
    p.pstSdiCommon.fmtFrequency = (int16_t)row.fr;
    p.pstSdiCommon.fmtSignal = (int16_t)lk;
    p.pstSdiCommon.fmtFt = (int16_t)ft;

    const short slot = c_core_act_aud_return_module(w);
    const int type = c_core_act_aud_get_id(slot);
    const int mode = p.pstDisplay.mode;
    // A locked window gets its image and memory formats first and its mask lifted last. During a
    // key operation the unmasking is left to display_change.
    if (lk == 0) {
        act_sdi_img_format_change(w, (short)ft);
        act_sdi_mem_format_change(w);
        set_did_sdid(w);
        get_v_anc(w);
        setLipSyncAll(slot);
        if (manage.key_action_enable == 1)
            manage.display_change = 1;  // the end of the key operation unmasks
        else
            act_sdi_img_display_mask_format_change(w, 0);
    } else {
        c_core_act_sdi_com_input_sel_out_line();
        // Without lock the image format is reprogrammed just for a window on screen, while the
        // mask is applied to a hidden window too.
        if (window_on_screen(w))
            act_sdi_img_format_change(w, (short)ft);
        // The mask stays off for an MPEG unit in mode 3, which is therefore shown even without
        // lock.
        act_sdi_img_display_mask_format_change(w, mode == 3 && type == BOARD_MPEG ? 0 : 1);
    }
    if (mode == 5 || mode == 6) {
        act_eye_init_sub(w);
        // The link select is restored after act_eye_init_sub, and just for a 3G unit that detects
        // the link itself and runs a dual format.
        if (is_slot(slot) && real_type(slot) == BOARD_3G_SDI && config(slot).linkType == 0 &&
            (config(slot).linkFormat == 1 || config(slot).linkFormat == 2))
            Sdi2SdiSel(w, p.pstEye.eyeDualLink);
    }
    if (type == BOARD_CS) {
        manage.adv7180reset[slot] = ADV7180_RESET_REQUEST;
        act_cs_init_sub1(w);
        act_cs_init_sub2(w);
    }
    if (mode == 3) {
        // The window's link is selected before the slot's output is set; the first call takes a
        // window and the second a slot.
        Sdi2Audio(w, p.pstWfm.inputCh);
        Sdi2AudioOutput(slot);
    }
    return 0;
}

void c_core_act_sdi_set_input_change(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (!is_slot(slot))
        return;
    const LinkState s = link_state(slot);
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    const int lf = config(slot).linkFormat;
    const int type = real_type(slot);
    int link;
    // While dual_rule holds, both links must be locked on the same word. The 3G case narrows it to
    // formats 1 and 2, and composite units switch it off.
    bool dual_rule = lf != 0;
    switch (type) {
    case BOARD_MPEG: link = p.pstMpegWfm.inputCh; break;
    case BOARD_3G_SDI:
        link = p.pstWfm.inputCh;
        dual_rule = lf == 1 || lf == 2;
        // The input switch runs before the format is applied and the output switch after it, so
        // the two calls bracket set_fmt_change.
        sdi_3g_internal_input_switch(slot);
        break;
    case BOARD_CS:
    case BOARD_CS2:
        link = last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh;
        dual_rule = false;
        break;
    default: link = p.pstWfm.inputCh; break;
    }
    // An out-of-range link setting falls back to link A, which keeps the indexing of s.ft and s.lk
    // within two entries.
    if (link < 0 || link > 1)
        link = 0;
    const uint16_t lk = dual_rule && !s.dual_ok() ? 1 : s.lk[link];
    set_fmt_change((uint16_t)window, s.ft[link], lk);
    if (type == BOARD_3G_SDI)
        sdi_3g_internal_output_switch(slot);
    c_core_set_analog_output_key_change();
}

int set_dual_link_setup_change(short slot)
{
    if (!is_slot(slot))
        return 0;
    T_SDI_CONFIG &c = config(slot);
    if (c.linkType == 0) {
        const uint32_t addr = (uint32_t)GetSlotInputNo(slot) + REG_CONTROL;
        // Bit 0x100 of the control register is set for a manual dual link alone. In every other
        // case the link format starts at 3 until detection settles it.
        const bool dual = c.manualFormat != 0 && c.manLink == 2;
        if (!dual)
            c.linkFormat = 3;
        if (io_modify16(IO_AREA_IMAGE_RD, addr, 0x100, dual ? 0x100 : 0, 0) < 0) {
            printf("ERROR!!:c_core_act_sdi_sub1:set_dual_link_setup_change(%d)\n", slot);
            // Leaving here skips the forced detection below, so the links keep their earlier
            // state.
            return -1;
        }
    }
    manage.dual_link_change[slot] = 1;
    // 0xFFFF has the lock bit set, so the next pass sees a link that was locked. Together with
    // dual_link_change this gets past the early return even when no signal is present.
    manage.slot_old[slot].fmt_rd[0] = manage.slot_old[slot].fmt_rd[1] = (int16_t)0xFFFF;
    return 0;
}
