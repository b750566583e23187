#include "c_core_act5_mpeg_sub_plt_img.h"

// Placeholder until this area is built (docs/pending.md).
void act_mpeg_img_multi_mode_change_sub(short) {}
void c_core_act_mpeg_img_line_sel(short) {}
void c_core_act_mpeg_img_sweep(short) {}
void c_core_act_mpeg_img_picture_line_sel(short) {}
void c_core_act_mpeg_img_picture_gamut(short) {}
void c_core_act_mpeg_img_pic_chroma(short, short) {}
void c_core_act_mpeg_img_audio_inten_main(short) {}
