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
const int BAD = -1;  // a setting out of range

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short mode_of(short w) { return preset(w).pstDisplay.mode; }
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }
bool single_layout(void) { return last_mem->lstPanel.displayMultiSel == 1; }
uint16_t format_word(short w) { return disp_slot_input(preset(w).pstDisplay.inputNo, preset(w).pstWfm.inputCh).ft; }

template <typename W>
int16_t special_form_of(const W &wfm)
{
    return single_layout() ? wfm.spSingle : wfm.spMulti;
}

bool v_sweep(const T_WFM &w) { return w.sweepMode == 1; }

// Reads a word, replaces the field `mask` with `value` and writes it back.
int set_field(short window, unsigned long offset, uint16_t mask, int value)
{
    if (value == BAD)
        return -1;
    unsigned long v;
    if (c_core_act_sdi_mem_in(window, offset, &v) < 0)
        return -1;
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    v = (v & ~(unsigned long)mask & 0xFFFF) | (((unsigned long)value << shift) & mask);
    return c_core_act_sdi_mem_out(window, offset, &v);
}

int print_bad(const char *text)
{
    printf("%s", text);
    return BAD;
}

// Channels of `displayCh` 0..6 as component positions (-1 none).
const int8_t SHOWN_CHANNELS[7][3] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {0, 1, -1},
                                     {0, 2, -1},  {1, 2, -1},  {0, 1, 2}};

int channel_count(int16_t displayCh) { return displayCh <= 2 ? 1 : displayCh <= 5 ? 2 : 3; }

// The waveform's display-type code, from an SDI or MPEG waveform record.
template <typename W>
int waveform_os(const W &w)
{
    const int16_t sf = special_form_of(w);
    if (sf == 1)
        return 1;
    if (sf == 3)
        return 3;
    const bool ch_ok = w.displayCh >= 0 && w.displayCh <= 6;
    switch (w.clrMatrix) {
    case 1:
    case 2:
        if ((w.clrMatrix == 1 ? w.clrYgbr : w.clrYrgb) == 0)
            return 3;
        return ch_ok ? channel_count(w.displayCh) - 1 : print_bad("ERROR!!:\n");
    case 3:
        return w.filterComposit == 0 ? 0 : 1;
    }
    return ch_ok ? channel_count(w.displayCh) - 1 : print_bad("ERROR!!<1>:\n");
}

int display_type(short w)
{
    const short mode = mode_of(w);
    switch (board_type(w)) {
    case BOARD_SDI:
        if (mode == 0)
            return waveform_os(preset(w).pstWfm);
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
    return 7;
}

// ---- cfg1 fields --------------------------------------------------------------------

int disp_field(short w)
{
    const T_WFM &f = preset(w).pstWfm;
    const bool one_field = f.sweepModeV == 0 || (f.sweepModeV == 1 && f.overlaySel == 1);
    return mode_of(w) == 0 && v_sweep(f) && one_field ? f.sweepField & 1 : 0;
}

int disp_blk_avt(short w)
{
    const T_WFM &f = preset(w).pstWfm;
    if (v_sweep(f) || mode_of(w) != 0 || disp_four_y_parade(w))
        return 0;
    int mag = f.sweepMagH;
    if (f.clrMatrix == 3 && mag != 0 && mag != 3)
        mag = 0;
    return mag == 3 ? 1 : mag == 4 ? 2 : 0;
}

int disp_mode(short w)
{
    const T_WFM &f = preset(w).pstWfm;
    if (mode_of(w) != 0)
        return 0;
    if (disp_four_y_parade(w))
        return v_sweep(f) ? 2 : 0;
    const bool forced = f.overlaySel == 1 || (f.clrMatrix == 3 && f.filterComposit != 0);
    if (v_sweep(f))
        return forced ? 2 : (f.sweepModeV & 1) + 2;
    return forced ? 0 : f.sweepModeH & 1;
}

// ---- cfg2 fields --------------------------------------------------------------------

int alloc_bit(short w)
{
    unsigned long cfg1;
    if (c_core_act_sdi_mem_in(w, MEM_CFG1, &cfg1) < 0)
        return BAD;
    const short t = board_type(w);
    const bool audio = t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD || ((t == BOARD_SDI || t == BOARD_MPEG) && mode_of(w) == 3);
    return (cfg1 & 7) == 6 && audio ? 0 : 1;
}

bool line_select_on(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    switch (mode_of(w)) {
    case 0:
        return p.pstWfm.lineSelect == 0 && p.pstWfm.sweepMode != 1;
    case 1:
        return p.pstVector.lineSelect == 0 && p.pstVector.modeVec5bar != 2;
    case 2:
        return p.pstPicture.lineSelect == 0;
    }
    return false;
}

// Bit 0 horizontal, bit 1 vertical blanking removed.
int blanking_removed(short w)
{
    const T_WFM &f = preset(w).pstWfm;
    const short mode = mode_of(w);
    if (mode == 0) {
        if (!v_sweep(f) && f.sweepMagH == 4 && f.clrMatrix != 3 && !disp_four_y_parade(w))
            return 0;
        if (f.clrMatrix == 3) {
            static const int composite[] = {3, 1};
            return f.blkComposit >= 0 && f.blkComposit <= 1 ? composite[f.blkComposit] : print_bad("ERROR!!:\n");
        }
        static const int normal[] = {3, 2, 1, 0};
        return f.blkNormal >= 0 && f.blkNormal <= 3 ? normal[f.blkNormal] : print_bad("ERROR!!:\n");
    }
    return mode == 2 && preset(w).pstPicture.size == 2 ? 0 : 3;
}

int filter_bit(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    switch (mode_of(w)) {
    case 0:
        if (p.pstWfm.clrMatrix == 3)
            return 0;
        return p.pstWfm.filterNormal == 0 || p.pstWfm.filterNormal == 1 ? p.pstWfm.filterNormal : print_bad("ERROR!!:\n");
    case 1:
        return board_type(w) == BOARD_SDI && p.pstVector.cieFilter == 1 && p.pstVector.modeVec5bar == 3 ? 0 : 1;
    }
    return 0;
}

// The composite decoding of a composite waveform or vector: PAL, and NTSC with 7.5 % setup.
struct Composite {
    bool pal, setup;
};

Composite composite(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    int16_t fmt, setup;
    if (mode_of(w) == 0 && p.pstWfm.clrMatrix == 3)
        fmt = p.pstWfm.clrCmpFmt, setup = p.pstWfm.clrSetup;
    else if (mode_of(w) == 1 && p.pstVector.clrMatrix == 1)
        fmt = p.pstVector.clrCmpFmt, setup = p.pstVector.clrSetup;
    else
        return {false, false};
    bool pal = fmt == 2;
    if (fmt != 1 && fmt != 2) {
        unsigned short type;
        make_ntsc_pal(w, &type);
        pal = type == 1;
    }
    return {pal, !pal && setup == 1};
}

// ---- cfg3 trace sources -------------------------------------------------------------

// The four trace sources; false (printed) for a `displayCh` out of range.
bool trace_sources(short w, int (&t)[4])
{
    for (int &x : t)
        x = 0;
    const PRESET_DATA_ST &p = preset(w);
    const T_WFM &f = p.pstWfm;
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
    auto set = [&](std::initializer_list<int> v) {
        int i = 0;
        for (int x : v)
            t[i++] = x;
        return true;
    };
    static const int YCBCR[3] = {0, 1, 2}, GBR[3] = {3, 4, 5}, RGB[3] = {5, 3, 4};
    switch (mode_of(w)) {
    case 0: {
        const int16_t sf = disp_special_form(w);
        if (sf == 1)
            return set({11, 12});
        if (sf == 3) {
            for (short k = 0; k < 4; k++)
                t[k] = preset(k).pstWfm.clrMatrix == 3 ? 9 : 0;
            return true;
        }
        switch (f.clrMatrix) {
        case 1:
            return f.clrYgbr == 0 ? set({0, 3, 4, 5}) : channels(GBR);
        case 2:
            return f.clrYrgb == 0 ? set({0, 5, 3, 4}) : channels(RGB);
        case 3:
            return f.filterComposit == 0 ? set({9, 9, 9}) : f.filterComposit == 1 ? set({9, 13, 9}) : set({13, 10});
        }
        return channels(YCBCR);
    }
    case 1:
        return p.pstVector.clrMatrix == 1 ? set({7, 8}) : set({1, 2});
    }
    return set({0, 1, 2});
}

int write_word(short window, unsigned long offset, uint16_t value)
{
    unsigned long v;
    if (c_core_act_sdi_mem_in(window, offset, &v) < 0)
        return -1;
    v = value;
    return c_core_act_sdi_mem_out(window, offset, &v);
}

}  // namespace

short disp_special_form(short window)
{
    return valid_window(window) ? special_form_of(preset(window).pstWfm) : 0;
}

bool disp_four_y_parade(short window)
{
    if (!single_layout())
        return false;
    for (short x : {window, last_mem->lstPanel.displayNo})
        if (valid_window(x) && mode_of(x) == 0 && preset(x).pstWfm.spSingle == 3)
            return true;
    return false;
}

// ---- classifiers ----------------------------------------------------------------------

int make_os(short window, unsigned long *mb)
{
    if (!valid_window(window))
        return -1;
    const int os = display_type(window);
    if (os == BAD)
        return -1;
    *mb = (unsigned long)os;
    return 0;
}

unsigned short disp_pal_family(short row)
{
    static const short PAL_ROWS[] = {4, 5, 10, 15, 18, 22, 24, 29, 30, 35, 42, 43, 48, 53, 56, 63, 64};
    if (row < 0 || row >= FORMAT_ROWS)
        return 1;
    for (short r : PAL_ROWS)
        if (r == row)
            return 1;
    return 0;
}

int make_ntsc_pal(short window, unsigned short *type)
{
    *type = disp_pal_family(valid_window(window) ? GetFt2Fmt(window, (short)format_word(window)) : FORMAT_ROWS);
    return 0;
}

// ---- format word and cfg1 ----------------------------------------------------------------

int c_core_act_sdi_mem_ft(short window)
{
    if (!valid_window(window))
        return -1;
    const short t = board_type(window);
    unsigned long v = t == BOARD_SDI || t == BOARD_CS || t == BOARD_MPEG ? format_word(window) : 0;
    return c_core_act_sdi_mem_out(window, MEM_FT, &v);
}

int c_core_act_sdi_mem_cfg1_disp_field(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x1000, disp_field(window)) : -1;
}

int c_core_act_sdi_mem_cfg1_disp_blk_avt(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x0C00, disp_blk_avt(window)) : -1;
}

int c_core_act_sdi_mem_cfg1_disp_mode(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x0300, disp_mode(window)) : -1;
}

int c_core_act_sdi_mem_cfg1_multi(short window) { return set_field(window, MEM_CFG1, 0x0080, single_layout() ? 0 : 1); }

int c_core_act_sdi_mem_cfg1_disp_ab_ovlay(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG1, 0x0008, disp_special_form(window) == 2) : -1;
}

int c_core_act_sdi_mem_cfg1_os(short window)
{
    unsigned long os;
    if (make_os(window, &os) < 0) {
        printf("ERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_cfg1_os()\n");
        return -1;
    }
    return set_field(window, MEM_CFG1, 0x0007, (int)os);
}

// ---- cfg2 ------------------------------------------------------------------------------------

int c_core_act_sdi_mem_cfg2_alloc_x(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x8000, alloc_bit(window)) : -1;
}

int c_core_act_sdi_mem_cfg2_alloc_y(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x4000, alloc_bit(window)) : -1;
}

int c_core_act_sdi_mem_cfg2_line_sel(short window)
{
    if (!valid_window(window))
        return -1;
    const bool on = line_select_on(window);
    c_core_analog_output_line_sel(window, on ? 0x1000 : 0);
    // The picture's selected line is marked by the image side, not drawn alone.
    return set_field(window, MEM_CFG2, 0x1000, on && mode_of(window) != 2);
}

int c_core_act_sdi_mem_cfg2_vbk_hvk(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0300, blanking_removed(window)) : -1;
}

int c_core_act_sdi_mem_cfg2_pre_interpo(short window) { return set_field(window, MEM_CFG2, 0x0080, 1); }
int c_core_act_sdi_mem_cfg2_interpo(short window) { return set_field(window, MEM_CFG2, 0x0040, 1); }

int c_core_act_sdi_mem_cfg2_filter(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0010, filter_bit(window)) : -1;
}

int c_core_act_sdi_mem_cfg2_cmpst_setup(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0002, composite(window).setup) : -1;
}

int c_core_act_sdi_mem_cfg2_cmpst_fmt(short window)
{
    return valid_window(window) ? set_field(window, MEM_CFG2, 0x0001, composite(window).pal) : -1;
}

// ---- selected line and trace sources ----------------------------------------------------------

short disp_selected_line(short window)
{
    const PRESET_DATA_ST &p = preset(window);
    switch (mode_of(window)) {
    case 0:
        return p.pstWfm.lineValue;
    case 1:
        return p.pstVector.lineValue;
    case 2:
        return p.pstPicture.lineValue;
    case 4:
        return p.pstStatSdi.dumpFdValueLine;
    }
    return 0;
}

int c_core_act_sdi_mem_line_sel(short window)
{
    if (!valid_window(window))
        return -1;
    const short line = disp_selected_line(window);
    unsigned long v = (uint16_t)line;
    if (c_core_act_sdi_mem_out(window, MEM_LINE, &v) < 0)
        return -1;
    c_core_analog_output_line_sel_value(window, line);
    return 0;
}

int c_core_act_sdi_mem_cfg3_mtx(short window)
{
    int t[4];
    if (!valid_window(window) || !trace_sources(window, t))
        return -1;
    if (write_word(window, MEM_CFG3_12, (uint16_t)((t[0] & 0xFF) | (t[1] & 0xFF) << 8)) < 0)
        return -1;
    return write_word(window, MEM_CFG3_34, (uint16_t)((t[2] & 0xFF) | (t[3] & 0xFF) << 8));
}
