#pragma once
// The histogram overlays (picture and vector histogram) and the CIE
// chromaticity chart of the display board. Their registers are written at
// the absolute bus address of the window's bank (outside the register
// image); none returns a result except the getters.

#include <cstdint>

// Bus base of the window's image bank (window 0's for any other number).
uint32_t c_core_act_sdi_img_histo_get_disp_reg_offset(short window);

void c_core_act_sdi_img_pic_histo(short window);
void c_core_act_pic_histo_display_main_setting(short window);
void c_core_act_pic_histo_set_offset(short window);
void c_core_act_pic_histo_set_h_offset(short window);
void c_core_act_pic_histo_set_v_offset(short window);
void c_core_act_pic_histo_mask_display(short window);
short c_core_act_pic_get_histo_size(void);
short c_core_act_pic_get_histo_back_ground_type(void);

void c_core_act_sdi_img_vec_histo(short window);
void c_core_act_vec_histo_display_main_setting(short window);
void c_core_act_vec_histo_set_offset(short window);
void c_core_act_vec_histo_set_h_offset(short window);
void c_core_act_vec_histo_set_v_offset(short window);
void c_core_act_vec_histo_mask_display(short window);
short c_core_act_vec_get_histo_size(void);
uint16_t c_core_act_vec_get_histo_rgb(short window);

void c_core_act_sdi_img_erase_histo(short window);
void c_core_act_sdi_img_init_histo(short window);

// The CIE chart: gamma, overlay area and enable, display word and position.
uint32_t c_core_act_sdi_img_cie_get_disp_reg_offset(short window);
void c_core_act_sdi_img_cie(short window);
void c_core_act_sdi_img_cie_main_gamma_setting(short window);
void c_core_act_sdi_img_cie_overlay_setting(short window);
void c_core_act_sdi_img_cie_overlay_set_range(short window);
void c_core_act_sdi_img_cie_overlay_display_setting(short window);
void c_core_act_sdi_img_cie_main_disp_data_setting(short window);
uint32_t c_core_act_sdi_img_cie_overlay_display_set_mask(short window);
uint32_t c_core_act_sdi_img_cie_get_overlay_range_reg(short window);
void c_core_act_sdi_img_cie_pos(short window);
void c_core_act_sdi_img_cie_off_pos(short window);
void c_core_act_sdi_img_cie_off_v_pos(short window);
void c_core_act_sdi_img_cie_off_h_pos(short window);
void c_core_act_sdi_img_cie_dia_pos(short window);
void c_core_act_sdi_img_cie_dia_v_pos(short window);
void c_core_act_sdi_img_cie_dia_h_pos(short window);
void c_core_act_sdi_img_cie_temp_pos(short window);
void c_core_act_sdi_img_cie_temp_v_pos(short window);
void c_core_act_sdi_img_cie_temp_h_pos(short window);

void c_core_act_sdi_img_init_cie(short window);
void c_core_act_sdi_img_cie_init_all_disp_reg(void);
void c_core_act_sdi_img_cie_init_all_gamma_reg(void);
void c_core_act_sdi_img_cie_init_all_h_adj_reg(void);
void c_core_act_sdi_img_cie_init_all_v_adj_reg(void);
void c_core_act_sdi_img_cie_init_overlay_main_setting(void);
void c_core_act_sdi_img_cie_init_overlay_color_data_set(void);
void c_core_act_sdi_img_cie_overlay_color_1_2_data_set(void);
void c_core_act_sdi_img_cie_overlay_color_3_4_data_set(void);
