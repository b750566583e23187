// The display board's change sequences on the image side: a layout or mode
// change re-programs every image register of the windows the layout shows,
// a format change the format and raster registers first, and the start-up
// resets and programs each window's bank from the stored settings.

#include "c_core_act1_sdi_com.h"

#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act2_aud.h"
#include "c_core_act4_cs_sub_plt_img.h"
#include "c_core_act4_cs_sub_plt_mem.h"
#include "c_core_act5_mpeg_sub_plt_img.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"

namespace {

// Programs the image registers of the display windows from the presets held in last_mem, in a
// fixed order of steps. Layout and format changes go through for_shown_windows, which picks the
// windows, and then branch on the board behind each window; the SDI branch ends in
// disp_image_programming, where IMAGE_TWIN supplies the setters and optional steps of an input
// kind. Start-up takes its own path: init_window resets a bank and fills in the settings of
// several modes at once. The format, layout and preset are read at the time of the call, so
// last_mem must hold the new settings before a change is announced here.
bool valid_window(short w) { return w >= 0 && w <= 3; }
// Indexes the presets without a range check, so w must already be 0 to 3; the programming
// functions test it with valid_window first.
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short shown_window(void) { return last_mem->lstPanel.displayNo; }
short board_type(short w) { return c_core_act_aud_get_id(c_core_act_aud_return_module(w)); }

// The windows a layout change reaches: the given one in the single layout,
// the shown pair of the two-window layout, all four in the four-window one.
template <typename F>
void for_shown_windows(short window, F f)
{
    // A layout other than these three calls f for no window.
    switch (disp_layout()) {
    case DISP_SINGLE:
        f(window);
        break;
    case DISP_TWO: {
        // Windows 0 and 1 form one pair, 2 and 3 the other, and bit 1 of the shown number picks
        // the pair. With window 3 shown, 3 & 2 gives 2, so f runs for 2 and 3; with window 1 shown
        // it runs for 0 and 1. The given window plays no part here, and a shown number outside 0
        // to 3 programs nothing.
        const short shown = shown_window();
        if (shown == 0 || shown == 1 || shown == 2 || shown == 3)
            for (short w : {(short)(shown & 2), (short)((shown & 2) + 1)})
                f(w);
        break;
    }
    case DISP_FOUR:
        for (short w = 0; w < 4; w++)
            f(w);
        break;
    }
}

// Uses the format word as it is given; a caller that wants the mapped SD family form has to map it
// first.
void format_and_raster(short window, short ft)
{
    c_core_act_sdi_img_ft(window, ft);
    c_core_act_sdi_img_h_width(window, ft);
    c_core_act_sdi_img_h_active(window, ft);
    c_core_act_sdi_img_total(window, ft);
    c_core_act_sdi_img_v_width(window, ft);
    c_core_act_sdi_img_v_active(window, ft);
}

// A template because the picture records of the three input kinds need to share just these eight
// field names.
template <typename P>
void picture_colour(short window, const P &p)
{
    c_core_act_sdi_img_picture_contrast(window, p.contrast);
    c_core_act_sdi_img_picture_bright(window, p.brightness);
    c_core_act_sdi_img_r_gain(window, p.gainR);
    c_core_act_sdi_img_g_gain(window, p.gainG);
    c_core_act_sdi_img_b_gain(window, p.gainB);
    c_core_act_sdi_img_r_bias(window, p.biasR);
    c_core_act_sdi_img_g_bias(window, p.biasG);
    c_core_act_sdi_img_b_bias(window, p.biasB);
}

// The scaler, size, pan and active area of the picture.
void picture_geometry(short window, short ft)
{
    c_core_act_sdi_img_picture_up_down(window, ft);
    c_core_act_sdi_img_picture_h_coef_int_dec(window, ft);
    c_core_act_sdi_img_picture_v_coef_int_dec(window, ft);
    c_core_act_sdi_img_picture_h_width(window, ft);
    c_core_act_sdi_img_picture_v_width(window, ft);
    c_core_act_sdi_img_picture_h_pos(window, ft);
    c_core_act_sdi_img_picture_v_pos(window, ft);
    c_core_act_sdi_img_picture_h_act_start(window, ft);
    c_core_act_sdi_img_picture_h_act_end(window, ft);
    c_core_act_sdi_img_picture_v_act_start(window, ft);
    c_core_act_sdi_img_picture_v_act_end(window, ft);
}

// Kept apart from picture_geometry because disp_image_programming sets the hue map levels between
// the two.
void picture_phase(short window, short ft)
{
    c_core_act_sdi_img_picture_h_adj(window, ft);
    c_core_act_sdi_img_picture_v_adj(window, ft);
}

// The trace colour: the waveform's in waveform mode, the vector's in vector mode.
short trace_colour(short window, short waveform, short vector)
{
    const short mode = preset(window).pstDisplay.mode;
    // Modes other than 0 and 1 get colour 0, so the bright gain setter can be called in every
    // mode.
    return mode == 0 ? waveform : mode == 1 ? vector : 0;
}

short sdi_waveform_colour(const T_WFM &w) { return disp_layout() == DISP_SINGLE ? w.cwSingle : w.cwMulti; }

// What the image sequence of each input kind calls where the SDI one has
// its own setter, and which of its steps it makes.
struct ImageTwin {
    void (*line_sel)(short);
    void (*sweep)(short);
    void (*audio_inten_main)(short);
    // Returns a status like the other memory functions, but disp_image_programming drops it and
    // carries on.
    int (*vbk_hvk)(short);
    void (*picture_line_sel)(short);
    void (*picture_gamut)(short);
    void (*pic_chroma)(short, short);
    // Steps that are made or left out by kind, all of them calls to the SDI setters.
    bool vec_histo, ext_ref, huemap_levels, shadow, cie;
};
// Indexed directly by DispTwin, so the rows must stay in the order of its values: SDI, composite,
// MPEG. The five flags at the end of a row follow the order of their declaration; the MPEG row,
// for instance, keeps cie alone.
const ImageTwin IMAGE_TWIN[] = {
    {c_core_act_sdi_img_line_sel, c_core_act_sdi_img_sweep, c_core_act_sdi_img_audio_inten_main,
     c_core_act_sdi_mem_cfg2_vbk_hvk, c_core_act_sdi_img_picture_line_sel, c_core_act_sdi_img_picture_gamut,
     c_core_act_sdi_img_pic_chroma, true, true, true, true, true},
    {c_core_act_cs_img_line_sel, c_core_act_cs_img_sweep, c_core_act_cs_img_audio_inten_main,
     c_core_act_cs_mem_cfg2_vbk_hvk, c_core_act_cs_img_picture_line_sel, c_core_act_cs_img_picture_gamut,
     c_core_act_cs_img_pic_chroma, false, false, false, false, false},
    {c_core_act_mpeg_img_line_sel, c_core_act_mpeg_img_sweep, c_core_act_mpeg_img_audio_inten_main,
     c_core_act_mpeg_mem_cfg2_vbk_hvk, c_core_act_mpeg_img_picture_line_sel, c_core_act_mpeg_img_picture_gamut,
     c_core_act_mpeg_img_pic_chroma, false, false, false, false, true},
};

// The twin's waveform, vector and picture records and its waveform trace
// colour: a composite waveform has one colour in every layout.
template <typename F>
void with_image_records(DispTwin twin, short w, F f)
{
    // The records differ in type from kind to kind, so f has to be generic and is instantiated
    // once for each case.
    const PRESET_DATA_ST &p = preset(w);
    switch (twin) {
    case TWIN_CS:
        f(p.pstAnalogWfm, p.pstAnalogVector, p.pstAnalogPicture, p.pstAnalogWfm.colorWave);
        break;
    case TWIN_MPEG:
        f(p.pstMpegWfm, p.pstMpegVector, p.pstMpegPicture,
          disp_layout() == DISP_SINGLE ? p.pstMpegWfm.cwSingle : p.pstMpegWfm.cwMulti);
        break;
    default:
        f(p.pstWfm, p.pstVector, p.pstPicture, sdi_waveform_colour(p.pstWfm));
    }
}

}  // namespace

// Writes the steps common to the modes first and then the part that belongs to the window's
// current mode. Settings of the other modes are not written, so a mode change has to run this
// again.
void disp_image_programming(short w, DispTwin twin)
{
    if (!valid_window(w))
        return;
    const ImageTwin &t = IMAGE_TWIN[twin];
    const PRESET_DATA_ST &p = preset(w);
    const short mode = p.pstDisplay.mode;
    with_image_records(twin, w, [&](const auto &wfm, const auto &vec, const auto &pic, short colour) {
        c_core_act_sdi_img_multi(w);
        t.line_sel(w);
        c_core_act_sdi_img_mode_mode(w);
        t.sweep(w);
        c_core_act_sdi_img_wfm_saturation(w);
        c_core_act_sdi_img_wfm_hpos(w);
        c_core_act_sdi_img_wfm_vpos(w);
        c_core_act_sdi_img_erase_histo(w);
        // Runs in each mode; outside the waveform and vector modes the colour passed is 0.
        c_core_act_sdi_img_wfm_bright_gain(w, trace_colour(w, colour, vec.colorWave));
        if (mode == 0) {
            c_core_act_sdi_img_wfm_contrast(w, wfm.contrast);
            c_core_act_sdi_img_wfm_inten(w, wfm.inten);
        }
        if (mode == 1) {
            c_core_act_sdi_img_vector_contrast(w, vec.contrast);
            c_core_act_sdi_img_vector_inten(w, vec.inten);
            if (t.vec_histo)
                c_core_act_sdi_img_vec_histo(w);
        }
        // Modes 5 and 6 share the eye record, which is the same for the three input kinds and so
        // comes from the preset and not from the picked records.
        if (mode == 5 || mode == 6)
            c_core_act_sdi_img_eye_inten(w, p.pstEye.inten);
        t.audio_inten_main(w);
        if (mode == 4 && t.ext_ref)
            c_core_act_sdi_img_ext_ref_phase_change(w);
        // The picture mode is the one that also needs the format, raster and scaler registers, all
        // worked out from one format word.
        if (mode == 2) {
            picture_colour(w, pic);
            // The word is looked up from the window's input here, not handed in by the caller, and
            // is mapped before any register uses it.
            const short ft = (short)disp_sd_family_mapped(disp_window_ft(twin, w));
            format_and_raster(w, ft);
            picture_geometry(w, ft);
            if (t.huemap_levels) {
                // Read from the SDI picture record and not from pic, as the flag is set in the SDI
                // row alone; the shadow below does the same.
                c_core_act_sdi_img_picture_hm_w_lev(w, p.pstPicture.huemapSclUpper);
                c_core_act_sdi_img_picture_hm_b_lev(w, p.pstPicture.huemapSclLower);
            }
            picture_phase(w, ft);
            t.vbk_hvk(w);
            t.picture_line_sel(w);
            t.picture_gamut(w);
            t.pic_chroma(w, 0);
            if (t.shadow)
                c_core_act_sdi_img_picture_shadow(w, p.pstPicture.shadow);
            c_core_act_sdi_img_pic_histo(w);
        }
    });
    // Stands outside the mode tests, so the kinds with this flag get it in whatever mode the
    // window is.
    if (t.cie)
        c_core_act_sdi_img_cie(w);
}

namespace {

// The start-up programming of one window's bank, by the input kind of its slot.
enum InputKind { KIND_SDI, KIND_CS, KIND_MPEG };

// Unlike disp_image_programming, this writes the waveform, vector and picture settings together
// without looking at the mode. The three records are template parameters because each input kind
// brings its own types.
template <typename Wfm, typename Vec, typename Pic>
void init_window(short w, InputKind kind, short ft, const Wfm &wfm, const Vec &vec, const Pic &pic, short waveform_colour)
{
    // Has to come first: the calls that follow fill the bank this resets.
    c_core_act_sdi_img_reset(w);
    c_core_act_sdi_img_multi(w);
    switch (kind) {
    case KIND_CS:
        c_core_act_cs_img_line_sel(w);
        break;
    case KIND_MPEG:
        c_core_act_mpeg_img_line_sel(w);
        break;
    case KIND_SDI:
        c_core_act_sdi_img_line_sel(w);
        break;
    }
    // Sits between the line select and the sweep, the same order as in disp_image_programming,
    // which is why the kind is switched on twice.
    c_core_act_sdi_img_mode_mode(w);
    switch (kind) {
    case KIND_CS:
        c_core_act_cs_img_sweep(w);
        break;
    case KIND_MPEG:
        c_core_act_mpeg_img_sweep(w);
        break;
    case KIND_SDI:
        c_core_act_sdi_img_sweep(w);
        break;
    }
    // Written whatever the mode, while disp_image_programming does so in the picture mode alone.
    format_and_raster(w, ft);
    c_core_act_sdi_img_wfm_contrast(w, wfm.contrast);
    c_core_act_sdi_img_wfm_inten(w, wfm.inten);
    c_core_act_sdi_img_wfm_saturation(w);
    c_core_act_sdi_img_wfm_hpos(w);
    c_core_act_sdi_img_wfm_vpos(w);
    c_core_act_sdi_img_wfm_persist_dbg(w, 0);
    c_core_act_sdi_img_vector_contrast(w, vec.contrast);
    c_core_act_sdi_img_vector_inten(w, vec.inten);
    picture_colour(w, pic);
    picture_geometry(w, ft);
    picture_phase(w, ft);
    const PRESET_DATA_ST &p = preset(w);
    // The tail differs by kind: the hue map levels and the external reference phase belong to SDI,
    // and MPEG leaves out the eye, vector histogram and CIE steps. Where a histogram or CIE step
    // has an init call, that call goes ahead of it.
    switch (kind) {
    case KIND_CS:
        c_core_act_cs_img_picture_line_sel(w);
        c_core_act_cs_img_picture_gamut(w);
        c_core_act_cs_img_pic_chroma(w, 0);
        c_core_act_cs_img_audio_inten_main(w);
        c_core_act_cs_img_eye_inten(w, p.pstEye.inten);
        c_core_act_cs_img_eye_contrast(w, p.pstEye.contrast);
        c_core_act_sdi_img_init_histo(w);
        c_core_act_sdi_img_pic_histo(w);
        c_core_act_sdi_img_vec_histo(w);
        c_core_act_sdi_img_init_cie(w);
        c_core_act_sdi_img_cie(w);
        break;
    case KIND_MPEG:
        c_core_act_mpeg_img_picture_line_sel(w);
        c_core_act_mpeg_img_picture_gamut(w);
        c_core_act_mpeg_img_pic_chroma(w, 0);
        c_core_act_mpeg_img_audio_inten_main(w);
        c_core_act_sdi_img_init_histo(w);
        c_core_act_sdi_img_pic_histo(w);
        break;
    case KIND_SDI:
        c_core_act_sdi_img_picture_line_sel(w);
        c_core_act_sdi_img_picture_gamut(w);
        c_core_act_sdi_img_pic_chroma(w, 0);
        c_core_act_sdi_img_init_histo(w);
        c_core_act_sdi_img_pic_histo(w);
        c_core_act_sdi_img_vec_histo(w);
        c_core_act_sdi_img_init_cie(w);
        c_core_act_sdi_img_cie(w);
        c_core_act_sdi_img_picture_hm_w_lev(w, p.pstPicture.huemapSclUpper);
        c_core_act_sdi_img_picture_hm_b_lev(w, p.pstPicture.huemapSclLower);
        c_core_act_sdi_img_audio_inten_main(w);
        c_core_act_sdi_img_eye_inten(w, p.pstEye.inten);
        c_core_act_sdi_img_eye_contrast(w, p.pstEye.contrast);
        c_core_act_sdi_img_ext_ref_phase_change(w);
        break;
    }
    // Start-up turns the shadow value to 0 for each kind; the stored value is applied by
    // disp_image_programming in the picture mode.
    c_core_act_sdi_img_picture_shadow(w, 0);
    c_core_act_sdi_img_wfm_bright_gain(w, trace_colour(w, waveform_colour, vec.colorWave));
}

// Finds the slot behind the window, the format word of the link in use and the matching records,
// then hands them to the template above.
void init_window(short w)
{
    const PRESET_DATA_ST &p = preset(w);
    const short slot = c_core_act_aud_return_module(w);
    switch (board_type(w)) {
    case BOARD_CS: {
        // Only the composite word is taken in its family-2 form.
        const short link = disp_slot_input(slot, 0).cfg.pstAnalogConfig.inputCh;
        // Input 0 of the slot carries the analog settings, and their inputCh names the link whose
        // format word counts.
        const short ft = (short)disp_sd_family_mapped(disp_slot_input(slot, link).ft);
        init_window(w, KIND_CS, ft, p.pstAnalogWfm, p.pstAnalogVector, p.pstAnalogPicture, p.pstAnalogWfm.colorWave);
        break;
    }
    case BOARD_MPEG: {
        const short ft = (short)disp_slot_input(slot, p.pstMpegWfm.inputCh).ft;
        const short colour = disp_layout() == DISP_SINGLE ? p.pstMpegWfm.cwSingle : p.pstMpegWfm.cwMulti;
        init_window(w, KIND_MPEG, ft, p.pstMpegWfm, p.pstMpegVector, p.pstMpegPicture, colour);
        break;
    }
    // Any board that is neither composite nor MPEG is programmed as SDI.
    default: {
        const short ft = (short)disp_slot_input(slot, p.pstWfm.inputCh).ft;
        init_window(w, KIND_SDI, ft, p.pstWfm, p.pstVector, p.pstPicture, sdi_waveform_colour(p.pstWfm));
        break;
    }
    }
}

}  // namespace

void act_sdi_img_multi_mode_change(short window) { for_shown_windows(window, act_sdi_img_multi_mode_change_sub); }

// Checks the window itself, since the single layout passes the caller's number through unchecked.
void act_sdi_img_multi_mode_change_sub(short window)
{
    if (!valid_window(window))
        return;
    switch (board_type(window)) {
    case BOARD_CS:
        act_cs_img_multi_mode_change_sub(window);
        break;
    case BOARD_MPEG:
        act_mpeg_img_multi_mode_change_sub(window);
        break;
    default:
        disp_image_programming(window, TWIN_SDI);
    }
}

void act_sdi_img_format_change(short window, short ft)
{
    ft = (short)disp_sd_family_mapped((uint16_t)ft);
    // In the single layout the shown window replaces the one the caller named.
    if (disp_layout() == DISP_SINGLE)
        window = shown_window();
    // Written here because the SDI sequence that follows touches these registers in the picture
    // mode alone.
    format_and_raster(window, ft);
    act_sdi_img_format_change_sub(window);
}

// In the four-window layout just the given window is programmed again, although for_shown_windows
// would take all four; the two-window layout still does its shown pair.
void act_sdi_img_format_change_sub(short window)
{
    if (disp_layout() == DISP_FOUR)
        act_sdi_img_multi_mode_change_sub(window);
    else
        for_shown_windows(window, act_sdi_img_multi_mode_change_sub);
}

void c_core_act_sdi_init_img(void)
{
    const short shown = shown_window();
    // The mask call for the shown window comes before its bank is reset and programmed.
    act_sdi_img_display_mask(shown, 1);
    if (disp_layout() == DISP_SINGLE) {
        // A shown number outside 0 to 2 falls to window 3, so the index into the presets stays in
        // range.
        init_window(shown >= 0 && shown <= 2 ? shown : 3);
        return;
    }
    // The two-window layout also gets all four banks, including the pair that is not shown.
    for (short w = 0; w < 4; w++)
        init_window(w);
}
