// The image registers of a window on an MPEG input: the SDI image sequence
// with the MPEG records and the MPEG unit's format word.

#include "c_core_act5_mpeg_sub_plt_img.h"

#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"

namespace {

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }

}  // namespace

void act_mpeg_img_multi_mode_change_sub(short window) { disp_image_programming(window, TWIN_MPEG); }

// The vector's line select alone: its 5-bar display draws every line anyway.
void c_core_act_mpeg_img_line_sel(short window)
{
    if (valid_window(window))
        disp_img_line_sel(window, preset(window).pstMpegWfm.lineSelect != 0, preset(window).pstMpegVector.lineSelect != 0);
}

void c_core_act_mpeg_img_sweep(short window) { disp_img_sweep(window, TWIN_MPEG); }

void c_core_act_mpeg_img_picture_line_sel(short window)
{
    if (valid_window(window))
        disp_img_picture_line_sel(window, preset(window).pstMpegPicture.lineValue);
}

void c_core_act_mpeg_img_picture_gamut(short window) { disp_img_picture_gamut_fixed(window); }
void c_core_act_mpeg_img_pic_chroma(short window, short data) { c_core_act_sdi_img_pic_chroma(window, data); }
void c_core_act_mpeg_img_audio_inten_main(short window) { c_core_act_sdi_img_audio_inten_main(window); }
