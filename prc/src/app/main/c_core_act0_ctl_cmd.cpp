// Capture, preset and system handlers: the global commands that do work
// (capture, preset store and recall, preset copies, system initialisation,
// the preset shortcut). Settings that only need storing keep the generated
// handlers. Operations the display program waits for end with a done flag in
// the shared control area: 1 done, 2 failed.

#include "c_core_act0_ctl_cmd.h"
#include "c_core_usbio.h"

#include <cstdio>
#include <cstring>

#include "QD_Error.h"
#include "QD_Recall.h"
#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_pnl.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_rem.h"

uint16_t completeR01Control;
uint16_t completeR01Connection;

namespace {

const uint16_t DONE = 1, FAILED = 2;
const char USB_PRESETS[] = "/mnt/ext/pst";
const uint16_t ID_SHORTCUT = 256;
const uint16_t ID_SDI_UNIT_APPLY = 355;  // the last field the unit setup form sends: its handler applies the record
const short KEY_REMOTE_CHANGE = 8;

void sync3(void)
{
    for (int i = 0; i < 3; i++)
        c_core_shell("sync");
}

bool window_ok(short w) { return w >= 0 && w <= 3; }

bool sdi_slot(short slot) { return slot >= 0 && c_core_act_aud_get_id(slot) == BOARD_SDI; }

// The preset name the display program handed over, copied out of the shared
// area first; false unless it is a bare file name.
bool handed_preset_name(char (&name)[sizeof(COMM_ST::pstName)])
{
    memcpy(name, manage.comm->pstName, sizeof(name));
    if (recall_name_ok(name, sizeof(name)))
        return true;
    name[sizeof(name) - 1] = 0;
    printf("ILLEGAL PRESET FILE NAME !!\n");
    return false;
}

// Builds the image and writes it as preset `name`; 0 or -1.
int store_preset(const char *name)
{
    RecallMake();
    int r = RecallSave(name, manage.comm->pstComment);
    sync3();
    return r;
}

// The preset recall: loads `name` (unless a remote recall already put the
// settings into the store) and re-applies the store to the hardware. Returns
// -1 when the load or the hardware reset failed.
int recall_preset(short w, const char *name)
{
    bool load = manage.remote_gui_refresh != 1;
    if (load) {
        act_sdi_img_display_mask(w, 1);
        manage.display_change = 1;
    }
    c_core_cap_flm_pre(w);
    int r = 0;
    if (load) {
        r = name ? RecallLoad(name) : -1;
        sync3();
    }
    if (c_core_hard_reset() < 0) {
        printf("PRESET: HARDWARE RESET FAILED !!\n");
        r = -1;
    }
    c_core_pnl_persist_reset(1);
    if (manage.remote_gui_refresh == 1)
        manage.remote_gui_refresh = 0;
    return r;
}

} // namespace

int act_cap_disp(short, GUI_MSG_UNI *)
{
    c_core_cap_disp(0);
    return 0;
}

int act_cap_target(short, GUI_MSG_UNI *)
{
    c_core_cap_disp(0);
    return 0;
}

int act_cap_hold(short, GUI_MSG_UNI *)
{
    bool frame = last_mem->lstCapture.target == 1;
    if (frame) {
        if (c_core_cap_frm_norm(last_mem->lstPanel.displayNo) == -1)
            return -1;
        c_core_disp_wave_ctrl(0);
    }
    int r = c_core_capture();
    if (r == -1)
        return -1;
    if (frame)
        c_core_disp_wave_ctrl(1);
    return r;
}

int act_cap_recall(short display, GUI_MSG_UNI *)
{
    if (window_ok(display)) {
        act_sdi_img_display_mask(display, 1);
        manage.display_change = 1;
        c_core_cap_flm_pre(display);
    }
    c_core_cap_usbmem_read();
    return 0;
}

int act_sys_recall_cap(short display, GUI_MSG_UNI *paramp) { return act_cap_recall(display, paramp); }

int act_cap_error_frame_set(short, GUI_MSG_UNI *)
{
    if (last_mem->lstCapture.target != 1)
        return 0;
    for (short v = 0; v < 4; v++) {
        short slot = c_core_act_aud_return_module(v);
        if (!sdi_slot(slot) || manage.comm->frmErrorCaptureForGui[v] != 1)
            continue;
        short link = (short)GetAb(v, 0);
        if (link < 0 || link > 1)
            continue;
        if (GetAb(v, 1) == 2)
            cap_frm_cap_done[slot][0] = cap_frm_cap_done[slot][1] = 0;
        else
            cap_frm_cap_done[slot][link] = 0;
        c_core_cap_frm_make_valid(slot, link);
        c_core_cap_frm_set_error_capture(slot, link);
    }
    return 0;
}

int act_cap_error_frame_erase(short, GUI_MSG_UNI *)
{
    bool marked[4][2];
    for (auto &slot : marked)
        slot[0] = slot[1] = true;
    for (short v = 0; v < 4; v++) {
        short slot = c_core_act_aud_return_module(v);
        int link = GetAb(v, 0);
        if (slot >= 0 && link >= 0 && link <= 1 && manage.comm->frmErrorCaptureForGui[v] == 1)
            marked[slot][link] = false;
    }
    for (short slot = 0; slot < 4; slot++)
        for (short link = 0; sdi_slot(slot) && link < 2; link++)
            if (marked[slot][link])
                c_core_cap_frm_clear_error_capture(slot, link);
    return 0;
}

int act_cap_error_frame_interval(short, GUI_MSG_UNI *)
{
    for (short slot = 0; slot < 4; slot++) {
        if (!sdi_slot(slot))
            continue;
        int lf = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
        short links = (lf == 0 || lf == 3 || lf == 4) ? 2 : 1;
        for (short link = 0; link < links; link++)
            if (last_mem->lstCapture.target == 1 && manage.comm->frmErrorCapture[slot][link] == 1)
                c_core_cap_frm_end_interval_error_capture(slot, link);
    }
    return 0;
}

int act_cap_error_frame_capture_start(short display, GUI_MSG_UNI *)
{
    short slot = c_core_act_aud_return_module(display);
    if (slot >= 0)
        c_core_cap_frm_norm_error_capture(slot, (short)GetAb(display, 0));
    c_core_disp_wave_ctrl(0);
    c_core_capture();
    c_core_disp_wave_ctrl(1);
    return 0;
}

int act_cap_start(short, GUI_MSG_UNI *)
{
    bool taken = true;
    if (last_mem->lstCapture.target == 0) {
        manage.persist_reflesh = 0;
        taken = c_core_capture() == 0;
    }
    manage.display_change = 0;
    // 2: the capture failed (its freeze, its picture or its files), and the
    // capture key shows no capture.
    manage.comm->captureEndFlag = taken ? 1 : 2;
    return 0;
}

int act_sys_if_bit_select(short, GUI_MSG_UNI *)
{
    c_core_conf_rmt_sel();
    return 0;
}

int act_sys_date_set(short, GUI_MSG_UNI *)
{
    date_set();
    return 0;
}

int act_sys_init(short display, GUI_MSG_UNI *)
{
    flg_dbg = 0;
    StatusErrorClearAll();
    StatusNetQ_ErrorClear();
    StatusNetQstatus_ErrorClear();
    QvbLogClear();
    PictureCsLogClear();
    for (int i = 0; i < 4; i++)
        c_core_act_aud_sub_reset_error(i);
    CmDataFlagClear();
    if (window_ok(display))
        c_core_pnl_display_blank(display);
    c_core_default_set();
    int r = 0;
    if (c_core_last_memory_write() != USBIO_FIN_OK) {
        printf("c_core_init:ERR:LAST MEMORY WRITE.\n");
        r = -1;
    }
    manage.comm->prmAllRead = 1;
    if (c_core_hard_reset() < 0)
        r = -1;
    return r;
}

int act_sys_wave_disable(short, GUI_MSG_UNI *)
{
    c_core_disp_wave_ctrl(0);
    manage.gui_wave_disp_cont = 0;
    return 0;
}

int act_sys_wave_enable(short, GUI_MSG_UNI *)
{
    c_core_disp_wave_ctrl(1);
    manage.gui_wave_disp_cont = 1;
    return 0;
}

int act_sys_store_pst(short, GUI_MSG_UNI *)
{
    char name[sizeof(COMM_ST::pstName)];
    int r = handed_preset_name(name) ? store_preset(name) : -1;
    info_usbmem();
    manage.comm->pstDone = r == 0 ? DONE : FAILED;
    return 0;
}

int act_sys_store_cap(short, GUI_MSG_UNI *)
{
    c_core_cap_usbmem_write();
    return 0;
}

int act_sys_store_dump(short, GUI_MSG_UNI *)
{
    sync3();
    info_usbmem();
    manage.comm->dumpDone = DONE;
    return 0;
}

int act_sys_store_log(short, GUI_MSG_UNI *)
{
    sync3();
    info_usbmem();
    manage.comm->logDone = DONE;
    return 0;
}

int act_sys_recall_pst(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    // The hand-back of remote changes that are SDI unit settings alone: each
    // changed unit takes its settings as the unit setup form's write-back
    // gives them (the handler of its last field applies the whole record),
    // not the whole hardware reset, which would restart every unit's
    // measurements for a setting that needs none of it.
    const uint8_t units = c_core_rem_take_sdi_unit_changes();
    if (manage.remote_gui_refresh == 1 && units) {
        for (short s = 0; s < 4; s++)
            if (units & 1u << s) {
                GUI_MSG_UNI v = {};
                c_core_parm_cont(PARM_REMOTE_GET, ID_SDI_UNIT_APPLY, 0, s, &v);
                interpret_act(ID_SDI_UNIT_APPLY, s, &v);
            }
        manage.remote_gui_refresh = 0;
        return 0;
    }
    char name[sizeof(COMM_ST::pstName)] = "";
    bool named = manage.remote_gui_refresh == 1 || handed_preset_name(name);
    bool load = manage.remote_gui_refresh != 1;
    int r = recall_preset(display, named ? name : nullptr);
    if (load)
        manage.comm->pstDone = r == 0 ? DONE : FAILED;
    return r < 0 ? -1 : 0;  // a remote recall answers its failure
}

// The copies of all presets between the internal memory and the USB
// memory: whole or not at all (RecallCopyAll). A copy in from the USB
// memory takes only presets that a recall would take: one broken preset
// refuses the copy (3) and the internal set stays.
int act_sys_pst_cpy_to_usb(short, GUI_MSG_UNI *)
{
    const PresetCopy r = RecallCopyAll(RECALL_DIR, USB_PRESETS, false);
    sync3();
    info_usbmem();
    // A memory left with no free block after the copy is a failed copy too.
    const bool room_left = manage.comm->usbMemoryFreeU != 0 || manage.comm->usbMemoryFreeL != 0;
    if (r == PRESET_COPY_DONE && room_left) {
        printf("*** USB FILE WRITE COMPLETE ***\n");
        manage.comm->pstCpyDone = DONE;
    } else {
        printf("*** USB FILE WRITE FAILED ***\n");
        manage.comm->pstCpyDone = FAILED;
    }
    return 0;
}

int act_sys_pst_cpy_to_intr(short, GUI_MSG_UNI *)
{
    const PresetCopy r = RecallCopyAll(USB_PRESETS, RECALL_DIR, true);
    sync3();
    if (r != PRESET_COPY_DONE)
        printf("PRESET: COPY FROM USB MEMORY FAILED !!\n");
    manage.comm->pstCpyDone = r == PRESET_COPY_DONE ? DONE : r == PRESET_COPY_BROKEN ? PST_COPY_REFUSED : FAILED;
    return 0;
}

int act_sys_sync_done(short, GUI_MSG_UNI *)
{
    info_usbmem();
    sync3();
    manage.comm->syncDone = DONE;
    return 0;
}

int act_sys_error_beep(short, GUI_MSG_UNI *)
{
    printf("==== error_beep = %d ====\n", last_mem->lstSystem.error_beep);
    return 0;
}

int act_sys_aspect(short, GUI_MSG_UNI *) { return c_core_hard_reset(); }

int act_sys_if_r01_control(short, GUI_MSG_UNI *paramp)
{
    if (paramp->sht_par == 0)
        completeR01Control = 1;
    return 0;
}

int act_sys_if_r01_connection(short, GUI_MSG_UNI *paramp)
{
    if (paramp->sht_par == 0)
        completeR01Connection = 1;
    return 0;
}

int act_sys_if_eth_timezone(short, GUI_MSG_UNI *)
{
    NtpInit();
    return 0;
}

// The preset shortcut of the second model: stores or recalls "shortcut.lsa"
// by the preset mode, under its own name (the display program's hand-over
// name is left alone).
int act_sys_shortcut(short display, GUI_MSG_UNI *)
{
    if (manage.comm->model != 1 || !window_ok(display))
        return 0;
    if (last_mem->lstPanel.presetMode == 1) {
        store_preset(SHORTCUT_PRESET_NAME);
        manage.shortcut_led_count += 1;
        return 0;
    }
    if (recall_preset(display, SHORTCUT_PRESET_NAME) < 0)
        printf("PRESET: SHORTCUT RECALL FAILED !!\n");
    PARM_CHG_ST &first = manage.comm->param[0];
    if (first.action == PARM_CHG_FREE || first.action == 0) {
        first.action = ID_SHORTCUT;
        first.slot_disp = 0;
        remote_panel_key(KEY_REMOTE_CHANGE);
    }
    return 0;
}
