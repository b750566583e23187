/*
 * Turns the format description and bar data caught on a window's SDI input into picture edges.
 * AfdDecode picks a geometry from the input's format, takes a bar record from that geometry's
 * table through caught_record and AfdPattern, and resolves each edge to a fixed number, a value
 * from the packet, or a default. It keeps two sets of edges: display coordinates, converted by
 * AfdGuiChangeH and AfdGuiChangeV and stored in manage.comm, and raw line and pixel numbers,
 * handed to c_core_act_sdi_img_picture_afd. The mode number from AfdFmtMode links the geometry and
 * both conversions, so all three must agree on its meaning.
 */
#include "c_core_act1_sdi_afd.h"

#include <utility>

#include "c_core.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act1_sdi_sub_plt_pic.h"

namespace {

const uint16_t F = AFD_NO_BAR, D = AFD_BAR_DATA, E = AFD_BAR_FIELD;

// A pattern's record of a bar table; every pattern not listed has no bars.
struct BarRow {
    // Must lie in 0 to 17, since it indexes rec directly; a later row with the same pattern would
    // replace an earlier one.
    int pattern;
    T_BAR_AFD bars;
};
struct BarTable {
    T_BAR_AFD rec[AFD_PATTERNS];
};
template <size_t N>
constexpr BarTable bar_table(const BarRow (&rows)[N])
{
    BarTable t{};
    // Each pattern is first filled with F because AfdDecode recognises a missing bar by that
    // marker, not by the zeros that t{} leaves. AFD_PATTERNS must be at least 18 for this loop.
    for (int p = 0; p <= 17; p++)
        t.rec[p] = {F, F, F, F, F, F};
    for (const BarRow &r : rows)
        t.rec[r.pattern] = r.bars;
    return t;
}

// The HD tables list patterns from 1 to 8 only and the SD tables from 9 to 17 only, so an HD
// signal with a 4:3 code, or an SD signal with a 16:9 code, ends up with no bars.
constexpr BarRow i_1080_rows[] = {
    {1, {D, D, D, D, E, E}},
    {3, {0x00EF, 0x0690, F, F, F, F}},
    {8, {0x00EF, 0x0690, F, F, F, F}},
    {5, {0x0077, 0x0708, F, F, F, F}},
    {7, {0x0077, 0x0708, F, F, F, F}},
    {6, {0x00EF, 0x0690, 0x003B, 0x043D, 0x026D, 0x020B}},
};
constexpr BarRow p_1080_rows[] = {
    {1, {D, D, D, D, F, F}},
    {3, {0x00EF, 0x0690, F, F, F, F}},
    {8, {0x00EF, 0x0690, F, F, F, F}},
    {5, {0x0077, 0x0709, F, F, F, F}},
    {7, {0x0077, 0x0709, F, F, F, F}},
    {6, {0x00EF, 0x0690, 0x0076, 0x0413, F, F}},
};
constexpr BarRow p_720_rows[] = {
    {1, {D, D, D, D, F, F}},
    {3, {0x009F, 0x0460, F, F, F, F}},
    {8, {0x009F, 0x0460, F, F, F, F}},
    {5, {0x004F, 0x04B0, F, F, F, F}},
    {7, {0x004F, 0x04B0, F, F, F, F}},
    {6, {0x009F, 0x0460, 0x004D, 0x02B4, F, F}},
};
constexpr BarRow i_525_rows[] = {
    {9, {F, F, F, 0x00CB, F, 0x01D2}},
    {10, {F, F, F, 0x01EB, F, 0x00E5}},
    {11, {D, D, D, D, E, E}},
    {13, {F, F, 0x013B, 0x00E9, 0x0034, 0x01DC}},
    {14, {F, F, 0x0028, 0x00F6, 0x012E, 0x01FD}},
    {15, {F, F, 0x0028, 0x00F6, 0x012E, 0x01FD}},
    {16, {0x002C, 0x02A4, 0x013B, 0x00E9, 0x0034, 0x01F0}},
    {17, {0x0059, 0x0277, 0x013B, 0x00E9, 0x0034, 0x01F0}},
};
constexpr BarRow i_625_rows[] = {
    {9, {F, F, F, 0x00EF, F, 0x0228}},
    {10, {F, F, F, 0x010E, F, 0x0247}},
    {11, {D, D, D, D, E, E}},
    {13, {F, F, 0x0173, 0x0113, 0x006C, 0x024C}},
    {14, {F, F, 0x002B, 0x025B, 0x0163, 0x0123}},
    {15, {F, F, 0x002B, 0x025B, 0x0163, 0x0123}},
    {16, {0x002C, 0x02A4, 0x0173, 0x0113, 0x003A, 0x024C}},
    {17, {0x0059, 0x0277, 0x0173, 0x0113, 0x003A, 0x024C}},
};

constexpr BarTable i_1080 = bar_table(i_1080_rows);
constexpr BarTable p_1080 = bar_table(p_1080_rows);
constexpr BarTable p_720 = bar_table(p_720_rows);
constexpr BarTable i_525 = bar_table(i_525_rows);
constexpr BarTable i_625 = bar_table(i_625_rows);

// A signal geometry: its bar table, default edges and fields (first and last
// line of each field; none for the progressive ones).
struct AfdGeometry {
    const BarTable *table;
    uint16_t left, right, top, bottom;
    bool fields;
    uint16_t field1_first, field1_last, field2_first, field2_last;
    uint16_t shift1, shift2;
    // Added to a display height to get a raw bottom line, for example 42 + 1080 = 1122 for
    // progressive 1080.
    uint16_t first_active;
};
// Indexed by the mode from AfdFmtMode, so the order is fixed: 0 is 1080 interlaced, 1 is 1080
// progressive, 2 is 720, 3 is 525 and 4 is 625.
const AfdGeometry geometries[] = {
    {&i_1080, 0, 1920, 0, 1080, true, 21, 560, 584, 1123, 562, 563, 21},
    {&p_1080, 0, 1920, 0, 1080, false, 0, 0, 0, 0, 0, 0, 42},
    {&p_720, 0, 1920, 0, 1080, false, 0, 0, 0, 0, 0, 0, 26},
    {&i_525, 0, 720, 0, 540, true, 23, 262, 286, 525, 262, 263, 23},
    {&i_625, 0, 720, 0, 540, true, 23, 310, 336, 623, 312, 313, 23},
};

// Format-table rows of the progressive 1080 geometry (the other rows not
// named by a geometry are 1080 interlaced).
struct RowRange {
    // Both ends are inclusive, and the ranges do not overlap, so their order in the table does not
    // matter.
    short first, last;
    uint16_t mode;
};
const RowRange mode_rows[] = {
    {8, 12, 1}, {33, 37, 1}, {46, 58, 1}, {67, 68, 1}, {71, 72, 1}, {13, 20, 2}, {21, 21, 3}, {22, 22, 4},
};

// Pattern of each AFD code, for a 16:9 and a 4:3 coded frame.
const int8_t pattern_wide[16] = {1, 0, 2, 5, 1, 0, 0, 0, 2, 3, 4, 5, 0, 6, 7, 8};
const int8_t pattern_narrow[16] = {0, 0, 9, 10, 11, 0, 0, 0, 12, 12, 13, 14, 0, 15, 16, 17};

// AFD packet-present bit of each window in register 0x1116 (0x1216 link B).
const int present_bit[4] = {10, 12, 11, 13};

bool in_range(uint16_t v, uint16_t first, uint16_t last) { return v >= first && v <= last; }

// The edges of the bar data: set flags take the packet's values in turn, in
// the order top, bottom, left, right; a third or fourth flag gets none.
struct BarData {
    uint16_t top = AFD_NONE, bottom = AFD_NONE, left = AFD_NONE, right = AFD_NONE;
};

// The window's record: the pattern of the caught packet, and its bar data.
const T_BAR_AFD &caught_record(short window, const BarTable &table, BarData &bars)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    const short slot = p.pstDisplay.inputNo;
    // Any channel other than 1 reads link A.
    const int link = p.pstWfm.inputCh == 1 ? 1 : 0;
    const uint16_t *unit = manage.inputSlotTop[slot];
    if (!(unit[(0x1116 + 0x100 * link) / 2] >> present_bit[window] & 1))
        return table.rec[0];
    // Offsets are in bytes while the unit is addressed as 16-bit words, hence the halving here and
    // in word().
    const uint16_t *area = unit + anc_data_area(window, link) / 2;
    auto word = [&](int byte) { return area[byte / 2]; };
    // Each value has 14 bits: six from the first word and eight from the second.
    const uint16_t values[2] = {(uint16_t)((word(0x16) & 0x3F) << 8 | (word(0x18) & 0xFF)),
                                (uint16_t)((word(0x1A) & 0x3F) << 8 | (word(0x1C) & 0xFF))};
    uint16_t *edges[4] = {&bars.top, &bars.bottom, &bars.left, &bars.right};
    int next = 0;
    // Flags sit in bits 7 down to 4 for top, bottom, left and right. With only left and right set,
    // left gets values[0] and right gets values[1].
    for (int f = 0; f < 4; f++)
        if (word(0x14) >> (7 - f) & 1) {
            if (next < 2)
                *edges[f] = values[next];
            next++;
        }
    // The code is in bits 3 to 6 and the coded frame's aspect in bit 2; a set bit selects the 16:9
    // table. The returned reference points into a static table, so the caller may keep its
    // address.
    return table.rec[AfdPattern(word(0x0E) >> 3 & 0xF, word(0x0E) >> 2 & 1)];
}

}  // namespace

uint16_t AfdFmtMode(short row)
{
    for (const RowRange &r : mode_rows)
        if (row >= r.first && row <= r.last)
            return r.mode;
    return 0;
}

// Scales a pixel number to the display width. Only 720 needs it, as its 1280 pixels are shown on
// 1920: 1120 becomes 1680, and 159 becomes 238 because the fraction is dropped.
uint16_t AfdGuiChangeH(uint16_t fmtMode, uint16_t data)
{
    if (data == AFD_NONE)
        return AFD_NONE;
    if (fmtMode > 4)
        return 0;
    return fmtMode == 2 ? (uint16_t)(data * 1.5) : data;
}

// Converts a raw line number to a display row, interleaving the two fields of the interlaced
// modes. AFD_NONE passes through unchanged, so an absent edge is not mistaken for a row.
uint16_t AfdGuiChangeV(uint16_t fmtMode, uint16_t d)
{
    if (d == AFD_NONE)
        return AFD_NONE;
    switch (fmtMode) {
    case 0:
        return d <= 20 ? 0 : (uint16_t)(d < 584 ? 2 * d - 41 : 2 * d - 1166);
    case 1:
        return d < 42 ? 0 : (uint16_t)(d - 42);
    case 2:
        return (uint16_t)((uint16_t)(d < 26 ? 0 : d - 26) * 1.5);
    case 3:
        return d < 23 ? 0 : (uint16_t)((uint16_t)(d < 286 ? 2 * d - 45 : 2 * d - 570) * 1.125);
    case 4:
        return d < 23 ? 0 : (uint16_t)((uint16_t)(d < 336 ? 2 * d - 45 : 2 * d - 670) * 0.9375);
    default:
        return 0;
    }
}

// A code outside 0 to 15 gives pattern 0, which has no bars in any table.
int AfdPattern(int code, bool wide)
{
    if (code < 0 || code > 15)
        return 0;
    return wide ? pattern_wide[code] : pattern_narrow[code];
}

// Returns -1 for a window outside 0 to 3, or when the marker is on and get_sdi_slot gives 0; both
// exits come before any edge is written. Otherwise it updates both sets of edges and returns 0.
int AfdDecode(short window)
{
    if (window < 0 || window > 3)
        return -1;
    PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    const T_SDI_COMMON &c = p.pstSdiCommon;
    const uint16_t ft = disp_slot_input(p.pstDisplay.inputNo, p.pstWfm.inputCh).ft;
    const uint16_t mode = AfdFmtMode(GetFt2Fmt(window, (short)ft));
    const AfdGeometry &g = geometries[mode];
    BarData bars;
    // Pattern 0 stays in use unless the marker is on and fmtSignal is 0, so the edges then fall
    // back to the full picture.
    const T_BAR_AFD *rec = &g.table->rec[0];
    const bool sd = c.fmtScanning == 4 || c.fmtScanning == 5;
    const bool marker = sd ? p.pstPicture.afdMarkerSd == 4 : p.pstPicture.afdMarkerHd == 5;
    if (marker && c.fmtSignal == 0) {
        if (get_sdi_slot(window) == 0)
            return -1;
        rec = &caught_record(window, *g.table, bars);
    }

    COMM_ST &comm = *manage.comm;
    // Defaults go in first because the steps below overwrite only the edges they can resolve.
    comm.afdLeft[window] = g.left;
    comm.afdRight[window] = g.right;
    comm.afdTop[window] = g.top;
    comm.afdBottom[window] = g.bottom;
    uint16_t hardLeft = AFD_NONE, hardRight = AFD_NONE, hardTop = AFD_NONE, hardBottom = AFD_NONE,
             hardTop2 = AFD_NONE, hardBottom2 = AFD_NONE;
    const uint16_t defaultBottom = (uint16_t)(g.first_active + g.bottom);
    auto V = [&](uint16_t v) { return AfdGuiChangeV(mode, v); };
    // A plain edge: from the bar data, the default, or the record's number.
    auto edge = [](uint16_t field, uint16_t bar, uint16_t dflt, uint16_t dflt_hard, uint16_t (*conv)(uint16_t, uint16_t),
                   uint16_t m, uint16_t &shown, uint16_t &hard) {
        // When the record asks for bar data the packet did not carry, the shown edge keeps its
        // default and the raw one stays open for the fill below. The default needs separate shown
        // and raw values because a bottom of 1080 is a different raw line.
        if (field == AFD_BAR_DATA) {
            if (bar != AFD_NONE)
                shown = conv(m, bar), hard = bar;
        } else if (field == AFD_NO_BAR) {
            shown = dflt, hard = dflt_hard;
        } else {
            shown = conv(m, field), hard = field;
        }
    };
    const T_BAR_AFD &r = *rec;
    const bool none = r.pixel_number_end_of_left_bar == F && r.pixel_number_start_of_right_bar == F &&
                      r.line_number_end_of_top_bar == F && r.line_number_start_of_bottom_bar == F &&
                      r.line_number_end_of_top_bar2 == F && r.line_number_start_of_bottom_bar2 == F;
    if (!none) {
        edge(r.pixel_number_end_of_left_bar, bars.left, g.left, g.left, AfdGuiChangeH, mode, comm.afdLeft[window], hardLeft);
        edge(r.pixel_number_start_of_right_bar, bars.right, g.right, g.right, AfdGuiChangeH, mode, comm.afdRight[window],
             hardRight);
        edge(r.line_number_end_of_top_bar, bars.top, g.top, g.top, AfdGuiChangeV, mode, comm.afdTop[window], hardTop);
        edge(r.line_number_start_of_bottom_bar, bars.bottom, g.bottom, defaultBottom, AfdGuiChangeV, mode,
             comm.afdBottom[window], hardBottom);

        // The field-2 edges: bar data moved into the other field.
        const uint16_t t2 = r.line_number_end_of_top_bar2;
        if (t2 == E && bars.top != AFD_NONE) {
            if (!g.fields) {
                comm.afdTop[window] = V(bars.top), hardTop2 = bars.top;
            } else {
                // The shown top always ends up on the field 2 line: a field 1 value is moved
                // there, while a field 2 value was already stored by edge(). A line in neither
                // field leaves hardTop2 open.
                if (in_range(bars.top, g.field1_first, g.field1_last))
                    comm.afdTop[window] = V((uint16_t)(bars.top + g.shift1)), hardTop2 = (uint16_t)(bars.top + g.shift1);
                if (in_range(bars.top, g.field2_first, g.field2_last))
                    hardTop2 = (uint16_t)(bars.top - g.shift2);
            }
        } else if (t2 == D && bars.top != AFD_NONE) {
            comm.afdTop[window] = V(bars.top), hardTop2 = bars.top;
        } else if (t2 == F) {
            hardTop2 = g.top;
        } else if (t2 != E && t2 != D) {
            // A fixed field 2 number affects only the raw edge; the shown one keeps the value from
            // the plain edge.
            hardTop2 = t2;
        }
        const uint16_t b2 = r.line_number_start_of_bottom_bar2;
        if (b2 == E && bars.bottom != AFD_NONE) {
            if (!g.fields) {
                comm.afdBottom[window] = V(bars.bottom), hardBottom2 = bars.bottom;
            } else {
                if (in_range(bars.bottom, g.field1_first, g.field1_last))
                    comm.afdBottom[window] = V((uint16_t)(bars.bottom + g.shift2)),
                    hardBottom2 = (uint16_t)(bars.bottom + g.shift2);
                if (in_range(bars.bottom, g.field2_first, g.field2_last))
                    hardBottom2 = (uint16_t)(bars.bottom - g.shift1);
            }
        } else if (b2 == D && bars.bottom != AFD_NONE) {
            comm.afdBottom[window] = V(bars.bottom), hardBottom2 = bars.bottom;
        } else if (b2 == F) {
            hardBottom2 = defaultBottom;
        } else if (b2 != E && b2 != D) {
            hardBottom2 = b2;
        }
    }

    // Whatever is still open takes the full raster.
    const uint16_t fullBottom = (uint16_t)(g.first_active + 1080);
    auto fill = [](uint16_t &v, uint16_t with) {
        if (v == AFD_NONE)
            v = with;
    };
    // Must follow all edge handling, since AFD_NONE is what marks an edge as unresolved, and
    // precede the swaps, which compare real line numbers.
    fill(hardLeft, 0);
    fill(hardRight, 1920);
    fill(hardTop, 0);
    fill(hardBottom, fullBottom);
    fill(hardTop2, 0);
    fill(hardBottom2, fullBottom);
    // A progressive picture has no second field, so both pairs carry the same lines.
    if (!g.fields) {
        hardTop2 = hardTop;
        hardBottom2 = hardBottom;
    } else {
        // The plain edges belong to field 1.
        if (hardTop >= g.field2_first)
            std::swap(hardTop, hardTop2);
        // Top and bottom are swapped independently, as bar data may place them in different
        // fields. A top of 621 with partner 58 becomes 58 and 621, while a bottom already in field
        // 1 stays put.
        if (hardBottom >= g.field2_first)
            std::swap(hardBottom, hardBottom2);
    }
    c_core_act_sdi_img_picture_afd(window, hardTop, hardBottom, hardLeft, hardRight, hardTop2, hardBottom2);
    return 0;
}
