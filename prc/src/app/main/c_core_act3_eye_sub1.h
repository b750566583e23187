#pragma once
// The eye-pattern and jitter unit: register access and its host port to
// the second device, the measurement settings, the auto-measurement into
// segment w01, the A/D gain and position calibration and the
// initialisation sequences; and the board-type lookups that the eye,
// composite and output units ask.
//
// The register functions take a display window and reach the eye unit (the
// lowest input slot of configured type 4) for the input the window shows;
// while `eyeInitMode` is 1 the same argument is an input slot.

#include <cstdint>

#include "eye_meas.h"

// ---- board-type lookups ------------------------------------------------------

// The configured board type of position 0..5; 63 for -1, 0 for any other.
short GetGeneralIdSub(short slot);
// The detected board type of position 0..5; 63 for -1, 0 for any other.
short GetIdSub(short slot);
// 1 when any input slot holds a detected board of the given type.
int GetRealIdSearchInputSlot(int boardId);
// The lowest input slot of the configured type, -1 for none.
short GetGeneralIdSlot(short type);
// The signal class of the window's input for the 3G eye unit: 0 no signal
// (or an unknown link format), 1 SD, 2 HD, 3 3G.
short chk_3g_sdi_fmt(short window);

// ---- access ------------------------------------------------------------------

extern int16_t eyeInitMode;  // 1: the register functions take a slot
extern int flg_dbg;          // 1 while an eye calibration or debug setting runs
// Cached words of the second device's registers 1-6, 31 and 64, per window:
// register number in bits 8-15, last value in bits 0-7.
extern int16_t eyeReg01[4], eyeReg02[4], eyeReg03[4], eyeReg04[4], eyeReg05[4], eyeReg06[4], eyeReg1f[4],
    eyeReg40[4];
void initEyeReg(void);

int c_core_act_eye_send(short window, unsigned long reg, short data);
short c_core_act_eye_recive(short window, unsigned long reg, short cache);
short c_core_act_eye_new_altera_recive(short window, short sub, unsigned long reg, short cache);
// Host-port writes: 0, or -1 when the write-busy bit did not clear.
int c_core_act_eye_send_altera(short window, short reg, short value);
int c_core_act_eye_send_new_altera(short window, short sub, short reg, short value);
void c_core_act_eye_send_new_altera2(short window, short sub, uint16_t data);
void c_core_act_eye_fpga_address(short window, short sub);
void c_core_act_eye_fpga_data_write(short window, uint16_t data);
int c_core_act_eye_status_get(short window);
int c_core_act_eye_send_flag_get(short window);

// The eye unit's version (bits 8-9 of its board id word) when the window's
// input unit is of type 1 or 6 and an eye unit (type 4) sits in slots 0..3;
// else -1.
short c_core_get_eye_ver(short window);
// The input slot the eye unit is bound to (its relSlot); -1 without an eye unit.
short c_core_act_eye_sdi_unit_No(short window);
short c_core_act_eye_get_id(short slot);
// The link (0 A, 1 B) the eye unit works on.
short eye_07_select_ch(void);
// 0 when the window shows a 525- or 625-line SD input, else 1.
short hdMode(short window);
uint16_t mk_sendData(uint16_t mask, uint16_t current, int value);
uint16_t mkEyeSendData(uint16_t mask, uint16_t current, int value);
int ct_shift_eye(uint32_t mask);
uint16_t nooffset_eye(uint16_t mask);

// ---- eye section -------------------------------------------------------------

void c_core_act_eye_disp_ui(short window, short value);
void c_core_act_eye_data_sel_0(short window, short value);
void c_core_act_eye_xy_data_length(short window);
void c_core_act_eye_ratio_x(short window, short value);
void c_core_act_eye_coefficient(short window, float value);
void c_core_act_eye_gain_onOff(short window, short value);
void c_core_act_eye_x_offset(short window, short value);
void c_core_act_eye_y_offset(short window, short value);
void c_core_act_eye_clk(short window, short value);
void c_core_act_eye_partial_count(short window, short value);
void c_core_act_eye_meas_num(short window, short value);
void c_core_act_eye_start_meas(short window, short value);
void c_core_act_eye_limit_off(short window, short value);
void c_core_act_eye_debug(short window, short value);
void c_core_act_eye_debug2(short window, short value);

// ---- jitter section ----------------------------------------------------------

void c_core_act_eye_jit_x_length(short window);
void c_core_act_eye_jit_ratio_x(short window, short value);
void c_core_act_eye_jit_coefficient_Calc(short window, short gain);
void c_core_act_eye_jit_coefficient(short window, short value);
void c_core_act_eye_jit_x_offset(short window, short value);
void c_core_act_eye_jit_y_offset(short window, short value);
void c_core_act_eye_sel_jitter_trig(short window, short sweep);
void c_core_act_eye_jit_partial_count(short window, short value);
void c_core_act_eye_jitter_length(short window, int32_t value);
void c_core_act_eye_fft_partial_count(short window, short value);
void c_core_act_eye_fft_length(short window, short value);
void c_core_act_eye_start_meas_jit(short window, short value);
// The sweep-range lookup: registers 290 and 300 for the window's format row.
void act_eye_init_sub_jit_x(short window, short sweep);

// ---- 3G block (3G eye unit) --------------------------------------------------

// The format register from the link's format word, the level register from
// the slot's 3G level; -1 without a 3G eye unit.
int c_core_act_3geye_format1(int slot, int ch);
int c_core_act_3geye_format2(int slot);
int c_core_act_3geye_cic_filter_autochangeOff(short window, short value);
int c_core_act_3geye_cic_filter_debug(short window, short value);
int c_core_act_3geye_cic_data_through(short window);
int c_core_act_3g_eye_cic_cutoff(short window, short filter);
void c_core_act_3geye_jitter_jit_gain(short window, short value);
void c_core_act_3geye_jitter_jit_freq(short window);
void c_core_act_3geye_jitter_sdi_fmt(short window);
void c_core_act_3geye_jitter_ctrl_input_info(short window);
void c_core_act_3geye_dbg_jitter_sdi_fmt(short window, short rate);
void c_core_act_3geye_jitter_dbg_jit_freq(short window, short rate);
int c_core_act_eye_ctc_interpolate(short window);

// ---- filter block ------------------------------------------------------------

void c_core_act_eye_ctc_filt_number_of_delay1(short window, short value);
void c_core_act_eye_ctc_filt_number_of_delay2(short window, short value);
void c_core_act_eye_ctc_filt_data_offset(short window, short value);
void c_core_act_eye_cic_filter_on(short window, short on);
void c_core_act_eye_cic_sel_cut_off(short window, short cutoff);
void c_core_act_eye_cic_data_through(short window, short through);
void c_core_act_eye_cic_cutoff(short window, short code);
void c_core_act_eye_cic_filt_sel(short window, short filter);
// Only for a window in eye mode: the second device's filter and DDS, the
// synthesiser transfers and the decimation filter.
void c_core_act_eye_jitter_filter_set(short window, short filter);

// ---- second device -----------------------------------------------------------

void c_core_act_eye2_mode_jitter(short window, short eyeDisplay);
void c_core_act_eye2_mode_hdsd(short window, short hd);
void c_core_act_eye2_mode_ui(short window, short sweep);
void c_core_act_eye2_mode_disp_eyejit(short window, short value);
// Selects the input of the 3G eye unit for the first window in eye mode:
// 1 the second input, anything else the first; -1 without one.
int c_core_act_eye2_mode_ser07_input_ch(short ch);
void c_core_act_eye2_eye_filter(short window, short filter);
void c_core_act_eye2_jitter_jit_gain(short window, short value);
void c_core_act_eye2_jitter_jit_freq(short window);
void c_core_act_eye2_jitter_sdi_fmt(short window);
void c_core_act_eye2_jitter_dbg_jit_freq(short window, short rate);
void c_core_act_eye2_dbg_jitter_sdi_fmt(short window, short rate);
void c_core_act_eye2_rclk1_rclk_init(short window, short value);
void c_core_act_eye2_rclk1_bd_sel(short window, short type);
void c_core_act_eye2_dbg_rclk1_bd_sel(short window, short value);
void c_core_act_eye2_rclk2(short window);
void c_core_act_eye2_eq_ser07_sleep(short window, short value);
void c_core_act_eye2_eq_ser07_coarse_ctr(short window, short value);
void c_core_act_eye2_eq_ser07_fine_ctr(short window, short value);
void c_core_act_eye2_trans_start_9956(short window);
void c_core_act_eye2_trans_start_4213(short window);
void c_core_act_eye2_dds(short window, short filter);
void c_core_act_eye2_dbg_sdi_sel(short window, short value);
void c_core_act_eye2_function_sel(short window, short slot);
void c_core_act_eye2_function_freq_select(short window, short value);
void c_core_act_eye2_function_hd_rate(short window, short value);
void c_core_act_eye2_function_jit(short window, short gain);
void c_core_act_eye2_function_reset(short window);

// ---- auto-measurement --------------------------------------------------------

extern T_AUTO_MEAS *pMeasResult;
extern int32_t auto_meas_ct;  // calls since the last collecting one, all windows
// One refresh of a window in eye mode: polls both sections; every tenth
// call collects the results into w01 and re-arms the sections.
void c_core_act_auto_meas(short window);
int c_core_act_eye_data_ok_read(short window);
int c_core_act_jitter_data_ok_read(short window);

// ---- A/D gain and position ---------------------------------------------------

// 0, or -1 for a version-1 unit or an A/D busy bit that does not clear.
int c_core_act_eye_send_ad(short window, short gain, short offset);
void c_core_eye_ad_set(short window, float value = 0);
void c_core_eye_ad_set02(short window);
void c_core_eye_ad_set07(short window, float value = 0);
void c_core_act_3geye_cal_gain(short window, short value);
void c_core_act_eye_cal_gain(short window, short amplitude);
void c_core_act_3gEye_posi(short window);
void c_core_act_3gEye_cal_3gA_gain(short window, short value);
void c_core_act_3gEye_cal_HdA_gain(short window, short value);
void c_core_act_3gEye_cal_SdA_gain(short window, short value);
void c_core_act_3gEye_cal_3gB_gain(short window, short value);
void c_core_act_3gEye_cal_HdB_gain(short window, short value);
void c_core_act_3gEye_cal_SdB_gain(short window, short value);
void c_core_act_3gEye_cal_3g_posi(short window, short value);
void c_core_act_3gEye_cal_hd_posi(short window, short value);
void c_core_act_3gEye_cal_sd_posi(short window, short value);
void c_core_act_eye_fpga_communicates_between_fpga_SerClk(short window, short on);

// ---- initialisation ----------------------------------------------------------

void act_eye_init_pwron(void);
void act_eye_init(void);
void act_eye_init_sub(short window);
void act_eye_init_sub_an2(short window, short eyeDisplay);
void act_eye_init_sub_jit(short window);
void act_eye_init_sub_eye(short window);
void act_eye_init_vpos(void);
// A stored vertical position as it is written: 22 lower in the four-window layout.
short eye_layout_position(short value);
