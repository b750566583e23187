/*
 * Turns one audio setting or command id into a fixed list of steps that run with a single index.
 * The rows at the end expand into handlers that call `run` or `run_unit`, which check the index
 * and then call the steps from left to right. The steps keep no state of their own: they read
 * `last_mem` and pass values on to the unit functions or the driver, so a new setting has to be
 * stored before its handler runs. The order inside a row counts, because a step may change what a
 * later one reads.
 */
#include "c_core_act2_aud.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud_sub_drv.h"
#include "c_core_init_conf.h"

// The audio settings: the input slot's audio unit settings and commands
// (477-544) and the display window's audio settings and commands
// (1179-1283). A handler runs its steps in order with its index (the slot,
// or the window); every step reads the stored settings. Ids without a row
// are only stored.

namespace {

using Step = void (*)(short index);

const T_AUDIO_CONFIG &config_of(short slot) { return last_mem->lstConfigInput[slot].pstAudConfig; }
bool audio_unit(short slot)
{
    const short t = c_core_act_aud_get_id(slot);
    return t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD;
}

// Calls the steps in list order with the same index and returns 0 whether or not they ran. Steps
// index arrays such as `lstConfigInput[slot]` without a check of their own, so this range test
// guards them: index 4 or -1 runs nothing.
int run(short index, std::initializer_list<Step> steps)
{
    if (index < 0 || index > 3)
        return 0;
    for (Step s : steps)
        s(index);
    return 0;
}
// A slot setting that writes to the unit: only for a slot holding one.
int run_unit(short slot, std::initializer_list<Step> steps)
{
    // The range is tested before the board type, so an index outside 0-3 is refused without a
    // lookup. A refused slot returns 0 just like an accepted one, and the caller cannot tell them
    // apart.
    return slot >= 0 && slot <= 3 && audio_unit(slot) ? run(slot, steps) : 0;
}

// ---- window steps ----
void push_if_changed(short w) { c_core_act_aud_sub_change_parameter(w); }
// Pushes without comparing. The display-mode fields are not in the list that `push_if_changed`
// compares, so a row for one of them needs this step, or its change would go unseen.
void full_push(short w) { c_core_act_aud_sub_set_parameters(w); }
// May change the stored settings: without a decoder module it sets audDolby to 1 and mixMode to 0.
// `mode_push` picks the display type from those two, so rows that list both put this one first.
void dolby_push(short w) { c_core_act_aud_sub_set_dolby_parameters(w); }
void mode_push(short w) { c_core_act_aud_sub_set_disp_mode(w); }
// A reloaded unit program needs a second before the fast initialisation.
void reload_check(short)
{
    // A 1 means that the unit's program was loaded in this very call. No loudness unit, no related
    // window and a program that already fits all give 0, and then neither the wait nor the
    // initialisation is needed.
    if (chg_cfg_aud_manage() == 1) {
        c_core_nsleep(1000000000);
        // Mode 1 asks `chg_cfg_aud_manage` again, which finds the values it has just noted and
        // loads nothing twice. `loud_unit_reloaded` is still set, so this initialisation restarts
        // the loudness measurement.
        act_aes_init(1);
    }
}
void drawing_mode(short w) { c_core_act_sdi_img_mode_mode(w); }
void intensity(short w) { c_core_act_sdi_img_audio_inten_main(w); }
// Serves the 8-channel, 16-channel and `_a` rows alike: the called function picks the stored
// choice that counts from the unit type and the number of channels shown.
void phone_group(short w) { c_core_act_aud_sub_phone_set_channel_group(w); }
void phone_volume(short w) { c_core_act_aud_sub_phone_set_volume(w); }
void dolby_e_dialnorm(short w) { c_core_act_aud_sub_set_parameters_dolby_e_dialnorm(w); }
void dolby_d_listening(short w) { c_core_act_aud_sub_set_parameters_dolby_d_listening(w); }
void dolby_e_pulldown(short w) { c_core_act_aud_sub_set_parameters_dolby_e_pulldown(w); }
void dolby_d_prologic(short w) { c_core_act_aud_sub_set_parameters_dolby_d_prologic(w); }
void dolby_d_drc(short w) { c_core_act_aud_sub_set_parameters_dolby_d_drc(w); }
void dolby_aux_ch(short w) { c_core_act_aud_sub_set_parameters_dolby_aux_ch(w); }
void dolby_aux_ch_drc(short w) { c_core_act_aud_sub_set_parameters_dolby_aux_ch_drc(w); }
void error_reset(short w) { c_core_act_aud_sub_reset_error(w); }
// The loudness files of the window's audio unit; the display program waits
// for `loudDone`: 1 when both files were written, else 2.
void loudness_files(short w)
{
    const short slot = c_core_act_aud_conv_window_to_slot(w);
    // A window without a unit gives slot -1; the writer is then not called and the result is 2, as
    // for a failed write, so the waiting side gets an answer in both cases.
    const bool written = slot >= 0 && c_core_act_aud_loudness_usbmem_write(slot) == 0;
    manage.comm->loudDone = written ? 1 : 2;
}

// ---- slot steps ----
void relslot(short s) { c_core_act_aud_sub_change_relslot(s); }
// Compares the kept slot settings and, on any difference, writes the connector direction and both
// error sample counts together.
void slot_push_if_changed(short s) { c_core_act_aud_sub_change_config(s); }
void lfe_gain(short s)
{
    const T_AUDIO_CONFIG &c = config_of(s);
    // The value counts only while the switch is 1: with switch 1 and value 4 the unit gets 4, with
    // switch 0 it gets 0.
    aud_drv_set_loud_lfe_gain(s, c.audLoudLfeGain == 1 ? c.audLoudLfeGainValue : 0);
}
void block_size(short s) { aud_drv_set_loud_block_size(s, config_of(s).audLoudBlockSize); }
void overlap(short s) { aud_drv_set_loud_over_lap(s, config_of(s).audLoudOverlapSize); }
void abs_gating(short s) { aud_drv_set_loud_abs_gating(s, config_of(s).audLoudAbsGatingLevel); }
void rel_gating(short s) { aud_drv_set_loud_rel_gating(s, config_of(s).audLoudRelGatingLevel); }
// The buffer length follows the average of the response in use (tenths of
// a second).
void average(short s, int response, int16_t T_AUDIO_CONFIG::*field)
{
    const T_AUDIO_CONFIG &c = config_of(s);
    // An average for the response not in use stays stored until `loudness_settings` picks it up. A
    // stored 30 becomes a buffer length of 3000, a stored 4 becomes 400.
    if (c.audLoudResponse == response)
        aud_drv_set_loud_buffer_length(s, 100 * (c.*field));
}
void short_term_average(short s) { average(s, 0, &T_AUDIO_CONFIG::audLoudShorttermAve); }
void momentary_average(short s) { average(s, 1, &T_AUDIO_CONFIG::audLoudMomentaryAve); }
void loudness_settings(short s) { c_core_act_aud_init_loudness_setting(s); }
// Follows `loudness_settings` in the rows that pair them, so the clearing comes once the new
// settings are in the unit.
void loudness_reset(short s) { c_core_act_aud_init_chart_allData(s); }
void target_level(short s) { c_core_act_aud_set_chart_mag(s); }
// Chart reset: the mute trigger's sequence bits, then the unit's loudness.
void chart_reset(short s)
{
    // The pointer is null until `act_aes_init` has run. Clearing all four bits makes the trigger
    // wait for its first mute again, so a tone seen earlier cannot lead into the next measurement.
    if (aud_seg) {
        auto &b = aud_seg->chart.mute.trigger.bit;
        b.mute1 = b.wave1kHz = b.mute2 = b.original = 0;
    }
    loudness_reset(s);
}
}  // namespace

// {id, handler, steps in order}: window handlers run on windows 0-3, slot
// handlers on input slots 0-3 (UNIT_ACTION_ROW: only on a digital audio unit).
#define WINDOW_ACTION_ROW(id, handler, ...) \
    int handler(short index, GUI_MSG_UNI *) { return run(index, {__VA_ARGS__}); }
// The id does not appear in either macro's expansion, so changing it in a row alters nothing here.
// The message argument is unused too, as steps read the stored settings.
#define UNIT_ACTION_ROW(id, handler, ...) \
    int handler(short index, GUI_MSG_UNI *) { return run_unit(index, {__VA_ARGS__}); }

// Row 496 uses the window macro although its index is a slot: it runs whatever board the slot
// holds, and `c_core_act_aud_sub_change_relslot` makes its own checks.
UNIT_ACTION_ROW(478, act_aud_chart_reset, chart_reset)
WINDOW_ACTION_ROW(479, act_aud_loud_make_file, loudness_files)
WINDOW_ACTION_ROW(496, act_aes_cfg_rel, relslot)
UNIT_ACTION_ROW(499, act_aes_cfg_err_extbnc, slot_push_if_changed)
UNIT_ACTION_ROW(500, act_aes_cfg_err_clip_data, slot_push_if_changed)
UNIT_ACTION_ROW(501, act_aes_cfg_err_mute_data, slot_push_if_changed)
UNIT_ACTION_ROW(503, act_aes_cfg_err_loud_target_level, target_level)
UNIT_ACTION_ROW(506, act_aes_cfg_err_loud_lfe_gain_value, lfe_gain)
UNIT_ACTION_ROW(507, act_aes_cfg_err_loud_block_size, block_size)
UNIT_ACTION_ROW(508, act_aes_cfg_err_loud_overlap_size, overlap)
UNIT_ACTION_ROW(510, act_aes_cfg_err_loud_abs_gating_level, abs_gating)
UNIT_ACTION_ROW(512, act_aes_cfg_err_loud_rel_gating_level, rel_gating)
UNIT_ACTION_ROW(513, act_aes_cfg_err_loud_short_ave, short_term_average)
UNIT_ACTION_ROW(514, act_aes_cfg_err_loud_moment_ave, momentary_average)
UNIT_ACTION_ROW(515, act_aes_cfg_err_loud_response, loudness_settings, loudness_reset)
UNIT_ACTION_ROW(523, act_aes_cfg_err_loud_ch_main, loudness_settings, loudness_reset)
UNIT_ACTION_ROW(544, act_aud_chart_active, c_core_act_aud_chart_active)

WINDOW_ACTION_ROW(1179, act_aud_disp_mode, full_push, dolby_push, mode_push)
WINDOW_ACTION_ROW(1180, act_aud_set_img_l, push_if_changed)
WINDOW_ACTION_ROW(1181, act_aud_set_img_r, push_if_changed)
WINDOW_ACTION_ROW(1182, act_aud_set_img_sl, push_if_changed)
WINDOW_ACTION_ROW(1183, act_aud_set_img_sr, push_if_changed)
WINDOW_ACTION_ROW(1184, act_aud_set_img_c, push_if_changed)
WINDOW_ACTION_ROW(1185, act_aud_set_img_lfe, push_if_changed)
WINDOW_ACTION_ROW(1186, act_aud_set_img_rl, push_if_changed)
WINDOW_ACTION_ROW(1187, act_aud_set_img_rr, push_if_changed)
WINDOW_ACTION_ROW(1188, act_aud_set_lis_s_l, push_if_changed)
WINDOW_ACTION_ROW(1189, act_aud_set_lis_s_r, push_if_changed)
WINDOW_ACTION_ROW(1190, act_aud_set_lis_m_l1, push_if_changed)
WINDOW_ACTION_ROW(1191, act_aud_set_lis_m_r1, push_if_changed)
WINDOW_ACTION_ROW(1192, act_aud_set_lis_m_l2, push_if_changed)
WINDOW_ACTION_ROW(1193, act_aud_set_lis_m_r2, push_if_changed)
WINDOW_ACTION_ROW(1194, act_aud_set_lis_m_l3, push_if_changed)
WINDOW_ACTION_ROW(1195, act_aud_set_lis_m_r3, push_if_changed)
WINDOW_ACTION_ROW(1196, act_aud_set_lis_m_l4, push_if_changed)
WINDOW_ACTION_ROW(1197, act_aud_set_lis_m_r4, push_if_changed)
WINDOW_ACTION_ROW(1198, act_aud_set_lev_ref, push_if_changed)
WINDOW_ACTION_ROW(1199, act_aud_set_lev_warning, push_if_changed)
WINDOW_ACTION_ROW(1200, act_aud_set_lev_overflow, push_if_changed)
WINDOW_ACTION_ROW(1211, act_aud_no_ch, reload_check, full_push, mode_push, drawing_mode, intensity)
WINDOW_ACTION_ROW(1212, act_aud_disp_ch, full_push, mode_push, drawing_mode)
WINDOW_ACTION_ROW(1213, act_aud_disp_mode8, full_push, mode_push, drawing_mode, intensity)
WINDOW_ACTION_ROW(1214, act_aud_disp_mode_16, full_push, mode_push, drawing_mode, intensity)
WINDOW_ACTION_ROW(1215, act_aud_set_lev_d_range, push_if_changed)
WINDOW_ACTION_ROW(1216, act_aud_set_lev_response, push_if_changed)
WINDOW_ACTION_ROW(1217, act_aud_set_lev_peak_hold, push_if_changed)
WINDOW_ACTION_ROW(1218, act_aud_snd_lis_inten, intensity)
WINDOW_ACTION_ROW(1220, act_aud_lissa_disp, full_push, mode_push)
WINDOW_ACTION_ROW(1221, act_aud_lissa_form, push_if_changed)
WINDOW_ACTION_ROW(1222, act_aud_lissa_gain, push_if_changed)
WINDOW_ACTION_ROW(1223, act_aud_snd_image_inten, intensity)
WINDOW_ACTION_ROW(1225, act_aud_set_snd_img, push_if_changed)
WINDOW_ACTION_ROW(1226, act_aud_image_gain, push_if_changed)
WINDOW_ACTION_ROW(1232, act_aud_phones_l8, phone_group)
WINDOW_ACTION_ROW(1233, act_aud_phones_l16, phone_group)
WINDOW_ACTION_ROW(1234, act_aud_phones_r8, phone_group)
WINDOW_ACTION_ROW(1235, act_aud_phones_r16, phone_group)
WINDOW_ACTION_ROW(1236, act_aud_phones_volume, phone_volume)
WINDOW_ACTION_ROW(1237, act_aud_set_lis_m_l5, push_if_changed)
WINDOW_ACTION_ROW(1238, act_aud_set_lis_m_r5, push_if_changed)
WINDOW_ACTION_ROW(1239, act_aud_set_lis_m_l6, push_if_changed)
WINDOW_ACTION_ROW(1240, act_aud_set_lis_m_r6, push_if_changed)
WINDOW_ACTION_ROW(1241, act_aud_set_lis_m_l7, push_if_changed)
WINDOW_ACTION_ROW(1242, act_aud_set_lis_m_r7, push_if_changed)
WINDOW_ACTION_ROW(1243, act_aud_set_lis_m_l8, push_if_changed)
WINDOW_ACTION_ROW(1244, act_aud_set_lis_m_r8, push_if_changed)
WINDOW_ACTION_ROW(1245, act_aud_dolby, reload_check, full_push, dolby_push, mode_push)
WINDOW_ACTION_ROW(1246, act_aud_dolby_group, full_push, dolby_push)
WINDOW_ACTION_ROW(1250, act_aud_dolby_e_dialnorm, dolby_e_dialnorm)
WINDOW_ACTION_ROW(1251, act_aud_dolby_d_listening_mode, dolby_d_listening)
WINDOW_ACTION_ROW(1252, act_aud_dolby_e_pulldown, dolby_e_pulldown)
WINDOW_ACTION_ROW(1253, act_aud_dolby_d_prologic, dolby_d_prologic)
WINDOW_ACTION_ROW(1254, act_aud_dolby_d_drc, dolby_d_drc)
WINDOW_ACTION_ROW(1255, act_aud_dolby_aux_ch, dolby_aux_ch)
WINDOW_ACTION_ROW(1256, act_aud_dolby_aux_ch_drc, dolby_aux_ch_drc)
WINDOW_ACTION_ROW(1262, act_aud_input_select_a, push_if_changed)
WINDOW_ACTION_ROW(1263, act_aud_set_lev_response_a, push_if_changed)
WINDOW_ACTION_ROW(1264, act_aud_phones_l8_a, phone_group)
WINDOW_ACTION_ROW(1265, act_aud_phones_l16_a, phone_group)
WINDOW_ACTION_ROW(1266, act_aud_mix_mode, reload_check, push_if_changed, mode_push, drawing_mode, intensity)
WINDOW_ACTION_ROW(1267, act_aud_set_lis_s_mix_l, push_if_changed)
WINDOW_ACTION_ROW(1268, act_aud_set_lis_s_mix_r, push_if_changed)
WINDOW_ACTION_ROW(1269, act_aud_set_lis_m_mix_l5, push_if_changed)
WINDOW_ACTION_ROW(1270, act_aud_set_lis_m_mix_r5, push_if_changed)
WINDOW_ACTION_ROW(1271, act_aud_set_lis_m_mix_l6, push_if_changed)
WINDOW_ACTION_ROW(1272, act_aud_set_lis_m_mix_r6, push_if_changed)
WINDOW_ACTION_ROW(1273, act_aud_set_lis_m_mix_l7, push_if_changed)
WINDOW_ACTION_ROW(1274, act_aud_set_lis_m_mix_r7, push_if_changed)
WINDOW_ACTION_ROW(1275, act_aud_set_lis_m_mix_l8, push_if_changed)
WINDOW_ACTION_ROW(1276, act_aud_set_lis_m_mix_r8, push_if_changed)
WINDOW_ACTION_ROW(1283, act_aud_error_reset, error_reset)
