#pragma once
// The display board's per-window image register banks: the layout-distributed
// write, the own-bank read and the bank reset; the image mode register, the
// format and raster registers and the display masks; the trace intensity and
// picture colour registers. Registers are named by their window-0 address
// (0x70000..0x77FFF); none of these operations returns a result.

#include "c_core_act1_sdi_sub_plt_mem.h"
#include "format_table.h"

// Writes an image register into the banks the window layout gives; 0x870012
// is the own-bank form of the image mode register 0x70012.
void c_core_act_sdi_img_send(short window, unsigned long address, short data);
// Reads an image register of the window's own bank (window 3 for any number
// but 0..2); after a failed read, the register image's word.
// One image register of a window; false (printed) when the read failed.
bool c_core_act_sdi_img_read(short window, unsigned long address, short cache, uint16_t &value);
short c_core_act_sdi_img_recive(short window, unsigned long address, short cache);
// The reset handshake of the window's bank; bounded, with a failure line.
void c_core_act_sdi_img_reset(short window);
void c_core_act_sdi_init_img_init_mon(void);

// The tables of the display aspect (`lstSystem.aspect`), and the format row
// (0..74) of a window's format word.
const FORMAT_CODE_ST *disp_format_table(void);
const PICTURE_ADJ_ST *disp_picture_table(void);
const PICTURE_ADJ_2_ST *disp_picture_2_table(void);
short disp_format_row(short window, short ft);

// The image mode register 0x70012: the distributor and the field setters.
void c_core_act_sdi_img_mode_sub(short window, unsigned long address, short value);
void c_core_act_sdi_img_multi(short window);
void c_core_act_sdi_img_line_sel(short window);
// The all-lines bit by the window's mode: waveform and vector as given, a
// picture always; other modes write nothing. Shared by the twins.
void disp_img_line_sel(short window, bool waveform_all_lines, bool vector_all_lines);
// The sweep field from the twin's waveform record.
void disp_img_sweep(short window, DispTwin twin);
void c_core_act_sdi_img_mode_mode(short window);
void c_core_act_sdi_img_mask(short flag, short window);
void c_core_act_sdi_img_sweep(short window);

// An SD format word of family 3 in its family-2 form (frame code 1 when it
// was not 0); every other word unchanged.
uint16_t disp_sd_family_mapped(uint16_t ft);

// The format word and the raster of its format row.
void c_core_act_sdi_img_ft(short window, short ft);
void c_core_act_sdi_img_h_width(short window, short ft);
void c_core_act_sdi_img_h_active(short window, short ft);
void c_core_act_sdi_img_total(short window, short ft);
void c_core_act_sdi_img_v_width(short window, short ft);
void c_core_act_sdi_img_v_active(short window, short ft);

// Masks (stat 1) or re-enables the windows a change affects.
void act_sdi_img_display_mask(short window, short stat);
void act_sdi_img_display_mask_format_change(short window, short stat);

// Trace intensities, trace colour and origin, picture colour.
void c_core_act_sdi_img_wfm_contrast(short window, short data);
void c_core_act_sdi_img_wfm_inten(short window, short data);
void c_core_act_sdi_img_wfm_bright_gain(short window, short data);
void c_core_act_sdi_img_wfm_saturation(short window);
void c_core_act_sdi_img_wfm_hpos(short window);
void c_core_act_sdi_img_wfm_vpos(short window);
void c_core_act_sdi_img_wfm_persist_dbg(short window, short data);
void c_core_act_sdi_img_vector_contrast(short window, short data);
void c_core_act_sdi_img_vector_inten(short window, short data);
void c_core_act_sdi_img_picture_contrast(short window, short data);
void c_core_act_sdi_img_picture_bright(short window, short data);
void c_core_act_sdi_img_r_gain(short window, short data);
void c_core_act_sdi_img_g_gain(short window, short data);
void c_core_act_sdi_img_b_gain(short window, short data);
void c_core_act_sdi_img_r_bias(short window, short data);
void c_core_act_sdi_img_g_bias(short window, short data);
void c_core_act_sdi_img_b_bias(short window, short data);
void c_core_act_sdi_img_audio_inten(short window, short data);
void c_core_act_sdi_img_audio_inten_main(short window);
void c_core_act_sdi_img_eye_inten(short window, short data);
void c_core_act_sdi_img_eye_contrast(short window, short data);
