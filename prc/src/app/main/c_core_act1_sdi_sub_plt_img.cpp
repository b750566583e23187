// The display board's image register banks: which banks a window's setting
// reaches in each window layout, the image mode register and its fields, the
// format and raster registers, the display masks, and the small setters of
// trace intensity and picture colour.

#include "c_core_act1_sdi_sub_plt_img.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

// ---- banks and the layout ------------------------------------------------

const unsigned long IMG_RESET = 0x70010;
const unsigned long IMG_MODE = 0x70012;
const unsigned long IMG_MODE_OWN = 0x870012;  // the mode register of the window's own bank only
const unsigned long IMG_TRACE_COLOUR = 0x70104;
const short TRACE_MULTI = 2;

// Registers every layout writes to the window's own bank only.
const unsigned long OWN_BANK_REGS[] = {0x70320, 0x70322, 0x70330, 0x70332, 0x70334, 0x70336, 0x70338, 0x7033A};

// The register of bank b named by its window-0 address: bit 15 set for the
// right column (banks 1, 3), bit 16 cleared for the lower row (banks 2, 3).
unsigned long bank_addr(int bank, unsigned long address)
{
    if (bank & 1)
        address |= 0x8000;
    if (bank & 2)
        address &= ~0x10000ul;
    return address;
}

void bank_write(int bank, unsigned long address, uint16_t value)
{
    uint32_t v = value;
    (void)io_write(IO_AREA_IMAGE_WR, (uint32_t)bank_addr(bank, address), 2, &v, 0);  // a failed send is printed there
}

bool own_bank_reg(unsigned long address)
{
    for (unsigned long a : OWN_BANK_REGS)
        if (a == address)
            return true;
    return false;
}

bool valid_window(short w) { return w >= 0 && w <= 3; }

PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short display_mode(short w) { return preset(w).pstDisplay.mode; }
short shown_window(void) { return last_mem->lstPanel.displayNo; }
// The configured board type of the window's slot, 63 without a slot.
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }

// ---- the trace colour spread -----------------------------------------------

enum : uint16_t {
    CLR_Y = 0x8332, CLR_CB = 0x8244, CLR_CR = 0x8424,
    CLR_G = 0x8242, CLR_B = 0x8225, CLR_R = 0x8422, CLR_WHITE = 0x8222,
};

struct ColourSettings {
    int16_t clrMatrix, clrYgbr, clrYrgb, displayCh, spSingle;
};

template <typename W>
ColourSettings colour_settings(const W &w)
{
    return {w.clrMatrix, w.clrYgbr, w.clrYrgb, w.displayCh, w.spSingle};
}

// The colour words of banks 0..3 when a waveform in the single layout shows
// its channels side by side, one per quadrant engine.
void spread_colours(const ColourSettings &s, uint16_t (&bank)[4])
{
    for (uint16_t &b : bank)
        b = CLR_WHITE;
    if (s.spSingle != 0)
        return;
    const uint16_t *comp;
    static const uint16_t ycbcr[] = {CLR_Y, CLR_CB, CLR_CR}, gbr[] = {CLR_G, CLR_B, CLR_R},
                          rgb[] = {CLR_R, CLR_G, CLR_B};
    if (s.clrMatrix == 0) {
        comp = ycbcr;
    } else if (s.clrMatrix == 1 || s.clrMatrix == 2) {
        comp = s.clrMatrix == 1 ? gbr : rgb;
        if ((s.clrMatrix == 1 ? s.clrYgbr : s.clrYrgb) != 1) {
            bank[0] = CLR_Y;
            for (int i = 0; i < 3; i++)
                bank[i + 1] = comp[i];
            return;
        }
    } else {
        return;
    }
    // Channels shown per `displayCh`, in component order.
    static const int8_t shown[8][3] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {0, 1, -1},
                                       {0, 2, -1},  {1, 2, -1},  {0, 1, 2},   {0, 1, 2}};
    const int8_t *ch = shown[s.displayCh >= 0 && s.displayCh <= 6 ? s.displayCh : 7];
    for (int i = 0; i < 3; i++)
        if (ch[i] >= 0)
            bank[i] = comp[ch[i]];
}

// ---- the image mode register -------------------------------------------------

const uint16_t MODE_LAYOUT = 0x0003, MODE_ALL_LINES = 0x0020, MODE_DRAW = 0x0700, MODE_ENABLE = 0x0800,
               MODE_SWEEP = 0x3000;
const short DRAW_NOTHING = 7;

short with_field(short v, uint16_t mask, int value)
{
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    return (short)(((uint16_t)v & ~mask) | (((unsigned)value << shift) & mask));
}
short drawing(short v, int mode) { return with_field(v, MODE_DRAW, mode); }

// Reads the window's mode register, sets one field, and distributes it.
void set_mode_field(short window, uint16_t mask, int value)
{
    uint16_t v;
    if (c_core_act_sdi_img_read(window, IMG_MODE, 0, v))
        c_core_act_sdi_img_mode_sub(window, IMG_MODE, with_field((short)v, mask, value));
}

// Whether window w draws the parade form of board type k (its waveform
// record's special single-layout form).
bool parade(short w, short k)
{
    if (!valid_window(w) || display_mode(w) != 0)
        return false;
    if (k == BOARD_CS)
        return preset(w).pstAnalogWfm.spSingle == 1;
    if (k == BOARD_MPEG)
        return preset(w).pstMpegWfm.spSingle == 3;
    return preset(w).pstWfm.spSingle == 3;
}

short drawing_mode_audio(short window)
{
    const T_AUDIO &a = preset(window).pstAudio;
    bool trace;
    if (disp_layout() == DISP_TWO)
        trace = a.noCh == 0 && (a.dispMode8 == 0 || a.dispMode8 == 1 || a.dispMode8 == 3 || a.dispMode8 == 4);
    else
        trace = a.noCh == 0 ? (uint16_t)a.dispMode8 <= 4 : (uint16_t)a.dispMode16 <= 1;
    return trace ? 2 : DRAW_NOTHING;
}

// The drawing mode of a window, or -1 when nothing is to be written; an
// audio window's hardware meter is set up on the way.
short drawing_mode(short window)
{
    const short t = board_type(window), mode = display_mode(window);
    if (disp_layout() == DISP_SINGLE && valid_window(shown_window()) && display_mode(shown_window()) == 5 &&
        mode == 0)
        return -1;
    const bool audio_board = t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD;
    if (t == BOARD_NONE ||
        (preset(window).pstSdiCommon.fmtSignal != 0 && !audio_board && !(t == BOARD_MPEG && mode == 3)))
        return DRAW_NOTHING;
    switch (mode) {
    case 0:
        return audio_board ? DRAW_NOTHING : 0;
    case 1: {
        if (t == BOARD_SDI) {
            const short v = preset(window).pstVector.modeVec5bar;
            return v == 1 ? DRAW_NOTHING : v == 2 ? 4 : 1;
        }
        if (t == BOARD_MPEG)
            return preset(window).pstMpegVector.modeVec5bar == 1 ? DRAW_NOTHING : 1;
        return 1;
    }
    case 2:
        return preset(window).pstPicture.mode == 6 || preset(window).pstPicture.mode == 7 ? DRAW_NOTHING : 4;
    case 3: {
        const short m = drawing_mode_audio(window);
        c_core_act_aud_sub_set_hwmeter_mode(window);
        return m;
    }
    case 4:
        return DRAW_NOTHING;
    case 5:
    case 6:
        return 3;
    }
    return -1;
}

// The format and lock words a window draws from: its own link, or for a
// dual-link input its own link only while both links agree.
DispSlotInput window_input(short slot, short link, bool own_link)
{
    DispSlotInput in = disp_slot_input(slot, link);
    if (!own_link) {
        const DispSlotInput a = disp_slot_input(slot, 0), b = disp_slot_input(slot, 1);
        if (a.lk != 0 || b.lk != 0 || a.ft != b.ft)
            in.ft = 0xFFFF, in.lk = 1;
    }
    if (in.ft == 0xFFFF)
        in.lk = 1;
    return in;
}

int display_enable(short window)
{
    const short slot = c_core_act_aud_return_module(window), mode = display_mode(window);
    switch (board_type(window)) {
    case BOARD_EYE:
        return 0;
    case BOARD_CS: {
        const DispSlotInput in = disp_slot_input(slot, disp_slot_input(slot, 0).cfg.pstAnalogConfig.inputCh);
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_CS2 && ((in.ft >> 8) & 0xF) != 3)
            return in.lk != 0 ? 0 : (mode == 1 || mode == 2) ? 0 : 1;
        return in.lk == 0;
    }
    case BOARD_MPEG: {
        const short lf = disp_slot_input(slot, 0).cfg.pstSdiConfig.linkFormat;
        const DispSlotInput in = window_input(slot, preset(window).pstMpegWfm.inputCh, lf == 0 || lf == 3 || lf == 4);
        if (mode == 3)
            return manage.display_change != 1;
        return in.lk == 0;
    }
    case BOARD_SDI: {
        const T_SDI_CONFIG &c = disp_slot_input(slot, 0).cfg.pstSdiConfig;
        const bool own = c.linkFormat == 0 || (c.linkType == 0 && (c.linkFormat == 3 || c.linkFormat == 4));
        return window_input(slot, preset(window).pstWfm.inputCh, own).lk == 0;
    }
    }
    return 1;
}

// The sweep field of a waveform record; a composite matrix (of the SDI and
// MPEG records) draws no magnified H sweep.
template <typename W>
int sweep_field(short window, DispTwin twin, const W &w, bool composite_matrix)
{
    if (disp_four_y_parade(window, twin))
        return w.sweepMode == 0 ? 0 : 1;
    if (w.sweepMode == 0)
        return composite_matrix ? 0 : (w.sweepMagH == 1 || w.sweepMagH == 2) ? 2 : 0;
    return w.sweepMagV == 1 || w.sweepMagV == 2 ? 3 : 1;
}

// The raster of the window's format row.
const FORMAT_CODE_ST &format_row(short window, short ft) { return disp_format_table()[disp_format_row(window, ft)]; }

// The variant of a table family that the display aspect (`lstSystem.aspect`) picks.
template <typename T>
const T *by_aspect(const T *asp_4x3, const T *asp_15x9, const T *asp_16x9, const T *asp_16x10)
{
    switch (last_mem->lstSystem.aspect) {
    case 1:
        return asp_15x9;
    case 2:
        return asp_16x9;
    case 3:
        return asp_16x10;
    }
    return asp_4x3;
}

// ---- the display masks --------------------------------------------------------

// The windows a mask reaches: in the two-window layout the window itself
// (`pair` false) or both windows of its column pair, and only while that
// pair is shown.
void mask_windows(short window, short stat, bool pair)
{
    switch (disp_layout()) {
    case DISP_SINGLE:
        if (window == shown_window())
            c_core_act_sdi_img_mask(stat, window);
        break;
    case DISP_TWO:
        if (!valid_window(window) || (window < 2) != (shown_window() < 2))
            break;
        if (!pair) {
            c_core_act_sdi_img_mask(stat, window);
            break;
        }
        for (short w : {(short)(window & 2), (short)((window & 2) + 1)})
            c_core_act_sdi_img_mask(stat, w);
        break;
    case DISP_FOUR:
        if (stat == 1) {
            c_core_act_sdi_img_mask(stat, window);
            break;
        }
        for (short w = 0; w < 4; w++)
            c_core_act_sdi_img_mask(stat, w);
        break;
    }
}

// ---- the colour scales --------------------------------------------------------

short contrast_word(short data) { return (short)(data * 16 + 1024); }
short inten_word(short data) { return (short)(data & 0xFF); }
short percent_word(short data, int full) { return (short)((int)data * full / 100); }
short gain_word(short data) { return (short)(percent_word(data, 256) & 0xFFF); }
short bias_word(short data) { return (short)((((int)data * 256 + 25600) / 100 - 256) & 0xFFF); }

}  // namespace

// ---- bank access ------------------------------------------------------------------

void c_core_act_sdi_img_send(short window, unsigned long address, short data)
{
    if (!valid_window(window))
        return;
    const uint16_t v = (uint16_t)data;
    if (address == IMG_MODE_OWN || own_bank_reg(address)) {
        bank_write(window, address == IMG_MODE_OWN ? IMG_MODE : address, v);
        return;
    }
    switch (disp_layout()) {
    case DISP_SINGLE:
        if (address == IMG_TRACE_COLOUR && data == TRACE_MULTI) {
            uint16_t colour[4];
            if (board_type(window) == BOARD_SDI)
                spread_colours(colour_settings(preset(window).pstWfm), colour);
            else
                spread_colours(colour_settings(preset(window).pstMpegWfm), colour);
            for (int b = 0; b < 4; b++)
                bank_write(b, address, colour[b]);
            return;
        }
        for (int b : {0, 2, 1, 3})
            bank_write(b, address, v);
        break;
    case DISP_TWO: {
        const int upper = window & 1, lower = upper + 2;
        // A picture draws in its own bank; the other bank of the column draws nothing.
        const bool picture = address == IMG_MODE && display_mode(window) == 2;
        bank_write(upper, address, picture && upper != window ? drawing(data, DRAW_NOTHING) : v);
        bank_write(lower, address, picture && lower != window ? drawing(data, DRAW_NOTHING) : v);
        break;
    }
    case DISP_FOUR:
        bank_write(window, address, v);
        break;
    }
}

bool c_core_act_sdi_img_read(short window, unsigned long address, short cache, uint16_t &value)
{
    const uint32_t addr = (uint32_t)bank_addr(window >= 0 && window <= 2 ? window : 3, address);
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, addr, 2, &v, cache) < 0) {
        printf("ERROR!:image register %lx of window %d not read\n", address, window);
        return false;
    }
    value = (uint16_t)v;
    return true;
}

short c_core_act_sdi_img_recive(short window, unsigned long address, short cache)
{
    uint16_t v;
    if (c_core_act_sdi_img_read(window, address, cache, v))
        return (short)v;
    // A read that failed gives the word as last known (a read-modify-write
    // uses c_core_act_sdi_img_read and writes nothing then).
    v = 0;
    (void)c_core_act_sdi_img_read(window, address, 1, v);
    return (short)v;
}

void c_core_act_sdi_init_img_init_mon(void)
{
    uint16_t v[4];
    for (int b = 0; b < 4; b++)
        v[b] = (uint16_t)c_core_act_sdi_img_recive((short)b, IMG_RESET, 0);
    printf("INIT_UL=%04x,INIT_UR=%04x,INIT_LL=%04x,INIT_LR=%04x\n", v[0], v[1], v[2], v[3]);
}

void c_core_act_sdi_img_reset(short window)
{
    // A bank that does not come ready is given a few more pulses, then
    // start-up goes on without it.
    const int ROUNDS = 5;
    const useconds_t PAUSE_US = 1000;
    for (short v : {1, 0, 1})
        c_core_act_sdi_img_send(window, IMG_RESET, v);
    for (int round = 0; !(c_core_act_sdi_img_recive(window, IMG_RESET, 0) & 1); round++) {
        if (round == ROUNDS) {
            printf("ERROR!!:c_core_act_plt_img:c_core_act_sdi_img_reset()\n");
            return;
        }
        usleep(PAUSE_US);
        c_core_act_sdi_img_send(window, IMG_RESET, 1);
        c_core_act_sdi_init_img_init_mon();
    }
}

const FORMAT_CODE_ST *disp_format_table(void)
{
    return by_aspect(FT_TBL_ASP__4X3, FT_TBL_ASP_15X9, FT_TBL_ASP_16X9, FT_TBL_ASP_16X10);
}

const PICTURE_ADJ_ST *disp_picture_table(void)
{
    return by_aspect(PIC_TBL_ASP__4X3, PIC_TBL_ASP_15X9, PIC_TBL_ASP_16X9, PIC_TBL_ASP_16X10);
}

const PICTURE_ADJ_2_ST *disp_picture_2_table(void)
{
    return by_aspect(PIC_2_TBL_ASP__4X3, PIC_2_TBL_ASP_15X9, PIC_2_TBL_ASP_16X9, PIC_2_TBL_ASP_16X10);
}

short disp_format_row(short window, short ft)
{
    const short row = GetFt2Fmt(window, ft);
    return row >= 0 && row < FORMAT_ROWS ? row : 2;
}

// ---- the image mode register ---------------------------------------------------------

void c_core_act_sdi_img_mode_sub(short window, unsigned long address, short value)
{
    if (!valid_window(window))
        return;
    switch (disp_layout()) {
    case DISP_SINGLE: {
        const short mode = display_mode(window);
        if (mode == 3 || mode == 5 || mode == 6) {
            for (short b = 0; b < 4; b++)
                c_core_act_sdi_img_send(b, IMG_MODE_OWN, b == window ? value : drawing(value, DRAW_NOTHING));
            return;
        }
        short k = board_type(window);
        if (k != BOARD_CS && k != BOARD_MPEG)
            k = BOARD_SDI;
        if (!parade(window, k) && !parade(shown_window(), k)) {
            c_core_act_sdi_img_send(window, address, value);
            return;
        }
        // The parade form: each quadrant engine draws its own window's input.
        for (short b = 0; b < 4; b++) {
            const bool draws = preset(b).pstSdiCommon.fmtSignal == 0 && display_mode(b) == 0 && board_type(b) == k;
            c_core_act_sdi_img_send(b, IMG_MODE_OWN, drawing(value, draws ? 0 : DRAW_NOTHING));
        }
        return;
    }
    case DISP_TWO: {
        const short partner = window ^ 2, masked = drawing(value, DRAW_NOTHING);
        if (window < 2) {
            c_core_act_sdi_img_send(window, IMG_MODE_OWN, value);
            c_core_act_sdi_img_send(partner, IMG_MODE_OWN, masked);
        } else {
            c_core_act_sdi_img_send(partner, IMG_MODE_OWN, masked);
            c_core_act_sdi_img_send(window, IMG_MODE_OWN, value);
        }
        return;
    }
    case DISP_FOUR:
        c_core_act_sdi_img_send(window, address, value);
        return;
    }
}

void c_core_act_sdi_img_multi(short window)
{
    static const int field[] = {0, 1, 3};  // by DispLayout
    set_mode_field(window, MODE_LAYOUT, field[disp_layout()]);
}

void disp_img_line_sel(short window, bool waveform_all_lines, bool vector_all_lines)
{
    if (!valid_window(window))
        return;
    switch (display_mode(window)) {
    case 0:
        set_mode_field(window, MODE_ALL_LINES, waveform_all_lines);
        break;
    case 1:
        set_mode_field(window, MODE_ALL_LINES, vector_all_lines);
        break;
    case 2:
        set_mode_field(window, MODE_ALL_LINES, 1);
        break;
    }
}

void c_core_act_sdi_img_line_sel(short window)
{
    if (!valid_window(window))
        return;
    const T_VECTOR &v = preset(window).pstVector;
    disp_img_line_sel(window, preset(window).pstWfm.lineSelect != 0, v.lineSelect != 0 || v.modeVec5bar == 2);
}

void c_core_act_sdi_img_mode_mode(short window)
{
    if (!valid_window(window))
        return;
    const short mode = drawing_mode(window);
    if (mode >= 0)
        set_mode_field(window, MODE_DRAW, mode);
}

void c_core_act_sdi_img_mask(short flag, short window)
{
    if (!valid_window(window))
        return;
    set_mode_field(window, MODE_ENABLE, flag == 1 ? 0 : display_enable(window));
}

void disp_img_sweep(short window, DispTwin twin)
{
    if (!valid_window(window))
        return;
    const PRESET_DATA_ST &p = preset(window);
    switch (twin) {
    case TWIN_CS:
        set_mode_field(window, MODE_SWEEP, sweep_field(window, twin, p.pstAnalogWfm, false));
        break;
    case TWIN_MPEG:
        set_mode_field(window, MODE_SWEEP, sweep_field(window, twin, p.pstMpegWfm, p.pstMpegWfm.clrMatrix == 3));
        break;
    default:
        set_mode_field(window, MODE_SWEEP, sweep_field(window, twin, p.pstWfm, p.pstWfm.clrMatrix == 3));
    }
}

void c_core_act_sdi_img_sweep(short window) { disp_img_sweep(window, TWIN_SDI); }

// ---- format and raster ------------------------------------------------------------------

uint16_t disp_sd_family_mapped(uint16_t ft)
{
    if (((ft >> 8) & 0xF) != 3)
        return ft;
    return (uint16_t)((ft & 0xF0F1) | 0x200 | ((ft & 0x000E) != 0 ? 0x0002 : 0));
}

void c_core_act_sdi_img_ft(short window, short ft) { c_core_act_sdi_img_send(window, 0x70020, ft); }
void c_core_act_sdi_img_h_width(short window, short ft)
{
    c_core_act_sdi_img_send(window, 0x70022, (short)(format_row(window, ft).hw & 0x1FFF));
}
void c_core_act_sdi_img_h_active(short window, short ft)
{
    c_core_act_sdi_img_send(window, 0x70024, (short)(format_row(window, ft).ha & 0x1FFF));
}
void c_core_act_sdi_img_total(short window, short ft)
{
    c_core_act_sdi_img_send(window, 0x70026, (short)(format_row(window, ft).tl & 0x0FFF));
}
void c_core_act_sdi_img_v_width(short window, short ft)
{
    c_core_act_sdi_img_send(window, 0x70028, (short)(format_row(window, ft).vw & 0x07FF));
}
void c_core_act_sdi_img_v_active(short window, short ft)
{
    c_core_act_sdi_img_send(window, 0x7002A, (short)(format_row(window, ft).va & 0x07FF));
}

void act_sdi_img_display_mask(short window, short stat) { mask_windows(window, stat, true); }

// A format change concerns the window alone: in the two-window layout its
// partner is neither masked nor unmasked.
void act_sdi_img_display_mask_format_change(short window, short stat) { mask_windows(window, stat, false); }

// ---- trace intensity and picture colour --------------------------------------------------

void c_core_act_sdi_img_wfm_contrast(short window, short data) { c_core_act_sdi_img_send(window, 0x70100, contrast_word(data)); }
void c_core_act_sdi_img_wfm_inten(short window, short data) { c_core_act_sdi_img_send(window, 0x70102, inten_word(data)); }
void c_core_act_sdi_img_wfm_bright_gain(short window, short data)
{
    // WHITE and GREEN have their colour words; MULTI is spread per bank.
    c_core_act_sdi_img_send(window, IMG_TRACE_COLOUR, data == 0 ? (short)CLR_WHITE : data == 1 ? (short)CLR_G : data);
}
void c_core_act_sdi_img_wfm_saturation(short window) { c_core_act_sdi_img_send(window, 0x70106, 0); }
void c_core_act_sdi_img_wfm_hpos(short window)
{
    c_core_act_sdi_img_send(window, 0x70108, disp_layout() != DISP_SINGLE && (window & 1) ? 512 : 0);
}
void c_core_act_sdi_img_wfm_vpos(short window)
{
    c_core_act_sdi_img_send(window, 0x7010A, disp_layout() == DISP_FOUR && (window == 0 || window == 1) ? 414 : 88);
}
void c_core_act_sdi_img_wfm_persist_dbg(short window, short) { c_core_act_sdi_img_send(window, 0x7010C, 1); }
void c_core_act_sdi_img_vector_contrast(short window, short data) { c_core_act_sdi_img_send(window, 0x70200, contrast_word(data)); }
void c_core_act_sdi_img_vector_inten(short window, short data) { c_core_act_sdi_img_send(window, 0x70202, inten_word(data)); }
void c_core_act_sdi_img_picture_contrast(short window, short data)
{
    c_core_act_sdi_img_send(window, 0x70300, percent_word(data, 8192));
}
void c_core_act_sdi_img_picture_bright(short window, short data) { c_core_act_sdi_img_send(window, 0x70302, bias_word(data)); }
void c_core_act_sdi_img_r_gain(short window, short data) { c_core_act_sdi_img_send(window, 0x70304, gain_word(data)); }
void c_core_act_sdi_img_g_gain(short window, short data) { c_core_act_sdi_img_send(window, 0x70306, gain_word(data)); }
void c_core_act_sdi_img_b_gain(short window, short data) { c_core_act_sdi_img_send(window, 0x70308, gain_word(data)); }
void c_core_act_sdi_img_r_bias(short window, short data) { c_core_act_sdi_img_send(window, 0x7030A, bias_word(data)); }
void c_core_act_sdi_img_g_bias(short window, short data) { c_core_act_sdi_img_send(window, 0x7030C, bias_word(data)); }
void c_core_act_sdi_img_b_bias(short window, short data) { c_core_act_sdi_img_send(window, 0x7030E, bias_word(data)); }
void c_core_act_sdi_img_audio_inten(short window, short data) { c_core_act_sdi_img_send(window, 0x70400, inten_word(data)); }
void c_core_act_sdi_img_audio_inten_main(short window)
{
    if (!valid_window(window) || display_mode(window) != 3)
        return;
    const T_AUDIO &a = preset(window).pstAudio;
    // Only the Lissajous and sound-image displays have a trace intensity.
    if (a.noCh == 0 ? a.dispMode8 == 0 : a.dispMode16 == 1)
        c_core_act_sdi_img_audio_inten(window, a.lissaInten);
    else if (a.noCh == 0 && a.dispMode8 == 1)
        c_core_act_sdi_img_audio_inten(window, a.imageInten);
}
void c_core_act_sdi_img_eye_inten(short window, short data) { c_core_act_sdi_img_send(window, 0x70500, inten_word(data)); }
void c_core_act_sdi_img_eye_contrast(short, short) {}
