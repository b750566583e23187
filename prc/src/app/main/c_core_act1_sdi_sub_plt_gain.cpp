// The trace gains and offsets of a window's display-memory bank. The board
// scales each window's plot by two gain pairs and places up to four traces
// by an X/Y offset each: the parade and overlay arrangement, the sweep
// magnifications, the user's position (the panel knobs step it, here it is
// consumed and written back clamped), the limits that keep trace 1 on
// screen and the aspect correction of the second model.

#include "c_core_act1_sdi_sub_plt_gain.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"

// clang-format off
const T_VEC_GAIN_ST vec_gain_tbl[2] = {
    {766, 3830, 2389, 1021, 5107, 3185, 852, 4260, 2657, 1136, 5680, 3543,
     734, 3670, 2289, 794, 3968, 2475, 979, 4893, 3052, 1058, 5290, 3299},
    {960, 4800, 2994, 1280, 6400, 3992, 1064, 5320, 3329, 1419, 7093, 4005,
     912, 4560, 2844, 986, 4930, 3075, 1216, 6080, 3792, 1315, 6573, 4099},
};

// Stored in this order; looked up by key only.
const T_BLANK_MAG_ST blank_mag_tbl[BLANK_MAG_ROWS] = {
    {0, 4400, 336}, {2, 4400, 336}, {4, 5280, 864}, {1, 4400, 336}, {3, 4400, 336}, {5, 5280, 864},
    {6, 5500, 996}, {7, 5500, 996}, {8, 4400, 336}, {9, 4400, 336}, {10, 5280, 864}, {11, 5500, 996},
    {12, 5500, 996}, {13, 3300, 444}, {14, 3300, 444}, {15, 3960, 840}, {16, 6600, 2424}, {17, 6600, 2424},
    {18, 7920, 3216}, {19, 8250, 3414}, {20, 8250, 3414}, {21, 3432, 331}, {22, 3456, 345}, {23, 3432, 331},
    {24, 3456, 345}, {25, 4400, 336}, {26, 4400, 336}, {27, 4400, 336}, {28, 4400, 336}, {29, 5280, 864},
    {30, 5280, 864}, {31, 5500, 996}, {32, 5500, 996}, {33, 4400, 336}, {34, 4400, 336}, {35, 5280, 864},
    {36, 5500, 996}, {37, 5500, 996}, {38, 4400, 336}, {39, 4400, 336}, {40, 4400, 336}, {41, 4400, 336},
    {42, 5280, 864}, {43, 5280, 864}, {44, 5500, 996}, {45, 5500, 996}, {46, 4400, 336}, {47, 4400, 336},
    {48, 5280, 864}, {49, 5500, 996}, {50, 5500, 996}, {51, 4400, 336}, {52, 4400, 336}, {53, 5280, 864},
    {54, 4400, 336}, {55, 4400, 336}, {56, 5280, 864}, {57, 5500, 996}, {58, 5500, 996}, {59, 4400, 336},
    {60, 4400, 336}, {61, 4400, 336}, {62, 4400, 336}, {63, 5280, 864}, {64, 5280, 864}, {65, 5500, 996},
    {66, 5500, 996}, {67, 5500, 996}, {68, 5500, 996}, {69, 5500, 996}, {70, 5500, 996}, {73, 5500, 842},
    {74, 5500, 842}, {71, 5500, 842}, {72, 5500, 842},
};
// clang-format on

OFFSET_LIMIT_ST offset;
// A row per gainMag, holding the largest positive and negative move of trace 1 from its arranged Y
// place. These are distances and not absolute offsets: disp_trace_position adds them to the
// arranged value.
const OFFSET_LIMIT_Y_TBL_ST gain_mag = {{{2367, -1559}, {10219, -9411}}};
// The first number is 450 times the magnification and the second puts 450 back, so the point 450
// units into the sweep stays where it is at x1. At x10 it would lie at 4500; minus 4500 plus 450
// leaves it at 450. A new row has to keep this relation.
const DispSweep DISP_SWEEP_H[3] = {{0, 0, 1.0f}, {4500, 450, 10.0f}, {9000, 450, 20.0f}};
const DispSweep DISP_SWEEP_V[3] = {{0, 0, 1.0f}, {9000, 450, 20.0f}, {18000, 450, 40.0f}};

float disp_blank_mag(const T_BLANK_MAG_ST *table, int rows, short row)
{
    // The rows are not in key order (73 and 74 stand before 71 and 72), so the search is linear
    // and the index must not be used as the key. The casts keep the fraction: row 0 gives 4400 /
    // 336 = 13.095, where an integer division would give 13.
    for (int i = 0; i < rows; i++)
        if (table[i].dummy_no == row)
            return (float)table[i].nume / (float)table[i].deno;
    // An unknown key means no magnification, so a caller can multiply by the result without a
    // check.
    return 1.0f;
}

namespace {

// Byte offsets of 16-bit registers within a window's bank. From MEM_OFFSET on, a trace takes 8
// bytes: X low, X high, Y low, Y high.
const unsigned long MEM_GAIN_X_A = 0x222, MEM_GAIN_Y_A = 0x224, MEM_GAIN_X_B = 0x226, MEM_GAIN_Y_B = 0x228,
                    MEM_OFFSET = 0x280;

PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }

int write_word(DispTwin twin, short window, unsigned long offset_reg, uint32_t value)
{
    // Only the low 16 bits go out, so a negative or wider value must be split by the caller, as
    // disp_mem_offset_out does.
    unsigned long v = value & 0xFFFF;
    return disp_mem_out(twin, window, offset_reg, &v);
}

int mem_error(DispTwin twin)
{
    // Returns -1 so that a caller can print and fail in one return statement.
    printf("ERROR!!:c_core_act_plt_mem:c_core_act_%s_mem_offset()\n", disp_twin_name(twin));
    return -1;
}

// The tables and the offset record of the SDI and the MPEG setters.
struct TwinTables {
    const T_VEC_GAIN_ST *vec_gain;
    // Indexed by gainMag, then upper and lower limit; the caller must have checked gainMag first.
    const int32_t (*gain_mag)[2];
    const T_BLANK_MAG_ST *blank_mag;
    int blank_rows;
    // Points at a record that outlives the call and is shared by the four windows of a twin; it
    // holds the offsets of the window set last.
    OFFSET_LIMIT_ST *offsets;
};
TwinTables tables_of(DispTwin twin)
{
    if (twin == TWIN_MPEG)
        return {mpeg_vec_gain_tbl, mpeg_gain_mag.limit, mpeg_blank_mag_tbl, MPEG_BLANK_MAG_ROWS, &mpeg_offset};
    return {vec_gain_tbl, gain_mag.limit, blank_mag_tbl, BLANK_MAG_ROWS, &offset};
}

// The waveform and vector records the SDI and the MPEG setters read.
template <typename F>
auto with_records(DispTwin twin, short w, F f)
{
    // The SDI and MPEG records may differ in type, so f has to be a generic callable, and it must
    // return the same type for both. The records are passed by reference, which lets
    // disp_mem_offset write the clamped position back into the preset.
    PRESET_DATA_ST &p = preset(w);
    if (twin == TWIN_MPEG)
        return f(p.pstMpegWfm, p.pstMpegVector);
    return f(p.pstWfm, p.pstVector);
}

// ---- gains -------------------------------------------------------------------------------

using Gains = DispGains;

// The component and composite fields by bars (100 %, 75 %), setup, magnification column, SD.
using VecField = const uint16_t T_VEC_GAIN_ST::*;
// Indexed [bars][column][sd], where column 0 is x1, 1 is x5 and 2 is the iq calibration.
const VecField COMPONENT[2][3][2] = {
    {{&T_VEC_GAIN_ST::cmpnt_100p_x1_cal, &T_VEC_GAIN_ST::cmpnt_100p_x1_cal_sd},
     {&T_VEC_GAIN_ST::cmpnt_100p_x5_cal, &T_VEC_GAIN_ST::cmpnt_100p_x5_cal_sd},
     {&T_VEC_GAIN_ST::cmpnt_100p_iq_cal, &T_VEC_GAIN_ST::cmpnt_100p_iq_cal_sd}},
    {{&T_VEC_GAIN_ST::cmpnt_75p_x1_cal, &T_VEC_GAIN_ST::cmpnt_75p_x1_cal_sd},
     {&T_VEC_GAIN_ST::cmpnt_75p_x5_cal, &T_VEC_GAIN_ST::cmpnt_75p_x5_cal_sd},
     {&T_VEC_GAIN_ST::cmpnt_75p_iq_cal, &T_VEC_GAIN_ST::cmpnt_75p_iq_cal_sd}},
};
// Indexed [bars][setup][column], so the column comes last here but in the middle of COMPONENT.
// There is no SD variant.
const VecField COMPOSITE[2][2][3] = {
    {{&T_VEC_GAIN_ST::cmpst_100p_0p_x1_cal, &T_VEC_GAIN_ST::cmpst_100p_0p_x5_cal, &T_VEC_GAIN_ST::cmpst_100p_0p_iq_cal},
     {&T_VEC_GAIN_ST::cmpst_100p_75p_x1_cal, &T_VEC_GAIN_ST::cmpst_100p_75p_x5_cal,
      &T_VEC_GAIN_ST::cmpst_100p_75p_iq_cal}},
    {{&T_VEC_GAIN_ST::cmpst_75p_0p_x1_cal, &T_VEC_GAIN_ST::cmpst_75p_0p_x5_cal, &T_VEC_GAIN_ST::cmpst_75p_0p_iq_cal},
     {&T_VEC_GAIN_ST::cmpst_75p_75p_x1_cal, &T_VEC_GAIN_ST::cmpst_75p_75p_x5_cal,
      &T_VEC_GAIN_ST::cmpst_75p_75p_iq_cal}},
};

int variable(int gain, int16_t gainVar, float gainVarVal)
{
    // The variable gain applies only while gainVar is 1, and the product is cut, not rounded: 655
    // at 1.5 gives 982.
    return gainVar == 1 ? (int)(gain * (double)gainVarVal) : gain;
}

template <typename W>
Gains waveform_gains(const W &w)
{
    // Composite traces and scale unit 3 take two thirds of the component gain: 960 becomes 640,
    // and 982 becomes 655. Any gainMag other than 0 gets the x5 values here; the range is checked
    // only by disp_mem_offset.
    const bool x1 = w.gainMag == 0, sc150 = w.scaleUnit == 3;
    const bool component = w.clrMatrix >= 0 && w.clrMatrix <= 2;
    int a, b;
    if (x1)
        a = component && !sc150 ? 982 : 655, b = component && !sc150 ? 960 : 640;
    else
        a = component && !sc150 ? 4910 : 3273, b = component && !sc150 ? 4800 : 3200;
    a = variable(a, w.gainVar, w.gainVarVal);
    b = variable(b, w.gainVar, w.gainVarVal);
    return {a, a, b, b};
}

template <typename V>
Gains vector_gains(DispTwin twin, short window, const V &v)
{
    const PRESET_DATA_ST &p = preset(window);
    // The row follows the panel layout, the column the vector magnification, with anything but 0
    // and 1 read as the iq column.
    const T_VEC_GAIN_ST &row = tables_of(twin).vec_gain[disp_vec_gain_row()];
    const int column = v.gainMag == 0 ? 0 : v.gainMag == 1 ? 1 : 2;
    const int bars = v.clrColorBar == 0 ? 0 : 1;
    // For component colour only the second pair carries the calibration and the variable gain; the
    // first stays at 982. In the composite case below it is the other way round.
    if (v.clrMatrix == 0) {
        const bool sd = p.pstSdiCommon.fmtScanning == 4 || p.pstSdiCommon.fmtScanning == 5;
        const int b = variable(row.*COMPONENT[bars][column][sd], v.gainVar, v.gainVarVal);
        return {982, 982, b, b};
    }
    // Formats 1 and 2 are fixed choices; with any other value make_ntsc_pal decides from the
    // window.
    bool pal = v.clrCmpFmt == 2;
    if (v.clrCmpFmt != 1 && v.clrCmpFmt != 2) {
        unsigned short type;
        make_ntsc_pal(window, &type, twin);
        pal = type == 1;
    }
    // Setup counts only for NTSC, so a setup choice left on has no effect in PAL. For example 75 %
    // bars, setup on, NTSC and gainMag 1 select COMPOSITE[1][1][1], the cmpst_75p_75p_x5_cal
    // field.
    const int setup = !pal && v.clrSetup != 0 ? 1 : 0;
    const int a = variable(row.*COMPOSITE[bars][setup][column], v.gainVar, v.gainVarVal);
    // Taken from row 0 whatever row the layout selected, and without the variable gain.
    const int b = tables_of(twin).vec_gain[0].cmpnt_100p_x1_cal;
    return {a, a, b, b};
}

}  // namespace

uint16_t disp_vec_gain_cmpst(const T_VEC_GAIN_ST &row, int bars, int setup, int column)
{
    // Gives other files access to the private field table. Nothing is checked: bars and setup must
    // be 0 or 1, column 0 to 2.
    return row.*COMPOSITE[bars][setup][column];
}

int disp_vec_gain_row(void)
{
    // Row 1 serves the multi-window display, row 0 the single one.
    const T_PANEL &panel = last_mem->lstPanel;
    return panel.displayMultiSel == 1 || panel.displayMultiMode != 0 ? 1 : 0;
}

double disp_aspect_factor(void)
{
    // Models 0 and 2 ignore the aspect setting altogether; for the others a setting outside 1 to 3
    // also means no correction.
    const int16_t model = manage.comm->model;
    if (model == 0 || model == 2)
        return 1.0;
    static const double FACTOR[4] = {1.0, 0.8, 0.75, 0.8333333};
    const int16_t a = last_mem->lstSystem.aspect;
    return a >= 1 && a <= 3 ? FACTOR[a] : 1.0;
}

int disp_mem_gain_out(DispTwin twin, short window, DispGains g)
{
    // Only the X gains are corrected, which changes the width of the plot and leaves its height.
    // With aspect 2 an X gain of 982 becomes 736 (736.5 cut). g is a copy, so the caller's gains
    // stay uncorrected and must not be corrected beforehand.
    const double f = disp_aspect_factor();
    g.xa = (int)(g.xa * f);
    g.xb = (int)(g.xb * f);
    // Stops at the first failed write, which leaves the registers before it already changed.
    for (auto r : {std::make_pair(MEM_GAIN_X_A, g.xa), std::make_pair(MEM_GAIN_Y_A, g.ya),
                   std::make_pair(MEM_GAIN_X_B, g.xb), std::make_pair(MEM_GAIN_Y_B, g.yb)})
        if (write_word(twin, window, r.first, (uint32_t)r.second) < 0)
            return -1;
    return 0;
}

namespace {

// ---- offsets -----------------------------------------------------------------------------

using Trace = int32_t OFFSET_LIMIT_ST::*;
// Index 0 is trace 1. The member pointers let the loops below step through the named fields of the
// record, and both tables must keep the same trace order.
const Trace TRACE_X[4] = {&OFFSET_LIMIT_ST::x_offset00, &OFFSET_LIMIT_ST::x_offset01, &OFFSET_LIMIT_ST::x_offset10,
                          &OFFSET_LIMIT_ST::x_offset11};
const Trace TRACE_Y[4] = {&OFFSET_LIMIT_ST::y_offset00, &OFFSET_LIMIT_ST::y_offset01, &OFFSET_LIMIT_ST::y_offset10,
                          &OFFSET_LIMIT_ST::y_offset11};

using Sweep = DispSweep;
const Sweep SWEEP_X1 = DISP_SWEEP_H[0];

// False for a magnification out of range.
template <typename W>
bool sweep_of(DispTwin twin, short window, const W &w, Sweep &s)
{
    // A four-Y parade forces x1 in both sweep modes, whatever magnification the user has set.
    const bool four_y = disp_four_y_parade(window, twin);
    if (w.sweepMode != 0) {
        const int mag = four_y ? 0 : w.sweepMagV;
        if (mag < 0 || mag > 2)
            return false;
        s = DISP_SWEEP_V[mag];
        return true;
    }
    // Composite also stays at x1, but only in the horizontal sweep mode.
    const int mag = four_y || w.clrMatrix == 3 ? 0 : w.sweepMagH;
    if (mag == 4) {
        // The blanking magnification exists only for sweepModeH 0; otherwise the setting falls
        // back to x1 and is not an error.
        if (w.sweepModeH != 0) {
            s = SWEEP_X1;
            return true;
        }
        const short row = GetFt2FmtInput(preset(window).pstDisplay.inputNo, w.inputCh);
        const TwinTables t = tables_of(twin);
        // The magnification depends on the input's format. Row 0 gives 13.095 and x_fix 5892, so
        // the point 450 units into the sweep lands 90 units right of the trace start, where the
        // fixed magnifications leave it at 450.
        s.mag = disp_blank_mag(t.blank_mag, t.blank_rows, row);
        s.x_fix = (int32_t)(s.mag * 450);
        s.x_fix_offset = 90;
        return true;
    }
    if (mag == 3) {
        s = SWEEP_X1;
        return true;
    }
    if (mag < 0 || mag > 2)
        return false;
    s = DISP_SWEEP_H[mag];
    return true;
}

// Places the waveform traces; false (printed) for channels out of range.
template <typename W>
bool arrange(DispTwin twin, OFFSET_LIMIT_ST &offset, short window, const W &w, int32_t xw, int32_t y_yrgb,
             int32_t y_cbcr, int32_t y_comp, float s)
{
    // Distances between traces grow with the magnification, but the left edge xw does not.
    // disp_trace_position takes x_fix off again afterwards.
    auto D = [&](int k) { return xw + (int32_t)(s * k); };
    auto place = [&](int t, int32_t x, int32_t y) {
        offset.*TRACE_X[t] = x;
        offset.*TRACE_Y[t] = y;
    };
    const int16_t form = disp_special_form(window, twin);
    const int32_t yb = w.clrMatrix == 3 ? y_comp : y_yrgb;
    if (form == 1) {
        place(0, xw, yb);
        place(1, D(450), yb);
        return true;
    }
    if (form == 3) {
        // Trace i+1 belongs to window i: the n-th window in waveform mode takes the n-th place.
        static const int SPREAD[5][4] = {{0, 225, 450, 675}, {0}, {0, 450}, {0, 300, 600}, {0, 225, 450, 675}};
        // The count selects the spacing; one above 4 falls back to the four-window row, which
        // keeps the table index in range.
        const uint16_t count = manage.count_4y_wfm;
        const int *spread = SPREAD[count <= 4 ? count : 0];
        // Set before the loop because trace 1 is the reference for the limits even when window 0
        // is not in waveform mode.
        offset.x_offset00 = xw;
        int n = 0;
        for (int i = 0; i < 4; i++) {
            // With windows 0 and 2 in waveform mode, the count is 2: trace 1 goes to xw and trace
            // 3 to D(450). n counts the windows found so far, so the gap left by window 1 takes no
            // room.
            if (manage.disp_4y_wfm[i]) {
                offset.*TRACE_X[i] = n == 0 ? xw : D(spread[n]);
                n++;
            } else if (count == 1) {
                offset.*TRACE_X[i] = 0;
            }
        }
        for (Trace y : TRACE_Y)
            offset.*y = yb;
        return true;
    }
    const bool overlay = w.overlaySel == 0;
    const bool ch_ok = w.displayCh >= 0 && w.displayCh <= 6;
    // The spread of a parade of 1, 2 or 3 channels.
    auto parade = [&](int32_t y1, int32_t y_rest) {
        // displayCh 0 to 2 show one channel, 3 to 5 two, and 6 three. With displayCh 6 at x1 and
        // xw 63 the traces start at 63, 363 and 663.
        const int n = w.displayCh <= 2 ? 1 : w.displayCh <= 5 ? 2 : 3;
        static const int STEP[4][3] = {{0}, {0}, {0, 450}, {0, 300, 600}};
        for (int t = 0; t < n; t++)
            place(t, t == 0 ? xw : D(STEP[n][t]), t == 0 ? y1 : y_rest);
    };
    switch (w.clrMatrix) {
    case 0: {
        // Y and the colour differences have separate base heights. Y, when shown, is trace 1, so
        // only that trace can need y_yrgb; with displayCh 5 both traces stand at y_cbcr.
        const bool y_shown = w.displayCh == 0 || w.displayCh == 3 || w.displayCh == 4 || w.displayCh == 6;
        if (overlay) {
            for (int t = 0; t < 4; t++)
                place(t, xw, t == 0 && y_shown ? y_yrgb : y_cbcr);
            return true;
        }
        if (!ch_ok)
            break;
        parade(y_shown ? y_yrgb : y_cbcr, y_cbcr);
        return true;
    }
    case 1:
    case 2:
        // A zero here means Y is shown beside the three colour traces, so four traces are placed
        // 225 apart. This is tested before the overlay; in that case disp_trace_position pulls
        // them together later.
        if ((w.clrMatrix == 1 ? w.clrYgbr : w.clrYrgb) == 0) {
            static const int Y_ADDED[4] = {0, 225, 450, 675};
            for (int t = 0; t < 4; t++)
                place(t, t == 0 ? xw : D(Y_ADDED[t]), y_yrgb);
            return true;
        }
        if (overlay) {
            for (int t = 0; t < 4; t++)
                place(t, xw, y_yrgb);
            return true;
        }
        if (!ch_ok)
            break;
        parade(y_yrgb, y_yrgb);
        return true;
    case 3:
        place(0, xw, y_comp);
        if (w.filterComposit != 0)
            place(1, D(450), y_comp);
        return true;
    default:
        return true;
    }
    // Reached only by the breaks above, when a parade has a displayCh outside 0 to 6. As the
    // message is printed here, disp_mem_offset returns without another.
    printf("ERROR!!<1>:\n");
    return false;
}

// Trace 1 kept within [lower, upper]: the excess, 0 inside.
int32_t excess(int32_t v, int32_t upper, int32_t lower)
{
    // Subtracting the result puts the value exactly on the limit: 900 against an upper limit of
    // 860 gives 40.
    return v >= upper ? v - upper : v <= lower ? v - lower : 0;
}

}  // namespace

// The user's position applied to the arranged traces, clamped, and written back.
template <typename W>
void disp_trace_position(W &w, OFFSET_LIMIT_ST &offset, const DispSweep &s, const int32_t (&lim)[2], bool together)
{
    // The arranged places are kept because the moves, the Y limits and the write-back are all
    // measured from them.
    const OFFSET_LIMIT_ST org = offset;
    for (int16_t *enc : {&w.hposEncValue, &w.vposEncValue})
        if (*enc == 25 || *enc == -25)
            *enc = (int16_t)(*enc * 4);
    // 0x7FFF in an encoder field is a request to return to the centre, not a step. Each axis is
    // reset on its own.
    const bool h_reset = w.hposEncValue == 0x7FFF, v_reset = w.vposEncValue == 0x7FFF;
    int32_t hpos, mult;
    if (h_reset) {
        w.hposValueSign = 1;
        w.hposValueUpper = 0;
        w.hposValue = 0;
        hpos = 0;
        mult = 1;
    } else {
        // The stored position is finer than an offset unit by this factor, so that the same part
        // of the sweep stays in view when the magnification changes. A stored 400 moves 10 units
        // at x1 (factor 40) and 100 units at x10 (factor 4). The floor of 1 prevents a division by
        // zero.
        mult = (int32_t)(40.0 / s.mag);
        if (mult < 1)
            mult = 1;
        // The position is a sign and a 32-bit magnitude in two halves. The low half needs the
        // unsigned cast: 40000 is held in the int16_t as -25536. The encoder is multiplied so that
        // a count moves one offset unit at any magnification.
        hpos = w.hposValueSign * (w.hposValueUpper * 65536 + (uint16_t)w.hposValue) + w.hposEncValue * mult;
        // A knob step lands on whole offset units, rounded half up.
        if (!v_reset && w.hposEncValue != 0 && hpos % mult >= mult / 2)
            hpos = (hpos / mult + 1) * mult;
    }
    if (v_reset)
        w.vposValue = 0;
    else
        w.vposValue = (int16_t)(w.vposValue + w.vposEncValue);
    // The steps are used up here; left in place, they would be applied again at the next call.
    w.hposEncValue = w.vposEncValue = 0;
    for (int t = 0; t < 4; t++) {
        // At x10 a second trace arranged at 63 + 4500 becomes 63 + 4500 - 4500 + 450 = 513, the
        // same place as at x1.
        offset.*TRACE_X[t] = hpos / mult + org.*TRACE_X[t] - s.x_fix + s.x_fix_offset;
        offset.*TRACE_Y[t] = org.*TRACE_Y[t] + w.vposValue;
    }

    auto limit = [&](const Trace (&trace)[4], int32_t e) {
        // Read before the loop, because its first pass overwrites this very field. Normally the
        // traces shift by the same excess and keep their spacing; with together they take the
        // clamped place of trace 1, even if the excess is 0.
        const int32_t first = offset.*trace[0];
        for (Trace t : trace)
            offset.*t = together ? first - e : offset.*t - e;
    };
    // The lower limit grows with the magnification, since a wider trace must move further left:
    // -740 at x1, -8840 at x10.
    limit(TRACE_X, excess(offset.x_offset00, 860, -(int32_t)(900 * s.mag - 160)));
    // Reverses the sum above to get the position after clamping, so turning the knob beyond a
    // limit does not pile up steps. The part below one offset unit is dropped: a stored 402 at x1
    // comes back as 400.
    int32_t p = (offset.x_offset00 - org.x_offset00 + s.x_fix - s.x_fix_offset) * mult;
    w.hposValueSign = p < 0 ? -1 : 1;
    if (p < 0)
        p = -p;
    // The magnitude is split as it is read above: 70000 is stored as 1 and 4464.
    w.hposValueUpper = (int16_t)(p >> 16);
    w.hposValue = (int16_t)(p & 0xFFFF);

    // Unlike the X limits, these move with the arranged place, so the user has the same travel in
    // any layout.
    limit(TRACE_Y, excess(offset.y_offset00, org.y_offset00 + lim[0], org.y_offset00 + lim[1]));
    w.vposValue = (int16_t)(offset.y_offset00 - org.y_offset00);
}

void disp_trace_position(T_ANALOG_WFM &w, OFFSET_LIMIT_ST &offset, const DispSweep &s, const int32_t (&lim)[2])
{
    // Lets other files use the template, whose body is only in this file, for an analog waveform;
    // its traces are never pulled together.
    disp_trace_position(w, offset, s, lim, false);
}

int disp_mem_offset_out(DispTwin twin, short window, const OFFSET_LIMIT_ST &offset)
{
    for (int t = 0; t < 4; t++) {
        const int32_t v[2] = {offset.*TRACE_X[t], offset.*TRACE_Y[t]};
        for (int k = 0; k < 2; k++) {
            // Trace 3 (t = 2) has its Y at 0x294 and 0x296. The offsets are signed 32-bit values
            // in two words: -100 goes out as 0xFF9C and 0xFFFF.
            const unsigned long reg = MEM_OFFSET + 8 * t + 4 * k;
            if (write_word(twin, window, reg, (uint32_t)v[k]) < 0 ||
                write_word(twin, window, reg + 2, (uint32_t)(v[k] >> 16)) < 0)
                return -1;
        }
    }
    return 0;
}

int disp_mem_gain(DispTwin twin, short window)
{
    if (window < 0 || window > 3)
        return -1;
    const short mode = preset(window).pstDisplay.mode;
    // The lambda must return Gains on each path, as its return type is deduced. Modes other than
    // waveform and vector get fixed gains.
    const Gains g = with_records(twin, window, [&](const auto &w, const auto &v) {
        if (mode == 0)
            return waveform_gains(w);
        if (mode == 1)
            return vector_gains(twin, window, v);
        return Gains{982, 982, 766, 766};
    });
    return disp_mem_gain_out(twin, window, g);
}

int disp_mem_offset(DispTwin twin, short window)
{
    if (window < 0 || window > 3)
        return -1;
    PRESET_DATA_ST &p = preset(window);
    const DispLayout layout = disp_layout();
    const TwinTables t = tables_of(twin);
    OFFSET_LIMIT_ST &offset = *t.offsets;
    switch (p.pstDisplay.mode) {
    case 1: {
        // A vector has one trace at a fixed centre, so neither the user's position nor the limits
        // apply. The row order must match the DispLayout values.
        static const int32_t VECTOR_XY[3][2] = {{515, 309}, {259, 309}, {519, 310}};  // by layout
        offset.x_offset00 = VECTOR_XY[layout][0];
        offset.y_offset00 = VECTOR_XY[layout][1];
        return disp_mem_offset_out(twin, window, offset);
    }
    case 0:
        break;
    default:
        // Clears the offsets so that nothing from an earlier waveform or vector window reaches
        // this one.
        offset = OFFSET_LIMIT_ST{};
        return disp_mem_offset_out(twin, window, offset);
    }
    return with_records(twin, window, [&](auto &w, const auto &) {
        Sweep s;
        // The gainMag check must come before gain_mag is indexed below, which has only two rows.
        if (!sweep_of(twin, window, w, s) || w.gainMag < 0 || w.gainMag > 1)
            return mem_error(twin);
        const int32_t xw = layout == DISP_SINGLE ? 63 : 69;
        const bool four = layout == DISP_FOUR;
        // The four-window heights are 43 less than the others. Scale unit 3 puts the Y and RGB
        // traces on the composite base height.
        const int32_t y_comp = four ? 184 : 227, y_cbcr = four ? 308 : 351;
        const int32_t y_yrgb = w.scaleUnit == 3 ? y_comp : four ? 98 : 141;
        if (!arrange(twin, offset, window, w, xw, y_yrgb, y_cbcr, y_comp, s.mag))
            return -1;
        // Overlaid Y with GBR/RGB traces all stand at trace 1's place.
        const bool together =
            w.overlaySel == 0 && ((w.clrMatrix == 1 && w.clrYgbr == 0) || (w.clrMatrix == 2 && w.clrYrgb == 0));
        // The order matters: the traces are arranged first, then moved and clamped from there, and
        // only the clamped result is written to the board.
        disp_trace_position(w, offset, s, t.gain_mag[w.gainMag], together);
        return disp_mem_offset_out(twin, window, offset);
    });
}

int c_core_act_sdi_mem_gain(short window) { return disp_mem_gain(TWIN_SDI, window); }
int c_core_act_sdi_mem_offset(short window) { return disp_mem_offset(TWIN_SDI, window); }
