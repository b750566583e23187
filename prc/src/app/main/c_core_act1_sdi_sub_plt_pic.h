#pragma once
// The picture of a window on the display board: the scaler, the displayed
// size, the real-size pan and the active area, the per-bank phase and the
// line-select marker; the picture overlays (gamut marking, HUEMAP, chroma
// gain, AFD shadow) and the SDI unit's ext-ref phase bit. `ft` is the
// format word of the link the window shows. None returns a result.

void c_core_act_sdi_img_picture_up_down(short window, short ft);
void c_core_act_sdi_img_picture_h_coef_int_dec(short window, short ft);
void c_core_act_sdi_img_picture_v_coef_int_dec(short window, short ft);
void c_core_act_sdi_img_picture_h_width(short window, short ft);
void c_core_act_sdi_img_picture_v_width(short window, short ft);
// The real-size pan: each call takes up the pending pan step of the
// window's picture record and keeps the clamped pan there.
void c_core_act_sdi_img_picture_h_pos(short window, short ft);
void c_core_act_sdi_img_picture_v_pos(short window, short ft);
void c_core_act_sdi_img_picture_h_act_start(short window, short ft);
void c_core_act_sdi_img_picture_h_act_end(short window, short ft);
void c_core_act_sdi_img_picture_v_act_start(short window, short ft);
void c_core_act_sdi_img_picture_v_act_end(short window, short ft);
void c_core_act_sdi_img_picture_h_adj(short window, short ft);
void c_core_act_sdi_img_picture_v_adj(short window, short ft);
void c_core_act_sdi_img_picture_line_sel(short window);
// The line-select marker at `line`, and the fixed gamut word of a composite
// or MPEG picture (no gamut display, no HUEMAP); shared by the twins.
void disp_img_picture_line_sel(short window, short line);
void disp_img_picture_gamut_fixed(short window);

void c_core_act_sdi_img_picture_gamut(short window);
void c_core_act_sdi_img_picture_huemap(short window);
void c_core_act_sdi_img_pic_chroma(short window, short data);
void c_core_act_sdi_img_picture_hm_w_lev(short window, short data);
void c_core_act_sdi_img_picture_hm_b_lev(short window, short data);
void c_core_act_sdi_img_picture_shadow(short window, short level);
// The AFD blanking of the active-area edges the AFD decoder found.
void c_core_act_sdi_img_picture_afd(short window, unsigned short hardTop, unsigned short hardBottom,
                                    unsigned short hardLeft, unsigned short hardRight, unsigned short hardTop2,
                                    unsigned short hardBottom2);
void c_core_act_sdi_img_ext_ref_phase_change(short window);
