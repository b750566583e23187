// Parameter handlers of the SDI input settings of each slot (ids 257-476,
// 545-555), of each window's SDI display settings (670-939) and status
// pages (940-1178), and the window refresh. The controller has stored the
// value already; a group of settings that must reach the unit together is
// applied by the handler of the group's last field, which the display
// program sends after the others.

#include "c_core_act1_sdi.h"

#include <cstdio>
#include <initializer_list>

#include "QD_Error.h"
#include "QD_closed_caption_708.h"
#include "QD_closed_caption_map_detect.h"
#include "QD_closed_caption_ringbuff.h"
#include "QD_closed_caption_sub.h"
#include "QD_closed_caption_jp.h"
#include "QD_kam_anc_data.h"
#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_stoplux.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_gain.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act4_cs_sub1.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init.h"
#include "sch_meas.h"

namespace {

// Slot numbers and window numbers both run from 0 to 3 but are different indexes: a window names
// the slot it shows in pstDisplay.inputNo. Test a slot with this before it indexes idSlot or
// lstConfigInput; -1 and 4 both fail.
bool is_slot(int s) { return s >= 0 && s <= 3; }
// The index arrives as a signed short, so the lower bound matters as much as the upper one: -1
// would address memory in front of lstPresetData.
bool is_window(int w) { return w >= 0 && w <= 3; }
// Reads lstRealBoadId, while cal_target, dump_line and picture_position read lstBoadId. They are
// separate tables, so do not swap one for the other. There is no range check here: the caller has
// to pass is_slot first.
int real_type(int s) { return BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]); }
// The link comes from the window's waveform settings whatever display mode the window is in; the
// eye, SDI and audio selections all take it from here. The window number must already be checked.
short link_of(int w) { return last_mem->lstPresetData[w].pstWfm.inputCh; }

// Runs `f` for each window that shows slot s.
template <typename F>
void windows_of(short s, F f)
{
    // Several windows can show one slot, and f runs once for each in ascending order. With inputNo
    // values 1, 0, 1, 2 and s = 1 it runs for windows 0 and 2; when no window shows the slot it
    // does not run at all.
    for (short w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.inputNo == s)
            f(w);
}

// Picture gamut, then the 5-bar blocks, of the windows on screen.
void gamut_and_5bar_on_screen(void)
{
    // This pass finishes for all windows before the next one starts. With windows 0 and 2 on
    // screen the calls are gamut 0, gamut 2, 5-bar 0, 5-bar 2, so do not merge the loops if that
    // order is to be kept.
    for (short w = 0; w < 4; w++)
        if (window_on_screen(w))
            c_core_act_sdi_img_picture_gamut(w);
    // The windows are tested again because the second pass stands alone; a window that is not on
    // screen gets neither write.
    for (short w = 0; w < 4; w++)
        if (window_on_screen(w))
            c_core_act_sdi_set_mem_5bar(w);
}

// The link part shared by the two slot-wide handlers, act_stat_sdi_err_vid_lev_chro_lo and
// act_3g_sdi_config. The argument is a slot, not a window, and both callers have checked it.
void link_change(short s)
{
    // The dual-link setup is passed on first, then the pre step, then the change itself; keep the
    // three in this order.
    set_dual_link_setup_change(s);
    c_core_sdi_link_change_pre(s);
    c_core_sdi_link_change(s);
}

// The test signal of a slot in three steps: output switch, pattern format, pattern choice. It runs
// as part of the full 3G configuration and alone when the pattern change interval is set.
void test_signal(short s)
{
    sdi_3g_internal_output_switch(s);
    sdi_3g_pattern_format(s);
    sdi_3g_pattern_select(s);
}

// The slot and link a calibration hook (window w) works on: a composite unit
// takes its channel setting.
struct CalTarget {
    // slot is the window's inputNo as stored; ab is the link or channel inside that slot. Of the
    // hooks, CalibrationInit and CalWriteDataParam use both, and the rest use the slot alone.
    short slot, ab;
};
// Works out the target from stored settings, without the message. It indexes lstPresetData with w,
// so the window must be checked before the call, as cal_hook does.
CalTarget cal_target(short w)
{
    const short slot = last_mem->lstPresetData[w].pstDisplay.inputNo;
    // Starts from the waveform link and replaces it for a composite unit. If window 2 shows slot
    // 1, that slot holds a BOARD_CS unit and its analog inputCh is 1, the result is {1, 1}
    // whatever the waveform link says.
    short ab = link_of(w);
    // The range check has to stand in front, because the right-hand side indexes idSlot with the
    // slot number.
    if (is_slot(slot) && BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == BOARD_CS)
        ab = last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh;
    return {slot, ab};
}

// A calibration hook: its action on the window's target, then its line.
int cal_hook(short w, const char *line, void (*action)(const CalTarget &))
{
    // Checked before cal_target, which indexes the window's settings. A bad window does nothing,
    // prints nothing and still returns 0.
    if (!is_window(w))
        return 0;
    // The action is a plain function pointer, so a hook's lambda cannot capture anything: it sees
    // the target but neither the window nor the message. Hooks that need those are written out in
    // full.
    action(cal_target(w));
    // Printed after the action has returned, so the line on the console marks the end of the step,
    // not its start.
    printf("%s", line);
    return 0;
}

}  // namespace

// Applies the slot's whole stored group, not just the one limit it is named after: gamut, link,
// eye select, unit configuration, then the windows on screen. The store-only input and error rows
// take effect through it, so it has to arrive after them.
int act_stat_sdi_err_vid_lev_chro_lo(short s, GUI_MSG_UNI *paramp)
{
    if (!is_slot(s))
        return 0;
    // Done before the unit type is tested, because act_3g_sdi_config does not call it; moved below
    // the branch, a 3G unit would miss its gamut settings.
    SlotGamutSet(s);
    // The 3G handler does the link change, eye select, configuration and gamut steps itself, so
    // returning its result keeps them from running twice.
    if (real_type(s) == BOARD_3G_SDI)
        return act_3g_sdi_config(s, paramp);
    link_change(s);
    // Each window on the slot keeps its own link, so the eye select is made per window and not
    // once for the slot. It follows the link change.
    windows_of(s, [](short w) { Sdi2EyeSel(w, link_of(w)); });
    Sdi2ConfigSet(s);
    gamut_and_5bar_on_screen();
    return 0;
}

// Full set-up of a 3G unit. It runs as a handler of its own and as the second half of
// act_stat_sdi_err_vid_lev_chro_lo. The message is unused, so the other handler can pass on
// whatever it received.
int act_3g_sdi_config(short s, GUI_MSG_UNI *)
{
    // The slot check must come first, because real_type indexes the board table without a check.
    // Units of another type are left untouched.
    if (!is_slot(s) || real_type(s) != BOARD_3G_SDI)
        return 0;
    // The windows of the slot stay blank until the key operation ends.
    windows_of(s, [](short w) { act_sdi_img_display_mask(w, 1); });
    // Goes with the mask set just above; act_wfm_input_ch sets the same pair. Neither handler
    // takes the mask off itself.
    manage.display_change = 1;
    // The link is settled first, then the test signal output, then the input switch; the
    // per-window input changes below build on these slot-wide steps.
    link_change(s);
    test_signal(s);
    sdi_3g_internal_input_switch(s);
    windows_of(s, [](short w) { c_core_act_sdi_set_input_change(w); });
    // Takes no window, so it runs once, after the last window of the slot has had its input change
    // and before any link is selected.
    c_core_act_sdi_set_com();
    // Eye, SDI and audio get the same link of the same window. Keep the three together, or one
    // window would mix data from two links.
    windows_of(s, [](short w) {
        Sdi2EyeSel(w, link_of(w));
        Sdi2SdiSel(w, link_of(w));
        Sdi2Audio(w, link_of(w));
    });
    Sdi2ConfigSet(s);
    gamut_and_5bar_on_screen();
    // Here the frame-capture pre step comes at the end, after the configuration and gamut writes,
    // whereas the knob handlers start with it.
    windows_of(s, [](short w) { c_core_cap_flm_pre(w); });
    // The flag is set before persistence is forced off for the current selection. act_wfm_input_ch
    // ends the same way, as both handlers change the input behind the traces.
    manage.persist_reflesh = 1;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
    return 0;
}

// The last row of the cue detector group. The rows before it only store, so this one call for the
// slot puts the whole group to work, and a row sent after it would wait for the next such call.
int act_sdi_cfg_q_counter_margin(short s, GUI_MSG_UNI *)
{
    if (is_slot(s))
        QvbInitSub(s);
    return 0;
}

// The select, line, left, right, video and audio rows only store. This call hands the slot's
// complete AV-phase set to the detector, so the offset has to be the last of the seven to arrive.
int act_sdi_cfg_lip_sync_avPhase_offset(short s, GUI_MSG_UNI *)
{
    setLipSyncAll(s);
    return 0;
}

// Sends the test signal again without the link change and the window blanking of
// act_3g_sdi_config, so a new pattern setting does not disturb the windows' input selection.
int act_sdi_cfg_testSgPatChgIvl(short s, GUI_MSG_UNI *)
{
    if (is_slot(s))
        test_signal(s);
    return 0;
}

// Does not go through cal_hook, because it needs two things a hook's action cannot see: the value
// in the message and the scanning format of the window.
int act_cal_calWriteDataParam(short w, GUI_MSG_UNI *paramp)
{
    if (!is_window(w))
        return 0;
    const CalTarget t = cal_target(w);
    // Slot and link come from the target, the scanning format from the window's stored settings
    // and the value from the message.
    CalWriteDataParam(t.slot, t.ab, last_mem->lstPresetData[w].pstSdiCommon.fmtScanning, paramp->sht_par);
    printf("CAL DATA SET\n");
    return 0;
}

int act_cal_calibrationInit(short w, GUI_MSG_UNI *)
{
    // Here the action uses the link as well as the slot, so for a composite unit its channel
    // setting decides what is initialised.
    return cal_hook(w, "CAL INIT\n", [](const CalTarget &t) { CalibrationInit(t.slot, t.ab); });
}
int act_cal_calibrationLoad(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL DATA LOAD\n", [](const CalTarget &t) { CalibrationLoad(t.slot); });
}
// Opens an eye calibration: the preset is read first, then flg_dbg is raised. The comma joins both
// into one expression, with the read done before the flag changes. act_cal_eye_end is the
// counterpart.
int act_cal_eye_cal(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE CAL\n", [](const CalTarget &t) { EyePresetRead(t.slot), flg_dbg = 1; });
}
// Closes the calibration: the preset is written while flg_dbg is still 1, and the flag drops
// afterwards.
int act_cal_eye_end(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE END\n", [](const CalTarget &t) { EyePresetWrite(t.slot), flg_dbg = 0; });
}
// The second read and write pair works like the first but shares the single flg_dbg. Ending either
// calibration therefore clears the flag for both, and the flag is not kept per slot.
int act_cal_eye_cal2(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE CAL2\n", [](const CalTarget &t) { EyePresetRead2(t.slot), flg_dbg = 1; });
}
int act_cal_eye_end2(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE END2\n", [](const CalTarget &t) { EyePresetWrite2(t.slot), flg_dbg = 0; });
}
// Written out instead of using cal_hook because the eye select at the end needs the window number,
// which the hook's action does not get. The console line appears before the eye select, not after
// it.
int act_cal_calWriteData(short w, GUI_MSG_UNI *)
{
    if (!is_window(w))
        return 0;
    CalWriteData(cal_target(w).slot);
    printf("CAL WRITE MODE\n");
    // The eye select sees the flag, selects the eye input once and clears it.
    manage.comm->debugEyeFlag = 1;
    // The flag above must be set before this call. The link is the window's waveform link and not
    // the target's ab, which can differ for a composite unit.
    Sdi2EyeSel(w, link_of(w));
    return 0;
}
int act_cal_calWriteDataDone(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL DATA DONE\n", [](const CalTarget &t) { CalWriteDataDone(t.slot); });
}

// ---- the per-window display settings (ids 670-939) ----
//
// A handler re-programs the window's display board from the stored settings.
// Most bracket their writes with the frame-capture pre step; those of
// knob-driven values also finish with the post step.

namespace {

using WindowStep = void (*)(short w);

// The short names from here on let the handlers below read as lists of steps. In a list, pre goes
// in front of the writes it brackets.
void pre(short w) { c_core_cap_flm_pre(w); }
void format_change(short w) { act_sdi_mem_format_change(w); }
// The line selection lives in two places, the memory configuration and the image side, and both
// must be written for one change. The waveform, picture and vector handlers share this step.
void line_select(short w)
{
    c_core_act_sdi_mem_cfg2_line_sel(w);
    c_core_act_sdi_img_line_sel(w);
}
// A vector window in 5-bar display gets its line on the dump-line register.
void dump_line(short w)
{
    // The slot is fetched first because a composite unit has to be ruled out. The range check
    // guards the idSlot lookup, and a window whose slot number is out of range counts as not
    // composite.
    const short s = last_mem->lstPresetData[w].pstDisplay.inputNo;
    const bool composite = is_slot(s) && BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) == BOARD_CS;
    // Outside 5-bar display this does nothing, so the step can stand in vector lists without a
    // test by the caller.
    if (!composite && last_mem->lstPresetData[w].pstVector.modeVec5bar == 1)
        c_core_act_sdi_com_dump_cnt(w, 0);
}
void mem_gain(short w) { c_core_act_sdi_mem_gain(w); }
void mem_offset(short w) { c_core_act_sdi_mem_offset(w); }
void mem_line_sel(short w) { c_core_act_sdi_mem_line_sel(w); }

// The steps of a row in order, then the post step for a knob-driven value.
int steps(short w, GUI_MSG_UNI *p, std::initializer_list<WindowStep> list, bool post = false)
{
    // The one window check for all the lists below, so single steps such as line_select or
    // dump_line index the settings without checking again.
    if (!is_window(w))
        return 0;
    // Strictly in list order. For act_vector_line_select that means pre, line select, format
    // change, dump line, and then the post step below.
    for (WindowStep s : list)
        s(w);
    // The message is used for nothing but this. The steps get the window alone and have to find a
    // new value in the stored settings.
    if (post)
        c_core_cap_flm_post_fd(w, p);
    return 0;
}
// A knob-driven value handed to its setter.
int knob(short w, GUI_MSG_UNI *p, void (*setter)(short, short))
{
    if (!is_window(w))
        return 0;
    // The setter must sit between the pre and post steps; with an early return in between, the
    // capture would be left without its post step.
    pre(w);
    // The value is taken from the message and not read back from the settings, which is the
    // difference from the handlers built on steps.
    setter(w, p->sht_par);
    c_core_cap_flm_post_fd(w, p);
    return 0;
}
// A trace colour change: the window's setting for the current layout.
int colour_wave(short w, GUI_MSG_UNI *)
{
    if (!is_window(w))
        return 0;
    // The order matters: the format is written again first and the trace colour after it, so the
    // colour is set on the new format.
    pre(w);
    format_change(w);
    const T_WFM &wfm = last_mem->lstPresetData[w].pstWfm;
    // The message that led here carries a matrix or channel, not a colour, so the colour is read
    // from the settings. displayMultiSel = 1 picks cwSingle and any other value picks cwMulti.
    c_core_act_sdi_img_wfm_bright_gain(w, last_mem->lstPanel.displayMultiSel == 1 ? wfm.cwSingle : wfm.cwMulti);
    return 0;
}
// Persistence is controlled for the instrument and not per window, so no index is passed. The
// comma drops the call's result and returns 0.
int persistence(void) { return c_core_ctrl_persistence(0), 0; }
// The ARIB caption decoding of a window starts again.
void caption_jp_restart(short w)
{
    // The buffer is emptied before the decoder is initialised, so decoding does not begin with
    // caption data collected earlier.
    CcRingBuffClear(w);
    CcJpInitSub(w);
    // Control goes to 1 and back to 0. The 0 has to come last: it is the state in which
    // caption_step leaves a window that decodes ARIB captions, while it leaves 1 for the other
    // standards.
    CcJpHardControl(w, 1);
    CcJpHardControl(w, 0);
}
// Windows that show ARIB captions in the picture caption display of an SDI unit.
bool shows_arib_captions(short w)
{
    // All four conditions must hold: an SDI unit, display mode 2 (the picture entry of
    // mode_refresh), picture mode 1, and caption standard 2, the value named CC_ARIB further down.
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    return c_core_act_aud_get_id(p.pstDisplay.inputNo) == BOARD_SDI && p.pstDisplay.mode == 2 &&
           p.pstPicture.mode == 1 && p.pstPicture.ccStd == 2;
}
// Shared by the log clear and the start of the caption log. Windows that show something else keep
// their decoder state.
void restart_arib_caption_windows(void)
{
    for (short w = 0; w < 4; w++)
        if (shows_arib_captions(w))
            caption_jp_restart(w);
}
// Scanning values 4 and 5 form the SD class and every other value counts as HD. shadow_marker uses
// this to choose which of the two marker settings applies.
bool sd_window(short w)
{
    const int16_t sc = last_mem->lstPresetData[w].pstSdiCommon.fmtScanning;
    return sc == 4 || sc == 5;
}
// The AFD marker of the window's class selects the shadow display.
bool shadow_marker(short w)
{
    // The shadow entry has a different number in each list: 4 for SD, 5 for HD. With scanning 4,
    // afdMarkerSd = 4 gives true; with scanning 1, afdMarkerHd = 4 gives false. The two AFD marker
    // handlers use the same numbers.
    const T_PICTURE &pic = last_mem->lstPresetData[w].pstPicture;
    return sd_window(w) ? pic.afdMarkerSd == 4 : pic.afdMarkerHd == 5;
}
// Handles the choice of a marker, not the shadow level. The callers have already compared the new
// value with the shadow entry of their list.
int afd_marker(short w, bool shadow_selected)
{
    if (!is_window(w))
        return 0;
    pre(w);
    // Choosing another marker switches the shadow off by writing 0. Choosing the shadow marker
    // writes nothing here; the level is written by act_picture_shadow.
    if (!shadow_selected)
        c_core_act_sdi_img_picture_shadow(w, 0);
    return 0;
}
// A real-size position: the format word of the link the window shows (a
// composite unit's own link setting).
int picture_position(short w, GUI_MSG_UNI *p, void (*setter)(short, short))
{
    if (!is_window(w))
        return 0;
    // Same pre, setter, post frame as knob, which cannot be used here because it would hand the
    // setter the message value instead of the format word.
    pre(w);
    const short s = last_mem->lstPresetData[w].pstDisplay.inputNo;
    short link = link_of(w);
    // A composite unit has its own channel setting and the waveform link does not apply to it;
    // cal_target makes the same choice.
    if (is_slot(s) && BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) == BOARD_CS)
        link = last_mem->lstConfigInput[s].pstAnalogConfig.inputCh;
    // The setter gets the window and the format word, not the position. The position itself is
    // already in the settings when the handler runs.
    setter(w, (short)disp_slot_input(s, link).ft);
    c_core_cap_flm_post_fd(w, p);
    return 0;
}
// Stores the value from the message's flt_par itself and programs nothing. The nine handlers pass
// n = 0 to 8: 0 for 045, 1 to 3 for the user entries and 4 to 8 for the file entries; slFDispRef
// has to be large enough for any n added.
int float_reference(short w, GUI_MSG_UNI *p, int n)
{
    if (is_window(w))
        last_mem->lstPresetData[w].pstPicture.slFDispRef[n] = p->flt_par;
    return 0;
}

}  // namespace

// This row and the ones down to the hue map limits differ in the setter alone; window check, pre
// step and post step come from knob.
int act_wfm_inten(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_wfm_inten); }
int act_wfm_contrast(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_wfm_contrast); }
int act_vector_inten(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_vector_inten); }
int act_vector_contrast(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_vector_contrast); }
int act_picture_bright(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_picture_bright); }
int act_picture_contrast(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_picture_contrast); }
int act_picture_gain_r(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_r_gain); }
int act_picture_gain_g(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_g_gain); }
int act_picture_gain_b(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_b_gain); }
int act_picture_bias_r(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_r_bias); }
int act_picture_bias_g(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_g_bias); }
int act_picture_bias_b(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_b_bias); }
// The upper limit goes to the hm_w_lev setter and the lower limit to hm_b_lev; swapping them would
// reverse the scale.
int act_picture_huemap_scl_upper(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_picture_hm_w_lev); }
int act_picture_huemap_scl_lower(short w, GUI_MSG_UNI *p) { return knob(w, p, c_core_act_sdi_img_picture_hm_b_lev); }

int act_wfm_filter_normal(short w, GUI_MSG_UNI *p)
{
    // The filter is written before the format change, so the format is set up with the new filter
    // in place.
    return steps(w, p, {pre, [](short x) { c_core_act_sdi_mem_cfg2_filter(x); }, format_change});
}
// Can share the list of the normal filter because the steps receive the window and not the changed
// value.
int act_wfm_filter_composit(short w, GUI_MSG_UNI *p) { return act_wfm_filter_normal(w, p); }
int act_wfm_line_select(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, line_select}); }
int act_picture_line_select(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, line_select}); }
// Beyond the plain line select, the vector also rewrites its format and, in 5-bar display, the
// dump line. It finishes with the post step, which the waveform and picture versions do not have.
int act_vector_line_select(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, line_select, format_change, dump_line}, true); }
// Moves the selected line without touching the select setting, so the memory line register is
// enough. The value comes from a knob, hence the post step.
int act_wfm_line_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_line_sel}, true); }
int act_picture_line_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_line_sel}, true); }
// The 5-bar display takes its line from the dump-line register, so that register has to follow the
// memory line or the bars would stay on the old line.
int act_vector_line_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_line_sel, dump_line}, true); }

// Settings that change the window's display-memory format.
int act_wfm_matrix_setup(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
// These rows share one list because the format step works from the stored settings: whichever
// setting changed, the whole format of the window is set up again.
int act_wfm_blanking_normal(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_blanking_composit(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_overlay(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_sweep_field(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_sweep_h_mag(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_sweep_v_mag(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_matrix_cmp_fmt(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_wfm_matrix_signal(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_line_field(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_matrix(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_matrix_setup(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_matrix_colorbar(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_gain(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_gain_var(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_gain_mag(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
int act_vector_matrix_cmp_fmt(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}); }
// The same format change as its neighbours, but the value is turned by knob, so the post step is
// added.
int act_vector_gain_var_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change}, true); }
// This row and the CIE filter rewrite the format without the frame-capture pre step.
int act_vector_gain_mag_sel_off(short w, GUI_MSG_UNI *p) { return steps(w, p, {format_change}); }
int act_vector_cie_filter(short w, GUI_MSG_UNI *p) { return steps(w, p, {format_change}); }

// These four rows change what the trace shows, and the format change they need is followed by a
// fresh write of the trace colour. That is why they go through colour_wave and not the plain
// format list.
int act_wfm_matrix(short w, GUI_MSG_UNI *p) { return colour_wave(w, p); }
int act_wfm_matrix_ygbr(short w, GUI_MSG_UNI *p) { return colour_wave(w, p); }
int act_wfm_matrix_yrgb(short w, GUI_MSG_UNI *p) { return colour_wave(w, p); }
int act_wfm_disp_ch(short w, GUI_MSG_UNI *p) { return colour_wave(w, p); }
int act_wfm_color_wave_single(short w, GUI_MSG_UNI *p)
{
    // Here the message itself is the colour, so it is written straight away without a format
    // change. colour_wave has to look the colour up in the settings instead.
    if (is_window(w))
        c_core_act_sdi_img_wfm_bright_gain(w, p->sht_par);
    return 0;
}
// The layout does not matter at this point: the value in the message is written as it is, so the
// single, multi and vector colour rows can share one body.
int act_wfm_color_wave_multi(short w, GUI_MSG_UNI *p) { return act_wfm_color_wave_single(w, p); }
int act_vector_color_wave(short w, GUI_MSG_UNI *p) { return act_wfm_color_wave_single(w, p); }

// The scale unit and the magnifier affect both gain and position, so the offset is written again
// after the gain. A plain gain change leaves the offset alone.
int act_wfm_scale_unit_hdv(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_gain, mem_offset}); }
int act_wfm_gain_mag(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_gain, mem_offset}); }
int act_wfm_gain(short w, GUI_MSG_UNI *p) { return steps(w, p, {mem_gain}); }
int act_wfm_gain_var(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_gain}); }
// Same write as act_wfm_gain_var, plus the post step because this value comes from the knob.
int act_wfm_gain_var_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_gain}, true); }
// Vertical and horizontal position share one step: mem_offset gets just the window, so either knob
// leads to the same call.
int act_wfm_v_pos_enc_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_offset}, true); }
int act_wfm_h_pos_enc_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, mem_offset}, true); }
// The sweep is written after the format change. The H and V sweep rows reuse this list, since the
// sweep step is told the window and not which of the settings changed.
int act_wfm_sweep_swp(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, format_change, c_core_act_sdi_img_sweep}); }
int act_wfm_sweep_h(short w, GUI_MSG_UNI *p) { return act_wfm_sweep_swp(w, p); }
int act_wfm_sweep_v(short w, GUI_MSG_UNI *p) { return act_wfm_sweep_swp(w, p); }

// The four persistence rows, set and clear for waveform and vector, all lead to the same call; the
// window index is ignored.
int act_wfm_persist(short, GUI_MSG_UNI *) { return persistence(); }
int act_wfm_persist_clear(short, GUI_MSG_UNI *) { return persistence(); }
int act_vector_persist(short, GUI_MSG_UNI *) { return persistence(); }
int act_vector_persist_clear(short, GUI_MSG_UNI *) { return persistence(); }

// Switching the bowtie display is treated as an input change of the window, more than the format
// change that most waveform settings need.
int act_wfm_bowtie(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, c_core_act_sdi_set_input_change}); }
int act_wfm_bowtie_single(short w, GUI_MSG_UNI *p)
{
    // The output line select is common to all windows, so the lambda drops the window number. The
    // format change and the layout change that follow are per window.
    return steps(w, p, {pre, [](short) { c_core_act_sdi_com_input_sel_out_line(); }, format_change,
                        act_sdi_img_multi_mode_change});
}
int act_wfm_bowtie_multi(short w, GUI_MSG_UNI *p) { return act_wfm_bowtie_single(w, p); }
// The external reference is also a common setting: the window serves for the pre step, and the
// call itself takes no argument.
int act_wfm_ext_ref(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, [](short) { c_core_act_sdi_com_ext_ref(); }}); }

// Moves one window to another link. It makes the per-window steps of act_3g_sdi_config for this
// window alone, without the slot's link change, test signal or configuration.
int act_wfm_input_ch(short w, GUI_MSG_UNI *p)
{
    if (!is_window(w))
        return 0;
    // The window stays blank until the key operation ends.
    act_sdi_img_display_mask(w, 1);
    manage.display_change = 1;
    // The window's input change goes before the common set-up, and the three link selections below
    // come after both, in the same order as in act_3g_sdi_config.
    c_core_act_sdi_set_input_change(w);
    c_core_act_sdi_set_com();
    // All three selections take the new link from the message, so they agree with each other.
    Sdi2EyeSel(w, p->sht_par);
    Sdi2SdiSel(w, p->sht_par);
    Sdi2Audio(w, p->sht_par);
    pre(w);
    // The traces held by persistence belong to the link just left, so persistence is forced off
    // for the current selection once the new link is in place.
    manage.persist_reflesh = 1;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
    return 0;
}

int act_vector_mode(short w, GUI_MSG_UNI *p)
{
    // The mode is written first, then the format that depends on it. Histogram, CIE and dump line
    // are refreshed on each change, because the old or the new mode may be one of those displays.
    steps(w, p, {pre, c_core_act_sdi_img_mode_mode, format_change, c_core_act_sdi_img_vec_histo, c_core_act_sdi_img_cie,
                 dump_line});
    // steps returns 0 for a good and a bad window alike, so the window is tested again here; the
    // persistence call takes no window and would otherwise run for a bad index too.
    return is_window(w) ? persistence() : 0;
}

// The window's 5-bar block, from the slot's gamut error settings.
int act_vector_5bar_gbr_lpf(short w, GUI_MSG_UNI *p) { return steps(w, p, {[](short x) { c_core_act_sdi_com_mode2(x); }}); }
// The 5-bar rows have no pre or post step. Upper limits go to the max setter and lower limits to
// the min setter, separately for GBR and composite, and each setter is given the window alone.
int act_vector_5bar_gbr_war_upper(short w, GUI_MSG_UNI *p)
{
    return steps(w, p, {[](short x) { c_core_act_sdi_com_gbr_gamut_max(x); }});
}
int act_vector_5bar_gbr_war_lower(short w, GUI_MSG_UNI *p)
{
    return steps(w, p, {[](short x) { c_core_act_sdi_com_gbr_gamut_min(x); }});
}
int act_vector_5bar_cmp_setup(short w, GUI_MSG_UNI *p) { return steps(w, p, {[](short x) { c_core_act_sdi_com_mode1(x); }}); }
int act_vector_5bar_cmp_war_upper(short w, GUI_MSG_UNI *p)
{
    return steps(w, p, {[](short x) { c_core_act_sdi_com_cmp_gamut_max(x); }});
}
int act_vector_5bar_cmp_war_lower(short w, GUI_MSG_UNI *p)
{
    return steps(w, p, {[](short x) { c_core_act_sdi_com_cmp_gamut_min(x); }});
}

// The Y, R, G and B rows reuse this single step: it gets the window and not the trace that was
// switched, so any of the rows refreshes the complete histogram display.
int act_vector_histo_mode(short w, GUI_MSG_UNI *p) { return steps(w, p, {c_core_act_sdi_img_vec_histo}); }
int act_vector_histo_y(short w, GUI_MSG_UNI *p) { return act_vector_histo_mode(w, p); }
int act_vector_histo_r(short w, GUI_MSG_UNI *p) { return act_vector_histo_mode(w, p); }
int act_vector_histo_g(short w, GUI_MSG_UNI *p) { return act_vector_histo_mode(w, p); }
int act_vector_histo_b(short w, GUI_MSG_UNI *p) { return act_vector_histo_mode(w, p); }
// Works like the histogram: the track, colour, figure and gamma rows all set up the CIE display
// again through the same step.
int act_vector_cie_mode(short w, GUI_MSG_UNI *p) { return steps(w, p, {c_core_act_sdi_img_cie}); }
int act_vector_cie_track(short w, GUI_MSG_UNI *p) { return act_vector_cie_mode(w, p); }
int act_vector_cie_color(short w, GUI_MSG_UNI *p) { return act_vector_cie_mode(w, p); }
int act_vector_cie_figure(short w, GUI_MSG_UNI *p) { return act_vector_cie_mode(w, p); }
int act_vector_cie_gamma(short w, GUI_MSG_UNI *p) { return act_vector_cie_mode(w, p); }
int act_picture_histogram(short w, GUI_MSG_UNI *p) { return steps(w, p, {c_core_act_sdi_img_pic_histo}); }

// A new picture size is handled like a layout change, with the same step that ends the bowtie
// layout rows.
int act_picture_size(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, act_sdi_img_multi_mode_change}); }
int act_picture_size_real_h_pos(short w, GUI_MSG_UNI *p) { return picture_position(w, p, c_core_act_sdi_img_picture_h_pos); }
int act_picture_size_real_v_pos(short w, GUI_MSG_UNI *p) { return picture_position(w, p, c_core_act_sdi_img_picture_v_pos); }
// Gamut error, gamut pattern and hue map all end in one picture gamut step, the one that
// gamut_and_5bar_on_screen also runs after a slot change.
int act_picture_gamut_error(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre, c_core_act_sdi_img_picture_gamut}); }
int act_picture_gamut_pattern(short w, GUI_MSG_UNI *p) { return act_picture_gamut_error(w, p); }
int act_picture_huemap(short w, GUI_MSG_UNI *p) { return act_picture_gamut_error(w, p); }
int act_picture_mode(short w, GUI_MSG_UNI *p) { return steps(w, p, {c_core_act_sdi_img_mode_mode}); }

// 5 is the shadow entry of the HD list and 4 that of the SD list, as in shadow_marker. Choosing 4
// in the HD list is therefore another marker and turns the shadow off.
int act_picture_afd_marker_hd(short w, GUI_MSG_UNI *p) { return afd_marker(w, p->sht_par == 5); }
int act_picture_afd_marker_sd(short w, GUI_MSG_UNI *p) { return afd_marker(w, p->sht_par == 4); }
int act_picture_shadow(short w, GUI_MSG_UNI *p)
{
    if (!is_window(w))
        return 0;
    pre(w);
    const PRESET_DATA_ST &d = last_mem->lstPresetData[w];
    // The level reaches the display only when fmtSignal is 0 and the shadow marker is chosen for
    // the window's class. Otherwise it just stays in the settings, while the post step still runs
    // because the value is knob-driven.
    if (d.pstSdiCommon.fmtSignal == 0 && shadow_marker(w))
        c_core_act_sdi_img_picture_shadow(w, d.pstPicture.shadow);
    c_core_cap_flm_post_fd(w, p);
    return 0;
}
// Nothing is programmed between the pre and post steps; the changed sample value needs the capture
// handling alone.
int act_picture_sl_sample_val(short w, GUI_MSG_UNI *p) { return steps(w, p, {pre}, true); }

int act_picture_sl_f_disp_ref_045(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 0); }
int act_picture_sl_f_disp_ref_user1(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 1); }
int act_picture_sl_f_disp_ref_user2(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 2); }
int act_picture_sl_f_disp_ref_user3(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 3); }
int act_picture_sl_f_disp_ref_file1(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 4); }
int act_picture_sl_f_disp_ref_file2(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 5); }
int act_picture_sl_f_disp_ref_file3(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 6); }
int act_picture_sl_f_disp_ref_file4(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 7); }
int act_picture_sl_f_disp_ref_file5(short w, GUI_MSG_UNI *p) { return float_reference(w, p, 8); }

int act_picture_cs_loudMode(short w, GUI_MSG_UNI *)
{
    // Tests the stored value, which is already the new one when the handler runs. Only 0 starts
    // the software initialisation; other values change nothing here.
    if (is_window(w) && last_mem->lstPresetData[w].pstPicture.csLoudMode == 0)
        CcJpSoftInitAll(w);
    return 0;
}
int act_picture_closed_cap_jp_clear(short w, GUI_MSG_UNI *)
{
    // A direct command for this window: the restart happens whatever the window shows, without the
    // shows_arib_captions test used for the log functions.
    if (is_window(w))
        caption_jp_restart(w);
    return 0;
}
// Not tied to the window it is sent for. Every window that shows ARIB captions restarts its
// decoding, and then the one common log is cleared.
int act_picture_cs_log_clear(short, GUI_MSG_UNI *)
{
    restart_arib_caption_windows();
    PictureCsLogClear();
    return 0;
}
// The lip-sync detector of the slot the window shows.
int act_picture_avPhaseSet(short w, GUI_MSG_UNI *)
{
    // The index is a window here, but the detector belongs to a slot, so inputNo is looked up and
    // checked before it is passed on.
    if (is_window(w) && is_slot(last_mem->lstPresetData[w].pstDisplay.inputNo))
        setLipSyncAll(last_mem->lstPresetData[w].pstDisplay.inputNo);
    return 0;
}

// ---- the status pages (ids 940-1178) and the window refresh ----

namespace {

// Caption standard and format for which each window's decoders were set up
// last (255: never).
int16_t backupCcStd[4] = {255, 255, 255, 255};
// Compared together with backupCcStd; a difference in either starts the set-up. Both outlive the
// handler calls, so a window that leaves the caption display and returns with the same settings is
// not set up again.
int16_t backupCcFmt_Smpte[4] = {255, 255, 255, 255};
// Window 0's caption-service log state as last seen (1 stopped).
int16_t backupCsLog = 1;

// The first two are values of ccStd, the third is a value of ccFmt_Smpte. Do not compare them with
// the other field.
const int16_t CC_CEA = 1, CC_ARIB = 2, CC_FMT_708 = 3;

// Runs at each refresh of a caption window and has two parts: a set-up that happens only when
// standard or format changed, and one decoding step that happens each time.
void caption_step(short w)
{
    const T_PICTURE &pic = last_mem->lstPresetData[w].pstPicture;
    // A change of format alone is enough: going from standard 1 with format 2 to standard 1 with
    // format 3 sets the window up again. On the next call with the same settings the block is
    // skipped.
    if (pic.ccStd != backupCcStd[w] || pic.ccFmt_Smpte != backupCcFmt_Smpte[w]) {
        // Comes first, so data buffered under the old standard does not reach the new decoder.
        CcRingBuffClear(w);
        if (pic.ccStd == CC_CEA && pic.ccFmt_Smpte == CC_FMT_708) {
            // The 708 path selects its service and empties the service buffer; the decoder channel
            // and system writes of the other CEA formats are not made.
            set_service_data(w);
            clrCc708SvcBuf(w);
        } else if (pic.ccStd == CC_CEA) {
            // The channel is released for the other three windows before this one takes it. For w
            // = 2, 0 is written for windows 0, 1 and 3, and the 1 for window 2 follows below.
            for (short i = 0; i < 4; i++)
                if (i != w)
                    CcCcDecSelectChWrite(pic.ccDisp_Smpte, 0, i);
            // The caption system is selected before the channel within it, and the caption memory
            // is initialised last.
            CcCcDecSelectSysWrite(pic.ccFmt_Smpte, w);
            CcCcDecSelectChWrite(pic.ccDisp_Smpte, 1, w);
            CcMapCcMemoryInit(w);
        }
        // A separate test, not a branch of the chain above: a CEA window passes through its own
        // set-up and then through the else part here, which puts the ARIB side in its off state.
        if (pic.ccStd == CC_ARIB) {
            CcJpInitSub(w);
            CcJpHardControl(w, 0);
        } else {
            // The ARIB decoder gets one more pass before control goes to 1; this happens for every
            // standard other than ARIB.
            CcJpMain(w);
            CcJpHardControl(w, 1);
        }
        // Remembered after the set-up is complete. If these two lines were missing, the buffer
        // would be cleared at every refresh and captions could not build up.
        backupCcStd[w] = pic.ccStd;
        backupCcFmt_Smpte[w] = pic.ccFmt_Smpte;
    }
    // The regular work of each refresh: CEA goes to the 708 or the other caption routine by
    // format, ARIB to CcJpMain. Any other standard does nothing here.
    if (pic.ccStd == CC_CEA)
        pic.ccFmt_Smpte == CC_FMT_708 ? InterruptCc708(w) : InterruptCc(w);
    else if (pic.ccStd == CC_ARIB)
        CcJpMain(w);
}

// The type decides the work: an SDI unit has its 5-bar values read, a composite unit has its SCH
// value calculated, and other types are left alone.
void refresh_vector(short w, int type)
{
    if (type == BOARD_SDI) {
        c_core_act_sdi_com_read_5bar(w);
    } else if (type == BOARD_CS && last_mem->lstPresetData[w].pstAnalogVector.sch == 0 && manage.shmaddr_analog) {
        // The shared memory block holds one Data entry per window. The condition above makes sure
        // that its address is set and that sch is 0 before anything is written.
        reinterpret_cast<T_SCH_MEAS *>(manage.shmaddr_analog)->Data[w].SchValue = calc_sch_deg(w);
    }
}
void refresh_picture(short w, int type)
{
    if (type != BOARD_SDI)
        return;
    // The ANC data is read before the picture mode is looked at, so captions decoded below work on
    // fresh data and the modes without a step still get their ANC refresh.
    get_v_anc(w);
    const int16_t m = last_mem->lstPresetData[w].pstPicture.mode;
    // Picture modes 1 and 6 carry captions and modes 2 to 5 go to FstopPicture. Mode 0 or 7, for
    // example, ends after the ANC read.
    if (m == 1 || m == 6)
        caption_step(w);
    else if (m >= 2 && m <= 5)
        FstopPicture(w);
}
// The unit type is not needed here or in refresh_eye, but the parameter must stay so that the
// function fits ModeRefresh::run.
void refresh_audio(short w, int) { c_core_act_aud_sub_get_meas_value(w); }
void refresh_eye(short w, int) { c_core_act_auto_meas(w); }
// The fallback for display modes without a row in mode_refresh, such as 0 and 4. Only an SDI unit
// has ANC data read.
void refresh_other(short w, int type)
{
    if (type == BOARD_SDI)
        get_v_anc(w);
}

// The refresh of each display mode; modes not listed read the ANC data.
struct ModeRefresh {
    // Compared with pstDisplay.mode, the display mode of the window, not with the picture mode
    // that refresh_picture tests.
    int16_t mode;
    // Gets a checked window and the type of its unit, which the caller has already looked up.
    void (*run)(short w, int type);
};
// Searched from the top, and the first match ends the search, so keep each mode in one row. A new
// display mode needs a row here and nothing else; without one it gets refresh_other.
const ModeRefresh mode_refresh[] = {
    {1, refresh_vector},
    {2, refresh_picture},
    {3, refresh_audio},
    {5, refresh_eye},
};

}  // namespace

int act_stat_sdi_log_log(short w, GUI_MSG_UNI *)
{
    // The caption log follows window 0 alone; the same command for other windows is ignored and
    // leaves the remembered state as it is.
    if (w != 0)
        return 0;
    const int16_t csLog = last_mem->lstPresetData[0].pstPicture.csLog;
    // Acts on the change from stopped (1) to running (0) and not on the state itself. For the
    // values 1, 0, 0, 1, 0 the restart happens at the second and the fifth, so a repeated start
    // does not disturb running captions.
    if (backupCsLog == 1 && csLog == 0)
        restart_arib_caption_windows();
    // Updated on each call for window 0, also when nothing was restarted; otherwise a stop would
    // go unnoticed and the next start would not count as a change.
    backupCsLog = csLog;
    return 0;
}
// The index is a slot: the display program sends it after the slot's AV-phase fields.
int act_stat_sdi_lip_sync(short s, GUI_MSG_UNI *)
{
    if (is_slot(s))
        setLipSyncAll(s);
    return 0;
}
int act_stat_sdi_ext_ref_phase_change(short w, GUI_MSG_UNI *p) { return steps(w, p, {c_core_act_sdi_img_ext_ref_phase_change}); }
// This and the dual dump row change which line the common output carries. The call takes no
// window, and the comma replaces its result with 0.
int act_stat_status_mode(short, GUI_MSG_UNI *) { return c_core_act_sdi_com_input_sel_out_line(), 0; }
int act_stat_sdi_dump_dual(short, GUI_MSG_UNI *) { return c_core_act_sdi_com_input_sel_out_line(), 0; }
int act_stat_sdi_log_clear(short w, GUI_MSG_UNI *) { return StatusErrorClearLogOnly(w), 0; }
int act_stat_sdi_avPhase_refresh(short w, GUI_MSG_UNI *)
{
    // Both checks are needed, the window before its settings are read and the slot before it goes
    // to the detector. The order in the condition matters.
    if (!is_window(w) || !is_slot(last_mem->lstPresetData[w].pstDisplay.inputNo))
        return 0;
    // The clear is made for both values of the second argument, 0 and 1, one call each; leaving
    // one out would keep half of the old measurement.
    setLipSyncClear(last_mem->lstPresetData[w].pstDisplay.inputNo, 0);
    setLipSyncClear(last_mem->lstPresetData[w].pstDisplay.inputNo, 1);
    return 0;
}
// The full error reset of a window; act_stat_sdi_log_clear is the command that clears the log
// alone.
int act_stat_sdi_err_reset(short w, GUI_MSG_UNI *p) { return steps(w, p, {StatusErrorClear}); }
int act_stst_sdi_anc_net_q_clear(short w, GUI_MSG_UNI *)
{
    if (!is_window(w))
        return 0;
    // The window only decides which of the two clears is made: 4 selects the status page, any
    // other value the normal one. Neither call takes a window, so the clear is not limited to the
    // one that asked.
    if (last_mem->lstPresetData[w].pstStatSdi.ancNetQDisp == 4)
        StatusNetQstatus_ErrorClear();
    else
        StatusNetQ_ErrorClear();
    return 0;
}
int act_stst_sdi_anc_did_sdid_set(short w, GUI_MSG_UNI *p) { return steps(w, p, {set_did_sdid}); }
int act_stst_sdi_anc_dump_read(short w, GUI_MSG_UNI *)
{
    if (!is_window(w))
        return 0;
    // Despite its name this is the general refresh of a window: the stored display mode picks the
    // routine, and reading ANC data is one case among several.
    const PRESET_DATA_ST &d = last_mem->lstPresetData[w];
    // Looked up once and handed to the routine, so the refresh functions do not look up the unit
    // themselves.
    const int type = c_core_act_aud_get_id(d.pstDisplay.inputNo);
    for (const ModeRefresh &m : mode_refresh)
        if (m.mode == d.pstDisplay.mode) {
            // At most one routine runs per refresh; the return keeps a listed mode from also
            // reaching refresh_other below.
            m.run(w, type);
            return 0;
        }
    refresh_other(w, type);
    return 0;
}
// This row and the next use steps for its window check alone; nothing is programmed, so there is
// no capture step around the read.
int act_stst_sdi_kam_read(short w, GUI_MSG_UNI *p) { return steps(w, p, {GetKamAncData}); }
int act_stst_sdi_ivl_read(short w, GUI_MSG_UNI *p) { return steps(w, p, {get_ivl}); }

// Rows without work of their own: nothing beyond the store.
// The SDI input configuration and error detection: applied with id 355.
STORE_ONLY(act_sdi_cfg_i_psf_select)
STORE_ONLY(act_sdi_cfg_link_format)
STORE_ONLY(act_sdi_cfg_manual_format)
STORE_ONLY(act_sdi_cfg_manual_fmt)
STORE_ONLY(act_sdi_cfg_manual_freq)
STORE_ONLY(act_sdi_cfg_dual_link_sys)
STORE_ONLY(act_sdi_cfg_dual_link_pix_dep)
STORE_ONLY(act_sdi_cfg_dual_link_scan)
STORE_ONLY(act_sdi_cfg_link_type)
STORE_ONLY(act_sdi_cfg_man_link)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_tri_3ga)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_tri_3gb)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_tri_dual)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_tri_hd)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_tri_sd)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_sin_hd)
STORE_ONLY(act_sdi_cfg_man_link_col_sys_sin_sd)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_tri_3ga)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_tri_3gb)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_tri_dual)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_tri_hd)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_tri_sd)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_sin_hd)
STORE_ONLY(act_sdi_cfg_man_link_pix_dep_sin_sd)
STORE_ONLY(act_sdi_cfg_man_link_scan_tri_3ga)
STORE_ONLY(act_sdi_cfg_man_link_scan_tri_3gb)
STORE_ONLY(act_sdi_cfg_man_link_scan_tri_dual)
STORE_ONLY(act_sdi_cfg_man_link_scan_tri_hd)
STORE_ONLY(act_sdi_cfg_man_link_scan_tri_sd)
STORE_ONLY(act_sdi_cfg_man_link_scan_sin_hd)
STORE_ONLY(act_sdi_cfg_man_link_scan_sin_sd)
STORE_ONLY(act_sdi_cfg_man_link_format_tri_3ga)
STORE_ONLY(act_sdi_cfg_man_link_format_tri_3gb)
STORE_ONLY(act_sdi_cfg_man_link_format_tri_dual)
STORE_ONLY(act_sdi_cfg_man_link_format_tri_hd)
STORE_ONLY(act_sdi_cfg_man_link_format_tri_sd)
STORE_ONLY(act_sdi_cfg_man_link_format_sin_hd)
STORE_ONLY(act_sdi_cfg_man_link_format_sin_sd)
STORE_ONLY(act_sdi_cfg_man_link_freq_tri_3ga)
STORE_ONLY(act_sdi_cfg_man_link_freq_tri_3gb)
STORE_ONLY(act_sdi_cfg_man_link_freq_tri_dual)
STORE_ONLY(act_sdi_cfg_man_link_freq_tri_hd)
STORE_ONLY(act_sdi_cfg_man_link_freq_tri_sd)
STORE_ONLY(act_sdi_cfg_man_link_freq_sin_hd)
STORE_ONLY(act_sdi_cfg_man_link_freq_sin_sd)
STORE_ONLY(act_sdi_cfg_sdi_output)
STORE_ONLY(act_sdi_cfg_info_disp_time_code)
STORE_ONLY(act_sdi_cfg_ab_select)
STORE_ONLY(act_stat_sdi_err_trs)
STORE_ONLY(act_stat_sdi_err_line_hd)
STORE_ONLY(act_stat_sdi_err_crc_hd)
STORE_ONLY(act_stat_sdi_err_edh_sd)
STORE_ONLY(act_stat_sdi_err_reserved)
STORE_ONLY(act_stat_sdi_err_cable)
STORE_ONLY(act_stat_sdi_err_cable_hd)
STORE_ONLY(act_stat_sdi_err_cable_hd_err)
STORE_ONLY(act_stat_sdi_err_cable_hd_war)
STORE_ONLY(act_stat_sdi_err_cable_sd)
STORE_ONLY(act_stat_sdi_err_cable_sd_err)
STORE_ONLY(act_stat_sdi_err_cable_sd_war)
STORE_ONLY(act_stat_sdi_err_power)
STORE_ONLY(act_stat_sdi_err_power_hd_err)
STORE_ONLY(act_stat_sdi_err_power_hd_war)
STORE_ONLY(act_stat_sdi_err_power_sd_err)
STORE_ONLY(act_stat_sdi_err_power_sd_war)
STORE_ONLY(act_stat_sdi_err_anc_parity)
STORE_ONLY(act_stat_sdi_err_anc_chksum)
STORE_ONLY(act_stat_sdi_err_timecode)
STORE_ONLY(act_stat_sdi_err_audio_bch)
STORE_ONLY(act_stat_sdi_err_audio_dbn)
STORE_ONLY(act_stat_sdi_err_audio_parity)
STORE_ONLY(act_stat_sdi_err_audio_inhibit)
STORE_ONLY(act_stat_sdi_err_vid_gamut_lpf)
STORE_ONLY(act_stat_sdi_err_vid_gamut)
STORE_ONLY(act_stat_sdi_err_vid_gamut_u)
STORE_ONLY(act_stat_sdi_err_vid_gamut_l)
STORE_ONLY(act_stat_sdi_err_vid_gamut_area)
STORE_ONLY(act_stat_sdi_err_vid_gamut_dura)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut_setup)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut_u)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut_l)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut_area)
STORE_ONLY(act_stat_sdi_err_vid_c_gamut_dura)
STORE_ONLY(act_stat_sdi_err_vid_frz)
STORE_ONLY(act_stat_sdi_err_vid_frz_area_up)
STORE_ONLY(act_stat_sdi_err_vid_frz_area_lo)
STORE_ONLY(act_stat_sdi_err_vid_frz_area_le)
STORE_ONLY(act_stat_sdi_err_vid_frz_area_ri)
STORE_ONLY(act_stat_sdi_err_vid_frz_aewa_dura)
STORE_ONLY(act_stat_sdi_err_black)
STORE_ONLY(act_stat_sdi_err_black_lev)
STORE_ONLY(act_stat_sdi_err_black_area)
STORE_ONLY(act_stat_sdi_err_black_dura)
STORE_ONLY(act_stat_sdi_err_vid_lev)
STORE_ONLY(act_stat_sdi_err_vid_lev_rumi_up)
STORE_ONLY(act_stat_sdi_err_vid_lev_rumi_lo)
STORE_ONLY(act_stat_sdi_err_vid_lev_chro_up)
// The level error area and duration, and the field-frequency detection.
STORE_ONLY(act_stat_sdi_err_vid_lev_area)
STORE_ONLY(act_stat_sdi_err_vid_lev_dura)
STORE_ONLY(act_sdi_cfg_so_mirel_freq_detect)
// The cue detector (Net-Q) settings: applied with id 450.
STORE_ONLY(act_sdi_cfg_chk_channel_a)
STORE_ONLY(act_sdi_cfg_chk_channel_b)
STORE_ONLY(act_sdi_cfg_chk_channel_c)
STORE_ONLY(act_sdi_cfg_duration_error)
STORE_ONLY(act_sdi_cfg_error_disp_mode)
STORE_ONLY(act_sdi_cfg_error_chk_dc_a)
STORE_ONLY(act_sdi_cfg_error_chk_dc_b)
STORE_ONLY(act_sdi_cfg_error_chk_dc_c)
STORE_ONLY(act_sdi_cfg_error_chk_line_a)
STORE_ONLY(act_sdi_cfg_error_chk_line_b)
STORE_ONLY(act_sdi_cfg_error_chk_line_c)
STORE_ONLY(act_sdi_cfg_error_chk_error_a)
STORE_ONLY(act_sdi_cfg_error_chk_error_b)
STORE_ONLY(act_sdi_cfg_error_chk_error_c)
STORE_ONLY(act_sdi_cfg_error_chk_continuity_a)
STORE_ONLY(act_sdi_cfg_error_chk_continuity_b)
STORE_ONLY(act_sdi_cfg_error_chk_continuity_c)
STORE_ONLY(act_sdi_cfg_error_chk_station_a)
STORE_ONLY(act_sdi_cfg_error_chk_station_b)
STORE_ONLY(act_sdi_cfg_error_chk_station_c)
STORE_ONLY(act_sdi_cfg_error_chk_datetime_a)
STORE_ONLY(act_sdi_cfg_error_chk_datetime_b)
STORE_ONLY(act_sdi_cfg_error_chk_datetime_c)
STORE_ONLY(act_sdi_cfg_error_chk_video_a)
STORE_ONLY(act_sdi_cfg_error_chk_video_b)
STORE_ONLY(act_sdi_cfg_error_chk_video_c)
STORE_ONLY(act_sdi_cfg_error_chk_audio_a)
STORE_ONLY(act_sdi_cfg_error_chk_audio_b)
STORE_ONLY(act_sdi_cfg_error_chk_audio_c)
STORE_ONLY(act_sdi_cfg_error_chk_q_a)
STORE_ONLY(act_sdi_cfg_error_chk_q_b)
STORE_ONLY(act_sdi_cfg_error_chk_q_c)
STORE_ONLY(act_sdi_cfg_error_chk_status_a)
STORE_ONLY(act_sdi_cfg_error_chk_status_b)
STORE_ONLY(act_sdi_cfg_error_chk_status_c)
STORE_ONLY(act_sdi_cfg_error_chk_ecc_a)
STORE_ONLY(act_sdi_cfg_error_chk_ecc_b)
STORE_ONLY(act_sdi_cfg_error_chk_ecc_c)
STORE_ONLY(act_sdi_cfg_error_chk_cs_a)
STORE_ONLY(act_sdi_cfg_error_chk_cs_b)
STORE_ONLY(act_sdi_cfg_error_chk_cs_c)
STORE_ONLY(act_sdi_cfg_video_payload)
STORE_ONLY(act_sdi_cfg_video_payload_unused)
STORE_ONLY(act_sdi_cfg_video_payload_duration)
STORE_ONLY(act_sdi_cfg_video_aspect)
STORE_ONLY(act_sdi_cfg_audio_mode_m)
STORE_ONLY(act_sdi_cfg_audio_mode_2m)
STORE_ONLY(act_sdi_cfg_audio_mode_3m)
STORE_ONLY(act_sdi_cfg_audio_mode_4m)
STORE_ONLY(act_sdi_cfg_audio_mode_5m)
STORE_ONLY(act_sdi_cfg_audio_mode_6m)
STORE_ONLY(act_sdi_cfg_audio_mode_7m)
STORE_ONLY(act_sdi_cfg_audio_mode_8m)
STORE_ONLY(act_sdi_cfg_audio_mode_s)
STORE_ONLY(act_sdi_cfg_audio_mode_2s)
STORE_ONLY(act_sdi_cfg_audio_mode_3s)
STORE_ONLY(act_sdi_cfg_audio_mode_4s)
STORE_ONLY(act_sdi_cfg_audio_mode_3_0)
STORE_ONLY(act_sdi_cfg_audio_mode_2_1)
STORE_ONLY(act_sdi_cfg_audio_mode_3_1)
STORE_ONLY(act_sdi_cfg_audio_mode_2_2)
STORE_ONLY(act_sdi_cfg_audio_mode_3_2)
STORE_ONLY(act_sdi_cfg_audio_mode_5_1)
STORE_ONLY(act_sdi_cfg_audio_mode_S_M)
STORE_ONLY(act_sdi_cfg_audio_mode_S_D)
STORE_ONLY(act_sdi_cfg_audio_mode_5_1_S)
STORE_ONLY(act_sdi_cfg_audio_mode_3_1_S)
STORE_ONLY(act_sdi_cfg_audio_mode_3_2_S)
STORE_ONLY(act_sdi_cfg_audio_mode_9M)
STORE_ONLY(act_sdi_cfg_audio_mode_5S)
STORE_ONLY(act_sdi_cfg_audio_mode_ETC)
STORE_ONLY(act_sdi_cfg_audio_mode_unused)
STORE_ONLY(act_sdi_cfg_audio_mode_duration)
STORE_ONLY(act_sdi_cfg_audio_down_mix_1_r2)
STORE_ONLY(act_sdi_cfg_audio_down_mix_1_2)
STORE_ONLY(act_sdi_cfg_audio_down_mix_1_2r2)
STORE_ONLY(act_sdi_cfg_audio_down_mix_0)
STORE_ONLY(act_sdi_cfg_audio_down_mix_UNUSED)
STORE_ONLY(act_sdi_cfg_q_bit)
STORE_ONLY(act_sdi_cfg_status_sig_a)
STORE_ONLY(act_sdi_cfg_status_sig_b)
STORE_ONLY(act_sdi_cfg_status_sig_c)
STORE_ONLY(act_sdi_cfg_video_countdown_179)
STORE_ONLY(act_sdi_cfg_video_countdown_119)
STORE_ONLY(act_sdi_cfg_audio_countdown_179)
STORE_ONLY(act_sdi_cfg_audio_countdown_119)
STORE_ONLY(act_sdi_cfg_q_countdown_179)
STORE_ONLY(act_sdi_cfg_q_countdown_119)
STORE_ONLY(act_sdi_cfg_video_margin)
STORE_ONLY(act_sdi_cfg_audio_margin)
STORE_ONLY(act_sdi_cfg_q_margin)
// The AV-phase settings: applied with id 457.
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_select)
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_line)
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_left)
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_right)
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_video)
STORE_ONLY(act_sdi_cfg_lip_sync_avPhase_audio)
// The 3G outputs and the test signal: applied with id 467.
STORE_ONLY(act_sdi_cfg_tc_continuity)
STORE_ONLY(act_sdi_cfg_s3gOutABch)
STORE_ONLY(act_sdi_cfg_s3gOutBch)
STORE_ONLY(act_sdi_cfg_s3gChBakup)
STORE_ONLY(act_sdi_cfg_testSg3gLevel)
STORE_ONLY(act_sdi_cfg_testSgFrameRate)
STORE_ONLY(act_sdi_cfg_testSgPattern)
STORE_ONLY(act_sdi_cfg_testSgPatChg)
// The picture trigger settings of a composite input.
STORE_ONLY(act_pic_cfg_cs_trigger)
STORE_ONLY(act_pic_cfg_cs_trigger_s_hour)
STORE_ONLY(act_pic_cfg_cs_trigger_s_min)
STORE_ONLY(act_pic_cfg_cs_trigger_s_sec)
STORE_ONLY(act_pic_cfg_cs_trigger_s_frame)
STORE_ONLY(act_pic_cfg_cs_trigger_e_hour)
STORE_ONLY(act_pic_cfg_cs_trigger_e_min)
STORE_ONLY(act_pic_cfg_cs_trigger_e_sec)
STORE_ONLY(act_pic_cfg_cs_trigger_e_frame)
STORE_ONLY(act_pic_cfg_cs_trigger_front)
STORE_ONLY(act_pic_cfg_cs_trigger_rear)
// The display settings without work of their own.
STORE_ONLY(act_sdi_common_fmt_scan)
STORE_ONLY(act_sdi_common_fmt_freq)
STORE_ONLY(act_sdi_common_fmt_sgnl)
STORE_ONLY(act_sdi_common_fmt_ft)
STORE_ONLY(act_sdi_common_fmt_sgnl_sub)
STORE_ONLY(act_wfm_scale_inten)
STORE_ONLY(act_wfm_line_field)
STORE_ONLY(act_wfm_cursor)
STORE_ONLY(act_wfm_cursor_xy)
STORE_ONLY(act_wfm_cursor_unit_y)
STORE_ONLY(act_wfm_cursor_unit_y_cmp)
STORE_ONLY(act_wfm_cursor_unit_x)
STORE_ONLY(act_wfm_cursor_var)
STORE_ONLY(act_wfm_cursor_val_x_ref)
STORE_ONLY(act_wfm_cursor_val_x_delta)
STORE_ONLY(act_wfm_cursor_val_x_ref_base)
STORE_ONLY(act_wfm_cursor_val_y_ref)
STORE_ONLY(act_wfm_cursor_val_y_delta)
STORE_ONLY(act_wfm_cursor_val_y_ref_base)
STORE_ONLY(act_wfm_scale_75color)
STORE_ONLY(act_wfm_scale_color)
STORE_ONLY(act_wfm_gain_var_sel_off)
STORE_ONLY(act_wfm_gain_mag_sel_off)
STORE_ONLY(act_wfm_sweep)
STORE_ONLY(act_wfm_sweep_swp_sel_off)
STORE_ONLY(act_wfm_sweep_h_sel_off)
STORE_ONLY(act_wfm_sweep_v_sel_off)
STORE_ONLY(act_wfm_sweep_field_sel_off)
STORE_ONLY(act_wfm_sweep_h_mag_sel_off)
STORE_ONLY(act_wfm_sweep_v_mag_sel_off)
STORE_ONLY(act_wfm_v_pos)
STORE_ONLY(act_wfm_v_pos_val_max)
STORE_ONLY(act_wfm_v_pos_val_min)
STORE_ONLY(act_wfm_v_pos_val)
STORE_ONLY(act_wfm_h_pos)
STORE_ONLY(act_wfm_h_pos_val_max)
STORE_ONLY(act_wfm_h_pos_val_min)
STORE_ONLY(act_wfm_h_pos_val_sign)
STORE_ONLY(act_wfm_h_pos_val_upper)
STORE_ONLY(act_wfm_h_pos_val)
STORE_ONLY(act_wfm_cursor_refset)
STORE_ONLY(act_vector_scale_inten)
STORE_ONLY(act_vector_scale_iq_axis)
STORE_ONLY(act_vector_scale_color)
STORE_ONLY(act_vector_gain_var_sel_off)
STORE_ONLY(act_vector_v_pos)
STORE_ONLY(act_vector_v_pos_val_max)
STORE_ONLY(act_vector_v_pos_val_min)
STORE_ONLY(act_vector_v_pos_enc_val)
STORE_ONLY(act_vector_v_pos_val)
STORE_ONLY(act_vector_h_pos)
STORE_ONLY(act_vector_h_pos_val_max)
STORE_ONLY(act_vector_h_pos_val_min)
STORE_ONLY(act_vector_h_pos_enc_val)
STORE_ONLY(act_vector_h_pos_val)
STORE_ONLY(act_vector_5bar_matrix)
STORE_ONLY(act_vector_5bar_unit)
STORE_ONLY(act_vector_cie_cursor)
STORE_ONLY(act_vector_cie_temp_scale)
STORE_ONLY(act_vector_marker)
STORE_ONLY(act_vector_marker_v)
STORE_ONLY(act_vector_marker_h)
STORE_ONLY(act_picture_marker_4_3)
STORE_ONLY(act_picture_marker_16_9)
STORE_ONLY(act_picture_marker_safe_action)
STORE_ONLY(act_picture_marker_safe_title)
STORE_ONLY(act_picture_marker_center)
STORE_ONLY(act_picture_marker_frame)
STORE_ONLY(act_picture_line_field)
STORE_ONLY(act_picture_closed_cap_std)
STORE_ONLY(act_picture_closed_cap_fmt_smpte)
STORE_ONLY(act_picture_closed_cap_disp_smpte)
STORE_ONLY(act_picture_closed_cap_fmt_arib)
STORE_ONLY(act_picture_closed_cap_disp_arib)
STORE_ONLY(act_picture_closed_cap_disp_708)
STORE_ONLY(act_picture_v_pos)
STORE_ONLY(act_picture_v_pos_val_max)
STORE_ONLY(act_picture_v_pos_val_min)
STORE_ONLY(act_picture_v_pos_enc_val)
STORE_ONLY(act_picture_v_pos_val)
STORE_ONLY(act_picture_h_pos)
STORE_ONLY(act_picture_h_pos_val_max)
STORE_ONLY(act_picture_h_pos_val_min)
STORE_ONLY(act_picture_h_pos_enc_val)
STORE_ONLY(act_picture_h_pos_val)
STORE_ONLY(act_picture_h_delay)
STORE_ONLY(act_picture_v_delay)
STORE_ONLY(act_picture_afd_aspect_info)
STORE_ONLY(act_picture_sl_fd_mode)
STORE_ONLY(act_picture_sl_ref_pos_display)
STORE_ONLY(act_picture_sl_lev_rgb_select)
STORE_ONLY(act_picture_sl_ref_pos_x_sample_val)
STORE_ONLY(act_picture_sl_ref_pos_y_line_val)
STORE_ONLY(act_picture_sl_sel_gamma)
STORE_ONLY(act_picture_sl_cal_mode)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_1_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_2)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_2_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_3)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_3_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_4)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_4_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_5)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_5_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_6)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_6_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_7)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_7_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_8)
STORE_ONLY(act_picture_sl_f_disp_cal_user1_8_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_1_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_2)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_2_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_3)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_3_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_4)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_4_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_5)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_5_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_6)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_6_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_7)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_7_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_8)
STORE_ONLY(act_picture_sl_f_disp_cal_user2_8_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_1_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_2)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_2_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_3)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_3_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_4)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_4_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_5)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_5_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_6)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_6_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_7)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_7_1)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_8)
STORE_ONLY(act_picture_sl_f_disp_cal_user3_8_1)
STORE_ONLY(act_picture_sl_gamma_cal_f)
STORE_ONLY(act_picture_sl_ycbcr)
STORE_ONLY(act_picture_huemap_mkr)
STORE_ONLY(act_picture_huemap_mkr_upper)
STORE_ONLY(act_picture_huemap_mkr_lower)
STORE_ONLY(act_picture_cs_log_var)
STORE_ONLY(act_picture_cs_log_log)
STORE_ONLY(act_picture_cs_log_mode)
STORE_ONLY(act_picture_cs_log_auto_inc)
STORE_ONLY(act_picture_cs_log_auto_inc_cnt)
STORE_ONLY(act_picture_sl_ref_pos_set)
STORE_ONLY(act_picture_sl_18p_ref_set)
STORE_ONLY(act_picture_sl_cal_tbl_all_clr)
STORE_ONLY(act_picture_sl_1_data_clr)
STORE_ONLY(act_picture_closed_cap_disp_708_set)
STORE_ONLY(act_picture_cs_log)
STORE_ONLY(act_picture_sl_cal_set)
// The status-page settings and commands without work of their own.
STORE_ONLY(act_stat_sdi_qlog_log)
STORE_ONLY(act_stat_sdi_net_log)
STORE_ONLY(act_stat_sdi_log_mode)
STORE_ONLY(act_stat_sdi_qlog_mode)
STORE_ONLY(act_stat_sdi_net_mode)
STORE_ONLY(act_stat_sdi_log_file_auto_inc)
STORE_ONLY(act_stat_sdi_log_file_auto_inc_cnt)
STORE_ONLY(act_stat_sdi_qlog_file_auto_inc)
STORE_ONLY(act_stat_sdi_qlog_file_auto_inc_cnt)
STORE_ONLY(act_stat_sdi_net_file_auto_inc)
STORE_ONLY(act_stat_sdi_net_file_auto_inc_cnt)
STORE_ONLY(act_stat_sdi_dump_mode)
STORE_ONLY(act_stat_sdi_dump_display)
STORE_ONLY(act_stat_sdi_lip_sync_scale)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_select)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_line)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_left)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_right)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_video)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_audio)
STORE_ONLY(act_stat_sdi_lip_sync_avPhase_offset)
STORE_ONLY(act_stat_sdi_dump_fd)
STORE_ONLY(act_stat_sdi_dump_fd_val_line)
STORE_ONLY(act_stat_sdi_dump_fd_val_sample_3ga)
STORE_ONLY(act_stat_sdi_dump_fd_val_sample)
STORE_ONLY(act_stat_log_var)
STORE_ONLY(act_stat_netq_log_var)
STORE_ONLY(act_stat_netq_status_var)
STORE_ONLY(act_stat_cc_var)
STORE_ONLY(act_stat_user_var)
STORE_ONLY(act_stat_user2_var)
STORE_ONLY(act_stat_708_var)
STORE_ONLY(act_stat_608_var)
STORE_ONLY(act_stat_net_q_var)
STORE_ONLY(act_stat_edh_var)
STORE_ONLY(act_stat_audio_var)
STORE_ONLY(act_stat_trigger_var)
STORE_ONLY(act_stat_pd_var)
STORE_ONLY(act_stat_vbi_var)
STORE_ONLY(act_stat_custom_var)
STORE_ONLY(act_stat_sdi_dump_file_auto_inc)
STORE_ONLY(act_stat_sdi_dump_file_auto_inc_cnt)
STORE_ONLY(act_stat_sdi_anc_id_packet)
STORE_ONLY(act_stat_sdi_anc_id_link)
STORE_ONLY(act_stat_sdi_anc_arib_cc_disp)
STORE_ONLY(act_stat_sdi_anc_arib_cc_dump)
STORE_ONLY(act_stat_sdi_anc_arib_net_q_disp)
STORE_ONLY(act_stat_sdi_anc_arib_net_q_dump)
STORE_ONLY(act_stat_sdi_anc_arib_net_q00)
STORE_ONLY(act_stat_sdi_anc_arib_net_q01)
STORE_ONLY(act_stat_sdi_anc_arib_net_q02)
STORE_ONLY(act_stat_sdi_anc_arib_net_q03)
STORE_ONLY(act_stat_sdi_anc_arib_net_q04)
STORE_ONLY(act_stat_sdi_anc_arib_net_q05)
STORE_ONLY(act_stat_sdi_anc_arib_net_q06)
STORE_ONLY(act_stat_sdi_anc_arib_net_q07)
STORE_ONLY(act_stat_sdi_anc_arib_net_q08)
STORE_ONLY(act_stat_sdi_anc_arib_net_q09)
STORE_ONLY(act_stat_sdi_anc_arib_net_q10)
STORE_ONLY(act_stat_sdi_anc_arib_net_q11)
STORE_ONLY(act_stat_sdi_anc_arib_net_q12)
STORE_ONLY(act_stat_sdi_anc_arib_net_q13)
STORE_ONLY(act_stat_sdi_anc_arib_net_q14)
STORE_ONLY(act_stat_sdi_anc_arib_net_q15)
STORE_ONLY(act_stat_sdi_anc_arib_net_q16)
STORE_ONLY(act_stat_sdi_anc_arib_net_q17)
STORE_ONLY(act_stat_sdi_anc_arib_net_q18)
STORE_ONLY(act_stat_sdi_anc_arib_net_q19)
STORE_ONLY(act_stat_sdi_anc_arib_net_q20)
STORE_ONLY(act_stat_sdi_anc_arib_net_q21)
STORE_ONLY(act_stat_sdi_anc_arib_net_q22)
STORE_ONLY(act_stat_sdi_anc_arib_net_q23)
STORE_ONLY(act_stat_sdi_anc_arib_net_q24)
STORE_ONLY(act_stat_sdi_anc_arib_net_q25)
STORE_ONLY(act_stat_sdi_anc_arib_net_q26)
STORE_ONLY(act_stat_sdi_anc_arib_net_q27)
STORE_ONLY(act_stat_sdi_anc_arib_net_q28)
STORE_ONLY(act_stat_sdi_anc_arib_net_q29)
STORE_ONLY(act_stat_sdi_anc_arib_net_q30)
STORE_ONLY(act_stat_sdi_anc_arib_net_q31)
STORE_ONLY(act_stat_sdi_anc_arib_net_s00)
STORE_ONLY(act_stat_sdi_anc_arib_net_s01)
STORE_ONLY(act_stat_sdi_anc_arib_net_s02)
STORE_ONLY(act_stat_sdi_anc_arib_net_s03)
STORE_ONLY(act_stat_sdi_anc_arib_net_s04)
STORE_ONLY(act_stat_sdi_anc_arib_net_s05)
STORE_ONLY(act_stat_sdi_anc_arib_net_s06)
STORE_ONLY(act_stat_sdi_anc_arib_net_s07)
STORE_ONLY(act_stat_sdi_anc_arib_net_s08)
STORE_ONLY(act_stat_sdi_anc_arib_net_s09)
STORE_ONLY(act_stat_sdi_anc_arib_net_s10)
STORE_ONLY(act_stat_sdi_anc_arib_net_s11)
STORE_ONLY(act_stat_sdi_anc_arib_net_s12)
STORE_ONLY(act_stat_sdi_anc_arib_net_s13)
STORE_ONLY(act_stat_sdi_anc_arib_net_s14)
STORE_ONLY(act_stat_sdi_anc_arib_net_s15)
STORE_ONLY(act_stat_sdi_anc_arib_user_disp)
STORE_ONLY(act_stat_sdi_anc_arib_user_dump)
STORE_ONLY(act_stat_sdi_anc_arib_user2_dump)
STORE_ONLY(act_stat_sdi_anc_smpte_708_disp)
STORE_ONLY(act_stat_sdi_anc_smpte_608_disp)
STORE_ONLY(act_stat_sdi_ext_ref_phase_sdi)
STORE_ONLY(act_stat_sdi_ext_ref_dual_link)
STORE_ONLY(act_stat_sdi_ext_ref_refrence)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a0)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a1)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a2)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a3)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a4)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a5)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a6)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3a7)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a0)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a1)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a2)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a3)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a4)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a5)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a6)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3a7)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g0)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g1)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g2)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g3)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g4)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g5)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g6)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_3g7)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g0)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g1)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g2)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g3)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g4)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g5)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g6)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_3g7)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd0)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd1)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd2)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd3)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd4)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd5)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd6)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_hd7)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd0)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd1)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd2)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd3)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd4)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd5)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd6)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_hd7)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd0)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd1)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd2)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd3)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd4)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd5)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd6)
STORE_ONLY(act_stat_sdi_ext_ref_v_diff_sd7)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd0)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd1)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd2)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd3)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd4)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd5)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd6)
STORE_ONLY(act_stat_sdi_ext_ref_h_diff_sd7)
STORE_ONLY(act_stat_sdi_ext_ref_uref_v_3a)
STORE_ONLY(act_stat_sdi_ext_ref_uref_h_3a)
STORE_ONLY(act_stat_sdi_ext_ref_uref_v_3g)
STORE_ONLY(act_stat_sdi_ext_ref_uref_h_3g)
STORE_ONLY(act_stat_sdi_ext_ref_uref_v_hd)
STORE_ONLY(act_stat_sdi_ext_ref_uref_h_hd)
STORE_ONLY(act_stat_sdi_ext_ref_uref_v_sd)
STORE_ONLY(act_stat_sdi_ext_ref_uref_h_sd)
STORE_ONLY(act_stat_sdi_dump_eav_sav)
STORE_ONLY(act_stat_sdi_dump_fd_click)
STORE_ONLY(act_stat_sdi_anc_edh_disp)
STORE_ONLY(act_stat_sdi_anc_audio_disp)
STORE_ONLY(act_stat_sdi_anc_arib_cc_type)
STORE_ONLY(act_stat_sdi_anc_arib_trigger_disp)
STORE_ONLY(act_stat_sdi_anc_smpte_pd_disp)
STORE_ONLY(act_stat_sdi_anc_smpte_vbi_disp)
STORE_ONLY(act_stat_sdi_afd_disp)
STORE_ONLY(act_stat_sdi_afd_dump)
STORE_ONLY(act_stat_sdi_anc_list_hold)
STORE_ONLY(act_stat_sdi_anc_list_dump)
STORE_ONLY(act_stat_sdi_anc_list_var)
STORE_ONLY(act_stat_sdi_anc_list_dump_var)
STORE_ONLY(act_stat_sdi_custom_did)
STORE_ONLY(act_stat_sdi_custom_sdid)
STORE_ONLY(act_stat_sdi_counter)
STORE_ONLY(act_stat_sdi_cm_catch_disp)
STORE_ONLY(act_stat_sdi_cm_data_disp)
STORE_ONLY(act_stat_sdi_anc_edh_dump)
STORE_ONLY(act_stat_sdi_anc_audio_dump)
STORE_ONLY(act_stat_sdi_anc_audio_group)
STORE_ONLY(act_stat_sdi_anc_arib_trigger_dump)
STORE_ONLY(act_stat_sdi_anc_smpte_708_dump)
STORE_ONLY(act_stat_sdi_anc_smpte_608_dump)
STORE_ONLY(act_stat_sdi_anc_smpte_pd_dump)
STORE_ONLY(act_stat_sdi_anc_smpte_vbi_dump)
STORE_ONLY(act_stat_sdi_custom_dump)
STORE_ONLY(act_stat_sdi_log)
STORE_ONLY(act_stat_sdi_dump)
STORE_ONLY(act_stat_sdi_disp_anc)
STORE_ONLY(act_stat_sdi_disp_edh)
STORE_ONLY(act_stat_sdi_disp_format_id)
STORE_ONLY(act_stat_sdi_disp_audio)
STORE_ONLY(act_stat_sdi_disp_arib)
STORE_ONLY(act_stat_sdi_disp_smpte)
STORE_ONLY(act_stat_sdi_disp_cc)
STORE_ONLY(act_stat_sdi_disp_net_q)
STORE_ONLY(act_stat_sdi_disp_user)
STORE_ONLY(act_stat_sdi_disp_708)
STORE_ONLY(act_stat_sdi_disp_608)
STORE_ONLY(act_stat_sdi_disp_program)
STORE_ONLY(act_stat_sdi_disp_vbi)
STORE_ONLY(act_stat_sdi_disp_ext)
STORE_ONLY(act_stat_sdi_ext_ref_memory)
STORE_ONLY(act_stat_sdi_ext_ref_memory_clear)
STORE_ONLY(act_stat_sdi_ext_ref_set)
STORE_ONLY(act_stat_sdi_ext_ref_default)
STORE_ONLY(act_stat_sdi_disp_trigger)
STORE_ONLY(act_stat_sdi_disp_custom)
