#pragma once
// The register fields of the digital audio units, one function per field.
// The driver keeps no state; its callers decide what to write. The slot
// must be 0-5 and hold a digital audio unit.

#include <cstdint>

#include "c_core_act2_aud_sub_io.h"

enum T_AESEBU_ITEM_DSP { AESEBU_ITEM_DSP_1, AESEBU_ITEM_DSP_2 };
enum T_AESEBU_ITEM_AESEBU_INPUT { AESEBU_ITEM_INPUT_AESEBU_0_CH1 = 0, AESEBU_ITEM_INPUT_AESEBU_7_CH2 = 15,
                                  AESEBU_ITEM_INPUT_AESEBU_ALL = 16 };
enum T_AESEBU_ITEM_EXEC_MODE {
    AESEBU_ITEM_MODE_PEAK_HOLDTIME, AESEBU_ITEM_MODE_METER_TYPE, AESEBU_ITEM_MODE_DISP_TYPE,
    AESEBU_ITEM_MODE_LIS_CALC_TYPE, AESEBU_ITEM_MODE_DYNAMIC, AESEBU_ITEM_MODE_RETTIME, AESEBU_ITEM_MODE_IMG_AGC,
    AESEBU_ITEM_MODE_IMG_DISP, AESEBU_ITEM_MODE_IMG_WAVE, AESEBU_ITEM_MODE_LIS_AGC, AESEBU_ITEM_MODE_LIS_DISP
};
// Pair k's left input 2k, right 2k+1 (items 2k, 2k+1) or both (item 8 + k).
enum T_AESEBU_ITEM_AUDIO_INPUT { AESEBU_ITEM_AUDIO_0_CH_L = 0, AESEBU_ITEM_AUDIO_0_CH_LR = 8 };
enum T_AESEBU_ITEM_LIS_DISP_Q_AXIS {
    AESEBU_ITEM_LIS_Q_1_X, AESEBU_ITEM_LIS_Q_1_Y, AESEBU_ITEM_LIS_Q_2_X, AESEBU_ITEM_LIS_Q_2_Y,
    AESEBU_ITEM_LIS_Q_3_X, AESEBU_ITEM_LIS_Q_3_Y, AESEBU_ITEM_LIS_Q_4_X, AESEBU_ITEM_LIS_Q_4_Y,
    AESEBU_ITEM_LIS_Q_1_XY, AESEBU_ITEM_LIS_Q_2_XY, AESEBU_ITEM_LIS_Q_3_XY, AESEBU_ITEM_LIS_Q_4_XY,
    AESEBU_ITEM_LIS_Q_12_XY, AESEBU_ITEM_LIS_Q_34_XY
};
enum T_AESEBU_ITEM_IMAGE_CH {
    AESEBU_ITEM_IMG_CH_L, AESEBU_ITEM_IMG_CH_R, AESEBU_ITEM_IMG_CH_SL, AESEBU_ITEM_IMG_CH_SR,
    AESEBU_ITEM_IMG_CH_C, AESEBU_ITEM_IMG_CH_LFE, AESEBU_ITEM_IMG_CH_RL, AESEBU_ITEM_IMG_CH_RR
};
enum T_AESEBU_ITEM_IO { AESEBU_ITEM_IO_RCVAN_0 = 0, AESEBU_ITEM_IO_RCVAN = 8, AESEBU_ITEM_IO_BNCAN_0 = 9,
                        AESEBU_ITEM_IO_BNCAN = 17, AESEBU_ITEM_IO_RCVAN_BNCAN = 18 };
enum T_AESEBU_ITEM_DOLBY_E_PARAM {
    AESEBU_ITEM_DOLBY_E_ACS, AESEBU_ITEM_DOLBY_E_PDN, AESEBU_ITEM_DOLBY_E_ACM, AESEBU_ITEM_DOLBY_E_DCM,
    AESEBU_ITEM_DOLBY_E_PRG, AESEBU_ITEM_DOLBY_E_PME, AESEBU_ITEM_DOLBY_E_PCL, AESEBU_ITEM_DOLBY_E_MAP,
    AESEBU_ITEM_DOLBY_E_MOD, AESEBU_ITEM_DOLBY_E_ENBL, AESEBU_ITEM_DOLBY_E_RST, AESEBU_ITEM_DOLBY_E_PGP,
    AESEBU_ITEM_DOLBY_E_PLS, AESEBU_ITEM_DOLBY_E_PLE, AESEBU_ITEM_DOLBY_E_DLM, AESEBU_ITEM_DOLBY_E_FSA,
    AESEBU_ITEM_DOLBY_E_AOC, AESEBU_ITEM_DOLBY_E_DLC, AESEBU_ITEM_DOLBY_E_CPC, AESEBU_ITEM_DOLBY_E_CPE
};
// Quadrant q's centre: X item 2(q-1), Y item 2(q-1) + 1.
enum T_AESEBU_ITEM_Q_AXIS { AESEBU_ITEM_Q_1_X = 0, AESEBU_ITEM_Q_1_Y = 1, AESEBU_ITEM_Q_8_Y = 15 };
enum T_AESEBU_ITEM_DIPSW { AESEBU_ITEM_DIPSW_B0 = 0, AESEBU_ITEM_DIPSW_B7 = 7, AESEBU_ITEM_DIPSW_ALL = 8 };
enum T_AESEBU_ITEM_RASTER_CHANNEL { AESEBU_ITEM_RASTER_CHANNEL_0 = 0, AESEBU_ITEM_RASTER_CHANNEL_ALL = 8 };
enum T_AESEBU_ITEM_AESEBU_CHANNEL { AESEBU_ITEM_AESEBU_CHANNEL_0 = 0, AESEBU_ITEM_AESEBU_CHANNEL_ALL = 8 };
enum T_AESEBU_ITEM_LR_CHANNEL { AESEBU_ITEM_AESEBU_CHANNEL_L, AESEBU_ITEM_AESEBU_CHANNEL_R,
                                AESEBU_ITEM_AESEBU_CHANNEL_LR };

// FIFO status of a channel-status, user-data or Dolby metadata FIFO.
struct T_AESEBU_C_ST {
    int16_t empt, full, set;
};
using T_AESEBU_U_ST = T_AESEBU_C_ST;
using T_AESEBU_DOLBY_E_MD_ST = T_AESEBU_C_ST;
// One FIFO byte and its position 0-23 in the block.
struct T_AESEBU_C_ST_DT {
    uint16_t pos, data;
};
using T_AESEBU_U_ST_DT = T_AESEBU_C_ST_DT;
struct T_AESEBU_DOLBY_E_STATUS {
    int16_t vfs, err, bsf, cfg;
};
struct T_AESEBU_DOLBY_E_MD_DT {
    uint16_t word_pos, byte_ul, data;
};
struct T_AESEBU_DSP_HPI_STATUS {
    int16_t hpi_hint, hpi_hrdy;
};

uint16_t aud_drv_get_fpga_version(short slot);
uint16_t aud_drv_get_dsp_version(short slot);
void aud_drv_set_input_enable(short slot, int item, uint16_t value);
void aud_drv_set_exec_mode(short slot, int item, uint16_t value);
// The meter/Lissajous channel link: on unless link is 1.
void aud_drv_lissa_meter_ch_link(short slot, int link);
void aud_drv_set_input(short slot, int dsp, int item, uint16_t value);
void aud_drv_set_lissa_disp_channel(short slot, int dsp, int item, uint16_t value);
void aud_drv_set_image_disp_channel(short slot, int dsp, int item, uint16_t value);
void aud_drv_set_inout(short slot, int item, uint16_t value);
void aud_drv_dolby_e_set_input(short slot, uint16_t value);
void aud_drv_dolby_e_set_param(short slot, int item, uint16_t value);
// Returns the cfg field.
int16_t aud_drv_dolby_e_get_status(short slot, T_AESEBU_DOLBY_E_STATUS *st);
uint16_t aud_drv_get_dipsw_status(short slot, int bit);
// Processor mode: 2 for mode 18 (the loudness mapping), else 1.
void aud_drv_set_dsp(short slot, int mode);
uint16_t aud_drv_get_channel_unlock(short slot, int channel);
void aud_drv_set_quadrant_center_pos(short slot, int item, uint16_t value);
void aud_drv_set_bnc_output_select(short slot, int pair, int lr, uint16_t value);
void aud_drv_set_bus_output_select(short slot, int pair, int lr, uint16_t value);
void aud_drv_set_bus_inout_select(short slot, int item, uint16_t value);
uint16_t aud_drv_get_board_status(short slot);
// Returns HRDY.
int16_t aud_drv_get_dsp_hpi_status(short slot, T_AESEBU_DSP_HPI_STATUS *st);
void aud_drv_set_dsp_hpi_hctl(short slot, uint16_t value);
uint16_t aud_drv_get_dsp_hpi_data(short slot);
void aud_drv_set_dsp_hpi_data(short slot, uint16_t value);

uint16_t aud_drv_get_error_count_validity(short slot, int ch);
uint16_t aud_drv_get_error_count_crc(short slot, int ch);
uint16_t aud_drv_get_error_count_clip(short slot, int ch);
uint16_t aud_drv_get_error_count_mute(short slot, int ch);
uint16_t aud_drv_get_error_count_level_over(short slot, int ch);
uint16_t aud_drv_get_error_count_parity(short slot, int ch);
uint16_t aud_drv_get_error_count_code_vio(short slot, int ch);
// Writing 127 clears every error counter of the unit.
void aud_drv_reset_error_count(short slot, uint16_t value);
uint16_t aud_drv_get_error_validity(short slot);
uint16_t aud_drv_get_error_crc(short slot);
uint16_t aud_drv_get_error_clip(short slot);
uint16_t aud_drv_get_error_mute(short slot);
uint16_t aud_drv_get_error_level_over(short slot);
uint16_t aud_drv_get_error_parity(short slot);
uint16_t aud_drv_get_error_codeviolation(short slot);

// Channel-status and user-data FIFOs of channel 0-15: the status readers
// return `set`, the data readers the byte.
int16_t aud_drv_get_c_status(short slot, int ch, T_AESEBU_C_ST *st);
uint16_t aud_drv_get_c_data(short slot, int ch, T_AESEBU_C_ST_DT *dt);
void aud_drv_reset_c_status_fifo(short slot, int ch);
int16_t aud_drv_get_u_status(short slot, int ch, T_AESEBU_U_ST *st);
uint16_t aud_drv_get_u_data(short slot, int ch, T_AESEBU_U_ST_DT *dt);
void aud_drv_reset_u_status_fifo(short slot, int ch);

void aud_drv_set_rasterize_referense(short slot, uint32_t value);
void aud_drv_set_mute_sample(short slot, uint16_t value);
void aud_drv_set_clip_sample(short slot, uint16_t value);
void aud_drv_set_over_level(short slot, uint32_t value);
void aud_drv_set_clip_error_level(short slot, uint32_t value);
void aud_drv_set_raster_enable(short slot, int item, uint16_t value);
uint32_t aud_drv_get_level(short slot, int dsp, int ch, int cache);
uint32_t aud_drv_get_correlation(short slot, int dsp, int pair);
uint32_t aud_drv_get_peak_level(short slot, int dsp, int ch);

int16_t aud_drv_dolby_e_get_metadata_status(short slot, T_AESEBU_DOLBY_E_MD_ST *st);
void aud_drv_dolby_e_reset_metadata_fifo(short slot);
uint16_t aud_drv_dolby_e_get_e_metadata_data(short slot, T_AESEBU_DOLBY_E_MD_DT *dt);
void aud_drv_dolby_e_set_serrial_control(short slot, uint16_t value);
uint16_t aud_drv_dolby_e_get_serrial_control(short slot);

// Loudness processor (type 7 units). Lengths in ms become samples at 48 kHz.
void aud_drv_set_loud_buffer_length(short slot, int ms);
void aud_drv_set_loud_block_size(short slot, int ms);
void aud_drv_set_loud_over_lap(short slot, int value);
void aud_drv_set_loud_abs_gating(short slot, int value);
void aud_drv_set_loud_rel_gating(short slot, int16_t value);
void aud_drv_set_loud_lfe_gain(short slot, int16_t value);
void aud_drv_set_loud_short_term_offset(short slot, float value);
void aud_drv_set_loud_long_term_offset(short slot, float value);
void aud_drv_set_loud_short_term_proc_k_w(short slot, uint16_t value);
void aud_drv_set_loud_short_term_proc_rel(short slot, uint16_t value);
void aud_drv_set_loud_short_term_proc_abs(short slot, uint16_t value);
void aud_drv_set_loud_short_term_proc_peakhold(short slot, uint16_t value);
void aud_drv_set_loud_short_term_proc_sub_ch(short slot, uint16_t value);
void aud_drv_set_loud_long_term_meas_start(short slot, uint16_t value);
void aud_drv_set_loud_long_term_status_all_reset(short slot);
// Long-term FIFO of loudness channel L, R, LS, RS, C, LFE, RL, RR (0-7):
// the empty, full and set flags and the count (0-2047) of its status
// register, and its next 64-bit element (four registers, low word first).
enum { AUD_LOUD_L, AUD_LOUD_R, AUD_LOUD_LS, AUD_LOUD_RS, AUD_LOUD_C, AUD_LOUD_LFE, AUD_LOUD_RL, AUD_LOUD_RR };
int aud_drv_get_loud_long_term_status_empty(short slot, int ch, int cache);
int aud_drv_get_loud_long_term_status_full(short slot, int ch, int cache);
int aud_drv_get_loud_long_term_status_set(short slot, int ch, int cache);
int aud_drv_get_loud_long_term_status_count(short slot, int ch, int cache);
double aud_drv_get_loud_long_term_elem(short slot, int ch, int cache);
// The next element of each FIFO whose bit (1 << channel) is in `fifos`,
// read from the unit with a block read per run of neighbouring FIFOs, into
// elem[channel]; the others 0. -1 when a block read failed.
int aud_drv_get_loud_long_term_elems(short slot, unsigned fifos, double (&elem)[8]);
// The same by name, e.g. aud_drv_get_loud_long_term_l_status_empty(slot, cache)
// and aud_drv_get_loud_long_term_elem_rr(slot, cache).
#define AUD_LOUD_LONG_TERM_BY_NAME(name, ch)                                                              \
    inline int aud_drv_get_loud_long_term_##name##_status_empty(short s, int c) { return aud_drv_get_loud_long_term_status_empty(s, ch, c); } \
    inline int aud_drv_get_loud_long_term_##name##_status_full(short s, int c) { return aud_drv_get_loud_long_term_status_full(s, ch, c); } \
    inline int aud_drv_get_loud_long_term_##name##_status_set(short s, int c) { return aud_drv_get_loud_long_term_status_set(s, ch, c); } \
    inline int aud_drv_get_loud_long_term_##name##_status_count(short s, int c) { return aud_drv_get_loud_long_term_status_count(s, ch, c); } \
    inline double aud_drv_get_loud_long_term_elem_##name(short s, int c) { return aud_drv_get_loud_long_term_elem(s, ch, c); }
AUD_LOUD_LONG_TERM_BY_NAME(l, AUD_LOUD_L)
AUD_LOUD_LONG_TERM_BY_NAME(r, AUD_LOUD_R)
AUD_LOUD_LONG_TERM_BY_NAME(ls, AUD_LOUD_LS)
AUD_LOUD_LONG_TERM_BY_NAME(rs, AUD_LOUD_RS)
AUD_LOUD_LONG_TERM_BY_NAME(c, AUD_LOUD_C)
AUD_LOUD_LONG_TERM_BY_NAME(lfe, AUD_LOUD_LFE)
AUD_LOUD_LONG_TERM_BY_NAME(rl, AUD_LOUD_RL)
AUD_LOUD_LONG_TERM_BY_NAME(rr, AUD_LOUD_RR)
#undef AUD_LOUD_LONG_TERM_BY_NAME
uint32_t aud_drv_get_loudness_peakhold(short slot, int ch, int cache);
void aud_drv_enable_loudness_peakhold(short slot);
void aud_drv_disable_loudness_peakhold(short slot);
void aud_drv_clear_loudness_peakhold(short slot);
