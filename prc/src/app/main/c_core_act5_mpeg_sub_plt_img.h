#pragma once
// The image registers of a window on an MPEG input: the MPEG forms of the
// image setters the change sequences and the start-up use.

void act_mpeg_img_multi_mode_change_sub(short window);
void c_core_act_mpeg_img_line_sel(short window);
void c_core_act_mpeg_img_sweep(short window);
void c_core_act_mpeg_img_picture_line_sel(short window);
void c_core_act_mpeg_img_picture_gamut(short window);
void c_core_act_mpeg_img_pic_chroma(short window, short data);
void c_core_act_mpeg_img_audio_inten_main(short window);
