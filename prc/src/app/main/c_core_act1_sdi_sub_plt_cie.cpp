// The CIE chromaticity chart of an SDI vector window: its display word,
// gamma curve and position in the window's bank, and the colour overlay
// registers the four windows share. All are written at their bus
// addresses, outside the register image.

#include <cstdint>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

// Drives the chromaticity chart of the SDI vector windows through direct bus writes. A window
// update reads the preset, writes the gamma word, then the shared overlay range and enable
// registers, and last the chart position with the display word. Window registers sit at a per-bank
// base plus one of these offsets, while overlay registers have fixed addresses common to the four
// windows. The layout decides which table row a position comes from and which other windows an
// update may switch off. Initialisation blanks the four banks and the overlay and loads the
// overlay colours.
const uint32_t CIE_H_POS = 0x108, CIE_V_POS = 0x10A, CIE_DISPLAY = 0x204, CIE_GAMMA = 0x206, CIE_H_ADJ = 0x208,
               CIE_V_ADJ = 0x20A;
const uint32_t OVERLAY_ENABLE = 0x800110;
const uint16_t CHART_ON = 0x01, TEMPERATURE_VIEW = 0x80;

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
bool sdi_board(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)) == BOARD_SDI; }
bool vector_mode(short w) { return preset(w).pstDisplay.mode == 1; }
// Needs vector mode, vector form 3 and an SDI board in the window's slot together. Gamma and
// overlay both depend on it, so losing one condition turns both off at the next update.
bool shows_cie(short w) { return vector_mode(w) && preset(w).pstVector.modeVec5bar == 3 && sdi_board(w); }

void bus_write(uint32_t address, uint16_t value)
{
    // The 16-bit value is widened into a local because the transfer takes a pointer, with 2 as the
    // byte count. The result is dropped, so one failed write does not stop the rest of a sequence.
    uint32_t v = value;
    (void)io_write(IO_AREA_DIRECT_WR, address, 2, &v, 0);  // a failed send is printed there
}

void bank_write(short bank, uint32_t offset, uint16_t value)
{
    bus_write(c_core_act_sdi_img_cie_get_disp_reg_offset(bank) + offset, value);
}

// Chart positions, by DispLayout: vertical by row (windows 0, 1 | 2, 3),
// horizontal by column (windows 0, 2 | 1, 3).
struct Position {
    // Vertical is indexed by w >> 1 and horizontal by w & 1. In the third layout window 3 uses
    // v[1] and h[1], which for the diagram gives 89 and 643.
    uint16_t v[2], h[2];
};
const Position OFF_POS[3] = {{{88, 88}, {0, 0}}, {{88, 88}, {0, 512}}, {{414, 88}, {0, 512}}};
const Position DIAGRAM_POS[3] = {{{89, 89}, {258, 258}}, {{89, 89}, {3, 515}}, {{417, 89}, {131, 643}}};
const Position TEMPERATURE_POS[3] = {{{88, 88}, {3, 3}}, {{88, 88}, {3, 515}}, {{417, 90}, {3, 515}}};

// An out-of-range window falls back to index 0, so the table is never read outside its two entries
// per axis.
uint16_t pos_v(const Position (&p)[3], short w) { return p[disp_layout()].v[valid_window(w) ? w >> 1 : 0]; }
uint16_t pos_h(const Position (&p)[3], short w) { return p[disp_layout()].h[valid_window(w) ? w & 1 : 0]; }

void all_banks(uint32_t offset, uint16_t value)
{
    for (short b = 0; b < 4; b++)
        bank_write(b, offset, value);
}

}  // namespace

uint32_t c_core_act_sdi_img_cie_get_disp_reg_offset(short window)
{
    return c_core_act_sdi_img_histo_get_disp_reg_offset(window);
}

void c_core_act_sdi_img_cie(short window)
{
    if (!valid_window(window))
        return;
    // These three write separate registers, and the display word that turns the chart on comes
    // last, after gamma and overlay are already set for it.
    c_core_act_sdi_img_cie_main_gamma_setting(window);
    c_core_act_sdi_img_cie_overlay_setting(window);
    c_core_act_sdi_img_cie_main_disp_data_setting(window);
}

void c_core_act_sdi_img_cie_main_gamma_setting(short window)
{
    if (!valid_window(window))
        return;
    // The curve number becomes a one-hot word: curve 2 writes 4. A value outside 0 to 3, or a
    // window that shows no chart, writes 0, which also clears a curve left from an earlier
    // setting.
    const int16_t g = preset(window).pstVector.cieGamma;
    // One bit per gamma curve 0..3; 4 is no curve.
    bank_write(window, CIE_GAMMA, (uint16_t)(shows_cie(window) && g >= 0 && g <= 3 ? 1 << g : 0));
}

void c_core_act_sdi_img_cie_overlay_setting(short window)
{
    c_core_act_sdi_img_cie_overlay_set_range(window);
    c_core_act_sdi_img_cie_overlay_display_setting(window);
}

void c_core_act_sdi_img_cie_overlay_set_range(short window)
{
    if (!valid_window(window))
        return;
    const bool right = window & 1, lower = window >> 1;
    // The split areas tile the single one with a gap of 7: 3 + 505 = 508 against a right column at
    // 515, and 31 + 319 = 350 against a lower row at 357. The outer edges stay the same, 1020
    // across and 676 down, so a change to one entry has to be matched in the others.
    uint16_t area[4];  // x, y, width, height
    switch (disp_layout()) {
    case DISP_SINGLE:
        area[0] = 3, area[1] = 31, area[2] = 1017, area[3] = 645;
        break;
    case DISP_TWO:
        area[0] = right ? 515 : 3, area[1] = 31, area[2] = 505, area[3] = 645;
        break;
    case DISP_FOUR:
        area[0] = right ? 515 : 3, area[1] = lower ? 357 : 31, area[2] = 505, area[3] = 319;
        break;
    }
    // The four words go to consecutive 16-bit registers. Window 2 starts at 0x800130 and ends at
    // 0x800136, just below the block of window 3.
    const uint32_t reg = 0x800000 + c_core_act_sdi_img_cie_get_overlay_range_reg(window);
    for (int k = 0; k < 4; k++)
        bus_write(reg + 2 * k, area[k]);
}

void c_core_act_sdi_img_cie_overlay_display_setting(short window)
{
    // The register holds one enable bit per window and is written whole, so the bits are collected
    // from the presets of all four windows, not only the one being updated.
    uint32_t enable = 0;
    for (short i = 0; i < 4; i++)
        if (shows_cie(i) && preset(i).pstVector.cieColor == 0)
            enable |= 1u << i;
    // The mask drops windows the layout does not show along with this one. An out-of-range window
    // has mask 0, so the write then turns the overlay off everywhere.
    bus_write(OVERLAY_ENABLE, (uint16_t)(enable & c_core_act_sdi_img_cie_overlay_display_set_mask(window)));
}

uint32_t c_core_act_sdi_img_cie_overlay_display_set_mask(short window)
{
    if (!valid_window(window))
        return 0;
    // Single keeps only the window's own bit, for example 0x44 for window 2, two keeps the pair
    // the window belongs to, and four keeps everything. The caller builds only bits 0 to 3, so the
    // upper nibble of the mask has no effect there.
    switch (disp_layout()) {
    case DISP_SINGLE:
        return 0x11u << window;
    case DISP_TWO:
        return window < 2 ? 0x33 : 0xCC;
    case DISP_FOUR:
        return 0xFF;
    }
    return 0;
}

uint32_t c_core_act_sdi_img_cie_get_overlay_range_reg(short window)
{
    return 0x120 + 8 * (valid_window(window) ? window : 0);
}

void c_core_act_sdi_img_cie_main_disp_data_setting(short window)
{
    if (!valid_window(window))
        return;
    // Stays 0 unless the window is in vector mode with form 3 on an SDI board. The diagram gives
    // 0x01 and the temperature view 0x81.
    uint16_t word = 0;
    if (vector_mode(window)) {
        if (preset(window).pstVector.modeVec5bar == 3) {
            if (sdi_board(window))
                word = (uint16_t)(CHART_ON | (preset(window).pstVector.cieMode != 0 ? TEMPERATURE_VIEW : 0));
            // The position follows the vector form even without an SDI board. Outside vector mode
            // neither branch runs and the position registers keep their last values.
            c_core_act_sdi_img_cie_pos(window);
        } else {
            c_core_act_sdi_img_cie_off_pos(window);
        }
    }
    if (disp_layout() != DISP_SINGLE) {
        bank_write(window, CIE_DISPLAY, word);
        return;
    }
    // Only one window is visible in the single layout, so the other three banks are explicitly
    // zeroed; otherwise a chart enabled under an earlier layout would stay on.
    for (short b = 0; b < 4; b++)
        bank_write(b, CIE_DISPLAY, b == window ? word : 0);
}

// ---- positions ----------------------------------------------------------------------

void c_core_act_sdi_img_cie_pos(short window)
{
    if (!valid_window(window))
        return;
    switch (preset(window).pstVector.cieMode) {
    case 0:
        c_core_act_sdi_img_cie_dia_pos(window);
        break;
    case 1:
        c_core_act_sdi_img_cie_temp_pos(window);
        break;
    default:
        c_core_act_sdi_img_cie_off_pos(window);
    }
}

void c_core_act_sdi_img_cie_off_pos(short window)
{
    c_core_act_sdi_img_cie_off_v_pos(window);
    c_core_act_sdi_img_cie_off_h_pos(window);
}
void c_core_act_sdi_img_cie_off_v_pos(short window) { bank_write(window, CIE_V_POS, pos_v(OFF_POS, window)); }
void c_core_act_sdi_img_cie_off_h_pos(short window) { bank_write(window, CIE_H_POS, pos_h(OFF_POS, window)); }

void c_core_act_sdi_img_cie_dia_pos(short window)
{
    c_core_act_sdi_img_cie_dia_v_pos(window);
    c_core_act_sdi_img_cie_dia_h_pos(window);
}
void c_core_act_sdi_img_cie_dia_v_pos(short window) { bank_write(window, CIE_V_POS, pos_v(DIAGRAM_POS, window)); }
void c_core_act_sdi_img_cie_dia_h_pos(short window) { bank_write(window, CIE_H_POS, pos_h(DIAGRAM_POS, window)); }

void c_core_act_sdi_img_cie_temp_pos(short window)
{
    c_core_act_sdi_img_cie_temp_v_pos(window);
    c_core_act_sdi_img_cie_temp_h_pos(window);
}
void c_core_act_sdi_img_cie_temp_v_pos(short window) { bank_write(window, CIE_V_POS, pos_v(TEMPERATURE_POS, window)); }
void c_core_act_sdi_img_cie_temp_h_pos(short window) { bank_write(window, CIE_H_POS, pos_h(TEMPERATURE_POS, window)); }

// ---- initialisation ----------------------------------------------------------------------

void c_core_act_sdi_img_init_cie(short)
{
    // Display words are cleared first, so no chart is on while the remaining registers are set up.
    // The window argument is unused because every step covers all banks or areas.
    c_core_act_sdi_img_cie_init_all_disp_reg();
    c_core_act_sdi_img_cie_init_all_gamma_reg();
    c_core_act_sdi_img_cie_init_all_h_adj_reg();
    c_core_act_sdi_img_cie_init_all_v_adj_reg();
    c_core_act_sdi_img_cie_init_overlay_main_setting();
    c_core_act_sdi_img_cie_init_overlay_color_data_set();
}

void c_core_act_sdi_img_cie_init_all_disp_reg(void) { all_banks(CIE_DISPLAY, 0); }
void c_core_act_sdi_img_cie_init_all_gamma_reg(void) { all_banks(CIE_GAMMA, 0); }
void c_core_act_sdi_img_cie_init_all_h_adj_reg(void) { all_banks(CIE_H_ADJ, 5); }
void c_core_act_sdi_img_cie_init_all_v_adj_reg(void) { all_banks(CIE_V_ADJ, 758); }
void c_core_act_sdi_img_cie_init_overlay_main_setting(void) { bus_write(OVERLAY_ENABLE, 0); }

void c_core_act_sdi_img_cie_init_overlay_color_data_set(void)
{
    c_core_act_sdi_img_cie_overlay_color_1_2_data_set();
    c_core_act_sdi_img_cie_overlay_color_3_4_data_set();
}

namespace {
// Each colour word goes to its register of all four overlay areas before the next word.
void colour_words(uint32_t first, std::initializer_list<uint16_t> words)
{
    // Areas lie 8 bytes apart and words 2 bytes apart. Starting at 0x800150, the first word goes
    // to 0x800150, 0x800158, 0x800160 and 0x800168, and the second starts at 0x800152. With three
    // words per list, the fourth register of each area is not written.
    uint32_t reg = first;
    for (uint16_t w : words) {
        for (uint32_t k = 0; k < 4; k++)
            bus_write(reg + 8 * k, w);
        reg += 2;
    }
}
}  // namespace

void c_core_act_sdi_img_cie_overlay_color_1_2_data_set(void) { colour_words(0x800150, {0xF800, 0xFCFC, 0x00F8}); }
void c_core_act_sdi_img_cie_overlay_color_3_4_data_set(void) { colour_words(0x800170, {0x2000, 0x2054, 0x20F8}); }
