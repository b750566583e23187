#pragma once
// The audio side of c_core: which unit serves a window, the display-mode
// code and channel mapping of an audio window, the readout into the audio
// segment, and the start-up and settings push of the digital audio unit.

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio_data.h"
#include "error_table.h"
#include "last_memory.h"

// ---- board identity and slot mapping ----------------------------------------

// The board type of a slot's id word in `ids`: 63 for slot -1, 0 for a slot
// outside 0..last_slot.
short board_id_type(const T_BOARD_ID &ids, int slot, int last_slot);
// The configured board type of input slot 0..3; 63 for slot -1, 0 for any other.
short c_core_act_aud_get_id(int inputNo);
// The same for positions 0..5 (the input slots and the two output slots).
short c_core_act_aud_get_id_all(int slot);
// The input slot a window shows (its `inputNo`), -1 for none.
short c_core_act_aud_return_module(short window);
// The lowest window showing the slot; 4 when none does.
short c_core_act_aud_conv_slot_to_window(short slot);
// The digital audio unit that serves the window: for a window showing an
// SDI, MPEG or digital audio input, the lowest input slot holding a digital
// audio unit; -1 otherwise.
short c_core_act_aud_conv_window_to_slot(short window);
// 1 when 0 <= slot <= 3.
int is_valid_slot(short slot);

// ---- display modes and channel mapping --------------------------------------

// The channel-group view of a window's audio settings.
struct CH_GROUP_CONF_ST {
    int is_dolby_on;   // Dolby decoding on
    int is_8ch_upper;  // 8-channel mode showing the upper group
    int is_8ch_lower;  // 8-channel mode showing the lower group
    int is_16ch;       // 16-channel mode
};
CH_GROUP_CONF_ST c_core_act_aud_sub_get_ch_group_config(short window);
// The display-mode code 0..18 of a window's audio settings.
int c_core_act_aud_sub_current_disp_mode(short window);
// 0 single window, 1 quad, 2 dual.
int c_core_act_aud_sub_current_window_mapping(void);
// The source code of processor input 0..7 for the window's group; 31 outside.
int get_mapping_channel_status(short window, int input);
int get_mapping_channel_loudness(short window, int input);
int rename_tag_lis_s_ch(int p, const CH_GROUP_CONF_ST &g);
int rename_tag_lis_m_ch(int p, const CH_GROUP_CONF_ST &g);
int rename_tag_lis_s_mix_ch(int p, const CH_GROUP_CONF_ST &g);
int rename_tag_lis_m_mix_ch_lower(int p, const CH_GROUP_CONF_ST &g);
int rename_tag_lis_m_mix_ch_upper(int p, const CH_GROUP_CONF_ST &g);
int rename_tag_img_ch(int input);

// Display types of the unit, by the slot of the audio unit.
void c_core_act_aud_sub_set_disp_mode_status(short slot);
void c_core_act_aud_sub_set_disp_mode_chart(short slot);
void c_core_act_aud_sub_set_disp_mode_meter(short slot);
void c_core_act_aud_sub_set_disp_mode_image(short slot);
void c_core_act_aud_sub_set_disp_mode_lissa_single(short slot);
void c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch(short slot);
void c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch_levelonly(short slot);
void c_core_act_aud_sub_set_disp_mode_lissa_multi_16ch(short slot);

// Processor inputs for one display-mode code, by window.
void c_core_act_aud_sub_set_channel_mapping_status_8ch(short window);
void c_core_act_aud_sub_set_channel_mapping_status_8ch_mix(short window);
void c_core_act_aud_sub_set_channel_mapping_status_16ch(short window);
void c_core_act_aud_sub_set_channel_mapping_image(short window);
void c_core_act_aud_sub_set_channel_mapping_image_mix(short window);
void c_core_act_aud_sub_set_channel_mapping_lissa_single(short window);
void c_core_act_aud_sub_set_channel_mapping_lissa_single_mix(short window);
void c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch(short window);
void c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch_mix(short window);
void c_core_act_aud_sub_set_channel_mapping_lissa_multi_16ch(short window);
void c_core_act_aud_sub_set_channel_mapping_loudness(short window);
// The surround speakers of processor 1 from `audImgL` .. `audImgRR`.
void aud_set_image_channel(short window);

// Meter and figure settings, translated into the unit's numbering.
void c_core_act_aud_sub_set_meter_response(short slot, short value);
void c_core_act_aud_sub_set_meter_response_a(short slot, short value);
void c_core_act_aud_sub_set_meter_dynamic(short slot, short value);
void c_core_act_aud_sub_set_peak_hold_time(short slot, short value);
void c_core_act_aud_sub_set_lissa_form(short slot, short value);
void c_core_act_aud_sub_set_lissa_gain(short slot, short value);
void c_core_act_aud_sub_set_image_surround(short slot, short value);
void c_core_act_aud_sub_set_image_gain(short slot, short value);
void c_core_act_aud_sub_set_wave_aspect(short slot);
void c_core_act_aud_sub_set_error_clip_sample(short slot, short value);
void c_core_act_aud_sub_set_error_mute_sample(short slot, short value);

// 1 when the slot's loudness sub channels are on.
int is_loud_subch_on(short slot);
// 1 when the window's input is a detected type 7 unit measuring its analog input.
int is_aud_input_analog(short window);

// ---- the audio segment and the readout ----------------------------------------

// The attached segment, set at audio initialisation.
extern AUDIO_DATA_ST *aud_seg;

// The readout of one window into the segment (on each refresh request).
void c_core_act_aud_sub_get_meas_value(short window);
void c_core_act_aud_sub_get_meas_value_status_16ch(short slot, AUDIO_MEAS_DATA_ST *d);
void c_core_act_aud_sub_get_meas_value_status_8ch(short slot, AUDIO_MEAS_DATA_ST *d);
void c_core_act_aud_sub_get_meas_value_channel_status(short slot, short ch, AUDIO_MEAS_DATA_ST *d);
void c_core_act_aud_sub_get_meas_value_user_bit(short slot, short ch, AUDIO_MEAS_DATA_ST *d);
// One 24-byte block from the channel's FIFO; a block that is not ready
// leaves the buffer as it was. Return 0.
int c_core_act_aud_sub_get_channel_status(short slot, short ch, uint8_t *buf);
int c_core_act_aud_sub_get_user_status(short slot, short ch, uint8_t *buf);
uint16_t c_core_act_aud_sub_get_channel_lock(short window);
uint16_t c_core_act_aud_sub_get_src_channel_lock(short window);
void c_core_act_aud_sub_get_status_dolby_stream(short window);
void c_core_act_aud_sub_get_correlation_16ch(short slot, uint32_t *corr);
// The error counters of one kind, one half of the channels per call.
void c_core_act_aud_sub_get_error_level_over_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_clip_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_mute_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_parity_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_validity_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_crc_16ch(short slot, uint16_t *counts);
void c_core_act_aud_sub_get_error_code_vio_16ch(short slot, uint16_t *counts);
// Clears the unit's error counters and raises `count_reset`.
void c_core_act_aud_sub_reset_error(short window);
void c_core_act_aud_sub_set_level_reference(short slot, short level, int resolution);
void c_core_act_aud_sub_set_clip_error_level(short slot, int resolution);
void c_core_act_aud_sub_set_level_overflow(short slot, short level);
uint32_t conv_dbfs_to_24bits(float dbfs, int resolution);
void clear_meas_data(short slot, AUDIO_DATA_ST *a);
void clear_dolby_meas_data(short slot, AUDIO_DATA_ST *a);
void clear_meas_data_all(AUDIO_DATA_ST *a);

// The last channel-status block of every channel of every slot; byte 0 = 2
// marks a channel not read or outside the shown group.
extern uint8_t tstbyte[4][16][24];
extern uint16_t lock_prev;
// Settling of a slot's channel layout after a change of `noCh`, `dispCh`
// or `mixMode`.
struct AUD_CH_STATE_ST {
    int32_t state, wait, inh;
};
extern AUD_CH_STATE_ST chstate[4];

// ---- start-up and settings push -------------------------------------------------

// The audio routing last applied.
struct PREV_SETTING_AUDIO_ST {
    int16_t audio_source[4];         // per slot: source slot last routed to the AES/EBU outputs
    int16_t audio_output_source[4];
    int16_t display_mode[4];         // per window
};
extern PREV_SETTING_AUDIO_ST prev_audio_setting;

// One element of the loudness ring: one block of the loudness processor.
struct ST_LOUDNESS_ELEM {
    union {
        uint8_t all;
        struct {
            uint8_t main_valid : 1;  // loudMain above -100
            uint8_t sub_valid : 1;   // loudSub above -100
            uint8_t is_filled : 1;   // written since the last ring reset
            uint8_t : 5;
        } bit;
    } flag;
    float loudMain;     // LKFS, -999 = none
    float loudSub;
    int32_t date;       // seconds since the epoch when the block was taken
    int32_t timecode;   // the input's timecode word at that moment
};
static_assert(sizeof(ST_LOUDNESS_ELEM) == 20, "ST_LOUDNESS_ELEM");
// The running mean energy of one channel over `sample` blocks: ref + tmp / sample.
struct ST_LONGTERM_CH {
    double tmp, ref;
};
// Running gating state of both groups; channels in loudness-channel order
// (main L, R, C, LFE, Ls, Rs; sub Rl, Rr).
struct ST_LONGTERM_BUF {
    struct {
        double loudness;
        ST_LONGTERM_CH ch[6];
        int64_t sample;
    } main;
    struct {
        double loudness;
        ST_LONGTERM_CH ch[2];
        int64_t sample;
    } sub;
};
// The loudness ring of the process.
struct ST_LOUDNESS_BUFFER {
    int32_t idx;          // the newest element
    size_t elem_count;
    ST_LOUDNESS_ELEM *elem;
    ST_LONGTERM_BUF abs;  // running absolute-gated state
    ST_LONGTERM_BUF rel;  // only rel.main.loudness and rel.sub.loudness: running relative-gated loudness
    int64_t taken;        // blocks taken since the last ring reset (more than elem_count: the ring wrapped)
};
extern ST_LOUDNESS_BUFFER loudBuf;
// The file whose "MemTotal" line sizes the loudness ring.
extern const char *aud_meminfo_path;
size_t c_core_act_aud_get_loudness_buffer_size(void);

// 0 full ("ALL INIT"), 1 fast ("FAST INIT").
int act_aes_init(int init_mode);
void act_aes_init_sub(short window);
void act_aes_activate(short window);
void act_aes_pos_set(short window);
int c_core_act_aud_sub_init_board(short slot);
void c_core_act_aud_sub_set_config(short slot);
void c_core_act_aud_sub_change_config(short slot);
void c_core_act_aud_sub_set_parameters(short window);
void c_core_act_aud_sub_change_parameter(short window);
void c_core_act_aud_sub_set_dolby_parameters(short window);
void c_core_act_aud_sub_set_parameters_dolby_aux_ch(short window);
void c_core_act_aud_sub_set_parameters_dolby_aux_ch_drc(short window);
void c_core_act_aud_sub_set_parameters_dolby_e_dialnorm(short window);
void c_core_act_aud_sub_set_parameters_dolby_e_pulldown(short window);
void c_core_act_aud_sub_set_parameters_dolby_d_listening(short window);
void c_core_act_aud_sub_set_parameters_dolby_d_prologic(short window);
void c_core_act_aud_sub_set_parameters_dolby_d_drc(short window);
void c_core_act_aud_sub_set_disp_mode(short window);
void c_core_act_aud_sub_set_channel_mapping(short window);
// Refreshes four channels of the slot's channel-status cache and the
// settling of its channel layout (once per readout).
void c_core_act_aud_check_status(short slot);

// ---- change detection, configuration switch and error events ----------------

// 1 when a compared setting of the window, or a kept setting of the slot,
// differs from the copy last pushed.
int parameter_has_changed(short window);
int config_has_changed(short slot);
void update_local_parameters(short window);
void update_local_config(short slot);
// Loads the other program into the first type 7 unit when its related
// window's channel count, decoder or mix mode need it; 1 when it did.
int chg_cfg_aud_manage(void);
// The unit's error masks of the last interval, as the error check logs them.
T_EVENT_AUDIO c_core_act_aud_get_event(short slot);
void get_event_ivl(short slot, AUDIO_EVENT_UN *ev);
void c_core_act_aud_reset_event(void);

// ---- loudness measurement, chart spans and files ------------------------------

// The raw energies of one block, in loudness-channel order L, R, C, LFE, Ls, Rs, Rl, Rr.
struct ST_LOUDNESS_CH_ELEM {
    double ch[8];
};
// Gating histograms: bin i counts blocks of 10 - i/100 dB.
enum { LOUD_DIA_BINS = 8001 };
extern uint32_t loud_dia_main[LOUD_DIA_BINS], loud_dia_sub[LOUD_DIA_BINS];
// 10^((10 - i/100)/10) of bin i to 9 significant digits, made at start.
extern double loudness_data_table[LOUD_DIA_BINS];
void make_loudness_data_table(void);

// Rounds half away from zero to i decimals.
double audio_fround(double data, int i);
// A 24-bit meter value in dBFS for a sample resolution of `reso` bits.
double getDBfromLevel(unsigned long level, short reso);
double getLoudnessValue_calcFunc(double sum);
double getLoudnessValueMain(short slot, const ST_LOUDNESS_CH_ELEM *e);
double getLoudnessValueSub(short slot, const ST_LOUDNESS_CH_ELEM *e);
// Validity of loudness channel L .. Rr (0-7) for the slot: locked and in use.
int c_core_act_loud_valid(short slot, int ch);
int c_core_act_loud_lock(short slot, int ch);
short c_core_act_loud_get_ch_offset(short slot);
short c_core_act_loud_fifo_data_count_main(short slot);
void c_core_act_loudBuf_idx_move(short delta);
// The ring's next element for a new block (cleared at its first write since
// the reset), counted in `taken`.
ST_LOUDNESS_ELEM &c_core_act_loudBuf_take(void);
// Sorts the newest element's valid group values into the gating index of
// each group (only until the ring wraps).
void c_core_act_loudBuf_index_newest(void);
// The histogram bin of a loudness; 0xFFFF outside -70..+10.
uint16_t c_core_act_aud_loudness_to_diagramPos(float loudness);
// Power means above a threshold (clamped to -70): of the histogram, and of
// the blocks written since the reset (valid until the ring wraps); main_sub 1 = sub group.
double calc_longterm_gating_loudness_diagram(double threshold, short main_sub);
double calc_longterm_gating_loudness_meas_value(double threshold, short main_sub);
// The input channel of loudness channel ch (0 L .. 7 Rr; others L) for the peak-hold query.
short GetAudLoudnessPeakHold(short slot, short ch);

// Main-loop jobs of the measured slot (the first type 7 unit).
void c_core_act_aud_set_loudness_flag_check(short slot);
void c_core_act_aud_chart_buffering(short slot);
void c_core_act_aud_chart_buffering_shortterm(short slot);
// The FIFO drain takes at most LOUD_FIFO_ELEMS_PER_PASS elements a pass, the
// rest on the next ones: one count read, then for each element a block read
// per run of neighbouring FIFOs in use (one to four).
enum { LOUD_FIFO_ELEMS_PER_PASS = 16 };
void c_core_act_aud_chart_buffering_longterm(short slot);
void c_core_act_aud_chart_main(short slot);
// Settings push and reset.
void c_core_act_aud_init_loudness_setting(short slot);
// The measurement switch `chartActive` (544) applied by the trigger mode: the
// measure flag and the peak hold (mode 1 the parallel remote input, mode 3
// the mute sequence's active bit).
void c_core_act_aud_chart_active(short slot);
void c_core_act_aud_init_chart_allData(short slot);
void c_core_act_aud_init_chart_allBuf_data(short slot);
void c_core_act_aud_init_chart_buf_data(short slot, int type);
void c_core_act_aud_init_chart_data(short slot, int type);
void c_core_act_aud_init_loudBuf_data(void);
// Final values when a measurement stops, and their judgement.
void c_core_act_aud_make_longterm_loudness_data(short slot);
void c_core_act_aud_chart_longterm_judgement(short slot);
// Commit of one chart span; the tick's commits are followed by one reading
// of the peak holds (c_core_act_aud_chart_main).
void c_core_act_aud_get_chart_data(short slot, int type);
void c_core_act_aud_make_chart_peakhold_data(short slot);
// The chart-scale row of a level: 0 at 0 dB, 480 at -90 dB and below.
short c_core_act_aud_get60dBtoPixel(double dB);
// The magnified chart's `mag.yz` from the slot's target level.
void c_core_act_aud_set_chart_mag(short slot);
// The loudness log and report on the USB memory; 0 when both were written, else -1.
int c_core_act_aud_loudness_usbmem_write(short slot);
int c_core_act_aud_loudness_log_usbmem_write(short slot);
int c_core_act_aud_loudness_summary_usbmem_write(short slot);
// The texts of the two files.
std::string c_core_act_aud_loudness_make_log_text(short slot);
std::string c_core_act_aud_loudness_make_summary_text(short slot);
