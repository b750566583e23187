#include "c_core_act4_cs_sub_plt_img.h"

// Placeholder until this area is built (docs/pending.md).
void act_cs_img_multi_mode_change_sub(short) {}
void c_core_act_cs_img_line_sel(short) {}
void c_core_act_cs_img_sweep(short) {}
void c_core_act_cs_img_picture_line_sel(short) {}
void c_core_act_cs_img_picture_gamut(short) {}
void c_core_act_cs_img_pic_chroma(short, short) {}
void c_core_act_cs_img_audio_inten_main(short) {}
void c_core_act_cs_img_eye_inten(short, short) {}
void c_core_act_cs_img_eye_contrast(short, short) {}
