// Format detection of a 3G-SDI unit: the link format (single, dual, dual
// 2K, 3G level A or B) from the manual settings or from the link rate and the
// payload identifier, the format word of each link, its acceptance, and the
// sub-state that tells a missing signal (1) from one of the wrong kind (2).

#include "c_core_act1_sdi_det3g.h"

#include <algorithm>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act3_eye.h"
#include "c_core_act6_output.h"

namespace {

const uint16_t LOCK = 0x100;
// One bit each inside mask 0xF0 of the status word. A rate is compared as a whole, so a word with
// two of these bits set matches none.
const uint16_t RATE_SD = 0x10, RATE_HD = 0x20, RATE_3GB = 0x40, RATE_3GA = 0x80;

T_SDI_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
bool is_3g_rate(uint16_t r) { return r == RATE_3GA || r == RATE_3GB; }

// The format words the unit accepts.
struct WordList {
    // An initializer_list does not own its elements. The lists below are namespace-scope objects,
    // so their arrays live as long as the program; a list built from temporaries and kept longer
    // would dangle.
    std::initializer_list<uint16_t> words;
    bool has(uint16_t w) const { return std::find(words.begin(), words.end(), w) != words.end(); }
};
#define HD_1080 0x000, 0x001, 0x002, 0x004, 0x005, 0x00A, 0x00B, 0x00C, 0x00E, 0x00F
#define HD_720 0x106, 0x107, 0x108, 0x10A, 0x10B, 0x10C, 0x10E, 0x10F
// Puts the 1080 frame codes on a family base, so 0x800 yields 0x800 to 0x80F without offsets 3, 6
// to 9 and 0xD. The offsets must stay equal to those of HD_1080, because a dual word is compared
// with its base word by low byte.
#define DUAL_1080(f) f, f + 1, f + 2, f + 4, f + 5, f + 0xA, f + 0xB, f + 0xC, f + 0xE, f + 0xF
// Bit 0x80 marks 2048 samples. Such a word passes here as a candidate but is missing from
// single_words, so as a single link it is refused later.
const WordList hd_words = {{HD_1080, 0x084, 0x085, 0x08E, 0x08F, HD_720}};
const WordList hd_words_1920 = {{HD_1080, HD_720}};
const WordList sd_words = {{0x201, 0x202}};
const WordList single_words = {{HD_1080, HD_720, 0x201, 0x202}};
const WordList dual_words = {{DUAL_1080(0x800), DUAL_1080(0x900), 0x984, 0x985, 0x98E, 0x98F, 0xA06, 0xA07, 0xA08,
                              DUAL_1080(0xB00)}};
// Differs from dual_words by leaving out the 2048-sample words, which automatic mode tests against
// their own list.
const WordList dual_words_auto = {{DUAL_1080(0x800), DUAL_1080(0x900), 0xA06, 0xA07, 0xA08, DUAL_1080(0xB00)}};
const WordList dual_words_2k = {{0x984, 0x985, 0x98E, 0x98F}};
#undef HD_1080
#undef HD_720
#undef DUAL_1080

// The payload's frame rate code (low 4 bits of byte 2) by its scan bits
// (bits 7-6 of byte 2): the i/PsF flag and the frame bits it gives, -1 none.
// `bit6_only` rates are progressive whenever bit 6 is set.
struct PayloadRate {
    int rate;
    // Each cell is the flag followed by the frame bits, rate bit included. For byte 2 = 0x45 the
    // rate is 5 and the scan 1, giving flag 1 and bits 2; 0xC5 gives flag 2 and bits 0x0C.
    int8_t psf[2], prog[2], other[2];
    bool bit6_only;
};
const PayloadRate payload_rates[] = {
    {2, {1, 5}, {2, 0x0F}, {-1, 0}, false},
    {3, {1, 4}, {2, 0x0E}, {-1, 0}, false},
    {5, {1, 2}, {2, 0x0C}, {0, 2}, false},
    {6, {1, 1}, {2, 0x0B}, {0, 1}, false},
    {7, {1, 0}, {2, 0x0A}, {0, 0}, false},
    {9, {2, 8}, {2, 8}, {-1, 0}, true},
    {10, {2, 7}, {2, 7}, {-1, 0}, true},
    {11, {2, 6}, {2, 6}, {-1, 0}, true},
};

// The dual-link settings a payload format implies: by family, colour system,
// 12-bit depth and the scan of each low byte.
int payload_scan(uint16_t family, int low, int16_t ipsf_select)
{
    // Low bytes 0 to 2 do not tell interlaced from PsF, so the iPsfSelect setting decides. Bytes 4
    // and 5 are scan 1 whatever the setting, and 0x0A to 0x0F codes are scan 2.
    auto hd = [&](int l) {
        if (l <= 0x02)
            return ipsf_select == 0 ? 0 : 1;
        if (l == 0x04 || l == 0x05)
            return 1;
        if ((l >= 0x0A && l <= 0x0C) || l == 0x0E || l == 0x0F)
            return 2;
        return 0;
    };
    auto two_k = [](int l) { return l == 0x84 || l == 0x85 ? 1 : l == 0x8E || l == 0x8F ? 2 : 0; };
    switch (family) {
    case 0x800:
    case 0xB00: return hd(low);
    // Family 0x900 holds both widths: the 2048-sample bytes are tried first, and a result of 0
    // hands the byte to the 1920 rule.
    case 0x900: return two_k(low) ? two_k(low) : hd(low);
    case 0xA00: return low >= 0x06 && low <= 0x08 ? 2 : 0;
    default: return two_k(low);
    }
}

// Turns a payload format back into the three settings that dual_link_family takes. For 0x98E the
// family is 0x900, so system 0, 12 bits, and the low byte 0x8E gives scan 2.
void dual_from_payload(T_SDI_CONFIG &c, uint16_t ft)
{
    const uint16_t family = ft & 0xF00;
    c.dualLinkSystem = family == 0x800 || family == 0x900 ? 0 : family == 0xA00 || family == 0xB00 ? 1 : 2;
    c.dualLinkPix = family == 0x800 || family == 0xA00 ? 0 : 1;
    c.dualLinkScan = (int16_t)payload_scan(family, ft & 0xFF, c.iPsfSelect);
}

// Whether the window selected on the panel shows link ch.
bool panel_shows(int ch)
{
    // The range test comes first because displayNo indexes the preset table.
    const short d = last_mem->lstPanel.displayNo;
    return d >= 0 && d <= 3 && last_mem->lstPresetData[d].pstWfm.inputCh == ch;
}

}  // namespace

int chk_payload_id(int slot, int ch)
{
    const T_SDI_CONFIG &c = config(slot);
    // Formats 3 and 4 take the payload from link A, while the result is still stored under the
    // link asked for.
    const int link = c.linkFormat == 3 || c.linkFormat == 4 ? 0 : ch;
    const uint16_t p12 = manage.slot[slot].payload_1_2[link], p34 = manage.slot[slot].payload_3_4[link];
    const int b1 = p12 >> 8, b2 = p12 & 0xFF, b3 = p34 >> 8, b4 = p34 & 0xFF;
    uint16_t &standard = manage.comm->pyid_std[slot][ch], &ipsf = manage.comm->pyid_ipsf[slot][ch],
             &fmt = manage.comm->pyid_fmt[slot][ch];
    // The first byte names the interface. chk_format_3g_auto pairs 1 with the HD rate, 2 with 3G
    // level A and 3 with level B. An unknown byte clears all three results.
    switch (b1) {
    case 0x87: standard = 1; break;
    case 0x89: standard = 2; break;
    case 0x8A: standard = 3; break;
    case 0x8C: standard = 4; break;
    default: standard = ipsf = fmt = FORMAT_NONE; return 0;
    }
    // The family is built up from structure, depth and width. Structure 2 with depth 2 and the
    // width bit set gives 0x800 + 0x100 + 0x80 = 0x980; a byte 2 of 0xC3 then adds 0x0E for 0x98E.
    const int structure = b3 & 0xF, depth = b4 & 3;
    uint16_t f;
    if (structure == 0)
        f = 0xA00;
    else if (structure == 2 || structure == 6 || structure == 10)
        f = 0x800;
    else if (structure == 14)
        f = 0xC00;
    else {
        // An unsupported structure or depth voids the format but leaves the standard valid, so the
        // caller still knows the interface.
        fmt = FORMAT_NONE;
        return 0;
    }
    if (depth == 2)
        f += 0x100;
    else if (depth != 1) {
        fmt = FORMAT_NONE;
        return 0;
    }
    if (b3 & 0x40)
        f += 0x80;
    const int scan = (b2 >> 6) & 3;
    // Cleared before the search, so an unlisted rate or a cell of -1 leaves both without a value.
    ipsf = fmt = FORMAT_NONE;
    for (const PayloadRate &r : payload_rates) {
        if (r.rate != (b2 & 0xF))
            continue;
        const int8_t *cell = r.bit6_only ? ((b2 & 0x40) ? r.prog : r.other) : scan == 1 ? r.psf : scan == 3 ? r.prog : r.other;
        if (cell[0] >= 0) {
            ipsf = (uint16_t)cell[0];
            fmt = (uint16_t)(f | cell[1]);
        }
    }
    return 0;
}

// Type 1 reports a dual link announced by the payload, type 2 anything else. Only the selected
// link, when locked, may change the format, with one exception: releasing a held dual link.
void set_link_auto_3g_sdi(int slot, int ch, int linkFormat, int type)
{
    T_SDI_CONFIG &c = config(slot);
    if (c.linkType != 0) {
        c.linkFormat = 0;
        Sdi2Dual_3g((short)slot, 0);
        return;
    }
    // The first window showing the slot decides which link is selected; the stored backup is used
    // when none does.
    int sel = c.s3gChBakup;
    for (int w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.inputNo == slot) {
            sel = last_mem->lstPresetData[w].pstWfm.inputCh;
            break;
        }
    const int other = 1 - ch;
    // Read from the stored lock state, so a caller must set the lock before calling.
    const bool locked = manage.lk_slot_ch[slot][ch] == 0;
    auto apply = [&] {
        c.linkFormat = (int16_t)linkFormat;
        Sdi2Dual_3g((short)slot, (short)linkFormat);
    };
    if (type == 1) {
        if (locked)
            manage.stat_duallink_ch[slot][ch] = 1;
        if (ch == sel && locked) {
            apply();
            manage.stat_duallink[slot] = 1;
            manage.dual_link_match[slot] = 1;
        }
    } else if (manage.stat_duallink[slot] == 1) {
        // A dual link announced by the payload is held while the other link reports it.
        if (manage.stat_duallink_ch[slot][other] == 1) {
            manage.stat_duallink_ch[slot][ch] = 0;
        } else {
            apply();
            manage.stat_duallink[slot] = 0;
            manage.stat_duallink_ch[slot][0] = manage.stat_duallink_ch[slot][1] = 0;
        }
    } else if (ch == sel && locked) {
        apply();
    }
}

void chk_format_3g_manual(int slot, int ch, uint16_t _3g_rate, uint16_t)
{
    const T_SDI_CONFIG &c = config(slot);
    const FORMAT_CODE_ST &row = FT_TBL_ASP_16X9[GetFt2FmtInput((short)slot, (short)ch)];
    // manLink 0, 1 and 2 demand level A, level B and the HD rate; a dual link consists of two HD
    // links. From 3 up, any rate outside 3G will do, and a negative setting is refused.
    static const uint16_t rate_of[] = {RATE_3GA, RATE_3GB, RATE_HD};
    bool ok = row.sc == c.manualFmt && row.fr == c.manualFreq;
    if (c.manLink >= 0 && c.manLink <= 2)
        ok = ok && _3g_rate == rate_of[c.manLink];
    else
        ok = ok && c.manLink >= 3 && !is_3g_rate(_3g_rate);
    // A pass leaves the sub-state alone, so callers set it beforehand and test for 2 afterwards.
    if (!ok)
        manage.lk_sub_slot_ch[slot][ch] = 2;
}

// Can only withdraw dual_link_match, never grant it, so a match has to be set before the call. The
// payload's standard must fit the measured rate, and the format word must fit the receiver's own
// code.
void chk_format_3g_auto(int slot, int ch, uint16_t _3g_rate, uint16_t _3g_2k)
{
    const int standard = manage.comm->pyid_std[slot][ch];
    const bool agree = (_3g_rate == RATE_3GA && standard == 2) || (_3g_rate == RATE_3GB && standard == 3) ||
                       (_3g_rate == RATE_HD && standard == 1);
    if (!agree)
        manage.dual_link_match[slot] = 0;
    const uint16_t ft = manage.ft_slot_ch[slot][ch], base = manage.ft_slot_ch_base[slot][ch];
    bool ok;
    switch (config(slot).linkFormat) {
    case 1:
    case 3:
        // The receiver reports the progressive words 0xA06 to 0xA08 under codes 0 to 2, so 0xA07
        // needs base 1. The other words need their own low byte, such as 0x805 with base 5.
        ok = dual_words_auto.has(ft) && (ft >= 0xA06 && ft <= 0xA08 ? base == ft - 0xA06 : base == (ft & 0xFF));
        break;
    case 2:
    case 4:
        if (!_3g_2k) {
            manage.lk_sub_slot_ch[slot][ch] = 2;
            return;
        }
        // The base keeps bit 0x80, so 0x98E has to come with base 0x08E.
        ok = dual_words_2k.has(ft) && base == (ft & 0xFF);
        break;
    default: ok = false; break;
    }
    if (!ok)
        manage.dual_link_match[slot] = 0;
}

int chk_fmt_change_3g_sdi(int slot, int ch)
{
    T_SLOT_INFO &info = manage.slot[slot];
    const uint16_t own = (uint16_t)info.fmt_rd[ch];
    const bool was_locked = manage.slot_old[slot].fmt_rd[ch] & LOCK, now_locked = own & LOCK;
    // As on the normal path, a link that stays unlocked is skipped, except that a changed payload
    // also forces a pass.
    if (was_locked == now_locked && !now_locked && manage.dual_link_change[slot] != 1 && info.payload_change[ch] != 1)
        return 0;
    T_SDI_CONFIG &c = config(slot);
    const bool automatic = c.manualFormat == 0;

    // Manual mode derives the link format from the settings on each pass: manLink 0 or 1 gives 3,
    // or 4 with 2048 samples, manLink 2 gives 1 or 2, and the rest give 0.
    if (!automatic) {
        const int ml = c.manLink;
        int lf = 0;
        if (ml == 0 || ml == 1)
            lf = c.manLinkScan[ml] == 1 ? 4 : 3;
        else if (ml == 2)
            lf = c.manLinkScan[2] == 1 ? 2 : 1;
        c.linkFormat = (int16_t)lf;
        Sdi2Dual_3g((short)slot, (short)lf);
    }

    // Link B of a 3G signal is read from link A's receiver.
    uint16_t word = own;
    if (ch == 1 && c.linkType == 0 && is_3g_rate(own & 0xF0) && (own & LOCK))
        word = (uint16_t)info.fmt_rd[0];
    const int code = (word >> 10) & 0x1F;
    const uint16_t rate = word & 0xF0, two_k = word & 1;
    bool payload = word & 2;
    uint16_t &ft = manage.ft_slot_ch[slot][ch];
    uint16_t &lk = manage.lk_slot_ch[slot][ch];
    uint16_t &sub = manage.lk_sub_slot_ch[slot][ch];
    // lk refers to the stored state, so set_link_auto_3g_sdi already sees the new lock when it is
    // called below.
    lk = (word & LOCK) ? 0 : 1;
    if (lk && automatic) {
        // Without lock, automatic mode forgets the link format and the payload; manual mode keeps
        // the format set above.
        c.linkFormat = 0;
        payload = false;
    }

    const SDI_INPUT_ST &e = SDI_FT_TBL[code];
    bool candidate = false, accept_step = true;
    if (e.ft == FORMAT_NONE && manage.dual_link_change[slot] != 1 && info.payload_change[ch] != 1) {
        // Nothing to decode: acceptance without a candidate.
    } else {
        // The request is used up here, so one payload change causes one forced decode.
        info.payload_change[ch] = 0;
        const uint16_t rb = sdi_rate_bit(code, word);
        const uint16_t plain = (uint16_t)(e.ft | rb | e.fr);
        uint16_t &base = manage.ft_slot_ch_base[slot][ch];
        // The base word records what the receiver saw, with the width bit added: 0x00E becomes
        // 0x08E at 2048 samples. It stays unchanged when the payload later replaces ft.
        base = (uint16_t)(plain | (two_k ? 0x80 : 0));
        int16_t &level = manage.comm->det3gLevel[slot];
        if (c.linkType != 0) {
            // The unit does not detect the link itself: single links only.
            accept_step = false;
            level = 0;
            if (rate == RATE_SD)
                candidate = sd_words.has(base);
            else if (rate == RATE_HD)
                candidate = hd_words_1920.has(base);
            if (candidate && automatic)
                set_link_auto_3g_sdi(slot, ch, 0, 2);
            ft = plain;
            if (!automatic) {
                // chk_format_3g_manual writes nothing but 2, so a value left from an earlier pass
                // must be cleared first.
                sub = 0;
                chk_format_3g_manual(slot, ch, rate, two_k);
                candidate = candidate && sub != 2;
            }
            if (candidate) {
                sub = single_words.has(ft) ? 0 : lk ? 1 : 2;
            } else {
                if (automatic)
                    set_link_auto_3g_sdi(slot, ch, 0, 2);
                // A locked link that is no candidate is still accepted when its adj_02a entry is
                // nonzero, and is otherwise of the wrong kind.
                sub = lk ? 1 : manage.adj_02a[slot][ch] != 0 ? 0 : 2;
            }
        } else {
            if (rate == RATE_SD || rate == RATE_HD) {
                level = 0;
                // In manual mode an HD rate keeps the set format, because a dual link arrives as
                // two HD links. In automatic mode it starts as single until the payload says
                // otherwise.
                if (rate == RATE_SD || automatic)
                    c.linkFormat = 0;
            } else {
                level = rate == RATE_3GA ? 3 : 4;
                if (automatic && panel_shows(ch))
                    c.linkFormat = 3;
            }
            // The width bit is ignored at the SD rate, whose accepted words are 0x201 and 0x202.
            ft = (uint16_t)(plain | (two_k && rate != RATE_SD ? 0x80 : 0));
            candidate = rate == RATE_SD ? sd_words.has(base) : hd_words.has(base);
            if (rate == RATE_SD && candidate && automatic)
                set_link_auto_3g_sdi(slot, ch, 0, 2);
            if (automatic) {
                if (rate == RATE_SD) {
                    set_link_auto_3g_sdi(slot, ch, 0, 2);
                } else if (!payload) {
                    set_link_auto_3g_sdi(slot, ch, 0, 2);
                    // An HD link without payload can stand as a single link, but a 3G link in
                    // automatic mode needs the payload to tell its format, so it is refused.
                    if (is_3g_rate(rate)) {
                        manage.dual_link_match[slot] = 0;
                        candidate = false;
                    }
                } else {
                    // chk_payload_id reads link A for formats 3 and 4, so a link outside the 3G
                    // rates must leave them before its own payload can be read.
                    if (!is_3g_rate(rate) && (c.linkFormat == 3 || c.linkFormat == 4))
                        c.linkFormat = 0;
                    chk_payload_id(slot, ch);
                    const uint16_t standard = manage.comm->pyid_std[slot][ch], pf = manage.comm->pyid_fmt[slot][ch];
                    bool accepted = false;
                    if (standard >= 1 && standard <= 3) {
                        const bool wide = pf & 0x80;
                        if (wide == (two_k != 0)) {
                            // A dual link is the unit's link format on either
                            // link, also on the one the panel does not show.
                            if (standard == 1) {
                                c.linkFormat = wide ? 2 : 1;
                                set_link_auto_3g_sdi(slot, ch, c.linkFormat, 1);
                            } else {
                                set_link_auto_3g_sdi(slot, ch, wide ? 4 : 3, 2);
                            }
                            accepted = true;
                        } else {
                            // The payload's width and the receiver's disagree.
                            candidate = false;
                            set_link_auto_3g_sdi(slot, ch, 0, 2);
                            manage.dual_link_match[slot] = 0;
                        }
                    } else {
                        set_link_auto_3g_sdi(slot, ch, 0, 2);
                        manage.dual_link_match[slot] = 0;
                        if (standard == 4)
                            candidate = false;
                    }
                    if (accepted) {
                        // The payload names a progressive format where the receiver gave an
                        // interlaced code. Bits 1 to 3 are replaced and the rate bit kept: 0x001
                        // becomes 0x007, which then agrees with the low byte of 0xA07.
                        if (pf == 0xA06 || pf == 0xA07)
                            ft = (uint16_t)((ft & 0xFFF1) | 6);
                        else if (pf == 0xA08)
                            ft = (uint16_t)((ft & 0xFFF1) | 8);
                        // The low bytes hold frame code, rate bit and width bit, so payload and
                        // receiver must agree on all three before the payload's word is adopted.
                        if (pf == FORMAT_NONE || (pf & 0xFF) != (ft & 0xFF)) {
                            candidate = false;
                        } else {
                            ft = pf;
                            // The slot has one set of dual-link settings, so just the locked link
                            // shown on the panel may overwrite them.
                            if (panel_shows(ch) && lk == 0) {
                                manage.dual_link_match[slot] = 1;
                                dual_from_payload(c, ft);
                            }
                        }
                        // Runs last because it compares the final ft with the base and may
                        // withdraw the match set just above.
                        chk_format_3g_auto(slot, ch, rate, two_k);
                    }
                }
            } else if (c.manLink >= 0 && c.manLink <= 2) {
                const int ml = c.manLink;
                c.dualLinkSystem = c.manLinkColorSys[ml];
                c.dualLinkPix = c.manLinkPixDep[ml] == 1 ? 1 : 0;
                c.dualLinkScan = c.manLinkFormat[ml];
                // fr starts as the table's frame code and may come back as 6 or 8. Without
                // conversion, family 0x800 with rate bit 1 and code 14 gives 0x80F.
                uint16_t fr = e.fr, family;
                const bool match = dual_link_family(c.dualLinkSystem, c.dualLinkPix, c.dualLinkScan, c.manLinkScan[ml] == 1, fr, family);
                manage.dual_link_match[slot] = match ? 1 : 0;
                ft = family == FORMAT_NONE ? FORMAT_NONE : (uint16_t)(family | rb | fr);
                // A mismatch starts the sub-state at 2, and the manual check can add its own
                // refusal but cannot lift this one.
                sub = match ? 0 : 2;
                chk_format_3g_manual(slot, ch, rate, two_k);
                candidate = candidate && sub != 2;
            } else if (c.manLink >= 3 && c.manLink <= 6) {
                sub = 0;
                chk_format_3g_manual(slot, ch, rate, two_k);
                candidate = candidate && sub != 2;
            } else {
                candidate = false;
            }
        }
    }

    if (accept_step) {
        // A single link needs a word from single_words. Formats 1 to 4 need a dual word and also a
        // match; a dual word without a match counts as the wrong kind even when the link is
        // unlocked.
        if (candidate) {
            const int lf = c.linkFormat;
            if (lf == 0)
                sub = single_words.has(ft) ? 0 : lk ? 1 : 2;
            else if (lf >= 1 && lf <= 4)
                sub = dual_words.has(ft) ? (manage.dual_link_match[slot] == 1 ? 0 : 2) : lk ? 1 : 2;
            else
                sub = 2;
        } else {
            if (automatic)
                set_link_auto_3g_sdi(slot, ch, 3, 2);
            sub = lk ? 1 : 2;
        }
    }

    if (sub == 2) {
        // A signal of the wrong kind is reported as unlocked to the rest of the program, and the
        // sub-state keeps the difference. With lk now 1, the type 2 call below can release a held
        // dual link but no longer sets a format for the selected link.
        lk = 1;
        if (c.linkType != 0)
            set_link_auto_3g_sdi(slot, ch, 0, 2);
        else if (automatic)
            set_link_auto_3g_sdi(slot, ch, 3, 2);
    }
    if (lk == 0) {
        // Bits 12 to 14 carry the 3G level, 1 for A and 2 for B, so 0x80E at level B becomes
        // 0x280E. They are added after the word list tests, which compare whole words and would
        // otherwise fail.
        ft &= (uint16_t)~0x7000;
        if (c.linkFormat == 3 || c.linkFormat == 4) {
            const int level = automatic ? (manage.comm->pyid_std[slot][ch] == 2 ? 1 : manage.comm->pyid_std[slot][ch] == 3 ? 2 : 0)
                                        : (c.manLink == 0 ? 1 : c.manLink == 1 ? 2 : 0);
            ft |= (uint16_t)(level << 12);
        }
    }

    // The register write and the calls after it use the stored word and lock, so they must follow
    // the level bits and the last change to lk.
    set_sdi_wr_reg(slot, ch);
    c_core_act_3geye_format1(slot, ch);
    c_core_act_3geye_format2(slot);
    c_core_act_sdi_com_ft(slot, ch);
    chk_display(slot, ch);
    SlotGamutFpgaReset((short)slot, (short)ch);
    c_core_set_analog_output(0, slot, ch);
    return 0;
}
