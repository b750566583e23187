// The image registers of a window on a composite input: the HD sync set-up
// of the composite unit, then the SDI image sequence with the composite
// records and setters.

#include "c_core_act4_cs_sub_plt_img.h"

#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act4_cs.h"

namespace {

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }

// The HD sync set-up of the composite unit by format word: clock divider,
// H-sync divider, low-pass select, PLL control. No format (0xFFFF) is set
// up as 1080i; NTSC and PAL take the last row.
struct HdSync {
    uint16_t word;
    uint16_t clk, hsync, lpf, pll;
};
const HdSync HD_SYNC[] = {
    {0x0000, 33000, 15, 2, 0x200}, {0x000A, 33000, 15, 2, 0x200}, {0xFFFF, 33000, 15, 2, 0x200},
    {0x0001, 33000, 15, 2, 0x100}, {0x000B, 33000, 15, 2, 0x100},
    {0x0002, 23760, 9, 2, 0x200},  {0x000C, 23760, 9, 2, 0x200},
    {0x0004, 33000, 12, 2, 0x200}, {0x000E, 33000, 12, 2, 0x200},
    {0x0005, 33000, 12, 2, 0x100}, {0x000F, 33000, 12, 2, 0x100},
};
const HdSync HD_SYNC_SD = {0, 33000, 15, 1, 0};

const HdSync &hd_sync(uint16_t ft)
{
    for (const HdSync &h : HD_SYNC)
        if (h.word == ft)
            return h;
    return HD_SYNC_SD;
}

}  // namespace

void act_cs_img_multi_mode_change_sub(short window)
{
    if (!valid_window(window))
        return;
    const HdSync &h = hd_sync(disp_window_ft(TWIN_CS, window));
    c_core_act_cs_hd_clk_div(window, (short)h.clk);
    c_core_act_cs_hd_hsync_div(window, (short)h.hsync);
    c_core_act_cs_lpf_sel(window, (short)h.lpf);
    c_core_act_cs_hd_pll_cont(window, (short)h.pll);
    disp_image_programming(window, TWIN_CS);
}

void c_core_act_cs_img_line_sel(short window)
{
    if (valid_window(window))
        disp_img_line_sel(window, preset(window).pstAnalogWfm.lineSelect != 0,
                          preset(window).pstAnalogVector.lineSelect != 0);
}

void c_core_act_cs_img_sweep(short window) { disp_img_sweep(window, TWIN_CS); }

void c_core_act_cs_img_picture_line_sel(short window)
{
    if (valid_window(window))
        disp_img_picture_line_sel(window, preset(window).pstAnalogPicture.lineValue);
}

void c_core_act_cs_img_picture_gamut(short window) { disp_img_picture_gamut_fixed(window); }
void c_core_act_cs_img_pic_chroma(short window, short data) { c_core_act_sdi_img_pic_chroma(window, data); }
void c_core_act_cs_img_audio_inten_main(short window) { c_core_act_sdi_img_audio_inten_main(window); }
void c_core_act_cs_img_eye_inten(short window, short data) { c_core_act_sdi_img_eye_inten(window, data); }
void c_core_act_cs_img_eye_contrast(short window, short data) { c_core_act_sdi_img_eye_contrast(window, data); }
