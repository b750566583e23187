// The configuration words of the display-memory banks: which format a
// window's bank receives, how many traces it draws and how they are swept,
// which blanking and filters it keeps, and the colour component of each
// trace; each field set from the window's settings by read-modify-write.

#include "c_core_act1_sdi_sub_plt_cfg.h"

#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_act6_output.h"

namespace {

const unsigned long MEM_FT = 0x200, MEM_CFG1 = 0x202, MEM_CFG2 = 0x204, MEM_CFG3_12 = 0x206, MEM_CFG3_34 = 0x208,
                    MEM_LINE = 0x220;
// Getters return it in place of a field value; disp_mem_set_field then gives -1 before it reads or
// writes the word, so a bad setting leaves the register as it was.
const int BAD = -1;  // a setting out of range

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short mode_of(short w) { return preset(w).pstDisplay.mode; }
// The type of the unit in the slot the window shows, not of the window itself.
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }
bool single_layout(void) { return last_mem->lstPanel.displayMultiSel == 1; }

// The waveform, vector and picture records the SDI and MPEG setters read:
// the SDI ones, or the MPEG ones of the same fields.
template <typename F>
auto with_records(DispTwin twin, short w, F f)
{
    // The function passed in is instantiated for both record sets, so every field it uses must
    // exist under the same name in each and both calls must return the same type. Any twin but the
    // MPEG one, the composite one included, gets the SDI records.
    PRESET_DATA_ST &p = preset(w);
    if (twin == TWIN_MPEG)
        return f(p.pstMpegWfm, p.pstMpegVector, p.pstMpegPicture);
    return f(p.pstWfm, p.pstVector, p.pstPicture);
}

template <typename W>
int16_t special_form_of(const W &wfm)
{
    // The form is stored twice, once per layout, so a change of layout can change the result
    // without any waveform setting being touched.
    return single_layout() ? wfm.spSingle : wfm.spMulti;
}

template <typename W>
bool v_sweep(const W &w)
{
    return w.sweepMode == 1;
}

int set_field(DispTwin twin, short window, unsigned long offset, uint16_t mask, int value)
{
    return disp_mem_set_field(twin, window, offset, mask, value);
}

int print_bad(const char *text)
{
    // Returning BAD lets a caller print and fail inside one conditional expression.
    printf("%s", text);
    return BAD;
}

// Channels of `displayCh` 0..6 as component positions (-1 none).
const int8_t SHOWN_CHANNELS[7][3] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {0, 1, -1},
                                     {0, 2, -1},  {1, 2, -1},  {0, 1, 2}};

// Callers check for 0..6 first, because a negative number would count as one channel and anything
// above 5 as three.
int channel_count(int16_t displayCh) { return displayCh <= 2 ? 1 : displayCh <= 5 ? 2 : 3; }

// The waveform's display-type code, from an SDI or MPEG waveform record.
template <typename W>
int waveform_os(const W &w)
{
    // For a waveform the code is one less than the number of traces, and must match what
    // trace_sources fills in. Special forms 1 (two traces) and 3 (four) come first because they
    // override the colour matrix. With matrix 0 and displayCh 4, two channels are shown and the
    // code is 1.
    const int16_t sf = special_form_of(w);
    if (sf == 1)
        return 1;
    if (sf == 3)
        return 3;
    // Only tested where the channels decide the code: an out-of-range displayCh does no harm while
    // a special form, a composite matrix or the four-trace display with Y is chosen.
    const bool ch_ok = w.displayCh >= 0 && w.displayCh <= 6;
    switch (w.clrMatrix) {
    case 1:
    case 2:
        // Setting 0 adds Y to the three colour traces, which makes four and so code 3.
        if ((w.clrMatrix == 1 ? w.clrYgbr : w.clrYrgb) == 0)
            return 3;
        return ch_ok ? channel_count(w.displayCh) - 1 : print_bad("ERROR!!:\n");
    case 3:
        // Filter 0 draws one composite trace; the other filters draw two, side by side or
        // overlaid.
        return w.filterComposit == 0 ? 0 : 1;
    }
    return ch_ok ? channel_count(w.displayCh) - 1 : print_bad("ERROR!!<1>:\n");
}

int display_type(short w)
{
    const short mode = mode_of(w);
    // The board type comes before the mode, as the same mode number gives other codes on other
    // units. SDI and MPEG units leave this switch for modes other than 0 and 1 and share the table
    // below; composite units and the rest are settled here.
    switch (board_type(w)) {
    case BOARD_SDI:
        if (mode == 0)
            return waveform_os(preset(w).pstWfm);
        // Vector settings 2 and 3 take the code that picture mode 2 has, not the vector code 4.
        if (mode == 1)
            return preset(w).pstVector.modeVec5bar == 2 || preset(w).pstVector.modeVec5bar == 3 ? 5 : 4;
        break;
    case BOARD_MPEG:
        if (mode == 0)
            return waveform_os(preset(w).pstMpegWfm);
        if (mode == 1)
            return 4;
        break;
    case BOARD_CS:
        if (mode == 1 || mode == 2)
            return mode == 1 ? 4 : 5;
        return special_form_of(preset(w).pstAnalogWfm) == 1 ? 3 : 0;
    default:
        // A unit that is none of the three video types has code 6 in every mode; alloc_bit relies
        // on it to recognise audio.
        return 6;
    }
    switch (mode) {
    case 2:
        return 5;
    case 3:
    case 5:
    case 6:
        return 6;
    }
    // Reached by SDI and MPEG units in the modes not listed, such as mode 4.
    return 7;
}

// ---- cfg1 fields --------------------------------------------------------------------

int disp_field(DispTwin twin, short w)
{
    return with_records(twin, w, [&](const auto &f, const auto &, const auto &) {
        // A field can be picked only where a vertical sweep shows a single one: sweepModeV 0, or 1
        // with the overlay on. Otherwise the bit is 0, whatever sweepField still holds.
        const bool one_field = f.sweepModeV == 0 || (f.sweepModeV == 1 && f.overlaySel == 1);
        return mode_of(w) == 0 && v_sweep(f) && one_field ? f.sweepField & 1 : 0;
    });
}

int disp_blk_avt(DispTwin twin, short w)
{
    return with_records(twin, w, [&](const auto &f, const auto &, const auto &) {
        return disp_blk_avt_field(w, f.sweepMode, f.sweepMagH, f.clrMatrix == 3, disp_four_y_parade(w, twin));
    });
}

int disp_mode(DispTwin twin, short w)
{
    return with_records(twin, w, [&](const auto &f, const auto &, const auto &) {
        // An overlay or a filtered composite display overrides the sweep setting; disp_mode_field
        // then clears the low bit of the mode.
        const bool forced = f.overlaySel == 1 || (f.clrMatrix == 3 && f.filterComposit != 0);
        return disp_mode_field(w, f.sweepMode, f.sweepModeH, f.sweepModeV, forced, disp_four_y_parade(w, twin));
    });
}

// ---- cfg2 fields --------------------------------------------------------------------

int alloc_bit(DispTwin twin, short w)
{
    unsigned long cfg1;
    // The display type is taken from the register, not worked out again, so disp_mem_cfg1_os has
    // to run before the two alloc fields are set. After a change from waveform to audio in the
    // other order, the old type would still decide the bit.
    if (disp_mem_in(twin, w, MEM_CFG1, &cfg1) < 0)
        return BAD;
    const short t = board_type(w);
    // An SDI or MPEG unit counts as audio in mode 3. The type must be checked as well, since code
    // 6 also stands for modes 5 and 6 of these units and for every other kind of board.
    const bool audio = t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD || ((t == BOARD_SDI || t == BOARD_MPEG) && mode_of(w) == 3);
    return (cfg1 & 7) == 6 && audio ? 0 : 1;
}

bool line_select_on(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    switch (mode_of(w)) {
    case 0:
        // Setting 0 means that line selection is on. A vertical sweep has none, whatever the
        // setting.
        return p.pstWfm.lineSelect == 0 && p.pstWfm.sweepMode != 1;
    case 1:
        // Vector display 2 has no line selection.
        return p.pstVector.lineSelect == 0 && p.pstVector.modeVec5bar != 2;
    case 2:
        return p.pstPicture.lineSelect == 0;
    }
    return false;
}

// Bit 0 horizontal, bit 1 vertical blanking removed.
int blanking_removed(DispTwin twin, short w)
{
    return with_records(twin, w, [&](const auto &f, const auto &, const auto &pic) {
        const short mode = mode_of(w);
        if (mode == 0) {
            // A horizontal sweep at magnification 4 keeps both blankings and ignores blkNormal.
            // The exceptions are the same as in disp_blk_avt_field, where a composite matrix or
            // the parade cancels this magnification too.
            if (!v_sweep(f) && f.sweepMagH == 4 && f.clrMatrix != 3 && !disp_four_y_parade(w, twin))
                return 0;
            if (f.clrMatrix == 3) {
                // Composite offers two choices: 0 removes both blankings, 1 only the horizontal
                // one.
                static const int composite[] = {3, 1};
                return f.blkComposit >= 0 && f.blkComposit <= 1 ? composite[f.blkComposit] : print_bad("ERROR!!:\n");
            }
            // The setting counts the opposite way to the bits: 0 removes both, 1 the vertical, 2
            // the horizontal and 3 neither.
            static const int normal[] = {3, 2, 1, 0};
            return f.blkNormal >= 0 && f.blkNormal <= 3 ? normal[f.blkNormal] : print_bad("ERROR!!:\n");
        }
        // Picture size 2 keeps the blanking in view; every other picture size and mode removes
        // both.
        return mode == 2 && pic.size == 2 ? 0 : 3;
    });
}

int filter_bit(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    switch (mode_of(w)) {
    case 0:
        // Returns before filterNormal is checked, so a bad value there is no error with a
        // composite matrix.
        if (p.pstWfm.clrMatrix == 3)
            return 0;
        return p.pstWfm.filterNormal == 0 || p.pstWfm.filterNormal == 1 ? p.pstWfm.filterNormal : print_bad("ERROR!!:\n");
    case 1:
        // The bit is on for every vector display except vector setting 3 of an SDI unit with
        // cieFilter at 1.
        return board_type(w) == BOARD_SDI && p.pstVector.cieFilter == 1 && p.pstVector.modeVec5bar == 3 ? 0 : 1;
    }
    return 0;
}

// The composite decoding of a composite waveform or vector: PAL, and NTSC with 7.5 % setup.
struct Composite {
    bool pal, setup;
};

Composite composite(DispTwin twin, short w)
{
    // Both stay unset when nothing composite is shown; the lambda's result says whether they may
    // be read.
    int16_t fmt, setup;
    const bool decoded = with_records(twin, w, [&](const auto &f, const auto &v, const auto &) {
        if (mode_of(w) == 0 && f.clrMatrix == 3)
            fmt = f.clrCmpFmt, setup = f.clrSetup;
        else if (mode_of(w) == 1 && v.clrMatrix == 1)
            fmt = v.clrCmpFmt, setup = v.clrSetup;
        else
            return false;
        return true;
    });
    if (!decoded)
        return {false, false};
    bool pal = fmt == 2;
    // Formats 1 and 2 are fixed choices; any other value follows the input signal through
    // make_ntsc_pal.
    if (fmt != 1 && fmt != 2) {
        unsigned short type;
        make_ntsc_pal(w, &type, twin);
        pal = type == 1;
    }
    // Setup is dropped for PAL: format 2 with clrSetup 1 gives PAL without setup.
    return {pal, !pal && setup == 1};
}

// ---- cfg3 trace sources -------------------------------------------------------------

// The four trace sources; false (printed) for a `displayCh` out of range.
// An MPEG unit's composite matrix draws its filtered traces from other sources.
bool trace_sources(DispTwin twin, short w, int (&t)[4])
{
    return with_records(twin, w, [&](const auto &f, const auto &vec, const auto &) {
        // Cleared first, so that a trace not named below has source 0 and not a leftover value.
        for (int &x : t)
            x = 0;
        // Packs the shown components into the first traces. With displayCh 5 the positions are 1
        // and 2, so the RGB order {5, 3, 4} gives sources 3, 4, 0.
        auto channels = [&](const int (&comp)[3]) {
            if (f.displayCh < 0 || f.displayCh > 6) {
                printf("ERROR!!:\n");
                return false;
            }
            for (int i = 0; i < 3; i++)
                if (SHOWN_CHANNELS[f.displayCh][i] >= 0)
                    t[i] = comp[SHOWN_CHANNELS[f.displayCh][i]];
            return true;
        };
        // Takes at most four sources, the size of t; it has no check of its own.
        auto set = [&](std::initializer_list<int> v) {
            int i = 0;
            for (int x : v)
                t[i++] = x;
            return true;
        };
        // The same source codes serve GBR and RGB: 3, 4 and 5 are G, B and R, and only their order
        // differs.
        static const int YCBCR[3] = {0, 1, 2}, GBR[3] = {3, 4, 5}, RGB[3] = {5, 3, 4};
        const bool mpeg = twin == TWIN_MPEG;
        switch (mode_of(w)) {
        case 0: {
            const int16_t sf = special_form_of(f);
            if (sf == 1)
                return set({11, 12});
            if (sf == 3) {
                // Trace k follows the matrix of window k, not that of the window being set, so a
                // matrix change in any of the four windows calls for these words to be written
                // again.
                for (short k = 0; k < 4; k++)
                    t[k] = with_records(twin, k, [](const auto &x, const auto &, const auto &) { return x.clrMatrix; }) == 3
                           ? 9
                           : 0;
                return true;
            }
            switch (f.clrMatrix) {
            case 1:
                // Here all four traces are in use and displayCh is not looked at, which agrees
                // with code 3 from waveform_os.
                return f.clrYgbr == 0 ? set({0, 3, 4, 5}) : channels(GBR);
            case 2:
                return f.clrYrgb == 0 ? set({0, 5, 3, 4}) : channels(RGB);
            case 3:
                // Only as many of these sources are drawn as the display type allows; with filter
                // 0 that is the first.
                if (f.filterComposit == 0)
                    return set({9, 9, 9});
                if (f.filterComposit == 1)
                    return mpeg ? set({9, 6, 9}) : set({9, 13, 9});
                return mpeg ? set({6, 10}) : set({13, 10});
            }
            return channels(YCBCR);
        }
        case 1:
            return vec.clrMatrix == 1 ? set({7, 8}) : set({1, 2});
        }
        // Pictures and the remaining modes get the three plain components.
        return set({0, 1, 2});
    });
}

}  // namespace

uint16_t disp_window_ft(DispTwin twin, short window)
{
    // 0xFFFF stands for no format and is kept for a window outside 0..3.
    if (!valid_window(window))
        return 0xFFFF;
    const PRESET_DATA_ST &p = preset(window);
    const short slot = p.pstDisplay.inputNo;
    switch (twin) {
    case TWIN_CS:
        // Needs two lookups: the input number is itself a setting of the slot, so the first call
        // fetches the configuration and the second the format of the input it names.
        return disp_slot_input(slot, disp_slot_input(slot, 0).cfg.pstAnalogConfig.inputCh).ft;
    case TWIN_MPEG:
        return disp_slot_input(slot, p.pstMpegWfm.inputCh).ft;
    default:
        return disp_slot_input(slot, p.pstWfm.inputCh).ft;
    }
}

// Every single-field setter ends here. Bits outside the mask are written back as read, so fields
// of one word can be set one by one; a failed read stops before the write.
int disp_mem_set_field(DispTwin twin, short window, unsigned long offset, uint16_t mask, int value)
{
    if (value == BAD)
        return -1;
    unsigned long v;
    if (disp_mem_in(twin, window, offset, &v) < 0)
        return -1;
    int shift = 0;
    // The lowest set bit of the mask is where the field starts, so the mask must not be 0. Mask
    // 0x0C00 gives shift 10, and value 2 becomes 0x0800. Value bits that do not fit the mask are
    // cut off.
    while (!((mask >> shift) & 1))
        shift++;
    v = (v & ~(unsigned long)mask & 0xFFFF) | (((unsigned long)value << shift) & mask);
    return disp_mem_out(twin, window, offset, &v);
}

int disp_mem_write_word(DispTwin twin, short window, unsigned long offset, uint16_t value)
{
    unsigned long v;
    // The word read is replaced as a whole, but a failed read still prevents the write.
    if (disp_mem_in(twin, window, offset, &v) < 0)
        return -1;
    v = value;
    return disp_mem_out(twin, window, offset, &v);
}

int disp_blk_avt_field(short window, int16_t sweepMode, int16_t sweepMagH, bool composite_matrix, bool parade)
{
    // The field is for horizontal waveform sweeps alone; a vertical sweep, another mode or the
    // parade sets it to 0.
    if (sweepMode == 1 || mode_of(window) != 0 || parade)
        return 0;
    int mag = sweepMagH;
    // A composite matrix accepts magnification 3 but not 4: sweepMagH 4 becomes 0 and gives field
    // value 0 instead of 2.
    if (composite_matrix && mag != 0 && mag != 3)
        mag = 0;
    return mag == 3 ? 1 : mag == 4 ? 2 : 0;
}

// Bit 1 tells a vertical sweep from a horizontal one and bit 0 is the low bit of that sweep's own
// mode setting. A vertical sweep with sweepModeV 1 gives 3, or 2 when forced; the parade clears
// bit 0 in the same way.
int disp_mode_field(short window, int16_t sweepMode, int16_t sweepModeH, int16_t sweepModeV, bool forced, bool parade)
{
    if (mode_of(window) != 0)
        return 0;
    if (parade)
        return sweepMode == 1 ? 2 : 0;
    if (sweepMode == 1)
        return forced ? 2 : (sweepModeV & 1) + 2;
    return forced ? 0 : sweepModeH & 1;
}

short disp_special_form(short window, DispTwin twin)
{
    if (!valid_window(window))
        return 0;
    // Composite units have their own waveform record, which with_records does not hand out.
    if (twin == TWIN_CS)
        return special_form_of(preset(window).pstAnalogWfm);
    return with_records(twin, window, [](const auto &f, const auto &, const auto &) { return special_form_of(f); });
}

bool disp_four_y_parade(short window, DispTwin twin)
{
    if (!single_layout())
        return false;
    // The composite records name the parade 1, the SDI and MPEG ones 3.
    const int16_t parade = twin == TWIN_CS ? 1 : 3;
    // The window on display is tested along with the one asked about, so in the single layout a
    // parade there also governs the fields of the other windows.
    for (short x : {window, last_mem->lstPanel.displayNo}) {
        if (!valid_window(x) || mode_of(x) != 0)
            continue;
        const int16_t sp = twin == TWIN_CS ? preset(x).pstAnalogWfm.spSingle
                                           : with_records(twin, x, [](const auto &f, const auto &, const auto &) {
                                                 return f.spSingle;
                                             });
        if (sp == parade)
            return true;
    }
    return false;
}

// ---- classifiers ----------------------------------------------------------------------

int make_os(short window, unsigned long *mb)
{
    if (!valid_window(window))
        return -1;
    // On failure *mb is left alone, so a caller must check the result before using it.
    const int os = display_type(window);
    if (os == BAD)
        return -1;
    *mb = (unsigned long)os;
    return 0;
}

unsigned short disp_pal_family(short row)
{
    static const short PAL_ROWS[] = {4, 5, 10, 15, 18, 22, 24, 29, 30, 35, 42, 43, 48, 53, 56, 63, 64};
    // A row outside the table counts as PAL. Of the valid rows only those listed do: row 22 gives
    // 1, row 19 gives 0.
    if (row < 0 || row >= FORMAT_ROWS)
        return 1;
    for (short r : PAL_ROWS)
        if (r == row)
            return 1;
    return 0;
}

// An invalid window is passed on as row FORMAT_ROWS, just past the table, and so yields 1. The
// result is 0 in every case and carries no error.
int make_ntsc_pal(short window, unsigned short *type, DispTwin twin)
{
    *type = disp_pal_family(valid_window(window) ? GetFt2Fmt(window, (short)disp_window_ft(twin, window)) : FORMAT_ROWS);
    return 0;
}

// ---- format word and cfg1 ----------------------------------------------------------------

int disp_mem_ft(DispTwin twin, short window)
{
    if (!valid_window(window))
        return -1;
    // Each family sends its own unit's word; the SDI one also a composite or MPEG unit's.
    const short t = board_type(window);
    const bool own = twin == TWIN_CS ? t == BOARD_CS
                     : twin == TWIN_MPEG ? t == BOARD_MPEG
                                         : t == BOARD_SDI || t == BOARD_CS || t == BOARD_MPEG;
    // A board of another family gets format word 0, which replaces the word of the unit shown
    // before.
    unsigned long v = own ? disp_window_ft(twin, window) : 0;
    return disp_mem_out(twin, window, MEM_FT, &v);
}

int disp_mem_cfg1_disp_field(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG1, 0x1000, disp_field(twin, window)) : -1;
}

int disp_mem_cfg1_disp_blk_avt(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG1, 0x0C00, disp_blk_avt(twin, window)) : -1;
}

int disp_mem_cfg1_disp_mode(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG1, 0x0300, disp_mode(twin, window)) : -1;
}

int disp_mem_cfg1_multi(DispTwin twin, short window)
{
    // Depends on the layout and not on the window's settings, so a layout change has to be written
    // to each window's bank.
    return set_field(twin, window, MEM_CFG1, 0x0080, single_layout() ? 0 : 1);
}

int disp_mem_cfg1_disp_ab_ovlay(DispTwin twin, short window)
{
    // Marks special form 2, for which waveform_os and trace_sources have no case of their own;
    // they go on by matrix and channels.
    return valid_window(window) ? set_field(twin, window, MEM_CFG1, 0x0008, disp_special_form(window, twin) == 2) : -1;
}

int disp_mem_cfg1_os(DispTwin twin, short window)
{
    unsigned long os;
    // An out-of-range channel setting ends here too, and the old display type stays in the
    // register.
    if (make_os(window, &os) < 0) {
        printf("ERROR!!:c_core_act_plt_mem:c_core_act_%s_mem_cfg1_os()\n", disp_twin_name(twin));
        return -1;
    }
    return set_field(twin, window, MEM_CFG1, 0x0007, (int)os);
}

// ---- cfg2 ------------------------------------------------------------------------------------

int disp_mem_cfg2_alloc_x(DispTwin twin, short window)
{
    // Reads the display type back from cfg1, so it belongs after disp_mem_cfg1_os; the same holds
    // for the y bit.
    return valid_window(window) ? set_field(twin, window, MEM_CFG2, 0x8000, alloc_bit(twin, window)) : -1;
}

int disp_mem_cfg2_alloc_y(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG2, 0x4000, alloc_bit(twin, window)) : -1;
}

int disp_mem_cfg2_vbk_hvk(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG2, 0x0300, blanking_removed(twin, window)) : -1;
}

int disp_mem_cfg2_pre_interpo(DispTwin twin, short window) { return set_field(twin, window, MEM_CFG2, 0x0080, 1); }
int disp_mem_cfg2_interpo(DispTwin twin, short window) { return set_field(twin, window, MEM_CFG2, 0x0040, 1); }

int disp_mem_cfg2_cmpst_setup(DispTwin twin, short window)
{
    // The setup also depends on the PAL decision, so a change of composite format needs this bit
    // written as well as the format bit.
    return valid_window(window) ? set_field(twin, window, MEM_CFG2, 0x0002, composite(twin, window).setup) : -1;
}

int disp_mem_cfg2_cmpst_fmt(DispTwin twin, short window)
{
    return valid_window(window) ? set_field(twin, window, MEM_CFG2, 0x0001, composite(twin, window).pal) : -1;
}

int c_core_act_sdi_mem_ft(short window) { return disp_mem_ft(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_disp_field(short window) { return disp_mem_cfg1_disp_field(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_disp_blk_avt(short window) { return disp_mem_cfg1_disp_blk_avt(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_disp_mode(short window) { return disp_mem_cfg1_disp_mode(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_multi(short window) { return disp_mem_cfg1_multi(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_disp_ab_ovlay(short window) { return disp_mem_cfg1_disp_ab_ovlay(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg1_os(short window) { return disp_mem_cfg1_os(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_alloc_x(short window) { return disp_mem_cfg2_alloc_x(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_alloc_y(short window) { return disp_mem_cfg2_alloc_y(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_vbk_hvk(short window) { return disp_mem_cfg2_vbk_hvk(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_pre_interpo(short window) { return disp_mem_cfg2_pre_interpo(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_interpo(short window) { return disp_mem_cfg2_interpo(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_cmpst_setup(short window) { return disp_mem_cfg2_cmpst_setup(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg2_cmpst_fmt(short window) { return disp_mem_cfg2_cmpst_fmt(TWIN_SDI, window); }

int c_core_act_sdi_mem_cfg2_line_sel(short window)
{
    if (!valid_window(window))
        return -1;
    const bool on = line_select_on(window);
    // The analog output is told of a selected line in every mode, pictures included, whereas the
    // bank's own bit stays 0 for a picture.
    c_core_analog_output_line_sel(window, on ? 0x1000 : 0);
    // The picture's selected line is marked by the image side, not drawn alone.
    return set_field(TWIN_SDI, window, MEM_CFG2, 0x1000, on && mode_of(window) != 2);
}

// The counterpart of filter_bit for callers that pass the setting in; it has neither the composite
// matrix case nor the cieFilter one.
int disp_twin_filter_bit(short window, int16_t filterNormal)
{
    switch (mode_of(window)) {
    case 0:
        return filterNormal == 0 || filterNormal == 1 ? filterNormal : print_bad("ERROR!!:\n");
    case 1:
        return 1;
    }
    return 0;
}

// The same rule as line_select_on with the settings passed in, except that every vector display
// can have a selected line.
bool disp_twin_line_select(short window, int16_t wfm, int16_t sweepMode, int16_t vector, int16_t picture)
{
    switch (mode_of(window)) {
    case 0:
        return wfm == 0 && sweepMode != 1;
    case 1:
        return vector == 0;
    case 2:
        return picture == 0;
    }
    return false;
}

int c_core_act_sdi_mem_cfg2_filter(short window)
{
    return valid_window(window) ? set_field(TWIN_SDI, window, MEM_CFG2, 0x0010, filter_bit(window)) : -1;
}

// ---- selected line and trace sources ----------------------------------------------------------

short disp_selected_line(short window, DispTwin twin)
{
    // The return type is spelled out because the line fields and the plain 0 would otherwise
    // deduce different types.
    return with_records(twin, window, [&](const auto &f, const auto &v, const auto &pic) -> short {
        switch (mode_of(window)) {
        case 0:
            return f.lineValue;
        case 1:
            return v.lineValue;
        case 2:
            return pic.lineValue;
        case 4:
            // Mode 4 takes its line from the SDI status record, for the MPEG twin as well.
            return preset(window).pstStatSdi.dumpFdValueLine;
        }
        return 0;
    });
}

int disp_mem_line_sel(DispTwin twin, short window)
{
    if (!valid_window(window))
        return -1;
    const short line = disp_selected_line(window, twin);
    // Cast to 16 bits first, so that a negative line is not sign-extended into the upper bits.
    unsigned long v = (uint16_t)line;
    if (disp_mem_out(twin, window, MEM_LINE, &v) < 0)
        return -1;
    // Comes after the bank write, so the analog output keeps its old line when that write fails.
    c_core_analog_output_line_sel_value(window, line);
    return 0;
}

int disp_mem_cfg3_mtx(DispTwin twin, short window)
{
    int t[4];
    // The sources are complete before anything is written; a bad displayCh leaves both words as
    // they were.
    if (!valid_window(window) || !trace_sources(twin, window, t))
        return -1;
    return disp_mem_cfg3_write(twin, window, t);
}

int disp_mem_cfg3_write(DispTwin twin, short window, const int (&t)[4])
{
    // Two sources share a word, the first in the low byte: 9, 13, 9, 0 are written as 0x0D09 and
    // 0x0009. If the first word fails the second is not tried.
    if (disp_mem_write_word(twin, window, MEM_CFG3_12, (uint16_t)((t[0] & 0xFF) | (t[1] & 0xFF) << 8)) < 0)
        return -1;
    return disp_mem_write_word(twin, window, MEM_CFG3_34, (uint16_t)((t[2] & 0xFF) | (t[3] & 0xFF) << 8));
}

int c_core_act_sdi_mem_line_sel(short window) { return disp_mem_line_sel(TWIN_SDI, window); }
int c_core_act_sdi_mem_cfg3_mtx(short window) { return disp_mem_cfg3_mtx(TWIN_SDI, window); }
