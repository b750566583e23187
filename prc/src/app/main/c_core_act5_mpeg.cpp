#include "c_core_act5_mpeg.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_det.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act3_eye_sub1.h"
#include "c_core_act5_mpeg_sub.h"
#include "c_core_act5_mpeg_sub_plt_img.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"

// The display layout that the MPEG PID-select mode keeps in slot 0's MPEG
// settings while it is on (errFreeze 0): put back at a normal start when
// the mode did not end.
void c_core_act_mpeg_recovoery_param(void)
{
    T_MPEG_CONFIG &c = last_mem->lstConfigInput[0].pstMpegConfig;
    if (c.errFreeze != 0)
        return;
    printf("[MPEG::SUB] %s: !! MPEG RECOVERY.\n", __func__);
    c.errFreeze = 1;
    last_mem->lstPanel.displayMultiSel = c.errFreezeAreaUp;
    last_mem->lstPanel.displayMultiMode = c.errFreezeAreaLo;
    last_mem->lstPresetData[3].pstDisplay.inputNo = c.errFreezeAreaLeft;
    last_mem->lstPresetData[3].pstDisplay.mode = c.errFreezeAreaRight;
}

// The MPEG settings: the input slot's MPEG unit settings and calibration
// commands (617-656; the commands 653-656 take their index as a window) and
// the display window's MPEG waveform, vector, picture and status settings
// (1557-1730). A handler runs its steps in order with its index and the new
// value; a row of STORE_ONLY keeps the stored value only: check items, error
// limits, cursors, scales and page settings, read where they are used.

namespace {

// A step that takes the index alone.
template <void (*F)(short)>
void index_only(short index, short)
{
    F(index);
}
// The eye board's A/D reset, on a window in eye or debug mode with an eye
// unit of version 2 on.
void eye_ad_reset(short w, short)
{
    const int16_t mode = last_mem->lstPresetData[w].pstDisplay.mode;
    if ((mode == 5 || mode == 6) && c_core_get_eye_ver(w) > 1)
        for (int i = 0; i < 3; i++)
            c_core_eye_ad_set(w, 0);
}

void capture_pre(short w, short) { c_core_cap_flm_pre(w); }
void format_change(short w, short) { act_sdi_mem_format_change(w); }
void multi_mode(short w, short) { act_sdi_img_multi_mode_change(w); }
void persistence(short, short) { c_core_ctrl_persistence(0); }
void mem_filter(short w, short) { c_core_act_mpeg_mem_cfg2_filter(w); }
void sdi_mem_filter(short w, short) { c_core_act_sdi_mem_cfg2_filter(w); }
void mem_line_sel(short w, short) { c_core_act_mpeg_mem_cfg2_line_sel(w); }
void sdi_mem_line_sel(short w, short) { c_core_act_sdi_mem_cfg2_line_sel(w); }
void mem_line(short w, short) { c_core_act_mpeg_mem_line_sel(w); }
void mem_gain(short w, short) { c_core_act_mpeg_mem_gain(w); }
void mem_offset(short w, short) { c_core_act_mpeg_mem_offset(w); }
void img_line_sel(short w, short) { c_core_act_mpeg_img_line_sel(w); }
void img_sweep(short w, short) { c_core_act_mpeg_img_sweep(w); }
void input_change(short w, short) { c_core_act_sdi_set_input_change(w); }
void out_line(short, short) { c_core_act_sdi_com_input_sel_out_line(); }
// The colour of the waves: the single-window or the multi-window choice.
void colour_wave(short w, short)
{
    const T_MPEG_WFM &m = last_mem->lstPresetData[w].pstMpegWfm;
    c_core_act_sdi_img_wfm_bright_gain(w, last_mem->lstPanel.displayMultiSel == 1 ? m.cwSingle : m.cwMulti);
}
void input_channel(short w, short)
{
    manage.display_change = 1;
    c_core_act_sdi_set_input_change(w);
    c_core_act_sdi_set_com();
    manage.persist_reflesh = 1;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
}
// The picture position from the format word of the window's input, on the
// link of the window's own MPEG waveform setting; nothing for an input
// outside 0-3.
template <void (*Set)(short, short)>
void picture_pos(short w, short)
{
    const int16_t input = last_mem->lstPresetData[w].pstDisplay.inputNo;
    if (input < 0 || input > 3)
        return;
    const int link = last_mem->lstPresetData[w].pstMpegWfm.inputCh == 1 ? 1 : 0;
    Set(w, (short)manage.ft_slot_ch[input][link]);
}
void picture_h_pos(short w, short v) { picture_pos<c_core_act_sdi_img_picture_h_pos>(w, v); }
void picture_v_pos(short w, short v) { picture_pos<c_core_act_sdi_img_picture_v_pos>(w, v); }

// A setting of a shown frame capture: the capture's guard, the step, its
// follow-up.
int captured(short w, GUI_MSG_UNI *value, ActionStep step)
{
    if (w < 0 || w > 3)
        return 0;
    c_core_cap_flm_pre(w);
    step(w, value->sht_par);
    c_core_cap_flm_post_fd(w, value);
    return 0;
}

}  // namespace

ACTION_ROW(617, act_mpeg_semi_auto_search, index_only<c_core_act_mpeg_set_semi_auto_search>)
ACTION_ROW(618, act_mpeg_decode_pmt_pid, index_only<c_core_act_mpeg_set_decode_pmt>)
ACTION_ROW(619, act_mpeg_decode_video_pid, index_only<c_core_act_mpeg_set_decode_es_video>)
ACTION_ROW(620, act_mpeg_decode_audio_pid, index_only<c_core_act_mpeg_set_decode_es_audio>)
STORE_ONLY(act_mpeg_pmt_details)  // 621
STORE_ONLY(act_mpeg_dump_packet)  // 622
STORE_ONLY(act_mpeg_cfg_sync_byte_error)  // 623
STORE_ONLY(act_mpeg_cfg_continuity_error)  // 624
STORE_ONLY(act_mpeg_cfg_pat_error)  // 625
STORE_ONLY(act_mpeg_cfg_pat_cycle)  // 626
STORE_ONLY(act_mpeg_cfg_pmt_error)  // 627
STORE_ONLY(act_mpeg_cfg_pmt_cycle)  // 628
STORE_ONLY(act_mpeg_cfg_pid_error)  // 629
STORE_ONLY(act_mpeg_cfg_pid_cycle)  // 630
STORE_ONLY(act_mpeg_cfg_transport_error)  // 631
STORE_ONLY(act_mpeg_cfg_crc_error)  // 632
STORE_ONLY(act_mpeg_cfg_pcr_error)  // 633
STORE_ONLY(act_mpeg_cfg_pcr_cycle)  // 634
STORE_ONLY(act_mpeg_cfg_pcr_accuracy)  // 635
STORE_ONLY(act_mpeg_cfg_pts_error)  // 636
STORE_ONLY(act_mpeg_cfg_pts_cycle)  // 637
STORE_ONLY(act_mpeg_cfg_cat_error)  // 638
ACTION_ROW(639, act_mpeg_cfg_cat_cycle, index_only<c_core_act_mpeg_set_system_config>)
STORE_ONLY(act_mpeg_cfg_pid_disp)  // 640
ACTION_ROW(641, act_mpeg_cfg_tree_all_pmt_details, index_only<c_core_act_mpeg_set_all_pmt_details>)
STORE_ONLY(act_mpeg_cfg_isdbt_error)  // 642
STORE_ONLY(act_mpeg_cfg_err_frz)  // 643
STORE_ONLY(act_mpeg_cfg_err_area_up)  // 644
STORE_ONLY(act_mpeg_cfg_err_area_lo)  // 645
STORE_ONLY(act_mpeg_cfg_err_area_le)  // 646
STORE_ONLY(act_mpeg_cfg_err_area_ri)  // 647
STORE_ONLY(act_mpeg_cfg_err_area_dura)  // 648
STORE_ONLY(act_mpeg_cfg_err_black)  // 649
STORE_ONLY(act_mpeg_cfg_err_black_level)  // 650
STORE_ONLY(act_mpeg_cfg_err_black_area)  // 651
STORE_ONLY(act_mpeg_cfg_err_black_dura)  // 652
STORE_ONLY(act_mpeg_cal_calibrationInit)  // 653
ACTION_ROW(654, act_mpeg_cal_calibrationLoad, index_only<c_core_act_mpeg_get_eye_correction>)
ACTION_ROW(655, act_mpeg_cal_calWriteData, eye_ad_reset)
ACTION_ROW(656, act_mpeg_cal_calWriteDataDone, index_only<c_core_act_mpeg_set_eye_correction>)
ACTION_ROW(1557, act_mpeg_wfm_inten, c_core_act_sdi_img_wfm_inten)
STORE_ONLY(act_mpeg_wfm_contrast)  // 1558
ACTION_ROW(1559, act_mpeg_wfm_scale_inten, c_core_act_sdi_img_wfm_contrast)
ACTION_ROW(1560, act_mpeg_wfm_filter_normal, capture_pre, mem_filter, format_change)
ACTION_ROW(1561, act_mpeg_wfm_filter_composit, capture_pre, sdi_mem_filter, format_change)
ACTION_ROW(1562, act_mpeg_wfm_line_select, capture_pre, mem_line_sel, img_line_sel)
STORE_ONLY(act_mpeg_wfm_line_field)  // 1563
int act_mpeg_wfm_line_val(short window, GUI_MSG_UNI *value) { return captured(window, value, mem_line); }  // 1564
STORE_ONLY(act_mpeg_wfm_cursor)  // 1565
STORE_ONLY(act_mpeg_wfm_cursor_xy)  // 1566
STORE_ONLY(act_mpeg_wfm_cursor_unit_y)  // 1567
STORE_ONLY(act_mpeg_wfm_cursor_unit_y_cmp)  // 1568
STORE_ONLY(act_mpeg_wfm_cursor_unit_x)  // 1569
STORE_ONLY(act_mpeg_wfm_cursor_var)  // 1570
STORE_ONLY(act_mpeg_wfm_cursor_val_x_ref)  // 1571
STORE_ONLY(act_mpeg_wfm_cursor_val_x_delta)  // 1572
STORE_ONLY(act_mpeg_wfm_cursor_val_x_ref_base)  // 1573
STORE_ONLY(act_mpeg_wfm_cursor_val_y_ref)  // 1574
STORE_ONLY(act_mpeg_wfm_cursor_val_y_delta)  // 1575
STORE_ONLY(act_mpeg_wfm_cursor_val_y_ref_base)  // 1576
ACTION_ROW(1577, act_mpeg_wfm_matrix, capture_pre, format_change, colour_wave)
ACTION_ROW(1578, act_mpeg_wfm_matrix_ygbr, capture_pre, format_change, colour_wave)
ACTION_ROW(1579, act_mpeg_wfm_matrix_yrgb, capture_pre, format_change, colour_wave)
ACTION_ROW(1580, act_mpeg_wfm_matrix_setup, capture_pre, format_change)
ACTION_ROW(1581, act_mpeg_wfm_scale_unit_hdv, capture_pre, mem_gain, mem_offset)
STORE_ONLY(act_mpeg_wfm_scale_75color)  // 1582
STORE_ONLY(act_mpeg_wfm_scale_color)  // 1583
ACTION_ROW(1584, act_mpeg_wfm_blanking_normal, capture_pre, format_change)
ACTION_ROW(1585, act_mpeg_wfm_blanking_composit, capture_pre, format_change)
ACTION_ROW(1586, act_mpeg_wfm_persist, persistence)
ACTION_ROW(1587, act_mpeg_wfm_bowtie, capture_pre, input_change)
ACTION_ROW(1588, act_mpeg_wfm_input_ch, input_channel)
STORE_ONLY(act_mpeg_wfm_ext_ref)  // 1589
ACTION_ROW(1590, act_mpeg_wfm_disp_ch, format_change, colour_wave)
ACTION_ROW(1591, act_mpeg_wfm_overlay, format_change)
ACTION_ROW(1592, act_mpeg_wfm_gain, mem_gain)
ACTION_ROW(1593, act_mpeg_wfm_gain_var, capture_pre, mem_gain)
STORE_ONLY(act_mpeg_wfm_gain_var_sel_off)  // 1594
int act_mpeg_wfm_gain_var_val(short window, GUI_MSG_UNI *value) { return captured(window, value, mem_gain); }  // 1595
ACTION_ROW(1596, act_mpeg_wfm_gain_mag, mem_gain, mem_offset)
STORE_ONLY(act_mpeg_wfm_gain_mag_sel_off)  // 1597
STORE_ONLY(act_mpeg_wfm_sweep)  // 1598
ACTION_ROW(1599, act_mpeg_wfm_sweep_swp, format_change, img_sweep)
STORE_ONLY(act_mpeg_wfm_sweep_swp_sel_off)  // 1600
ACTION_ROW(1601, act_mpeg_wfm_sweep_h, format_change, img_sweep)
STORE_ONLY(act_mpeg_wfm_sweep_h_sel_off)  // 1602
ACTION_ROW(1603, act_mpeg_wfm_sweep_v, format_change, img_sweep)
STORE_ONLY(act_mpeg_wfm_sweep_v_sel_off)  // 1604
ACTION_ROW(1605, act_mpeg_wfm_sweep_field, format_change)
STORE_ONLY(act_mpeg_wfm_sweep_field_sel_off)  // 1606
ACTION_ROW(1607, act_mpeg_wfm_sweep_h_mag, format_change)
STORE_ONLY(act_mpeg_wfm_sweep_h_mag_sel_off)  // 1608
ACTION_ROW(1609, act_mpeg_wfm_sweep_v_mag, format_change)
STORE_ONLY(act_mpeg_wfm_sweep_v_mag_sel_off)  // 1610
STORE_ONLY(act_mpeg_wfm_v_pos)  // 1611
STORE_ONLY(act_mpeg_wfm_v_pos_val_max)  // 1612
STORE_ONLY(act_mpeg_wfm_v_pos_val_min)  // 1613
ACTION_ROW(1614, act_mpeg_wfm_v_pos_enc_val, mem_offset)
STORE_ONLY(act_mpeg_wfm_v_pos_val)  // 1615
STORE_ONLY(act_mpeg_wfm_h_pos)  // 1616
STORE_ONLY(act_mpeg_wfm_h_pos_val_max)  // 1617
STORE_ONLY(act_mpeg_wfm_h_pos_val_min)  // 1618
ACTION_ROW(1619, act_mpeg_wfm_h_pos_enc_val, mem_offset)
STORE_ONLY(act_mpeg_wfm_h_pos_val_sign)  // 1620
STORE_ONLY(act_mpeg_wfm_h_pos_val_upper)  // 1621
STORE_ONLY(act_mpeg_wfm_h_pos_val)  // 1622
ACTION_ROW(1623, act_mpeg_wfm_color_wave_single, c_core_act_sdi_img_wfm_bright_gain)
ACTION_ROW(1624, act_mpeg_wfm_color_wave_multi, c_core_act_sdi_img_wfm_bright_gain)
ACTION_ROW(1625, act_mpeg_wfm_matrix_cmp_fmt, capture_pre, format_change)
ACTION_ROW(1626, act_mpeg_wfm_bowtie_single, capture_pre, out_line, format_change, multi_mode)
ACTION_ROW(1627, act_mpeg_wfm_bowtie_multi, capture_pre, out_line, format_change, multi_mode)
ACTION_ROW(1628, act_mpeg_wfm_matrix_signal, capture_pre, format_change)
STORE_ONLY(act_mpeg_wfm_cursor_refset)  // 1629
ACTION_ROW(1630, act_mpeg_wfm_persist_clear, persistence)
ACTION_ROW(1631, act_mpeg_vector_inten, c_core_act_sdi_img_vector_inten)
ACTION_ROW(1632, act_mpeg_vector_contrast, c_core_act_sdi_img_vector_contrast)
STORE_ONLY(act_mpeg_vector_scale_inten)  // 1633
STORE_ONLY(act_mpeg_vector_scale_iq_axis)  // 1634
STORE_ONLY(act_mpeg_vector_scale_color)  // 1635
ACTION_ROW(1636, act_mpeg_vector_line_select, sdi_mem_line_sel, img_line_sel, format_change)
ACTION_ROW(1637, act_mpeg_vector_line_field, format_change)
ACTION_ROW(1638, act_mpeg_vector_line_val, mem_line)
ACTION_ROW(1639, act_mpeg_vector_matrix, format_change)
ACTION_ROW(1640, act_mpeg_vector_matrix_setup, format_change)
ACTION_ROW(1641, act_mpeg_vector_matrix_colorbar, format_change)
ACTION_ROW(1642, act_mpeg_vector_gain, capture_pre, format_change)
ACTION_ROW(1643, act_mpeg_vector_gain_var, capture_pre, format_change)
STORE_ONLY(act_mpeg_vector_gain_var_sel_off)  // 1644
int act_mpeg_vector_gain_var_val(short window, GUI_MSG_UNI *value) { return captured(window, value, format_change); }  // 1645
ACTION_ROW(1646, act_mpeg_vector_gain_mag, format_change)
ACTION_ROW(1647, act_mpeg_vector_gain_mag_sel_off, format_change)
STORE_ONLY(act_mpeg_vector_v_pos)  // 1648
STORE_ONLY(act_mpeg_vector_v_pos_val_max)  // 1649
STORE_ONLY(act_mpeg_vector_v_pos_val_min)  // 1650
ACTION_ROW(1651, act_mpeg_vector_v_pos_enc_val, mem_offset)
STORE_ONLY(act_mpeg_vector_v_pos_val)  // 1652
STORE_ONLY(act_mpeg_vector_h_pos)  // 1653
STORE_ONLY(act_mpeg_vector_h_pos_val_max)  // 1654
STORE_ONLY(act_mpeg_vector_h_pos_val_min)  // 1655
ACTION_ROW(1656, act_mpeg_vector_h_pos_enc_val, mem_offset)
STORE_ONLY(act_mpeg_vector_h_pos_val)  // 1657
ACTION_ROW(1658, act_mpeg_vector_color_wave, c_core_act_sdi_img_wfm_bright_gain)
ACTION_ROW(1659, act_mpeg_vector_matrix_cmp_fmt, capture_pre, format_change)
STORE_ONLY(act_mpeg_vector_mode)  // 1660
ACTION_ROW(1661, act_mpeg_vector_persist, persistence)
STORE_ONLY(act_mpeg_vector_5bar_gbr_lpf)  // 1662
STORE_ONLY(act_mpeg_vector_5bar_gbr_war_upper)  // 1663
STORE_ONLY(act_mpeg_vector_5bar_gbr_war_lower)  // 1664
STORE_ONLY(act_mpeg_vector_5bar_cmp_setup)  // 1665
STORE_ONLY(act_mpeg_vector_5bar_cmp_war_upper)  // 1666
STORE_ONLY(act_mpeg_vector_5bar_cmp_war_lower)  // 1667
STORE_ONLY(act_mpeg_vector_5bar_matrix)  // 1668
STORE_ONLY(act_mpeg_vector_5bar_unit)  // 1669
ACTION_ROW(1670, act_mpeg_vector_persist_clear, persistence)
ACTION_ROW(1671, act_mpeg_picture_bright, c_core_act_sdi_img_picture_bright)
ACTION_ROW(1672, act_mpeg_picture_contrast, c_core_act_sdi_img_picture_contrast)
ACTION_ROW(1673, act_mpeg_picture_gain_r, c_core_act_sdi_img_r_gain)
ACTION_ROW(1674, act_mpeg_picture_gain_g, c_core_act_sdi_img_g_gain)
ACTION_ROW(1675, act_mpeg_picture_gain_b, c_core_act_sdi_img_b_gain)
ACTION_ROW(1676, act_mpeg_picture_bias_r, c_core_act_sdi_img_r_bias)
ACTION_ROW(1677, act_mpeg_picture_bias_g, c_core_act_sdi_img_g_bias)
ACTION_ROW(1678, act_mpeg_picture_bias_b, c_core_act_sdi_img_b_bias)
STORE_ONLY(act_mpeg_picture_marker_4_3)  // 1679
STORE_ONLY(act_mpeg_picture_marker_16_9)  // 1680
STORE_ONLY(act_mpeg_picture_marker_safe_action)  // 1681
STORE_ONLY(act_mpeg_picture_marker_safe_title)  // 1682
STORE_ONLY(act_mpeg_picture_marker_center)  // 1683
ACTION_ROW(1684, act_mpeg_picture_line_select, capture_pre, mem_line_sel, img_line_sel)
STORE_ONLY(act_mpeg_picture_line_field)  // 1685
int act_mpeg_picture_line_val(short window, GUI_MSG_UNI *value) { return captured(window, value, mem_line); }  // 1686
ACTION_ROW(1687, act_mpeg_picture_size, multi_mode)
ACTION_ROW(1688, act_mpeg_picture_size_real_h_pos, picture_h_pos)
ACTION_ROW(1689, act_mpeg_picture_size_real_v_pos, picture_v_pos)
STORE_ONLY(act_mpeg_picture_closed_cap_std)  // 1690
STORE_ONLY(act_mpeg_picture_closed_cap_fmt_smpte)  // 1691
STORE_ONLY(act_mpeg_picture_closed_cap_disp_smpte)  // 1692
STORE_ONLY(act_mpeg_picture_closed_cap_fmt_arib)  // 1693
STORE_ONLY(act_mpeg_picture_closed_cap_disp_arib)  // 1694
STORE_ONLY(act_mpeg_picture_v_pos)  // 1695
STORE_ONLY(act_mpeg_picture_v_pos_val_max)  // 1696
STORE_ONLY(act_mpeg_picture_v_pos_val_min)  // 1697
STORE_ONLY(act_mpeg_picture_v_pos_enc_val)  // 1698
STORE_ONLY(act_mpeg_picture_v_pos_val)  // 1699
STORE_ONLY(act_mpeg_picture_h_pos)  // 1700
STORE_ONLY(act_mpeg_picture_h_pos_val_max)  // 1701
STORE_ONLY(act_mpeg_picture_h_pos_val_min)  // 1702
STORE_ONLY(act_mpeg_picture_h_pos_enc_val)  // 1703
STORE_ONLY(act_mpeg_picture_h_pos_val)  // 1704
STORE_ONLY(act_mpeg_picture_h_delay)  // 1705
STORE_ONLY(act_mpeg_picture_v_delay)  // 1706
STORE_ONLY(act_mpeg_picture_gamut_error)  // 1707
STORE_ONLY(act_mpeg_picture_gamut_pattern)  // 1708
ACTION_ROW(1709, act_mpeg_picture_histogram, index_only<c_core_act_sdi_img_pic_histo>)
STORE_ONLY(act_mpeg_status_mode)  // 1710
STORE_ONLY(act_mpeg_status_log_log)  // 1711
STORE_ONLY(act_mpeg_status_log_mode)  // 1712
STORE_ONLY(act_mpeg_status_log_file_auto_inc)  // 1713
STORE_ONLY(act_mpeg_status_log_file_auto_inc_cnt)  // 1714
STORE_ONLY(act_mpeg_status_log_var)  // 1715
STORE_ONLY(act_mpeg_status_counter)  // 1716
STORE_ONLY(act_mpeg_status_tree_display)  // 1718
STORE_ONLY(act_mpeg_status_isdb_display)  // 1719
STORE_ONLY(act_mpeg_status_sfn_display)  // 1720
STORE_ONLY(act_mpeg_status_tmcc_display)  // 1721
STORE_ONLY(act_mpeg_status_tmcc_display_mode)  // 1722
ACTION_ROW(1723, act_mpeg_status_tree_pmt_details, index_only<c_core_act_mpeg_set_dump_pmt_details>)
ACTION_ROW(1724, act_mpeg_status_tree_pmt_dump_diplay, index_only<c_core_act_mpeg_set_dump_dump_display>)
STORE_ONLY(act_mpeg_status_tree_color_layer)  // 1725
STORE_ONLY(act_mpeg_status_bitrate_display)  // 1726
STORE_ONLY(act_mpeg_status_bitrate_change_scale)  // 1727
STORE_ONLY(act_mpeg_status_all_bitrate_display)  // 1728
STORE_ONLY(act_mpeg_status_bitrate_disp_mode)  // 1729
ACTION_ROW(1730, act_mpeg_stauts_bitrate_cycle_reset, index_only<c_core_act_mpeg_reset_cycle_bitrate>)
