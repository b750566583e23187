// The video format index: the display program's numbering of a window's
// input format, decoded from the mirrored window and slot settings, and the
// classifiers built on it.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

// Maps a window's input to one number, the index into this name table, and answers questions such
// as progressive, SD or colour standard from that number. GetFormat resolves window and slot, then
// hands over to the run tables for ordinary inputs or to the format-word families for a 3G unit;
// the classifiers ask it afresh on each call and cache nothing. Index 0, shown as dashes, is the
// answer for no input and for settings that match no run. Runs, cells, code groups and the literal
// lists below hold positions in this array, so inserting or reordering a name breaks them.
const char *const videoFormatName[VIDEO_FORMAT_COUNT] = {
    "-----------", "1080I/60", "1080I/59.94", "1080I/50", "1080PSF/30", "1080PSF/29.97", "1080PSF/25",
    "1080PSF/24", "1080PSF/23.98", "1080P/30", "1080P/29.97", "1080P/25", "1080P/24", "1080P/23.98", "720P/60",
    "720P/59.94", "720P/50", "720P/30", "720P/29.97", "720P/25", "720P/24", "720P/23.98", "525I/59.94", "625I/50",
    "DUAL 444 10BIT 1080I/60", "DUAL 444 10BIT 1080I/59.94", "DUAL 444 10BIT 1080I/50", "DUAL 444 12BIT 1080I/60",
    "DUAL 444 12BIT 1080I/59.94", "DUAL 444 12BIT 1080I/50", "DUAL 422 12BIT 1080I/60", "DUAL 422 12BIT 1080I/59.94",
    "DUAL 422 12BIT 1080I/50", "DUAL 444 10BIT 1080PSF/30", "DUAL 444 10BIT 1080PSF/29.97",
    "DUAL 444 10BIT 1080PSF/25", "DUAL 444 10BIT 1080PSF/24", "DUAL 444 10BIT 1080PSF/23.98",
    "DUAL 444 10BIT 1080P/30", "DUAL 444 10BIT 1080P/29.97", "DUAL 444 10BIT 1080P/25", "DUAL 444 10BIT 1080P/24",
    "DUAL 444 10BIT 1080P/23.98", "DUAL 444 12BIT 1080PSF/30", "DUAL 444 12BIT 1080PSF/29.97",
    "DUAL 444 12BIT 1080PSF/25", "DUAL 444 12BIT 1080PSF/24", "DUAL 444 12BIT 1080PSF/23.98",
    "DUAL 444 12BIT 1080P/30", "DUAL 444 12BIT 1080P/29.97", "DUAL 444 12BIT 1080P/25", "DUAL 444 12BIT 1080P/24",
    "DUAL 444 12BIT 1080P/23.98", "DUAL 422 12BIT 1080PSF/30", "DUAL 422 12BIT 1080PSF/29.97",
    "DUAL 422 12BIT 1080PSF/25", "DUAL 422 12BIT 1080PSF/24", "DUAL 422 12BIT 1080PSF/23.98", "DUAL XYZ 1080PSF/24",
    "DUAL XYZ 1080PSF/23.98", "DUAL 422 10BIT 1080P/60", "DUAL 422 10BIT 1080P/59.94", "DUAL 422 10BIT 1080P/50",
    "DUAL 422 12BIT 1080P/30", "DUAL 422 12BIT 1080P/29.97", "DUAL 422 12BIT 1080P/25", "DUAL 422 12BIT 1080P/24",
    "DUAL 422 12BIT 1080P/23.98", "DUAL XYZ 1080P/24", "DUAL XYZ 1080P/23.98", "DUAL 2K GBR 1080PSF/24",
    "DUAL 2K GBR 1080PSF/23.98", "DUAL 2K GBR 1080P/24", "DUAL 2K GBR 1080P/23.98", "3GA 422 10BIT 1080P/60",
    "3GA 422 10BIT 1080P/59.94", "3GA 422 10BIT 1080P/50", "3GB 422 10BIT 1080P/60", "3GB 422 10BIT 1080P/59.94",
    "3GB 422 10BIT 1080P/50",
};

namespace {

// Returned for a 3G format word whose family has no table row; an empty cell of a known family
// gives 0 instead.
const short FALLBACK_FORMAT = 2;  // 1080I/59.94

// A run of consecutive indexes: the settings (a, b, c) and the frame
// frequencies fFirst..fLast give first, first + 1, ...
struct Run {
    // Frequency numbers run from 0 to 7 for 60, 59.94, 50, 30, 29.97, 25, 24 and 23.98, the same
    // order in which the names of one signal type follow each other. That shared order lets one
    // base index cover a whole run.
    int8_t a, b, c, fFirst, fLast;
    uint8_t first;
};

short find_run(const Run *runs, size_t n, int a, int b, int c, int f)
{
    for (size_t i = 0; i < n; i++) {
        const Run &r = runs[i];
        // Dual link settings (2, 1, 1) at frequency 5 match {2, 1, 1, 3, 7, 63} and give 63 + 5 -
        // 3 = 65, DUAL 422 12BIT 1080P/25.
        if (r.a == a && r.b == b && r.c == c && f >= r.fFirst && f <= r.fLast)
            return (short)(r.first + f - r.fFirst);
    }
    // A frequency outside the run, such as 0 with PsF scanning 1 on a single link, matches nothing
    // and yields the dashes.
    return 0;
}
template <size_t N> short find_run(const Run (&runs)[N], int a, int b, int c, int f)
{
    return find_run(runs, N, a, b, c, f);
}

// Single link, by (fmtScanning, 0, 0).
const Run SINGLE_LINK[] = {
    {0, 0, 0, 0, 2, 1}, {1, 0, 0, 3, 7, 4}, {2, 0, 0, 3, 7, 9},
    {3, 0, 0, 0, 7, 14}, {4, 0, 0, 1, 1, 22}, {5, 0, 0, 2, 2, 23},
};
// Dual link (linkFormat 1), by (dualLinkScan, dualLinkPix, dualLinkSystem).
const Run DUAL_LINK[] = {
    {0, 0, 0, 0, 2, 24}, {0, 1, 0, 0, 2, 27}, {0, 1, 1, 0, 2, 30},
    {1, 0, 0, 3, 7, 33}, {1, 1, 0, 3, 7, 43}, {1, 1, 1, 3, 7, 53}, {1, 1, 2, 6, 7, 58},
    {2, 0, 0, 3, 7, 38}, {2, 0, 1, 0, 2, 60}, {2, 1, 0, 3, 7, 48}, {2, 1, 1, 3, 7, 63}, {2, 1, 2, 6, 7, 68},
};
// linkFormat 3 or 4, by (fmtScanning, 0, 0).
const Run LEVEL_LINK[] = {{2, 0, 0, 0, 2, 60}};
// Any other link format, by (dualLinkScan, dualLinkPix, dualLinkSystem).
const Run OTHER_LINK[] = {
    {1, 1, 0, 6, 7, 70}, {1, 1, 2, 6, 7, 58}, {2, 1, 0, 6, 7, 72}, {2, 1, 2, 6, 7, 68},
};

// One frame-rate code of a 3G format-word family: the index at R = 0 and
// R = 1; where the word cannot tell interlace from PsF (psf set) the PsF
// indexes; where the 2048-sample variant differs (wide set) its indexes.
struct Cell {
    // A zero in psf or wide means the cell has no such variant and i applies; a zero in i means no
    // format. Rates without a 1/1.001 partner, 50 and 25, repeat one index for both values of R.
    uint8_t i[2], psf[2], wide[2];
};
struct Family {
    int8_t code;
    Cell u[8];
};
#define I(a, b) {{a, b}, {0, 0}, {0, 0}}
const Family FAMILIES_3G[] = {
    {0, {{{1, 2}, {4, 5}, {0, 0}}, {{3, 3}, {6, 6}, {0, 0}}, I(7, 8), I(0, 0), I(0, 0), I(9, 10), I(11, 11),
         I(12, 13)}},
    {1, {I(0, 0), I(0, 0), I(0, 0), I(14, 15), I(16, 16), I(17, 18), I(19, 19), I(20, 21)}},
    {2, {I(0, 22), I(23, 23), I(0, 0), I(0, 0), I(0, 0), I(0, 0), I(0, 0), I(0, 0)}},
    {3, {I(0, 22), I(23, 23), I(0, 0), I(0, 0), I(0, 0), I(0, 0), I(0, 0), I(0, 0)}},
    {8, {{{24, 25}, {33, 34}, {0, 0}}, {{26, 26}, {35, 35}, {0, 0}}, I(36, 37), I(0, 0), I(0, 0), I(38, 39),
         I(40, 40), I(41, 42)}},
    {9, {{{27, 28}, {43, 44}, {0, 0}}, {{29, 29}, {45, 45}, {0, 0}}, {{46, 47}, {0, 0}, {70, 71}}, I(0, 0),
         I(0, 0), I(48, 49), I(50, 50), {{51, 52}, {0, 0}, {72, 73}}}},
    {10, {I(0, 0), I(0, 0), I(0, 0), I(60, 61), I(62, 62), I(0, 0), I(0, 0), I(0, 0)}},
    {11, {{{30, 31}, {53, 54}, {0, 0}}, {{32, 32}, {55, 55}, {0, 0}}, I(56, 57), I(0, 0), I(0, 0), I(63, 64),
          I(65, 65), I(66, 67)}},
};
#undef I

// A stored frame word's code group: codes first..first + 2 give
// base[mark] + 0..2, the mark being the word's bits shift.. masked by mask.
struct CodeGroup {
    uint16_t first;
    uint8_t shift, mask;
    uint8_t base[4];
};
const CodeGroup CODE_GROUPS[] = {
    {0x000, 12, 1, {1, 4, 0, 0}},     {0x800, 12, 3, {24, 33, 0, 0}}, {0x900, 12, 3, {27, 43, 0, 0}},
    {0xB00, 12, 3, {30, 53, 0, 0}},   {0xA06, 14, 3, {60, 74, 77, 60}},
};
struct FixedCode {
    // These codes give the same index whatever the word's upper four bits hold, unlike the groups
    // above.
    uint16_t code;
    uint8_t index;
};
const FixedCode FIXED_CODES[] = {
    {0x004, 7},   {0x005, 8},   {0x00A, 9},   {0x00B, 10},  {0x00C, 11},  {0x00E, 12},  {0x00F, 13},
    {0x106, 14},  {0x107, 15},  {0x108, 16},  {0x10A, 17},  {0x10B, 18},  {0x10C, 19},  {0x10E, 20},
    {0x10F, 21},  {0x201, 22},  {0x202, 23},  {0x804, 36},  {0x805, 37},  {0x80A, 38},  {0x80B, 39},
    {0x80C, 40},  {0x80E, 41},  {0x80F, 42},  {0x904, 46},  {0x905, 47},  {0x90A, 48},  {0x90B, 49},
    {0x90C, 50},  {0x90E, 51},  {0x90F, 52},  {0x984, 70},  {0x985, 71},  {0x98E, 72},  {0x98F, 73},
    {0xB04, 56},  {0xB05, 57},  {0xB0A, 63},  {0xB0B, 64},  {0xB0C, 65},  {0xB0E, 66},  {0xB0F, 67},
    {0xC84, 58},  {0xC85, 59},  {0xC8E, 68},  {0xC8F, 69},
};

// Slots 0 to 3 index lstConfigInput and the per-slot arrays in comm, so this test has to come
// before either is read.
bool has_input(short slot) { return slot >= 0 && slot < 4; }

} // namespace

short MainWindow::GetFormat(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !has_input(GetSlot(w)))
        return 0;
    // The unit type is asked for after window and slot have passed their range checks, so a window
    // without an input reads as format 0.
    return GetId_Real(w) == ID_3G ? GetFormat_3g_sdi(w) : GetFormat_normal(w);
}

short MainWindow::GetFormat_normal(short window)
{
    const short w = GetWindow(window);
    const CONFIG_INPUT_ST *slot = w >= 0 && w <= 3 ? slot_data(GetSlot(w)) : nullptr;
    if (!slot)
        return 0;
    // Scanning and frequency come from the window's mirrored data, the link settings from the slot
    // it shows.
    const T_SDI_COMMON &common = window_data(w).pstSdiCommon;
    const T_SDI_CONFIG &c = slot->pstSdiConfig;
    const int f = common.fmtFrequency, lf = c.linkFormat;
    // linkFormat counts for unit type 1 alone; with another type a leftover dual-link setting is
    // ignored.
    if (lf == 0 || GetId(w) != 1)
        return find_run(SINGLE_LINK, common.fmtScanning, 0, 0, f);
    if (lf == 3 || lf == 4)
        return find_run(LEVEL_LINK, common.fmtScanning, 0, 0, f);
    if (lf == 1)
        return find_run(DUAL_LINK, c.dualLinkScan, c.dualLinkPix, c.dualLinkSystem, f);
    return find_run(OTHER_LINK, c.dualLinkScan, c.dualLinkPix, c.dualLinkSystem, f);
}

short MainWindow::GetFormat_3g_sdi(short window)
{
    const short w = GetWindow(window), s = w >= 0 && w <= 3 ? GetSlot(w) : -1;
    if (!has_input(s))
        return 0;
    const uint16_t word = (uint16_t)window_data(w).pstSdiCommon.fmtFt;
    // Bit 0 is the rate, bits 1 to 3 the cell, bit 7 the 2048-sample variant and bits 8 to 11 the
    // family. Word 0x98F splits into family 9, cell 7, wide 1 and rate 1, which gives 73, DUAL 2K
    // GBR 1080P/23.98.
    const int rate = word & 1, u = (word >> 1) & 7, wide = (word >> 7) & 1, family = (word >> 8) & 0xF;
    const Family *fam = nullptr;
    for (const Family &f : FAMILIES_3G)
        if (f.code == family)
            fam = &f;
    if (!fam)
        return FALLBACK_FORMAT;
    const Cell &cell = fam->u[u];
    // The wide bit has an effect in cells 2 and 7 of family 9; elsewhere the wide indexes are zero
    // and the bit is ignored.
    if (wide && cell.wide[rate])
        return cell.wide[rate];
    if (!cell.psf[rate])
        return cell.i[rate];
    // Interlace or PsF: the manual choice, else the PsF setting (family 0)
    // or the payload identifier of the link shown.
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[s].pstSdiConfig;
    // -1 means undecided. It stays so when manLink lies outside manLinkFormat or the displayed
    // link is neither 0 nor 1, and the result is then 0 rather than a guess.
    int choice = -1;
    if (c.manualFormat != 0) {
        if (c.manLink >= 0 && c.manLink < (int)std::size(c.manLinkFormat))
            choice = c.manLinkFormat[c.manLink];
    } else if (family == 0) {
        choice = c.iPsfSelect;
    } else {
        const short link = window_data(w).pstWfm.inputCh;
        if (link == 0 || link == 1)
            choice = comm->pyid_ipsf[s][link];
    }
    // For word 0x001 choice 0 gives 2, 1080I/59.94, and choice 1 gives 5, 1080PSF/29.97.
    return choice == 0 ? cell.i[rate] : choice == 1 ? cell.psf[rate] : 0;
}

short MainWindow::GetFt2Fmt(short, unsigned short word)
{
    const uint16_t c = word & 0xFFF;
    for (const CodeGroup &g : CODE_GROUPS)
        if (c >= g.first && c < g.first + 3) {
            // Word 0x4A07 has code 0xA07 and, with shift 14, mark 1; base 74 plus 1 gives 75, 3GA
            // 422 10BIT 1080P/59.94. A zero base means that the mark has no format, and the fixed
            // codes are not tried.
            const uint8_t base = g.base[(word >> g.shift) & g.mask];
            return base ? (short)(base + c - g.first) : 0;
        }
    for (const FixedCode &f : FIXED_CODES)
        if (f.code == c)
            return f.index;
    return 0;
}

// The 3G level of a 3G-SDI unit's input, from the level mark of its format
// word: 3 level A, 4 level B; 0 otherwise and on every other unit.
short MainWindow::GetFormat3GA_B(short window)
{
    if (GetId_Real(window) != ID_3G)
        return 0;
    const int mark = window_data(GetWindow(window)).pstSdiCommon.fmtFt & 0x7000;
    // All three mark bits take part in the comparison, so 0x3000 or 0x5000 gives 0 and is not
    // taken for level A.
    return mark == 0x1000 ? 3 : mark == 0x2000 ? 4 : 0;
}

namespace {
bool listed(short v, std::initializer_list<short> list) { return std::find(list.begin(), list.end(), v) != list.end(); }
bool fractional_rate(short fmt)
{
    // Formats whose rate is divided by 1.001. 22 and 61 have such rates too but are left out,
    // since Get3GHdSdfmt answers for them before it comes here.
    return listed(fmt, {2, 5, 8, 10, 13, 15, 18, 21, 25, 28, 31, 34, 37, 39, 42, 44, 47, 49, 52, 54, 57, 59, 64, 67,
                        69, 71, 73});
}
} // namespace

short MainWindow::GetInterProg(short window)
{
    const short f = GetFormat(window);
    // PsF does not count as progressive: 12, 1080P/24, gives 1 while 7, 1080PSF/24, gives 0.
    // Format 0 also gives 0, so the result cannot tell interlace from a missing input.
    return (f >= 9 && f <= 21) || (f >= 38 && f <= 42) || (f >= 48 && f <= 52) || (f >= 60 && f <= 69) || f == 72 ||
                   f == 73
               ? 1
               : 0;
}

// Format class of the 3G displays: 0 3G 1080p at 60 or 50, 1 at 59.94,
// 2 HD integer rate, 3 HD rate/1.001, 4 625, 5 525.
int MainWindow::Get3GHdSdfmt(short window)
{
    const short f = GetFormat(window);
    if (f == 22)
        return 5;
    if (f == 23)
        return 4;
    if (f >= 60 && f <= 62) {
        const short s = GetSlot(window), link = GetAb(window, 0);
        // Formats 60 to 62 may belong to a 3G or an HD class; the value 2 in bits 4 to 7 of fmt_rd
        // moves them to HD. The range tests stand first in the chain because they guard the array
        // access.
        const bool level = s >= 0 && s < 4 && link >= 0 && link < 2 && (comm->fmt_rd[s][link] & 0xF0) == 0x20;
        if (f == 61)
            return level ? 3 : 1;
        return level ? 2 : 0;
    }
    // Format 0 ends here as class 2, so a window without input is treated as integer-rate HD and
    // Get3GHdSdDetect reports 0 for it.
    return f > 73 || fractional_rate(f) ? 3 : 2;
}

short MainWindow::GetNtscPal(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 1;
    const PRESET_DATA_ST &p = window_data(w);
    const CONFIG_INPUT_ST *slot = slot_data(GetSlot(w));
    const short id = GetId(w), mode = GetDispMode(1, w);
    short set = 0;
    if (mode == 0)
        set = id == ID_COMPOSITE ? (slot ? slot->pstAnalogConfig.format : 0)
              : id == 1          ? p.pstWfm.clrCmpFmt
              : id == ID_MPEG    ? p.pstMpegWfm.clrCmpFmt
                                 : 0;
    else if (mode == 1)
        set = id == ID_COMPOSITE ? (slot ? slot->pstAnalogConfig.format : 0)
              : id == 1          ? p.pstVector.clrCmpFmt
              : id == ID_MPEG    ? p.pstMpegVector.clrCmpFmt
                                 : 0;
    // A setting of 0 means automatic, and a display mode other than 0 or 1 or a missing analogue
    // slot leaves it at 0 too. The frame rate then decides.
    return set != 0 ? set : GetNtscPal_noAuto(w);
}

short MainWindow::GetNtscPal_noAuto(short window)
{
    // The listed formats run at 50 or 25 Hz and give 2; the rest, including 24 Hz and format 0,
    // give 1.
    return listed(GetFormat(window), {3, 6, 11, 16, 19, 23, 26, 29, 32, 35, 40, 45, 50, 55, 62, 65}) ? 2 : 1;
}

short MainWindow::GetScale(short window)
{
    const T_WFM &r = window_data(GetWindow(window)).pstWfm;
    // clrMatrix 3 overrides the unit. Units 4 and 5 give 0 here but 2 and 3 in GetScaleMpeg, so
    // the two mappings are not interchangeable.
    if (r.clrMatrix == 3)
        return 1;
    switch (r.scaleUnit) {
    case 3: return 1;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    default: return 0;
    }
}

short MainWindow::GetScaleMpeg(short window)
{
    const T_MPEG_WFM &r = window_data(GetWindow(window)).pstMpegWfm;
    if (r.clrMatrix == 3 || r.scaleUnit == 3)
        return 1;
    return r.scaleUnit == 4 ? 2 : r.scaleUnit == 5 ? 3 : 0;
}

short MainWindow::GetHdSd(short window)
{
    const short fmt = GetFormat(window);
    return fmt == 22 || fmt == 23 ? 1 : 0;
}

int MainWindow::Get3GHdSdDetect(short window)
{
    const int c = Get3GHdSdfmt(window);
    // Folds the six classes into three: 0 for HD, 1 for 625 and 525, 2 for the 3G 1080p classes 0
    // and 1.
    return c == 2 || c == 3 ? 0 : c == 4 || c == 5 ? 1 : 2;
}
