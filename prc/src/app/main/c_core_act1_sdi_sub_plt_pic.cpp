// The picture of a window: scaler coefficients and direction, displayed
// size, real-size pan, active area and phase from the format tables of the
// window's format row, picture size and layout; the picture overlays; the
// ext-ref phase bit of the SDI unit.

#include "c_core_act1_sdi_sub_plt_pic.h"

#include <cstring>
#include <initializer_list>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"

namespace {

// The values index ACTIVE_H, ACTIVE_V and the size groups in phase(), so their order must match
// those tables.
enum PictureSize { SIZE_FIT, SIZE_REAL, SIZE_FULL };

bool valid_window(short w) { return w >= 0 && w <= 3; }
// No range check here: the public functions that use it test valid_window first.
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }

// The picture settings of the record the window's input kind uses.
struct PictureRecord {
    // The size is a copy, while the four pan fields are references into the preset, so
    // real_size_position can write the new pan back through this record.
    int16_t size;
    int16_t &stepH, &stepV;  // pending pan steps, 0x7FFF re-centres
    int16_t &panH, &panV;    // accumulated pan
};

// A template because the three picture records are separate types with the same field names. Note
// the mapping: sizeRealHPos and sizeRealVPos hold the pending steps, hposValue and vposValue the
// accumulated pan.
template <typename P>
PictureRecord picture_of(P &p)
{
    return {p.size, p.sizeRealHPos, p.sizeRealVPos, p.hposValue, p.vposValue};
}

PictureRecord picture_record(short w)
{
    switch (board_type(w)) {
    case BOARD_CS:
        return picture_of(preset(w).pstAnalogPicture);
    case BOARD_MPEG:
        return picture_of(preset(w).pstMpegPicture);
    }
    return picture_of(preset(w).pstPicture);
}

// A stored size other than 0 or 1 counts as full, so the result can safely index the size tables.
PictureSize picture_size(short w)
{
    const int16_t s = picture_record(w).size;
    return s == 0 ? SIZE_FIT : s == 1 ? SIZE_REAL : SIZE_FULL;
}

// Scaler coefficients (whole part, fraction) and display extent of one direction.
struct Scale {
    uint16_t whole, fraction, extent;
};

Scale scale(short window, short ft, bool vertical)
{
    // Finds the row from the format word, then picks columns by size and layout. The two- and
    // four-window layouts share the `_q` columns.
    const FORMAT_CODE_ST &r = disp_format_table()[disp_format_row(window, ft)];
    const bool single = disp_layout() == DISP_SINGLE;
    switch (picture_size(window)) {
    case SIZE_FIT:
        if (vertical)
            return single ? Scale{r.vc_i_t_s, r.vc_d_t_s, r.pvdwt} : Scale{r.vc_i_t_q, r.vc_d_t_q, r.pvdwt};
        return single ? Scale{r.hc_i_t_s, r.hc_d_t_s, r.phdwt} : Scale{r.hc_i_t_q, r.hc_d_t_q, r.phdwt};
    // At real size the coefficients are the same in every layout and just the extent changes; the
    // other two sizes do the reverse, with one extent and coefficients by layout.
    case SIZE_REAL:
        if (vertical)
            return {r.vc_i_r_s, r.vc_d_r_s, single ? r.pvdwr_s : r.pvdwr_q};
        return {r.hc_i_r_s, r.hc_d_r_s, single ? r.phdwr_s : r.phdwr_q};
    case SIZE_FULL:
        break;
    }
    if (vertical)
        return single ? Scale{r.vc_i_f_s, r.vc_d_f_s, r.pvdwf} : Scale{r.vc_i_f_q, r.vc_d_f_q, r.pvdwf};
    return single ? Scale{r.hc_i_f_s, r.hc_d_f_s, r.phdwf} : Scale{r.hc_i_f_q, r.hc_d_f_q, r.phdwf};
}

// The scaler coefficient of one direction: whole part, then fraction.
void write_coefficient(short window, short ft, bool vertical)
{
    // Must come before scale(), which reads the window's preset to find the picture size.
    if (!valid_window(window))
        return;
    const Scale s = scale(window, ft, vertical);
    c_core_act_sdi_img_send(window, vertical ? 0x70318 : 0x70314, (short)s.whole);
    c_core_act_sdi_img_send(window, vertical ? 0x70316 : 0x70312, (short)s.fraction);
}

const PICTURE_ADJ_ST &picture_row(short window, short ft) { return disp_picture_table()[disp_format_row(window, ft)]; }

// The two banks of the window's column in the two-window layout, upper first.
void write_column(short window, unsigned long address, uint16_t v)
{
    // Bit 0 of the window is its column: window 3 gives banks 1 and 3, window 2 gives banks 0 and
    // 2.
    for (short b : {(short)(window & 1), (short)((window & 1) + 2)})
        c_core_act_sdi_img_send(b, address, (short)v);
}

// An own-bank register: all four banks in the single layout, the column in
// the two-window layout, the window's bank in the four-window layout.
void write_by_layout(short window, unsigned long address, uint16_t v)
{
    switch (disp_layout()) {
    case DISP_SINGLE:
        for (short b = 0; b < 4; b++)
            c_core_act_sdi_img_send(b, address, (short)v);
        break;
    case DISP_TWO:
        write_column(window, address, v);
        break;
    case DISP_FOUR:
        c_core_act_sdi_img_send(window, address, (short)v);
        break;
    }
}

// The real-size pan of one direction; the register value.
int real_size_position(short window, short ft, bool vertical)
{
    // At the other sizes the pending step and the pan are left alone, so a step made there waits
    // until the window is at real size.
    if (picture_size(window) != SIZE_REAL)
        return 0;
    const PICTURE_ADJ_ST &r = picture_row(window, ft);
    const bool single = disp_layout() == DISP_SINGLE;
    // Read as signed, because the limit is also used negated for the lower bound.
    const int area = vertical ? (int16_t)(single ? r.pver_s_area : r.pver_q_area)
                              : (int16_t)(single ? r.pher_s_area : r.pher_q_area);
    const int pos = vertical ? (single ? r.pver_s_pos : r.pver_q_pos) : (single ? r.pher_s_pos : r.pher_q_pos);
    PictureRecord p = picture_record(window);
    // Both are references into the preset, so the assignments below change the stored settings.
    int16_t &step = vertical ? p.stepV : p.stepH, &pan = vertical ? p.panV : p.panH;
    // The step is added in full before the clamp: a large step ends at its own limit.
    int v = step == 0x7FFF ? 0 : pan + step;
    // With area 100, pan 90 and step 30 the sum 120 is cut to 100. The sum is an int, so two large
    // 16-bit values can't wrap before they are clamped.
    if (v < -area)
        v = -area;
    if (v > area)
        v = area;
    // The clamped pan is kept and the step is used up, so a second call returns the same position
    // instead of panning again. After a step of 0x7FFF the pan is 0.
    pan = (int16_t)v;
    step = 0;
    // The directions have opposite signs: with pos 200 and a pan of 100, the horizontal register
    // gets 100 and the vertical one 300.
    return vertical ? pos + v : pos - v;
}

// The active-area edge columns of the size, by `PICTURE_ADJ_ST` field.
struct ActiveColumns {
    uint16_t PICTURE_ADJ_ST::*first_half;  // single layout: left (h) or upper (v) banks
    uint16_t PICTURE_ADJ_ST::*second_half;
    // Serves the two-window and the four-window layout alike.
    uint16_t PICTURE_ADJ_ST::*multi;
};

// [start/end][size], horizontal and vertical.
const ActiveColumns ACTIVE_H[2][3] = {
    {{&PICTURE_ADJ_ST::phet_s_l_s, &PICTURE_ADJ_ST::phet_s_r_s, &PICTURE_ADJ_ST::phet_q_s},
     {&PICTURE_ADJ_ST::pher_s_l_s, &PICTURE_ADJ_ST::pher_s_r_s, &PICTURE_ADJ_ST::pher_q_s},
     {&PICTURE_ADJ_ST::phef_s_l_s, &PICTURE_ADJ_ST::phef_s_r_s, &PICTURE_ADJ_ST::phef_q_s}},
    {{&PICTURE_ADJ_ST::phet_s_l_e, &PICTURE_ADJ_ST::phet_s_r_e, &PICTURE_ADJ_ST::phet_q_e},
     {&PICTURE_ADJ_ST::pher_s_l_e, &PICTURE_ADJ_ST::pher_s_r_e, &PICTURE_ADJ_ST::pher_q_e},
     {&PICTURE_ADJ_ST::phef_s_l_e, &PICTURE_ADJ_ST::phef_s_r_e, &PICTURE_ADJ_ST::phef_q_e}},
};
// Each row runs fit, real, full, as in PictureSize. Here the `_l_` fields belong to the second
// half (lower banks), whereas in ACTIVE_H they belong to the first (left banks).
const ActiveColumns ACTIVE_V[2][3] = {
    {{&PICTURE_ADJ_ST::pvet_s_u_s, &PICTURE_ADJ_ST::pvet_s_l_s, &PICTURE_ADJ_ST::pvet_q_s},
     {&PICTURE_ADJ_ST::pver_s_u_s, &PICTURE_ADJ_ST::pver_s_l_s, &PICTURE_ADJ_ST::pver_q_s},
     {&PICTURE_ADJ_ST::pvef_s_u_s, &PICTURE_ADJ_ST::pvef_s_l_s, &PICTURE_ADJ_ST::pvef_q_s}},
    {{&PICTURE_ADJ_ST::pvet_s_u_e, &PICTURE_ADJ_ST::pvet_s_l_e, &PICTURE_ADJ_ST::pvet_q_e},
     {&PICTURE_ADJ_ST::pver_s_u_e, &PICTURE_ADJ_ST::pver_s_l_e, &PICTURE_ADJ_ST::pver_q_e},
     {&PICTURE_ADJ_ST::pvef_s_u_e, &PICTURE_ADJ_ST::pvef_s_l_e, &PICTURE_ADJ_ST::pvef_q_e}},
};

void active_area(short window, short ft, bool vertical, bool end, unsigned long address)
{
    if (!valid_window(window))
        return;
    const PictureSize size = picture_size(window);
    // The flags serve as indexes: false picks the start row and true the end row, and the size
    // picks the columns.
    const ActiveColumns &c = (vertical ? ACTIVE_V : ACTIVE_H)[end][size];
    const PICTURE_ADJ_ST &r = picture_row(window, ft);
    const DispLayout layout = disp_layout();
    // One picture spans all four banks here, so the two halves get different edges from the same
    // row.
    if (layout == DISP_SINGLE) {
        // Horizontally the left banks 0, 2 then the right 1, 3; vertically the upper 0, 1 then the lower 2, 3.
        const short first[2][2] = {{0, 2}, {0, 1}}, second[2][2] = {{1, 3}, {2, 3}};
        for (short b : first[vertical])
            c_core_act_sdi_img_send(b, address, (short)(r.*c.first_half & 0x1FFF));
        for (short b : second[vertical])
            c_core_act_sdi_img_send(b, address, (short)(r.*c.second_half & 0x1FFF));
        return;
    }
    // The member pointer is applied before the mask, so the field's value is cut to 13 bits.
    const uint16_t v = r.*c.multi & 0x1FFF;
    // Horizontal edges go to both banks of the column at every size, but vertical edges do so just
    // at real size; otherwise they are sent for the window alone.
    if (layout == DISP_TWO && (!vertical || size == SIZE_REAL))
        write_column(window, address, v);
    else
        c_core_act_sdi_img_send(window, address, (short)v);
}

// The phase of bank `quad` (0 ul, 1 ur, 2 ll, 3 lr): `PICTURE_ADJ_2_ST` holds,
// per direction, the groups layout q, d, s by size t, r, f (and an unread
// fourth), four banks each.
uint16_t phase(const PICTURE_ADJ_2_ST &r, bool vertical, int layout_group, PictureSize size, int quad)
{
    // Copying the record into a plain array allows the field to be computed as an index instead of
    // being named; the size check stops the build if the record no longer matches that array.
    uint16_t f[80];
    static_assert(sizeof f == sizeof r, "PICTURE_ADJ_2_ST is 80 words");
    memcpy(f, &r, sizeof f);
    // Vertical, layout group 1, real size, bank 2 gives 40 + (1 * 3 + 1) * 4 + 2 = 58. The highest
    // index used within a direction is 35, so its last four words are not read.
    return f[(vertical ? 40 : 0) + (layout_group * 3 + size) * 4 + quad];
}

void picture_phase(short window, short ft, bool vertical)
{
    if (!valid_window(window))
        return;
    const unsigned long address = vertical ? 0x70322 : 0x70320;
    const PICTURE_ADJ_2_ST &r = disp_picture_2_table()[disp_format_row(window, ft)];
    const PictureSize size = picture_size(window);
    const T_PANEL &panel = last_mem->lstPanel;
    // The order follows the layout groups in the record, as phase() multiplies by these values.
    enum { GROUP_Q, GROUP_D, GROUP_S };
    if (panel.displayMultiSel == 1) {
        // Each bank draws its own quarter and so takes its own phase.
        for (short b = 0; b < 4; b++)
            c_core_act_sdi_img_send(b, address, (short)phase(r, vertical, GROUP_S, size, b));
    } else if (panel.displayMultiMode == 0 || panel.displayMultiMode == 1) {
        // Two windows use group D and four use group Q, with the window number as the bank. A
        // displayMultiMode other than 0 or 1 writes nothing, although disp_layout() would call it
        // four windows.
        const int group = panel.displayMultiMode == 0 ? GROUP_D : GROUP_Q;
        c_core_act_sdi_img_send(window, address, (short)phase(r, vertical, group, size, window));
    }
}

// ---- overlays ---------------------------------------------------------------------

const unsigned long GAMUT_CONTROL = 0x70326;
// This bit lies outside the 0x303 mask of the gamut write, so that write clears it and the huemap
// state has to be put back afterwards.
const uint16_t HUEMAP_ON = 0x0004;

// Scanning codes 4 and 5 count as standard definition; this decides which AFD marker setting is
// used and whether the horizontal AFD edges are doubled.
bool standard_definition(short w)
{
    const int16_t s = preset(w).pstSdiCommon.fmtScanning;
    return s == 4 || s == 5;
}

// Whether the window's AFD marker setting asks for the AFD shadow.
bool afd_marker_chosen(short w)
{
    const T_PICTURE &p = preset(w).pstPicture;
    // The code that asks for the shadow differs between the two settings: 4 for SD, 5 for HD.
    return standard_definition(w) ? p.afdMarkerSd == 4 : p.afdMarkerHd == 5;
}

// HUEMAP level in 1/1000 of full scale to the board's 1023 steps, halves away from zero.
short huemap_level(short data)
{
    // Works on the magnitude so that rounding is the same for both signs. For 500 the product is
    // 511500, which gives 511 remainder 500 and rounds up to 512.
    const int m = (data < 0 ? -data : data) * 1023;
    int q = m / 1000;
    if (m - 1000 * q >= 500)
        q++;
    // Negative levels become 12-bit two's complement: -500 gives -512, sent as 0xE00.
    return (short)((data < 0 ? -q : q) & 0xFFF);
}

}  // namespace

// ---- scaler and size -------------------------------------------------------------

void c_core_act_sdi_img_picture_up_down(short window, short ft)
{
    if (!valid_window(window))
        return;
    // The low four bits are horizontal and the high four vertical. At real size with a horizontal
    // whole part of 1 and a vertical one of 0, the value is 0xAA, then 0xAE, then 0xBE.
    int v = picture_size(window) == SIZE_REAL ? 0xAA : 0;
    // The whole part is read as signed, so zero and negative values select the 0x01 bit and
    // positive ones 0x04.
    v |= (int16_t)scale(window, ft, false).whole <= 0 ? 0x01 : 0x04;
    v |= (int16_t)scale(window, ft, true).whole <= 0 ? 0x10 : 0x40;
    // Composite and MPEG windows mark the selected line in the picture.
    const short t = board_type(window);
    // These bits are already in the 0xAA of real size, so this changes the value just at the other
    // sizes.
    if ((t == BOARD_CS && preset(window).pstAnalogPicture.lineSelect == 0) ||
        (t == BOARD_MPEG && preset(window).pstMpegPicture.lineSelect == 0))
        v |= 0xA0;
    c_core_act_sdi_img_send(window, 0x70310, (short)(v & 0xFF));
}

void c_core_act_sdi_img_picture_h_coef_int_dec(short window, short ft) { write_coefficient(window, ft, false); }
void c_core_act_sdi_img_picture_v_coef_int_dec(short window, short ft) { write_coefficient(window, ft, true); }

void c_core_act_sdi_img_picture_h_width(short window, short ft)
{
    if (valid_window(window))
        c_core_act_sdi_img_send(window, 0x70328, (short)(scale(window, ft, false).extent & 0x3FF));
}

void c_core_act_sdi_img_picture_v_width(short window, short ft)
{
    if (valid_window(window))
        c_core_act_sdi_img_send(window, 0x7032A, (short)(scale(window, ft, true).extent & 0x3FF));
}

// ---- position, active area, phase, line select ----------------------------------------

void c_core_act_sdi_img_picture_h_pos(short window, short ft)
{
    // The position is worked out once, before any bank is written, because that call uses up the
    // pending step; every bank gets the same value. The mask turns a negative position into 13-bit
    // two's complement, so -10 is sent as 0x1FF6.
    if (valid_window(window))
        write_by_layout(window, 0x70330, (uint16_t)(real_size_position(window, ft, false) & 0x1FFF));
}

void c_core_act_sdi_img_picture_v_pos(short window, short ft)
{
    if (valid_window(window))
        write_by_layout(window, 0x70332, (uint16_t)(real_size_position(window, ft, true) & 0x1FFF));
}

void c_core_act_sdi_img_picture_h_act_start(short window, short ft) { active_area(window, ft, false, false, 0x70334); }
void c_core_act_sdi_img_picture_h_act_end(short window, short ft) { active_area(window, ft, false, true, 0x70336); }
void c_core_act_sdi_img_picture_v_act_start(short window, short ft) { active_area(window, ft, true, false, 0x70338); }
void c_core_act_sdi_img_picture_v_act_end(short window, short ft) { active_area(window, ft, true, true, 0x7033A); }

void c_core_act_sdi_img_picture_h_adj(short window, short ft) { picture_phase(window, ft, false); }
void c_core_act_sdi_img_picture_v_adj(short window, short ft) { picture_phase(window, ft, true); }

void disp_img_picture_line_sel(short window, short line)
{
    c_core_act_sdi_img_send(window, 0x70324, (short)((line + 1) & 0x7FF));
}

void c_core_act_sdi_img_picture_line_sel(short window)
{
    if (valid_window(window))
        disp_img_picture_line_sel(window, preset(window).pstPicture.lineValue);
}

void disp_img_picture_gamut_fixed(short window)
{
    // The same value c_core_act_sdi_img_picture_gamut sends for no gamut display with a pattern
    // other than 0 or 1; it also leaves the huemap bit clear.
    c_core_act_sdi_img_send(window, GAMUT_CONTROL, 0x303);
}

// ---- overlays ------------------------------------------------------------------------------

void c_core_act_sdi_img_picture_gamut(short window)
{
    if (!valid_window(window))
        return;
    const T_PICTURE &p = preset(window).pstPicture;
    const short slot = c_core_act_aud_return_module(window);
    // A window without an input has no detections: no gamut display.
    int code = 3;
    if (preset(window).pstDisplay.mode == 2 && slot != -1) {
        const T_SDI_CONFIG &c = disp_slot_input(slot, 0).cfg.pstSdiConfig;
        // A non-zero value means that the detection is off; with all three off there is nothing to
        // show and the code stays 3.
        const bool all_off = c.errGamut != 0 && c.errCompGamut != 0 && c.errLvl != 0;
        // Patterns 0 and 1 use code 2, the others code 1. Together with the pattern bits below, a
        // visible pattern 1 gives 0x102 and a visible pattern 2 gives 0x301.
        if (!all_off && p.gamutError == 0)
            code = p.gamutPattern == 0 || p.gamutPattern == 1 ? 2 : 1;
    }
    code |= p.gamutPattern == 0 ? 0 : p.gamutPattern == 1 ? 0x100 : 0x300;
    c_core_act_sdi_img_send(window, GAMUT_CONTROL, (short)(code & 0x303));
    // Must follow the write above, which has cleared the huemap bit; this call reads the register
    // back and sets the bit again if it is wanted.
    c_core_act_sdi_img_picture_huemap(window);
}

void c_core_act_sdi_img_picture_huemap(short window)
{
    if (!valid_window(window))
        return;
    uint16_t v;
    // The gamut bits in the same register are kept by reading first. If the read fails nothing is
    // written, as there would be no valid bits to keep.
    if (!c_core_act_sdi_img_read(window, GAMUT_CONTROL, 0, v))
        return;
    // The bit is set just in picture mode with huemap on; in all other cases it is cleared, so
    // leaving picture mode also turns it off.
    if (preset(window).pstDisplay.mode == 2 && preset(window).pstPicture.huemap == 1)
        v |= HUEMAP_ON;
    else
        v &= (uint16_t)~HUEMAP_ON;
    c_core_act_sdi_img_send(window, GAMUT_CONTROL, (short)(v & 0x307));
}

void c_core_act_sdi_img_pic_chroma(short window, short data)
{
    // -100 gives 0, 0 gives 9353 and 100 gives 18706. Multiplying before dividing keeps the
    // fraction until the end.
    c_core_act_sdi_img_send(window, 0x7032C, (short)((data + 100) * 9353 / 100));
}

void c_core_act_sdi_img_picture_hm_w_lev(short window, short data)
{
    c_core_act_sdi_img_send(window, 0x7033C, huemap_level(data));
}

void c_core_act_sdi_img_picture_hm_b_lev(short window, short data)
{
    c_core_act_sdi_img_send(window, 0x7033E, huemap_level(data));
}

void c_core_act_sdi_img_picture_shadow(short window, short level)
{
    if (!valid_window(window))
        return;
    const short slot = c_core_act_aud_return_module(window);
    // No shadow without an input, nor on a dual-link input.
    if (!afd_marker_chosen(window) || preset(window).pstPicture.mode != 0 || slot == -1 ||
        disp_slot_input(slot, 0).cfg.pstSdiConfig.linkFormat != 0)
        level = 0;
    // Turns a percentage into 0..255, rounding down: 50 gives 127 and 100 gives 255.
    c_core_act_sdi_img_send(window, 0x70340, (short)((level * 255 / 100) & 0xFF));
}

void c_core_act_sdi_img_picture_afd(short window, unsigned short hardTop, unsigned short hardBottom,
                                    unsigned short hardLeft, unsigned short hardRight, unsigned short hardTop2,
                                    unsigned short hardBottom2)
{
    if (!valid_window(window))
        return;
    // Doubled before the 12-bit mask and the blanking offset below, so both work on the doubled
    // positions.
    if (standard_definition(window)) {
        hardLeft = (unsigned short)(hardLeft * 2);
        hardRight = (unsigned short)(hardRight * 2);
    }
    const PRESET_DATA_ST &w = preset(window);
    const short level = w.pstPicture.shadow, slot = c_core_act_aud_return_module(window);
    // If any condition fails, the shadow is switched off and the edge registers keep their old
    // values.
    if (w.pstSdiCommon.fmtSignal != 0 || w.pstPicture.size != 0 || level == 0 || w.pstPicture.mode != 0 ||
        !afd_marker_chosen(window) || slot == -1) {
        c_core_act_sdi_img_picture_shadow(window, 0);
        return;
    }
    const short row = GetFt2FmtInput(slot, w.pstWfm.inputCh);
    // The first row stands in when no entry matches, so the pointer is never null.
    const T_AFD_BLANKING_TBL *rec = &afdBlankingTbl[0];
    for (const T_AFD_BLANKING_TBL &r : afdBlankingTbl)
        if (r.dummy_no == row) {
            rec = &r;
            break;
        }
    // Horizontal edges are given from the start of active video, so the blanking width is added.
    // With TOTAL 2200 and ACTIVE 1920, a left edge of 240 would be sent as 520; the vertical edges
    // take no offset.
    const int blank = rec->TOTAL - rec->ACTIVE;
    c_core_act_sdi_img_send(window, 0x70342, (short)((hardLeft & 0xFFF) + blank));
    c_core_act_sdi_img_send(window, 0x70344, (short)((hardRight & 0xFFF) + blank));
    c_core_act_sdi_img_send(window, 0x70346, (short)(hardTop & 0x7FF));
    c_core_act_sdi_img_send(window, 0x70348, (short)(hardBottom & 0x7FF));
    c_core_act_sdi_img_send(window, 0x7034A, (short)(hardTop2 & 0x7FF));
    c_core_act_sdi_img_send(window, 0x7034C, (short)(hardBottom2 & 0x7FF));
    // Comes after the six edges, so they are in place when the level is set. The call repeats the
    // marker check and also drops the level to 0 on a dual-link input.
    c_core_act_sdi_img_picture_shadow(window, level);
}

void c_core_act_sdi_img_ext_ref_phase_change(short window)
{
    const int EXT_REF_PHASE_REG = 0x1A;
    const uint16_t PHASE_MODE = 0x0008;
    // The window check comes first because the rest of the condition reads its preset. Anything
    // but an SDI window in display mode 4 leaves the register alone.
    if (!valid_window(window) || preset(window).pstDisplay.mode != 4 || board_type(window) != BOARD_SDI)
        return;
    // Read, changed and written back so that the other bits of the register survive.
    uint16_t v = SdiDataRead(EXT_REF_PHASE_REG, window);
    const short slot = c_core_act_aud_return_module(window);
    const int16_t model = preset(window).pstStatSdi.extRefPhaseModelType;
    // The bit needs all three: linkFormat 0, a GetSoSelect() of 6 and model 2 or 3. Otherwise it
    // is cleared, so a changed setting takes effect on the next call.
    if (disp_slot_input(slot, 0).cfg.pstSdiConfig.linkFormat == 0 && GetSoSelect() == 6 && (model == 2 || model == 3))
        v |= PHASE_MODE;
    else
        v &= (uint16_t)~PHASE_MODE;
    SdiDataWrite(EXT_REF_PHASE_REG, v, window);
}
