// Format words, the format table and the decoders of a window's or a slot's
// format word into its format row.

#include "c_core_act1_sdi_fmt.h"

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"

const SDI_INPUT_ST SDI_FT_TBL[32] = {
    {6, 0x100},         // 0: 720p/60, 720p/59.94
    {0xFFFF, 0xFFFF},   // 1
    {10, 0x100},        // 2: 720p/30, 720p/29.97
    {0xFFFF, 0xFFFF},   // 3
    {8, 0x100},         // 4: 720p/50
    {0xFFFF, 0xFFFF},   // 5
    {12, 0x100},        // 6: 720p/25
    {0xFFFF, 0xFFFF},   // 7
    {14, 0x100},        // 8: 720p/24, 720p/23.98
    {0xFFFF, 0xFFFF},   // 9
    {0, 0x000},         // 10: 1080i/60, 1080i/59.94 (and PsF 30/29.97)
    {10, 0x000},        // 11: 1080p/30, 1080p/29.97
    {2, 0x000},         // 12: 1080i/50 (and PsF 25)
    {12, 0x000},        // 13: 1080p/25
    {0xFFFF, 0xFFFF},   // 14
    {0xFFFF, 0xFFFF},   // 15
    {14, 0x000},        // 16: 1080p/24, 1080p/23.98
    {4, 0x000},         // 17: 1080PsF/24, 1080PsF/23.98
    {0xFFFF, 0xFFFF},   // 18
    {0xFFFF, 0xFFFF},   // 19
    {2, 0x000},         // 20: 1080i/50 (second code)
    {0xFFFF, 0xFFFF},   // 21
    {0, 0x200},         // 22: 525i/59.94
    {0, 0x200},         // 23: 525i/59.94
    {2, 0x200},         // 24: 625i/50
    {0, 0x200},         // 25: 525i/59.94
    {2, 0x200},         // 26: 625i/50
    {0, 0x200},         // 27: 525i/59.94
    {0xFFFF, 0xFFFF},   // 28
    {0xFFFF, 0xFFFF},   // 29
    {0xFFFF, 0xFFFF},   // 30
    {0xFFFF, 0x300},    // 31: no format (the two fields ORed give 0xFFFF)
};

namespace {
const double HD_CLOCK = 74.25, HD_CLOCK_1001 = 74.17582417582419;
}

const T_SO_TBL tSoTbl[SO_TBL_ROWS] = {
    {60.0, HD_CLOCK, 1125, 2200, 2},       // 0 1080i/60
    {30.0, HD_CLOCK, 1125, 2200, 1},       // 1 1080PsF/30
    {59.94, HD_CLOCK_1001, 1125, 2200, 2}, // 2 1080i/59.94
    {29.97, HD_CLOCK_1001, 1125, 2200, 1}, // 3 1080PsF/29.97
    {50.0, HD_CLOCK, 1125, 2640, 2},       // 4 1080i/50
    {25.0, HD_CLOCK, 1125, 2640, 1},       // 5 1080PsF/25
    {24.0, HD_CLOCK, 1125, 2750, 1},       // 6 1080PsF/24
    {23.98, HD_CLOCK_1001, 1125, 2750, 1}, // 7 1080PsF/23.98
    {30.0, HD_CLOCK, 1125, 2200, 1},       // 8 1080p/30
    {29.97, HD_CLOCK_1001, 1125, 2200, 1}, // 9 1080p/29.97
    {25.0, HD_CLOCK, 1125, 2640, 1},       // 10 1080p/25
    {24.0, HD_CLOCK, 1125, 2750, 1},       // 11 1080p/24
    {23.98, HD_CLOCK_1001, 1125, 2750, 1}, // 12 1080p/23.98
    {60.0, HD_CLOCK, 750, 1650, 1},        // 13 720p/60
    {59.94, HD_CLOCK_1001, 750, 1650, 1},  // 14 720p/59.94
    {50.0, HD_CLOCK, 750, 1980, 1},        // 15 720p/50
    {30.0, HD_CLOCK, 750, 3300, 1},        // 16 720p/30
    {29.97, HD_CLOCK_1001, 750, 3300, 1},  // 17 720p/29.97
    {25.0, HD_CLOCK, 750, 3960, 1},        // 18 720p/25
    {24.0, HD_CLOCK, 750, 4125, 1},        // 19 720p/24
    {23.98, HD_CLOCK_1001, 750, 4125, 1},  // 20 720p/23.98
    {59.94, 27.0, 525, 1716, 2},           // 21 525i/59.94
    {50.0, 27.0, 625, 1728, 2},            // 22 625i/50
};

const T_SO_TBL *GetSoTbl(int row) { return row >= 0 && row < SO_TBL_ROWS ? &tSoTbl[row] : nullptr; }

int16_t ftFmt[4] = {2, 2, 2, 2};

namespace {

// The rows of one family by frame code and rate bit; -1 where the family
// has no row. Families whose frames 0 and 1 come interlaced or as
// segmented frame (`by_scan`) take `psf` for the segmented frame.
struct FamilyRows {
    int8_t row[8][2];
    int8_t psf[2][2];
    bool by_scan;
};

#define NO {-1, -1}
const FamilyRows F0 = {{{0, 2}, {4, 4}, {6, 7}, NO, NO, {8, 9}, {10, 10}, {11, 12}}, {{1, 3}, {5, 5}}, true};
const FamilyRows F1 = {{NO, NO, NO, {13, 14}, {15, 15}, {16, 17}, {18, 18}, {19, 20}}, {NO, NO}, false};
const FamilyRows SD = {{{-1, 21}, {22, 22}, NO, NO, NO, NO, NO, NO}, {NO, NO}, false};
// A slot's family-3 word on a unit without the 3G extras: 720 active samples.
const FamilyRows SD_720 = {{{-1, 23}, {24, 24}, NO, NO, NO, NO, NO, NO}, {NO, NO}, false};
const FamilyRows F8 = {{{25, 27}, {29, 29}, {31, 32}, NO, NO, {33, 34}, {35, 35}, {36, 37}}, {{26, 28}, {30, 30}}, true};
const FamilyRows F9 = {{{38, 40}, {42, 42}, {44, 45}, NO, NO, {46, 47}, {48, 48}, {49, 50}}, {{39, 41}, {43, 43}}, true};
// Family 9 with 2048 samples: the 2K GBR rows.
const FamilyRows F9_2K = {{NO, NO, {73, 74}, NO, NO, NO, NO, {71, 72}}, {NO, NO}, false};
const FamilyRows F10 = {{NO, NO, NO, {51, 52}, {53, 53}, NO, NO, NO}, {NO, NO}, false};
const FamilyRows F11 = {{{59, 61}, {63, 63}, {65, 66}, NO, NO, {54, 55}, {56, 56}, {57, 58}}, {{60, 62}, {64, 64}}, true};
const FamilyRows F12 = {{NO, NO, {69, 70}, NO, NO, NO, NO, {67, 68}}, {NO, NO}, false};
#undef NO

const int NO_ROW = -1;
const int FALLBACK_ROW = 2;  // 1080i/59.94

// What decides between the rows of a family: the i/PsF choice (0
// interlaced, 1 segmented frame, anything else no row) for frames 0 and 1,
// and, when `gated`, the dual-link scan that frames 2 (1, segmented frame)
// and 3-7 (2, progressive) need.
struct Choice {
    const FamilyRows *rows;
    int ipsf;
    bool gated;
    int scan;
};

int pick(const Choice &c, int frame, int rate)
{
    if (!c.rows)
        return NO_ROW;
    if (c.gated && frame >= 2 && c.scan != (frame == 2 ? 1 : 2))
        return NO_ROW;
    if (c.rows->by_scan && frame < 2) {
        if (c.ipsf == 0)
            return c.rows->row[frame][rate];
        if (c.ipsf == 1)
            return c.rows->psf[frame][rate];
        return NO_ROW;
    }
    return c.rows->row[frame][rate];
}

// The rules of a unit without the 3G extras. `slot_lookup` places a
// family-3 word on the 720-sample rows.
int decode_normal(uint16_t data, const T_SDI_CONFIG &cfg, bool slot_lookup)
{
    const int rate = data & 1, frame = (data >> 1) & 7, family = (data >> 8) & 0xF;
    const bool dual = cfg.linkFormat == 1;
    const int scan = cfg.dualLinkScan;
    Choice c = {nullptr, -1, false, 0};
    switch (family) {
    case 0: c = {&F0, cfg.iPsfSelect, false, 0}; break;
    case 1: c = {&F1, -1, false, 0}; break;
    case 2: c = {&SD, -1, false, 0}; break;
    case 3: c = {slot_lookup ? &SD_720 : &SD, -1, false, 0}; break;
    case 8: c = {dual ? &F8 : nullptr, scan, true, scan}; break;
    case 9: c = {dual ? &F9 : &F9_2K, scan, true, scan}; break;
    case 10: c = {dual ? &F10 : nullptr, -1, true, scan}; break;
    case 11: c = {dual ? &F11 : nullptr, scan, true, scan}; break;
    case 12: c = {&F12, -1, true, scan}; break;
    default: return FALLBACK_ROW;
    }
    return pick(c, frame, rate);
}

// The rules of a 3G-SDI unit: the i/PsF choice comes from the manual
// settings, else from the PsF setting (family 0) or the payload identifier
// `pyid_ipsf` (dual-link families); no link-format or scan test.
int decode_3g(uint16_t data, const T_SDI_CONFIG &cfg, int pyid_ipsf)
{
    const int rate = data & 1, frame = (data >> 1) & 7, family = (data >> 8) & 0xF, sample = (data >> 7) & 1;
    int ipsf = -1;
    if (cfg.manualFormat != 0)
        ipsf = cfg.manLink >= 0 && cfg.manLink < 7 ? cfg.manLinkFormat[cfg.manLink] : -1;
    else if (family == 0)
        ipsf = cfg.iPsfSelect;
    else if (family == 8 || family == 9 || family == 11)
        ipsf = pyid_ipsf;
    const FamilyRows *rows;
    switch (family) {
    case 0: rows = &F0; break;
    case 1: rows = &F1; break;
    case 2:
    case 3: rows = &SD; break;
    case 8: rows = &F8; break;
    case 9: rows = sample && (frame == 2 || frame == 7) ? &F9_2K : &F9; break;
    case 10: rows = &F10; break;
    case 11: rows = &F11; break;
    default: return FALLBACK_ROW;
    }
    return pick({rows, ipsf, false, 0}, frame, rate);
}

bool is_slot(int slot) { return slot >= 0 && slot <= 3; }
const T_SDI_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }

// The payload's i/PsF flag of a slot's link; -1 for no link.
int pyid_ipsf(int slot, int link) { return link == 0 || link == 1 ? manage.comm->pyid_ipsf[slot][link] : -1; }

short decode_window(short window, short data, bool g3)
{
    if (window < 0 || window > 3)
        return FALLBACK_ROW;
    const short slot = c_core_act_aud_return_module(window);
    if (!is_slot(slot))
        return ftFmt[window];
    const int link = last_mem->lstPresetData[window].pstWfm.inputCh;
    const int row = g3 ? decode_3g((uint16_t)data, config(slot), pyid_ipsf(slot, link))
                       : decode_normal((uint16_t)data, config(slot), false);
    if (row != NO_ROW)
        ftFmt[window] = (int16_t)row;
    return ftFmt[window];
}

}  // namespace

short GetFt2Fmt_normal(short window, short data) { return decode_window(window, data, false); }
short GetFt2Fmt_3g_sdi(short window, short data) { return decode_window(window, data, true); }

short GetFt2Fmt(short window, short data)
{
    const short slot = c_core_act_aud_return_module(window);
    return Sdi3gBoard(slot) ? GetFt2Fmt_3g_sdi(window, data) : GetFt2Fmt_normal(window, data);
}

short GetFt2FmtInput(short slot, short link)
{
    if (!is_slot(slot) || link < 0 || link > 1)
        return FALLBACK_ROW;
    const uint16_t data = manage.ft_slot_ch[slot][link];
    int row;
    if (Sdi3gBoard(slot)) {
        // The payload flag of the link that the selected window shows.
        const short display = last_mem->lstPanel.displayNo;
        const int ch = display >= 0 && display <= 3 ? last_mem->lstPresetData[display].pstWfm.inputCh : -1;
        row = decode_3g(data, config(slot), pyid_ipsf(slot, ch));
    } else {
        row = decode_normal(data, config(slot), true);
    }
    return (short)(row == NO_ROW ? FALLBACK_ROW : row);
}

short GetAb(short window, short dualFlag)
{
    const short slot = c_core_act_aud_return_module(window);
    if (!is_slot(slot))
        return 0;
    const short link = last_mem->lstPresetData[window].pstWfm.inputCh;
    if (link == -1)
        return 0;
    const int16_t lf = config(slot).linkFormat;
    if (lf == 0 || lf == 3 || lf == 4)
        return link;
    return dualFlag != 0 ? 2 : 0;
}
