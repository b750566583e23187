// Display window handlers: the change of a window's input slot (id 663) and
// of its display mode (id 666) re-route the boards and the display processor
// for the window and blank it while it is rebuilt; id 669 takes or releases
// the window's capture. The other ids of the window record and the reserve
// words need nothing beyond the store.

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_phone.h"
#include "c_core_act0_ctl_pnl.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act4_cs.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"

namespace {

enum { MODE_AUDIO = 3, MODE_EYE = 5, MODE_DEBUG = 6 };
enum { EYE_MODE_EYE = 0, EYE_MODE_JITTER = 1 };

bool window_ok(short w) { return w >= 0 && w <= 3; }

// Routes the window's audio: the AES/EBU outputs only when the audio source
// changed since they were last routed.
void audio_mode(short w, short link)
{
    short a = c_core_act_aud_conv_window_to_slot(w);
    if (a < 0 || a > 3)
        return;
    int16_t source = last_mem->lstConfigInput[a].pstAudConfig.relSlot;
    if (prev_audio_setting.audio_source[a] != source)
        c_core_sel_aes_ebu(w);
    act_aes_activate(w);
    c_core_act_aud_sub_phone_set_channel_group(w);
    c_core_act_aud_sub_phone_set_volume(w);
    Sdi2Audio(w, link);
    Sdi2AudioOutput(last_mem->lstPresetData[w].pstDisplay.inputNo);
    prev_audio_setting.audio_source[a] = source;
}

// The eye and jitter measurements stay initialised only while a window shows them.
void eye_flags(void)
{
    bool eye = false, jitter = false;
    for (const PRESET_DATA_ST &win : last_mem->lstPresetData)
        if (win.pstDisplay.mode == MODE_EYE) {
            eye |= win.pstEye.eyeMode == EYE_MODE_EYE;
            jitter |= win.pstEye.eyeMode == EYE_MODE_JITTER;
        }
    if (!eye)
        manage.eye_eye_enable = 0;
    if (!jitter)
        manage.eye_jitter_enable = 0;
}

} // namespace

int act_disp_input_no(short display, GUI_MSG_UNI *)
{
    short slot = c_core_act_aud_return_module(display);
    if (!window_ok(display) || slot == -1)
        return 0;
    c_core_pnl_display_blank(display);
    c_core_pnl_persist_reset(-1);
    c_core_act_sdi_set_input_change(display);
    c_core_act_sdi_set_com();
    if (last_mem->lstSystem.sourceMode == 0)
        c_core_sel_aes_ebu(display);
    short link = last_mem->lstPresetData[display].pstWfm.inputCh;
    Sdi2EyeSel(display, link);
    Sdi2SdiSel(display, link);
    Sdi2Audio(display, link);
    Sdi2AudioOutput(slot);
    switch (c_core_act_aud_get_id(slot)) {
    case BOARD_AUDIO:
    case BOARD_AUDIO_LOUD:
        act_aes_init_sub(display);
        break;
    case BOARD_EYE:
        act_eye_init_sub(display);
        break;
    case BOARD_CS:
        manage.adv7180reset[slot] = ADV7180_RESET_REQUEST;
        act_cs_init_sub1(display);
        act_cs_init_sub2(display);
        break;
    }
    return 0;
}

int act_disp_mode(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    const PRESET_DATA_ST &win = last_mem->lstPresetData[display];
    int m = win.pstDisplay.mode;
    short link = win.pstWfm.inputCh;
    bool new_mode = m != manage.persist_last_mode[display];
    c_core_disp_4y_wfm();
    if (manage.key_action_enable == 1 && new_mode) {
        act_sdi_img_display_mask(display, 1);
        manage.display_change = 1;
        if (last_mem->lstCapture.target == 1)
            c_core_disp_wave_ctrl(0);
    }
    switch (m) {
    case MODE_AUDIO:
        audio_mode(display, link);
        break;
    case MODE_EYE: {
        int eye_mode = win.pstEye.eyeMode;
        if ((eye_mode == EYE_MODE_EYE && manage.eye_eye_enable == 0) ||
            (eye_mode == EYE_MODE_JITTER && manage.eye_jitter_enable == 0))
            act_eye_init_sub(display);
        Sdi2EyeSel(display, link);
        break;
    }
    case MODE_DEBUG:
        act_eye_init_sub(display);
        Sdi2EyeSel(display, link);
        break;
    }
    eye_flags();
    Sdi2SdiSel(display, link);
    if (m != MODE_EYE)
        c_core_act_sdi_set_input_change(display);
    c_core_act_sdi_set_com();
    act_sdi_mem_format_change(display);
    c_core_cap_disp(0);
    c_core_cap_flm_pre(display);
    if (new_mode) {
        manage.persist_last_mode[display] = m;
        c_core_pnl_persist_reset(last_mem->lstPanel.displayMultiSel == 1 ? 1 : 0);
    }
    return 0;
}

int act_disp_cap_disp(short display, GUI_MSG_UNI *)
{
    if (!window_ok(display))
        return 0;
    if (last_mem->lstPresetData[display].pstDisplay.captureDisplay == 1) {
        c_core_disp_wave_ctrl(0);
        c_core_capture();
        c_core_disp_wave_ctrl(1);
    } else {
        c_core_cap_disp(0);
    }
    return 0;
}
