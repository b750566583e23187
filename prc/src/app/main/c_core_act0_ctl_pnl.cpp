// Panel and key handlers: the front-panel state (ids 7-14) and the key
// commands (ids 15-26). They re-program the display processor when the current
// window or the layout changes, keep the capture freeze and the display
// persistence consistent with the change, and bracket every key operation of
// the display program. Ids 13-21 need nothing beyond the store: their keys
// are emulated by ctl_usbkey before the handler runs.

#include "c_core_act0_ctl_pnl.h"

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act6_output.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init_conf.h"
#include "c_core_rem.h"

namespace {

// Handlers for front-panel changes take a window number and return 0 without touching the display
// when a window they need lies outside 0-3. Changes that disturb the picture are split in two: the
// handler masks the window, stops the persistence and re-programs the layout, leaving
// display_change and persist_reflesh set in manage. act_key_done later reads those flags, lifts
// the mask and restores the persistence, so a blanked window depends on that closing call.
// act_key_do and act_key_done raise and drop key_action_enable around the operation.
bool window_ok(short w) { return w >= 0 && w <= 3; }

// Indexes the preset array unchecked, so callers pass the number through window_ok first.
const PRESET_DATA_ST &window_of(short w) { return last_mem->lstPresetData[w]; }

// The window's input slot, -1 for none.
short slot_of(short w) { return c_core_act_aud_return_module(w); }

short link_of(short w) { return window_of(w).pstWfm.inputCh; }

// The slot is tested first because slot_of gives -1 for a window without input.
bool eye_in_slot(short slot) { return slot >= 0 && c_core_act_aud_get_id(slot) == BOARD_EYE; }

// Windows 0-1 and 2-3 form the pairs of the two-window layout.
bool other_pair(int a, int b) { return (a <= 1) != (b <= 1); }

short partner_of(short w)
{
    switch (w) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    default: return 2;
    }
}

} // namespace

// Setting display_change is what makes act_key_done unmask; without it the mask would outlast the
// key operation.
void c_core_pnl_display_blank(short window)
{
    act_sdi_img_display_mask(window, 1);
    manage.display_change = 1;
    c_core_cap_flm_pre(window);
}

void c_core_pnl_relayout(short window)
{
    short slot = slot_of(window), link = link_of(window);
    // The format table is read only for a real slot and link 0 or 1. Anything else takes
    // FT_NO_INPUT, which arrives as -2 after the cast to short (0xFFFE).
    uint16_t ft = slot >= 0 && link >= 0 && link <= 1 ? manage.ft_slot_ch[slot][link] : FT_NO_INPUT;
    act_sdi_img_format_change(window, (short)ft);
    act_sdi_img_multi_mode_change(window);
    act_sdi_mem_format_change(window);
}

void c_core_pnl_persist_reset(int select)
{
    manage.persist_reflesh = 1;
    // A negative select keeps the stored selection, which act_key_done uses again when it restores
    // the persistence.
    if (select >= 0)
        manage.persist_selsect = select;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
}

int act_pnl_input_no(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    // Persistence is handled at once for selection 0; persist_reflesh is not set, so this handler
    // requests no restore from act_key_done.
    c_core_ctrl_persistence(0);
    c_core_ctrl_persistence_force_all_off(0);
    short slot = slot_of(display);
    if (eye_in_slot(slot))
        c_core_act_eye2_function_sel(display, slot);
    c_core_cap_flm_pre(display);
    return 0;
}

int act_pnl_system_mode(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    c_core_act_sdi_img_mode_mode(display);
    if (eye_in_slot(slot_of(display)))
        act_eye_init_sub(display);
    return 0;
}

int act_pnl_capture_mode(short display, GUI_MSG_UNI *paramp)
{
    if (!window_ok(display))
        return 0;
    c_core_act_sdi_img_mode_mode(display);
    if (paramp->sht_par != 0)
        c_core_cap_disp(0);
    return 0;
}

int act_pnl_display_no(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    const T_PANEL &pnl = last_mem->lstPanel;
    manage.persist_selsect = 1;
    // With displayMultiSel at 1 every change blanks. Otherwise, in displayMultiMode 0, only a move
    // to the other pair does: from window 1 to 2 blanks, from 0 to 1 does not.
    if (pnl.displayMultiSel == 1 || (pnl.displayMultiMode == 0 && other_pair(manage.persist_last_disp, pnl.displayNo))) {
        c_core_pnl_display_blank(display);
        c_core_pnl_persist_reset(1);
    }
    // Stored after the comparison above, which needs the previous window.
    manage.persist_last_disp = pnl.displayNo;
    c_core_pnl_relayout(display);
    short slot = slot_of(display), link = link_of(display);
    if (eye_in_slot(slot))
        c_core_act_eye2_function_sel(display, slot);
    Sdi2EyeSel(display, link);
    Sdi2SdiSel(display, link);
    c_core_set_analog_output_key_change();
    return 0;
}

int act_pnl_display_multi(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    c_core_pnl_display_blank(display);
    c_core_pnl_persist_reset(1);
    // Refreshes the per-window waveform flags and their count from the current modes before the
    // layout is set up.
    c_core_disp_4y_wfm();
    c_core_pnl_relayout(display);
    act_aes_pos_set(display);
    act_eye_init_vpos();
    if (window_of(display).pstDisplay.mode == 2 && last_mem->lstCapture.target == 1)
        get_v_anc(display);
    return 0;
}

int act_pnl_display_multi_mode(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    c_core_pnl_display_blank(display);
    c_core_pnl_persist_reset(1);
    c_core_pnl_relayout(display);
    return 0;
}

int act_pnl_display_full_size(short, GUI_MSG_UNI *)
{
    picture_menu_off();
    return 0;
}

int act_key_sweep_act_start(short, GUI_MSG_UNI *)
{
    manage.act_sweep_enable = 0;
    return 0;
}

int act_key_sweep_act_end(short display, GUI_MSG_UNI *)
{
    // The sweep is enabled again even when the window number is invalid; only the memory set-up
    // needs a valid one.
    manage.act_sweep_enable = 1;
    if (window_ok(display))
        act_sdi_mem_format_change(display);
    return 0;
}

int act_key_display_change(short display, GUI_MSG_UNI *)
{
    if (window_ok(display))
        act_aes_pos_set(display);
    return 0;
}

int act_key_do(short, GUI_MSG_UNI *)
{
    manage.key_action_enable = 1;
    return 0;
}

int act_key_done(short display, GUI_MSG_UNI *)
{
    const T_PANEL &pnl = last_mem->lstPanel;
    // Falls back to window 0 so that the lookups and unmasking below have a valid window.
    short current = window_ok(pnl.displayNo) ? pnl.displayNo : 0;
    short slot = slot_of(current);
    if (slot >= 0 && last_mem->lstConfigInput[slot].pstSdiConfig.linkType == 0) {
        c_core_cap_flm_pre(window_ok(display) ? display : current);
        c_core_act_sdi_com_ext_ref();
    }
    if (manage.display_change == 1) {
        c_core_nsleep(50000000);
        manage.display_change = 0;
        act_sdi_img_display_mask(current, 0);
        // In the two-window layout the partner is unmasked too: with window 2 current, window 3 is
        // also released.
        if (pnl.displayMultiSel != 1 && pnl.displayMultiMode == 0)
            act_sdi_img_display_mask(partner_of(current), 0);
    }
    manage.key_action_enable = 0;
    c_core_cap_flm_post(current);
    // Runs before the flag is cleared below, so one reset brings one restore and the next key
    // operation starts without a pending one.
    if (manage.persist_reflesh == 1)
        c_core_ctrl_persistence((short)manage.persist_selsect);
    manage.persist_reflesh = 0;
    c_core_rem_web_key_done();
    return 0;
}
