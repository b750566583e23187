// The histogram overlays of the display board: the luminance histogram over
// a picture window and the histogram view of a vector window, placed for
// every window layout. The five registers of each bank are written at their
// bus addresses, outside the register image.

#include "c_core_act1_sdi_sub_plt_histo.h"

#include <initializer_list>
#include <utility>

#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

const uint32_t HISTO_DISPLAY = 0x600, HISTO_H_ADJ = 0x602, HISTO_V_ADJ = 0x604, HISTO_H_OFFSET = 0x606,
               HISTO_V_OFFSET = 0x608;

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }

void bank_write(short bank, uint32_t offset, uint16_t value)
{
    uint32_t v = value;
    // a failed send is printed there
    (void)io_write(IO_AREA_DIRECT_WR, c_core_act_sdi_img_histo_get_disp_reg_offset(bank) + offset, 2, &v, 0);
}

// The histogram's place in the window: horizontal by column (windows 0, 2 |
// 1, 3), vertical by row (windows 0, 1 | 2, 3); by DispLayout.
struct Placement {
    uint16_t h[2], v[2];
};
const Placement PICTURE_PLACE[3] = {{{684, 684}, {64, 64}}, {{337, 855}, {33, 33}}, {{337, 855}, {362, 33}}};
const Placement VECTOR_PLACE[3] = {{{0, 0}, {70, 70}}, {{0, 512}, {198, 198}}, {{0, 512}, {360, 35}}};

uint16_t place_h(const Placement (&p)[3], short w) { return p[disp_layout()].h[valid_window(w) ? w & 1 : 0]; }
uint16_t place_v(const Placement (&p)[3], short w) { return p[disp_layout()].v[valid_window(w) ? w >> 1 : 0]; }

// The other pair of the two-window layout: banks 2, 3 for windows 0, 1 and 0, 1 for windows 2, 3.
void mask_other_pair(short window)
{
    const short first = window < 2 ? 2 : 0;
    bank_write(first, HISTO_DISPLAY, 0);
    bank_write((short)(first + 1), HISTO_DISPLAY, 0);
}

// Places a histogram: in every bank in the single layout; else in the
// window's bank, after masking the other pair in the two-window layout.
void place(short window, void (*set_offset)(short))
{
    const DispLayout layout = disp_layout();
    if (layout == DISP_SINGLE) {
        for (short b = 0; b < 4; b++)
            set_offset(b);
        return;
    }
    if (layout == DISP_TWO)
        mask_other_pair(window);
    set_offset(window);
}

// The display word: every bank in the single layout, else the window's bank.
void write_word(short window, uint16_t word)
{
    if (disp_layout() != DISP_SINGLE) {
        bank_write(window, HISTO_DISPLAY, word);
        return;
    }
    for (short b = 0; b < 4; b++)
        bank_write(b, HISTO_DISPLAY, word);
}

uint16_t picture_histogram_word(short window)
{
    int16_t setting;
    switch (board_type(window)) {
    case BOARD_CS:
        setting = preset(window).pstAnalogPicture.histogram;
        break;
    case BOARD_MPEG:
        setting = preset(window).pstMpegPicture.histogram;
        break;
    default:
        setting = preset(window).pstPicture.histogram;
    }
    const bool on = preset(window).pstDisplay.mode == 2 && setting == 0;
    return (uint16_t)(c_core_act_pic_get_histo_size() | c_core_act_pic_get_histo_back_ground_type() | on);
}

uint16_t vector_histogram_word(short window)
{
    const T_VECTOR &v = preset(window).pstVector;
    uint16_t mode = 0;
    if (preset(window).pstDisplay.mode == 1 && board_type(window) == BOARD_SDI && v.modeVec5bar == 2)
        mode = (uint16_t)(1 | (v.histoMode == 1 ? 0x40 : v.histoMode == 2 ? 0x80 : 0));
    return (uint16_t)(mode | 0x100 | c_core_act_vec_get_histo_size() | 6 | c_core_act_vec_get_histo_rgb(window));
}

// The format word the vector histogram samples: an SD word of family 3 as its family-2 form.
uint16_t vector_histogram_format(short window)
{
    return disp_sd_family_mapped(disp_slot_input(preset(window).pstDisplay.inputNo, preset(window).pstWfm.inputCh).ft);
}

}  // namespace

uint32_t c_core_act_sdi_img_histo_get_disp_reg_offset(short window)
{
    static const uint32_t BASE[4] = {0x870000, 0x878000, 0x860000, 0x868000};
    return BASE[valid_window(window) ? window : 0];
}

// ---- picture histogram ------------------------------------------------------------

void c_core_act_sdi_img_pic_histo(short window)
{
    if (!valid_window(window))
        return;
    place(window, c_core_act_pic_histo_set_offset);
    c_core_act_pic_histo_display_main_setting(window);
}

void c_core_act_pic_histo_display_main_setting(short window)
{
    if (valid_window(window))
        write_word(window, picture_histogram_word(window));
}

void c_core_act_pic_histo_set_offset(short window)
{
    c_core_act_pic_histo_set_h_offset(window);
    c_core_act_pic_histo_set_v_offset(window);
}
void c_core_act_pic_histo_set_h_offset(short window) { bank_write(window, HISTO_H_OFFSET, place_h(PICTURE_PLACE, window)); }
void c_core_act_pic_histo_set_v_offset(short window) { bank_write(window, HISTO_V_OFFSET, place_v(PICTURE_PLACE, window)); }
void c_core_act_pic_histo_mask_display(short window) { c_core_act_vec_histo_mask_display(window); }

short c_core_act_pic_get_histo_size(void) { return disp_layout() == DISP_SINGLE ? 40 : 48; }
short c_core_act_pic_get_histo_back_ground_type(void) { return disp_layout() == DISP_TWO ? 6 : 2; }

// ---- vector histogram --------------------------------------------------------------

void c_core_act_sdi_img_vec_histo(short window)
{
    if (!valid_window(window))
        return;
    place(window, c_core_act_vec_histo_set_offset);
    c_core_act_sdi_img_ft(window, (short)vector_histogram_format(window));
    c_core_act_vec_histo_display_main_setting(window);
}

void c_core_act_vec_histo_display_main_setting(short window)
{
    if (valid_window(window))
        write_word(window, vector_histogram_word(window));
}

void c_core_act_vec_histo_set_offset(short window)
{
    c_core_act_vec_histo_set_h_offset(window);
    c_core_act_vec_histo_set_v_offset(window);
}
void c_core_act_vec_histo_set_h_offset(short window) { bank_write(window, HISTO_H_OFFSET, place_h(VECTOR_PLACE, window)); }
void c_core_act_vec_histo_set_v_offset(short window) { bank_write(window, HISTO_V_OFFSET, place_v(VECTOR_PLACE, window)); }
void c_core_act_vec_histo_mask_display(short window) { bank_write(window, HISTO_DISPLAY, 0); }

short c_core_act_vec_get_histo_size(void) { return disp_layout() == DISP_SINGLE ? 0 : 24; }

uint16_t c_core_act_vec_get_histo_rgb(short window)
{
    if (!valid_window(window))
        return 0;
    const T_VECTOR &v = preset(window).pstVector;
    if (v.histoMode != 2)
        return 0;
    return (uint16_t)((v.histoR == 1 ? 0x2000 : 0) | (v.histoG == 1 ? 0x4000 : 0) | (v.histoB == 1 ? 0x8000 : 0));
}

// ---- erase and initialisation ----------------------------------------------------------

void c_core_act_sdi_img_erase_histo(short window)
{
    if (!valid_window(window))
        return;
    switch (disp_layout()) {
    case DISP_SINGLE:
        for (short b = 0; b < 4; b++)
            c_core_act_vec_histo_mask_display(b);
        break;
    case DISP_TWO:
        mask_other_pair(window);
        c_core_act_vec_histo_mask_display(window);
        break;
    case DISP_FOUR:
        c_core_act_vec_histo_mask_display(window);
        break;
    }
}

void c_core_act_sdi_img_init_histo(short)
{
    for (auto [offset, value] : {std::pair<uint32_t, uint16_t>{HISTO_H_ADJ, 807}, {HISTO_V_ADJ, 84}, {HISTO_DISPLAY, 0}})
        for (short b = 0; b < 4; b++)
            bank_write(b, offset, value);
}
