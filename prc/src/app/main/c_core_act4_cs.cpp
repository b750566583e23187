/*
 * Carries out a changed composite setting: each row at the end ties a parameter id to steps,
 * either wrappers from here or driver functions named directly, that act on the unit or on the
 * shared image, memory and capture code. Rows 615 and 616 get a slot, so their unit steps set
 * csInitMode, which makes the driver take its window argument as a slot. Some steps, such as
 * inversion and fifo_read, drop the new value because the function they call reads the setting
 * from last_mem, so it has to be stored there before the steps run.
 */
#include "c_core_act4_cs.h"

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_det.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act2_aud.h"
#include "c_core_act4_cs_sub_plt_img.h"
#include "c_core_act4_cs_sub_plt_mem.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"

// The composite settings: the input slot's standard and input (615, 616) and
// the display window's waveform, vector and picture settings. A handler runs
// its steps in order with its index (the slot, or the window) and the new
// value; ids without a row are only stored.

namespace {

// The slot's own unit, addressed in the initialisation mode.
void unit_format(short slot, short v)
{
    // Without the mode, cs_slot would look the slot number up as a window and could program
    // another slot's unit. The mode is global, so it goes back to 0 right after the call, or later
    // window calls would be misaddressed.
    csInitMode = 1;
    c_core_act_cs_format(slot, v);
    csInitMode = 0;
}
// Row 616 passes a slot, which is no window number, so the mask goes to the window on display
// instead.
void mask_active(short, short) { act_sdi_img_display_mask(last_mem->lstPanel.displayNo, 1); }
void display_changed(short, short) { manage.display_change = 1; }
void unit_input(short slot, short v)
{
    // All three calls run with the mode on, the channel switch first. An early return added
    // between them would leave csInitMode at 1 for later window calls.
    csInitMode = 1;
    c_core_act_cs_ch_sel(slot, v);
    c_core_act_sdi_set_input_change(slot);
    c_core_act_sdi_set_com();
    csInitMode = 0;
}
void persistence_off(short, short)
{
    // The refresh request is set before the force-off call. The selection comes from manage, since
    // the index of row 616 is a slot.
    manage.persist_reflesh = 1;
    c_core_ctrl_persistence_force_all_off((short)manage.persist_selsect);
}

void capture_pre(short w, short) { c_core_cap_flm_pre(w); }
void format_change(short w, short) { act_sdi_mem_format_change(w); }
void multi_mode(short w, short) { act_sdi_img_multi_mode_change(w); }
// The ids that switch persistence and those that clear it share this step, with the same argument
// 0.
void persistence(short, short) { c_core_ctrl_persistence(0); }
void mem_filter(short w, short) { c_core_act_cs_mem_cfg2_filter(w); }
void mem_line_sel(short w, short) { c_core_act_cs_mem_cfg2_line_sel(w); }
void mem_line(short w, short) { c_core_act_cs_mem_line_sel(w); }
void mem_gain(short w, short) { c_core_act_cs_mem_gain(w); }
void mem_offset(short w, short) { c_core_act_cs_mem_offset(w); }
void img_line_sel(short w, short) { c_core_act_cs_img_line_sel(w); }
void img_sweep(short w, short) { c_core_act_cs_img_sweep(w); }
void img_picture_line(short w, short) { c_core_act_cs_img_picture_line_sel(w); }
void img_histogram(short w, short) { c_core_act_sdi_img_pic_histo(w); }
// The FIFO_R word depends on both the external reference and the line select of the displayed
// window, which is why rows 1383 and 1401 both end with this step.
void fifo_read(short w, short) { c_core_act_cs_fifio_r_set(w); }
void ext_ref_common(short, short) { c_core_act_sdi_com_ext_ref(); }
// A value of 0 selects the internal reference and 1 the external one; others change nothing. The
// external case blocks for the settle pause of cs_pauses.
void reference(short w, short v) { c_core_act_cs_int_ext(w, v); }
void rf_envelope(short w, short v) { c_core_act_cs_rfenv(w, v); }
// The setting is read from the displayed window, while w only picks the unit to write.
void inversion(short w, short) { c_core_act_cs_crinv_ntscdisp(w); }
// Angles are tenths of a degree, so 3600 becomes 0, and -10 stays -10 for the driver to wrap. The
// remainder also keeps a value from colliding with the 0x7FFF marker of the next step: 32767
// becomes 367.
void rotation(short w, short v) { c_core_act_cs_angle(w, (short)(v % 3600), 0); }
// 0x7FFF is not an angle: it asks for the stored calibration phase alone, with no user rotation
// added.
void rotation_calibrated(short w, short) { c_core_act_cs_angle(w, 0x7FFF, 0); }
void sch_restart(short w, short) { init_calc_sch_deg(w); }
// Loads the stored calibration into the shared debug record. The four adjustment steps below take
// their values from that record and not from the row's new value, so this has to come first.
void cal_start(short w, short) { c_core_act_cs_cal_start(w); }
void cal_ntsc_phase(short w, short) { c_core_act_cs_cal_phase(w, true); }
void cal_ntsc_sch(short w, short) { c_core_act_cs_cal_sch(w, true); }
void cal_pal_phase(short w, short) { c_core_act_cs_cal_phase(w, false); }
void cal_pal_sch(short w, short) { c_core_act_cs_cal_sch(w, false); }
// Writes only the items that an adjustment step has marked as changed, so ending an untouched
// calibration leaves the EEPROM alone.
void cal_done(short w, short) { c_core_act_cs_cal_done(w); }
// The picture position from the format word of the window's input.
uint16_t shown_format_word(short w)
{
    const short slot = c_core_act_aud_return_module(w);
    // A negative slot would index in front of both arrays below, so the format word 0 is returned
    // instead.
    if (slot < 0)
        return 0;
    // An inputCh of 1 takes entry 1 of the slot's format words and any other value entry 0, the
    // same choice as in c_core_act_cs_offset1a.
    return manage.ft_slot_ch[slot][last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh == 1 ? 1 : 0];
}
void picture_h_pos(short w, short) { c_core_act_sdi_img_picture_h_pos(w, (short)shown_format_word(w)); }
void picture_v_pos(short w, short) { c_core_act_sdi_img_picture_v_pos(w, (short)shown_format_word(w)); }

}  // namespace

// Steps run from left to right, so the order in a row matters: 616 calls the display mask before
// it switches the input, and 1401 sets the reference before it writes the FIFO word. Functions
// that already take two shorts stand in a row directly; the others need a wrapper above.
ACTION_ROW(615, act_cs_cfg_format, unit_format)
ACTION_ROW(616, act_cs_cfg_input_ch, mask_active, display_changed, unit_input, capture_pre, persistence_off)
ACTION_ROW(1379, act_cs_wfm_inten, c_core_act_sdi_img_wfm_inten)
ACTION_ROW(1380, act_cs_wfm_contrast, c_core_act_sdi_img_wfm_contrast)
ACTION_ROW(1382, act_cs_wfm_filter_normal, mem_filter, format_change)
ACTION_ROW(1383, act_cs_wfm_line_select, mem_line_sel, img_line_sel, fifo_read)
ACTION_ROW(1385, act_cs_wfm_line_val, mem_line)
ACTION_ROW(1398, act_cs_wfm_matrix_setup, format_change)
ACTION_ROW(1400, act_cs_wfm_persist, persistence)
ACTION_ROW(1401, act_cs_wfm_ext_ref, capture_pre, ext_ref_common, reference, fifo_read)
ACTION_ROW(1402, act_cs_wfm_disp_ch, format_change)
ACTION_ROW(1403, act_cs_wfm_overlay, format_change)
ACTION_ROW(1404, act_cs_wfm_gain, mem_gain)
ACTION_ROW(1405, act_cs_wfm_gain_var, mem_gain)
ACTION_ROW(1407, act_cs_wfm_gain_var_val, mem_gain)
ACTION_ROW(1408, act_cs_wfm_gain_mag, mem_gain, mem_offset)
ACTION_ROW(1411, act_cs_wfm_sweep_swp, format_change, img_sweep)
ACTION_ROW(1413, act_cs_wfm_sweep_h, format_change, img_sweep)
ACTION_ROW(1415, act_cs_wfm_sweep_v, format_change, img_sweep)
ACTION_ROW(1417, act_cs_wfm_sweep_field, format_change)
ACTION_ROW(1419, act_cs_wfm_sweep_h_mag, format_change)
ACTION_ROW(1421, act_cs_wfm_sweep_v_mag, format_change)
ACTION_ROW(1426, act_cs_wfm_v_pos_enc_val, mem_offset)
ACTION_ROW(1431, act_cs_wfm_h_pos_enc_val, mem_offset)
ACTION_ROW(1435, act_cs_wfm_color_wave, c_core_act_sdi_img_wfm_bright_gain)
ACTION_ROW(1437, act_cs_wfm_rfenv, rf_envelope)
ACTION_ROW(1438, act_cs_wfm_special_single, format_change, multi_mode)
ACTION_ROW(1439, act_cs_wfm_special_multi, format_change, multi_mode)
ACTION_ROW(1441, act_cs_wfm_cal_start, cal_start)
ACTION_ROW(1442, act_cs_wfm_cal_ntsc_phase, cal_ntsc_phase)
ACTION_ROW(1443, act_cs_wfm_cal_ntsc_sch, cal_ntsc_sch)
ACTION_ROW(1444, act_cs_wfm_cal_pal_phase, cal_pal_phase)
ACTION_ROW(1445, act_cs_wfm_cal_pal_sch, cal_pal_sch)
ACTION_ROW(1446, act_cs_wfm_cal_done, cal_done)
ACTION_ROW(1447, act_cs_wfm_persist_clear, persistence)
ACTION_ROW(1448, act_cs_vector_inten, c_core_act_sdi_img_vector_inten)
ACTION_ROW(1449, act_cs_vector_contrast, c_core_act_sdi_img_vector_contrast)
ACTION_ROW(1453, act_cs_vector_line_select, mem_line_sel, img_line_sel, format_change)
ACTION_ROW(1454, act_cs_vector_line_field, format_change)
ACTION_ROW(1455, act_cs_vector_line_val, mem_line)
ACTION_ROW(1456, act_cs_vector_matrix, format_change)
ACTION_ROW(1457, act_cs_vector_matrix_setup, format_change)
ACTION_ROW(1458, act_cs_vector_matrix_colorbar, format_change)
ACTION_ROW(1459, act_cs_vector_gain, format_change)
ACTION_ROW(1460, act_cs_vector_gain_var, format_change)
ACTION_ROW(1462, act_cs_vector_gain_var_val, format_change)
ACTION_ROW(1463, act_cs_vector_gain_mag, format_change)
ACTION_ROW(1464, act_cs_vector_gain_mag_sel_off, format_change)
ACTION_ROW(1468, act_cs_vector_v_pos_enc_val, mem_offset)
ACTION_ROW(1473, act_cs_vector_h_pos_enc_val, mem_offset)
ACTION_ROW(1475, act_cs_vector_color_wave, c_core_act_sdi_img_wfm_bright_gain)
ACTION_ROW(1476, act_cs_vector_persist, persistence)
ACTION_ROW(1478, act_cs_vector_fd_value, rotation)
ACTION_ROW(1479, act_cs_vector_ntsc_disp, inversion)
ACTION_ROW(1480, act_cs_vector_sch, sch_restart)
ACTION_ROW(1481, act_cs_vector_persist_clear, persistence)
ACTION_ROW(1482, act_cs_vector_fd_push, rotation_calibrated)
ACTION_ROW(1483, act_cs_picture_bright, c_core_act_sdi_img_picture_bright)
ACTION_ROW(1484, act_cs_picture_contrast, c_core_act_sdi_img_picture_contrast)
ACTION_ROW(1485, act_cs_picture_gain_r, c_core_act_sdi_img_r_gain)
ACTION_ROW(1486, act_cs_picture_gain_g, c_core_act_sdi_img_g_gain)
ACTION_ROW(1487, act_cs_picture_gain_b, c_core_act_sdi_img_b_gain)
ACTION_ROW(1488, act_cs_picture_bias_r, c_core_act_sdi_img_r_bias)
ACTION_ROW(1489, act_cs_picture_bias_g, c_core_act_sdi_img_g_bias)
ACTION_ROW(1490, act_cs_picture_bias_b, c_core_act_sdi_img_b_bias)
ACTION_ROW(1495, act_cs_picture_line_select, img_line_sel)
ACTION_ROW(1497, act_cs_picture_line_val, img_picture_line)
ACTION_ROW(1498, act_cs_picture_size, multi_mode)
ACTION_ROW(1499, act_cs_picture_size_real_h_pos, picture_h_pos)
ACTION_ROW(1500, act_cs_picture_size_real_v_pos, picture_v_pos)
ACTION_ROW(1513, act_cs_picture_histogram, img_histogram)
