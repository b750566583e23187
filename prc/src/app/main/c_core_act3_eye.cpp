/*
 * Applies changes of the eye-pattern and jitter settings to the eye units. Each ACTION_ROW ties a
 * setting number and a handler name to the steps that carry the change out; a step is either a
 * unit function named directly or one of the small local functions, which first check the window's
 * mode, convert the value, fetch a trial value or bring several units into line. The local steps
 * work on shared state: the presets and board ids in last_mem, the SDI data in manage, the debug
 * data behind pDebugD and the flag flg_dbg. Settings without an immediate effect are listed at the
 * end.
 */
#include "c_core_act3_eye.h"

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act1_sdi_ctl.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye_tbl.h"
#include "calib_data.h"

// A handler runs its steps in order with its index (the slot for 556, else
// the window) and the new value; a row of STORE_ONLY keeps the stored value
// only: error thresholds, cursors, scales and the like, read elsewhere.

namespace {

// True when the window's preset has display mode 5, the mode jitter_gain requires. The index is
// not checked here, so w must already be a valid preset index.
bool eye_window(short w) { return last_mem->lstPresetData[w].pstDisplay.mode == 5; }
// Reads one field of the debug data, chosen by member pointer, so that the calibration steps share
// a single null check. Without debug data the result is 0, and that 0 is then passed on as the
// gain or position.
short trial(int16_t T_DEBUG::*field) { return pDebugD ? pDebugD->*field : 0; }

// The index is a slot here, not a window, so the window to set up again has to come from the panel
// state. The new value is not used.
void bound_slot(short s, short)
{
    const short w = last_mem->lstPanel.displayNo;
    // Nothing happens unless the slot holds an eye board and displayNo is one of the windows 0-3;
    // another displayNo must not reach the init, which takes a window index.
    if (c_core_act_aud_get_id(s) == BOARD_EYE && w >= 0 && w <= 3)
        act_eye_init_sub(w);
}
// Drops the new value, since the init takes the window alone.
void init_window(short w, short) { act_eye_init_sub(w); }
void sweep_clock(short w, short v) { c_core_act_eye_clk(w, v); }
// Also called at the end of debug_rate, so a change here affects the debug rate setting as well as
// setting 1309.
void jitter_gain(short w, short v)
{
    // In another display mode no unit is touched, and the new value is not applied by this step.
    if (!eye_window(w))
        return;
    // The coefficient calculation runs ahead of the functions that set up the jitter section; keep
    // it first.
    c_core_act_eye_jit_coefficient_Calc(w, v);
    c_core_act_eye2_function_jit(w, v);
    // These two gain calls depend on the lookup returning nonzero for a 3G eye board; the two
    // calls above are made either way.
    if (GetRealIdSearchInputSlot(BOARD_3G_EYE)) {
        c_core_act_3geye_jitter_jit_gain(w, v);
        c_core_act_eye2_jitter_jit_gain(w, v);
    }
}
// Listed as the first step of rows 1341 and 1342, so the flag and the debug call come before the
// rate or input is switched. The value is ignored: choosing any rate or input turns debugging on.
void debug_on(short w, short)
{
    // No step here sets the flag back to 0; cal_eye_mode sets it too.
    flg_dbg = 1;
    c_core_act_eye_debug2(w, 1);
}
// The jitter section set to a debug SDI rate; the window's SDI unit reports
// that rate's format on both links meanwhile.
void debug_rate(short w, short v)
{
    // The format is set before the jitter frequency, for the 3G eye board here and again in the
    // eye2 pair below.
    if (GetRealIdSearchInputSlot(BOARD_3G_EYE)) {
        c_core_act_3geye_dbg_jitter_sdi_fmt(w, v);
        c_core_act_3geye_jitter_dbg_jit_freq(w, v);
    }
    // Unlike the 3G pair above, these calls do not depend on the board lookup.
    c_core_act_eye2_dbg_jitter_sdi_fmt(w, v);
    c_core_act_eye2_jitter_dbg_jit_freq(w, v);
    const short s = c_core_act_aud_return_module(w);
    // A negative slot means no module for the window. It gets type 0 instead of being used as an
    // index into idSlot.
    const short type = s < 0 ? 0 : BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]);
    if (type == BOARD_SDI || type == BOARD_3G_SDI) {
        // Rates 0-3 have their own table rows and everything else shares row 4, so v = 2 takes row
        // 2 while v = 7 or v = -1 takes row 4. The table therefore needs at least five rows.
        const EYE_DBG_RATE_ST &r = EYE_DBG_RATE_TBL[v >= 0 && v <= 3 ? v : 4];
        for (int link = 0; link < 2; link++) {
            // The adjustment value depends on the board type, so each table row carries one for
            // the SDI board and one for the 3G SDI board. The format value is the same for both.
            manage.adj_02a[s][link] = type == BOARD_SDI ? r.adj_sdi : r.adj_3g_sdi;
            manage.dmy_fmt_rd[s][link] = r.fmt_rd;
            // Only rows marked as having a payload replace the stored payload words; with the
            // others the words already in manage stay as they are.
            if (r.payload) {
                manage.dmy_payload_1_2[s][link] = r.payload_1_2;
                manage.dmy_payload_3_4[s][link] = r.payload_3_4;
            }
        }
    }
    jitter_gain(w, v);
}
// One value drives both selections, the board selection first and then the SDI selection, so the
// two follow the same input number.
void debug_input(short w, short v)
{
    c_core_act_eye2_dbg_rclk1_bd_sel(w, v);
    c_core_act_eye2_dbg_sdi_sel(w, v);
}
// Vertical positions go through eye_layout_position before they are used as an offset, here and in
// jitter_position. The horizontal rows 1353 and 1354 hand their value over unconverted.
void eye_position(short w, short v) { c_core_act_eye_y_offset(w, eye_layout_position(v)); }
void jitter_position(short w, short v) { c_core_act_eye_jit_y_offset(w, eye_layout_position(v)); }
void dual_link(short w, short v) { Sdi2EyeSel(w, v); }
// Switches the eye display for calibration by overwriting the preset's own eyeDisplay, so the
// previous choice is not kept here.
void cal_eye_mode(short w, short v)
{
    flg_dbg = 1;
    // Must come before the init, so that an init reading the preset finds the new mode and not the
    // old one.
    last_mem->lstPresetData[w].pstEye.eyeDisplay = v;
    act_eye_init_sub(w);
    // Called after the init with 0 as its argument, so it has the last word over anything the init
    // does to the same setting.
    c_core_act_eye2_eq_ser07_sleep(w, 0);
}
// The calibration steps from here to cal_sd_pos ignore the value they are called with and take the
// trial value from the debug data instead. That field must hold the wanted number before the step
// runs, or the old one is applied again.
void cal_gain(short w, short) { c_core_act_eye_cal_gain(w, trial(&T_DEBUG::calEyeTmpData)); }
void cal_3gA(short w, short) { c_core_act_3gEye_cal_3gA_gain(w, trial(&T_DEBUG::cal3geyeTmp3gAGain)); }
void cal_HdA(short w, short) { c_core_act_3gEye_cal_HdA_gain(w, trial(&T_DEBUG::cal3geyeTmpHdAGain)); }
void cal_SdA(short w, short) { c_core_act_3gEye_cal_SdA_gain(w, trial(&T_DEBUG::cal3geyeTmpSdAGain)); }
void cal_3gB(short w, short) { c_core_act_3gEye_cal_3gB_gain(w, trial(&T_DEBUG::cal3geyeTmp3gBGain)); }
void cal_HdB(short w, short) { c_core_act_3gEye_cal_HdB_gain(w, trial(&T_DEBUG::cal3geyeTmpHdBGain)); }
void cal_SdB(short w, short) { c_core_act_3gEye_cal_SdB_gain(w, trial(&T_DEBUG::cal3geyeTmpSdBGain)); }
void cal_3g_pos(short w, short) { c_core_act_3gEye_cal_3g_posi(w, trial(&T_DEBUG::cal3geyeTmp3gVposi)); }
void cal_hd_pos(short w, short) { c_core_act_3gEye_cal_hd_posi(w, trial(&T_DEBUG::cal3geyeTmpHdVposi)); }
void cal_sd_pos(short w, short) { c_core_act_3gEye_cal_sd_posi(w, trial(&T_DEBUG::cal3geyeTmpSdVposi)); }

}  // namespace

// The first argument is the setting number, the second the handler, and the rest are the steps
// from left to right. Their order matters where a row has several: 1292 sets the sweep clock
// before the display, mode and ratio calls, and 1341 and 1342 turn debugging on first. Rows 1293
// and 1312 share one filter step, so the eye and the jitter filter settings both act through it.
ACTION_ROW(556, act_eye_cfg_rel, bound_slot)
ACTION_ROW(1284, act_eye_inten, c_core_act_sdi_img_eye_inten)
ACTION_ROW(1286, act_eye_contrast, c_core_act_sdi_img_eye_contrast)
ACTION_ROW(1289, act_eye_gain_var, c_core_act_eye_gain_onOff)
ACTION_ROW(1292, act_eye_sweep_swp, sweep_clock, c_core_act_eye_disp_ui, c_core_act_eye2_mode_ui,
           c_core_act_eye_ratio_x)
ACTION_ROW(1293, act_eye_filter, c_core_act_eye_jitter_filter_set)
ACTION_ROW(1309, act_jit_swp_gain_gain, jitter_gain)
ACTION_ROW(1311, act_jit_swp_sweep_swp, c_core_act_eye_sel_jitter_trig, act_eye_init_sub_jit_x)
ACTION_ROW(1312, act_jit_swp_filter, c_core_act_eye_jitter_filter_set)
ACTION_ROW(1326, act_jit_fft_freq_scale, c_core_act_eye_fft_partial_count)
ACTION_ROW(1341, act_jit_dbg_sdirate, debug_on, debug_rate)
ACTION_ROW(1342, act_jit_dbg_inselect, debug_on, debug_input)
ACTION_ROW(1343, act_eye_timing_jitter, c_core_act_eye_data_sel_0)
ACTION_ROW(1348, act_eye_v_pos_val, eye_position)
ACTION_ROW(1353, act_eye_h_pos_val, c_core_act_eye_x_offset)
ACTION_ROW(1354, act_jit_h_pos_val, c_core_act_eye_jit_x_offset)
ACTION_ROW(1355, act_jit_v_pos_val, jitter_position)
ACTION_ROW(1356, act_eye_display, init_window)
ACTION_ROW(1358, act_eye_dual_link, dual_link)
ACTION_ROW(1359, act_eye_cal_eye_mode, cal_eye_mode)
ACTION_ROW(1362, act_eye_cal_gain, cal_gain)
ACTION_ROW(1363, act_3gEye_cal_3gA_gain, cal_3gA)
ACTION_ROW(1364, act_3gEye_cal_HdA_gain, cal_HdA)
ACTION_ROW(1365, act_3gEye_cal_SdA_gain, cal_SdA)
ACTION_ROW(1366, act_3gEye_cal_3gB_gain, cal_3gB)
ACTION_ROW(1367, act_3gEye_cal_HdB_gain, cal_HdB)
ACTION_ROW(1368, act_3gEye_cal_SdB_gain, cal_SdB)
ACTION_ROW(1369, act_3gEye_cal_3g_posi, cal_3g_pos)
ACTION_ROW(1370, act_3gEye_cal_hd_posi, cal_hd_pos)
ACTION_ROW(1371, act_3gEye_cal_sd_posi, cal_sd_pos)

// The variable gain's value (a float), written whether the gain is on or not.
int act_eye_gain_var_val(short w, GUI_MSG_UNI *value)
{
    // The steps above take a short, so the float is read from the message union here, and the
    // window range is checked by hand. A window outside 0-3 is ignored.
    if (w >= 0 && w <= 3)
        c_core_act_eye_coefficient(w, value->flt_par);
    // The result is 0 for an ignored window too, so the caller cannot see that nothing was
    // written.
    return 0;
}

// The trailing number is the setting number, as in the first argument of ACTION_ROW, and a number
// missing from this list may have its row above. For the vertical eye position, 1344 to 1347 are
// only stored, while 1348 moves the trace. A setting that must act at once needs steps and so
// belongs in a row.
STORE_ONLY(act_stat_eye_err_hd_eye_amp_select)  // 557
STORE_ONLY(act_stat_eye_err_hd_eye_amp_upper)  // 558
STORE_ONLY(act_stat_eye_err_hd_eye_amp_lower)  // 559
STORE_ONLY(act_stat_eye_err_hd_eye_tr_select)  // 560
STORE_ONLY(act_stat_eye_err_hd_eye_tr_upper)  // 561
STORE_ONLY(act_stat_eye_err_hd_eye_tf_select)  // 562
STORE_ONLY(act_stat_eye_err_hd_eye_tf_upper)  // 563
STORE_ONLY(act_stat_eye_err_hd_eye_tr_tf_select)  // 564
STORE_ONLY(act_stat_eye_err_hd_eye_tr_tf_upper)  // 565
STORE_ONLY(act_stat_eye_err_hd_eye_t_jit_select)  // 566
STORE_ONLY(act_stat_eye_err_hd_eye_t_jit_upper)  // 567
STORE_ONLY(act_stat_eye_err_hd_eye_a_jit_select)  // 568
STORE_ONLY(act_stat_eye_err_hd_eye_a_jit_upper)  // 569
STORE_ONLY(act_stat_eye_err_hd_eye_overshoot_select)  // 570
STORE_ONLY(act_stat_eye_err_hd_eye_overshoot_upper)  // 571
STORE_ONLY(act_stat_eye_err_hd_eye_undershoot_select)  // 572
STORE_ONLY(act_stat_eye_err_hd_eye_undershoot_upper)  // 573
STORE_ONLY(act_stat_eye_err_sd_eye_amp_select)  // 574
STORE_ONLY(act_stat_eye_err_sd_eye_amp_upper_)  // 575
STORE_ONLY(act_stat_eye_err_sd_eye_amp_lower)  // 576
STORE_ONLY(act_stat_eye_err_sd_eye_tr_select)  // 577
STORE_ONLY(act_stat_eye_err_sd_eye_tr_upper)  // 578
STORE_ONLY(act_stat_eye_err_sd_eye_tf_select)  // 579
STORE_ONLY(act_stat_eye_err_sd_eye_tf_upper)  // 580
STORE_ONLY(act_stat_eye_err_sd_eye_tr_tf_select)  // 581
STORE_ONLY(act_stat_eye_err_sd_eye_tr_tf_upper)  // 582
STORE_ONLY(act_stat_eye_err_sd_eye_t_jit_select)  // 583
STORE_ONLY(act_stat_eye_err_sd_eye_t_jit_upper)  // 584
STORE_ONLY(act_stat_eye_err_sd_eye_a_jit_select)  // 585
STORE_ONLY(act_stat_eye_err_sd_eye_a_jit_upper)  // 586
STORE_ONLY(act_stat_eye_err_sd_eye_overshoot_select)  // 587
STORE_ONLY(act_stat_eye_err_sd_eye_overshoot_upper)  // 588
STORE_ONLY(act_stat_eye_err_sd_eye_undershoot_select)  // 589
STORE_ONLY(act_stat_eye_err_sd_eye_undershoot_upper)  // 590
STORE_ONLY(act_stat_eye_err_3g_eye_amp_select)  // 591
STORE_ONLY(act_stat_eye_err_3g_eye_amp_upper_)  // 592
STORE_ONLY(act_stat_eye_err_3g_eye_amp_lower)  // 593
STORE_ONLY(act_stat_eye_err_3g_eye_tr_select)  // 594
STORE_ONLY(act_stat_eye_err_3g_eye_tr_upper)  // 595
STORE_ONLY(act_stat_eye_err_3g_eye_tf_select)  // 596
STORE_ONLY(act_stat_eye_err_3g_eye_tf_upper)  // 597
STORE_ONLY(act_stat_eye_err_3g_eye_tr_tf_select)  // 598
STORE_ONLY(act_stat_eye_err_3g_eye_tr_tf_upper)  // 599
STORE_ONLY(act_stat_eye_err_3g_eye_t_jit_select)  // 600
STORE_ONLY(act_stat_eye_err_3g_eye_t_jit_upper)  // 601
STORE_ONLY(act_stat_eye_err_3g_eye_a_jit_select)  // 602
STORE_ONLY(act_stat_eye_err_3g_eye_a_jit_upper)  // 603
STORE_ONLY(act_stat_eye_err_3g_eye_overshoot_select)  // 604
STORE_ONLY(act_stat_eye_err_3g_eye_overshoot_upper)  // 605
STORE_ONLY(act_stat_eye_err_3g_eye_undershoot_select)  // 606
STORE_ONLY(act_stat_eye_err_3g_eye_undershoot_upper)  // 607
STORE_ONLY(act_stat_eye_err_dvb_eye_amp_select)  // 608
STORE_ONLY(act_stat_eye_err_dvb_eye_amp_upper_)  // 609
STORE_ONLY(act_stat_eye_err_dvb_eye_amp_lower)  // 610
STORE_ONLY(act_stat_eye_err_dvb_eye_tr_select)  // 611
STORE_ONLY(act_stat_eye_err_dvb_eye_tr_upper)  // 612
STORE_ONLY(act_stat_eye_err_dvb_eye_tf_select)  // 613
STORE_ONLY(act_stat_eye_err_dvb_eye_tf_upper)  // 614
STORE_ONLY(act_eye_scale_inten)  // 1285
STORE_ONLY(act_eye_auto_measure)  // 1287
STORE_ONLY(act_eye_gain)  // 1288
STORE_ONLY(act_eye_sweep)  // 1291
STORE_ONLY(act_eye_cur_select)  // 1294
STORE_ONLY(act_eye_cur_xy)  // 1295
STORE_ONLY(act_eye_cur_unit_y)  // 1296
STORE_ONLY(act_eye_cur_unit_x)  // 1297
STORE_ONLY(act_eye_cur_var)  // 1298
STORE_ONLY(act_eye_cur_val_x_ref)  // 1299
STORE_ONLY(act_eye_cur_val_x_delta)  // 1300
STORE_ONLY(act_eye_cur_val_x_ref_base)  // 1301
STORE_ONLY(act_eye_cur_val_y_ref)  // 1302
STORE_ONLY(act_eye_cur_val_y_delta)  // 1303
STORE_ONLY(act_eye_cur_val_y_ref_base)  // 1304
STORE_ONLY(act_eye_cur_val_trtf_ref)  // 1305
STORE_ONLY(act_eye_cur_val_trtf_delta)  // 1306
STORE_ONLY(act_eye_cur_val_trtf_ref_base)  // 1307
STORE_ONLY(act_jit_swp_gain)  // 1308
STORE_ONLY(act_jit_swp_sweep)  // 1310
STORE_ONLY(act_jit_swp_cur_select)  // 1313
STORE_ONLY(act_jit_swp_cur_xy)  // 1314
STORE_ONLY(act_jit_swp_cur_unit_y_hd)  // 1315
STORE_ONLY(act_jit_swp_cur_unit_y_sd)  // 1316
STORE_ONLY(act_jit_swp_cur_unit_x)  // 1317
STORE_ONLY(act_jit_swp_cur_var)  // 1318
STORE_ONLY(act_jit_swp_cur_val_x_ref)  // 1319
STORE_ONLY(act_jit_swp_cur_val_x_delta)  // 1320
STORE_ONLY(act_jit_swp_cur_val_x_ref_base)  // 1321
STORE_ONLY(act_jit_swp_cur_val_y_ref)  // 1322
STORE_ONLY(act_jit_swp_cur_val_y_delta)  // 1323
STORE_ONLY(act_jit_swp_cur_val_y_ref_base)  // 1324
STORE_ONLY(act_jit_swp_peak_peakhold)  // 1325
STORE_ONLY(act_jit_fft_ampl_scale)  // 1327
STORE_ONLY(act_jit_fft_average)  // 1328
STORE_ONLY(act_jit_fft_cur_select)  // 1329
STORE_ONLY(act_jit_fft_cur_xy)  // 1330
STORE_ONLY(act_jit_fft_cur_unit_y_hd)  // 1331
STORE_ONLY(act_jit_fft_cur_unit_y_sd)  // 1332
STORE_ONLY(act_jit_fft_cur_var)  // 1333
STORE_ONLY(act_jit_fft_cur_val_x_ref)  // 1334
STORE_ONLY(act_jit_fft_cur_val_x_delta)  // 1335
STORE_ONLY(act_jit_fft_cur_val_x_ref_base)  // 1336
STORE_ONLY(act_jit_fft_cur_val_y_ref)  // 1337
STORE_ONLY(act_jit_fft_cur_val_y_delta)  // 1338
STORE_ONLY(act_jit_fft_cur_val_y_ref_base)  // 1339
STORE_ONLY(act_jit_fft_peakhold)  // 1340
STORE_ONLY(act_eye_v_pos)  // 1344
STORE_ONLY(act_eye_v_pos_val_max)  // 1345
STORE_ONLY(act_eye_v_pos_val_min)  // 1346
STORE_ONLY(act_eye_v_pos_enc_val)  // 1347
STORE_ONLY(act_eye_h_pos)  // 1349
STORE_ONLY(act_eye_h_pos_val_max)  // 1350
STORE_ONLY(act_eye_h_pos_val_min)  // 1351
STORE_ONLY(act_eye_h_pos_enc_val)  // 1352
STORE_ONLY(act_eye_mode)  // 1357
STORE_ONLY(act_eye_hw_select)  // 1360
STORE_ONLY(act_eye_cur_ref)  // 1361
STORE_ONLY(act_3gEye_cal_jitAxB_A)  // 1372
STORE_ONLY(act_3gEye_cal_jitAxB_B)  // 1373
STORE_ONLY(act_jit_swp_cur_ref)  // 1374
STORE_ONLY(act_jit_swp_peak_clear)  // 1375
