// Parameter handlers of the SDI input settings of each slot (ids 257-476,
// 545-555). The controller has stored the value already; a group of
// settings that must reach the unit together is applied by the handler of
// the group's last field, which the display program sends after the others.

#include "c_core_act1_sdi.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init.h"

// Placeholder until this area is built (docs/pending.md).
void CalibrationInit(short, short) {}
void CalibrationLoad(short) {}
void CalWriteDataParam(short, short, short, short) {}
void CalWriteData(short) {}
void CalWriteDataDone(short) {}
void InitKamAncData(void) {}
void QvbInit(void) {}
void QvbInitSub(short) {}
void SoMirelFreqDetectInit(void) {}
void get_v_anc(short) {}
void set_did_sdid(short) {}
void QvbLogClear(void) {}

namespace {

bool is_slot(int s) { return s >= 0 && s <= 3; }
bool is_window(int w) { return w >= 0 && w <= 3; }
int real_type(int s) { return BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]); }
short link_of(int w) { return last_mem->lstPresetData[w].pstWfm.inputCh; }

// Runs `f` for each window that shows slot s.
template <typename F>
void windows_of(short s, F f)
{
    for (short w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.inputNo == s)
            f(w);
}

// Picture gamut, then the 5-bar blocks, of the windows on screen.
void gamut_and_5bar_on_screen(void)
{
    for (short w = 0; w < 4; w++)
        if (window_on_screen(w))
            c_core_act_sdi_img_picture_gamut(w);
    for (short w = 0; w < 4; w++)
        if (window_on_screen(w))
            c_core_act_sdi_set_mem_5bar(w);
}

void link_change(short s)
{
    set_dual_link_setup_change(s);
    c_core_sdi_link_change_pre(s);
    c_core_sdi_link_change(s);
}

void test_signal(short s)
{
    sdi_3g_internal_output_switch(s);
    sdi_3g_pattern_format(s);
    sdi_3g_pattern_select(s);
}

// The slot and link a calibration hook (window w) works on: a composite unit
// takes its channel setting.
struct CalTarget {
    short slot, ab;
};
CalTarget cal_target(short w)
{
    const short slot = last_mem->lstPresetData[w].pstDisplay.inputNo;
    short ab = link_of(w);
    if (is_slot(slot) && BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == BOARD_CS)
        ab = last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh;
    return {slot, ab};
}

// A calibration hook: its action on the window's target, then its line.
int cal_hook(short w, const char *line, void (*action)(const CalTarget &))
{
    if (!is_window(w))
        return 0;
    action(cal_target(w));
    printf("%s", line);
    return 0;
}

}  // namespace

int act_stat_sdi_err_vid_lev_chro_lo(short s, GUI_MSG_UNI *paramp)
{
    if (!is_slot(s))
        return 0;
    SlotGamutSet(s);
    if (real_type(s) == BOARD_3G_SDI)
        return act_3g_sdi_config(s, paramp);
    link_change(s);
    windows_of(s, [](short w) { Sdi2EyeSel(w, link_of(w)); });
    Sdi2ConfigSet(s);
    gamut_and_5bar_on_screen();
    return 0;
}

int act_3g_sdi_config(short s, GUI_MSG_UNI *)
{
    if (!is_slot(s) || real_type(s) != BOARD_3G_SDI)
        return 0;
    // The windows of the slot stay blank until the key operation ends.
    windows_of(s, [](short w) { act_sdi_img_display_mask(w, 1); });
    manage.display_change = 1;
    link_change(s);
    test_signal(s);
    sdi_3g_internal_input_switch(s);
    windows_of(s, [](short w) { c_core_act_sdi_set_input_change(w); });
    c_core_act_sdi_set_com();
    windows_of(s, [](short w) {
        Sdi2EyeSel(w, link_of(w));
        Sdi2SdiSel(w, link_of(w));
        Sdi2Audio(w, link_of(w));
    });
    Sdi2ConfigSet(s);
    gamut_and_5bar_on_screen();
    windows_of(s, [](short w) { c_core_cap_flm_pre(w); });
    manage.persist_reflesh = 1;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
    return 0;
}

int act_sdi_cfg_q_counter_margin(short s, GUI_MSG_UNI *)
{
    if (is_slot(s))
        QvbInitSub(s);
    return 0;
}

int act_sdi_cfg_lip_sync_avPhase_offset(short s, GUI_MSG_UNI *)
{
    setLipSyncAll(s);
    return 0;
}

int act_sdi_cfg_testSgPatChgIvl(short s, GUI_MSG_UNI *)
{
    if (is_slot(s))
        test_signal(s);
    return 0;
}

int act_cal_calWriteDataParam(short w, GUI_MSG_UNI *paramp)
{
    if (!is_window(w))
        return 0;
    const CalTarget t = cal_target(w);
    CalWriteDataParam(t.slot, t.ab, last_mem->lstPresetData[w].pstSdiCommon.fmtScanning, paramp->sht_par);
    printf("CAL DATA SET\n");
    return 0;
}

int act_cal_calibrationInit(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL INIT\n", [](const CalTarget &t) { CalibrationInit(t.slot, t.ab); });
}
int act_cal_calibrationLoad(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL DATA LOAD\n", [](const CalTarget &t) { CalibrationLoad(t.slot); });
}
int act_cal_eye_cal(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE CAL\n", [](const CalTarget &t) { EyePresetRead(t.slot), flg_dbg = 1; });
}
int act_cal_eye_end(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE END\n", [](const CalTarget &t) { EyePresetWrite(t.slot), flg_dbg = 0; });
}
int act_cal_eye_cal2(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE CAL2\n", [](const CalTarget &t) { EyePresetRead2(t.slot), flg_dbg = 1; });
}
int act_cal_eye_end2(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL EYE END2\n", [](const CalTarget &t) { EyePresetWrite2(t.slot), flg_dbg = 0; });
}
int act_cal_calWriteData(short w, GUI_MSG_UNI *)
{
    if (!is_window(w))
        return 0;
    CalWriteData(cal_target(w).slot);
    printf("CAL WRITE MODE\n");
    // The eye select sees the flag, selects the eye input once and clears it.
    manage.comm->debugEyeFlag = 1;
    Sdi2EyeSel(w, link_of(w));
    return 0;
}
int act_cal_calWriteDataDone(short w, GUI_MSG_UNI *)
{
    return cal_hook(w, "CAL DATA DONE\n", [](const CalTarget &t) { CalWriteDataDone(t.slot); });
}

// Rows without work of their own: nothing beyond the store.
#define STORE_ONLY(handler) \
    int handler(short, GUI_MSG_UNI *) { return 0; }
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
