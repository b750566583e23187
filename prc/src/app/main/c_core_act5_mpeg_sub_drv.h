#pragma once
// The MPEG unit's register driver: one small operation per register or
// register group. Only this driver knows register offsets and bit positions;
// its tables are in c_core_act5_mpeg_sub_drv.cpp.

#include <cstdint>

#include "mpeg_data.h"

enum T_MPEG_ITEM_TARGET : int32_t {
    MPEG_ITEM_TS, MPEG_ITEM_NULL, MPEG_ITEM_PAT, MPEG_ITEM_PMT, MPEG_ITEM_PCR, MPEG_ITEM_NIT, MPEG_ITEM_CAT,
    MPEG_ITEM_PTS, MPEG_ITEM_BAT, MPEG_ITEM_SDT, MPEG_ITEM_BIT, MPEG_ITEM_SDT_ACTUAL, MPEG_ITEM_SDT_OTHERS,
    MPEG_ITEM_hEIT, MPEG_ITEM_lEIT, MPEG_ITEM_EIT_ACT_PRESENT, MPEG_ITEM_EIT_ACT_SCHEDULE,
    MPEG_ITEM_EIT_OTHER_PRESENT, MPEG_ITEM_EIT_OTHER_SCHEDULE, MPEG_ITEM_EIT_TDT, MPEG_ITEM_EIT_TOT,
    MPEG_ITEM_RST, MPEG_ITEM_TDT, MPEG_ITEM_TOT, MPEG_ITEM_IIP, MPEG_ITEM_PID_01, MPEG_ITEM_PID_02,
    MPEG_ITEM_PID_03, MPEG_ITEM_PID_04, MPEG_ITEM_PID_05, MPEG_ITEM_PID_06, MPEG_ITEM_PID_07, MPEG_ITEM_PID_08,
};
enum T_MPEG_ITEM_VERSION : int32_t { MPEG_ITEM_VERSION_FPGA, MPEG_ITEM_VERSION_SH3, MPEG_ITEM_VERSION_SH4 };
enum T_MPEG_ITEM_RESET : int32_t {
    MPEG_ITEM_RESET_IIP_PARAM, MPEG_ITEM_RESET_BOARD, MPEG_ITEM_RESET_PID_LIST, MPEG_ITEM_RESET_SECTION_DETECT,
    MPEG_ITEM_RESET_BITRATE_DETECT, MPEG_ITEM_RESET_PID_CHANGE, MPEG_ITEM_RESET_PERIOD_CHANGE,
};
enum T_MPEG_ITEM_DECODE_TARGET : int32_t { MPEG_ITEM_DEC_PMT, MPEG_ITEM_DEC_VIDEO, MPEG_ITEM_DEC_AUDIO };
enum T_MPEG_ITEM_REQUEST_TYPE : int32_t {
    MPEG_ITEM_REQ_READ_SECTION, MPEG_ITEM_REQ_READ_BITRATE, MPEG_ITEM_REQ_READ_ERROR, MPEG_ITEM_REQ_READ_SECTION_AR,
    MPEG_ITEM_REQ_READ_PACKET_AR, MPEG_ITEM_REQ_READ_PMT, MPEG_ITEM_REQ_READ_PAT, MPEG_ITEM_REQ_READ_IIP,
    MPEG_ITEM_REQ_READ_ALL,
};

// Driver records: one flag or value per word, right-aligned.
struct T_MPEG_BOARD_STATUS {
    uint16_t fpga_init, tx49_init, sh4_init, ram, rom, fpga_boot;
};
struct T_MPEG_READ_PERMISSION {
    uint16_t section, bitrate, error, section_ar, packet_ar, pmt, pat, iip;
};
struct T_MPEG_VIDEO_FORMAT {
    uint16_t format, frame_rate, unknown;
};
struct T_MPEG_ERROR_LEVEL1_2 {
    uint16_t packet_length, no_signal, pts, cat, pmt, pat, crc, transport, pid, continuity, sync_loss, sync_byte;
};
struct T_MPEG_ERROR_PCR {
    uint16_t pcr_accuracy, period, jitter;
};
struct T_MPEG_ERROR_PIC {
    uint16_t freeze;
};
struct T_MPEG_SECTION_STATUS {
    uint16_t pmt, pat, cat, nit, iip;
};

// All-PID bit-rate targets (0xFFFF = free entry).
struct T_MANAGE_BR_AREA {
    uint16_t pid[128];
    uint16_t target_count;
};

#define MPEG_PID_DISABLE 0x2000  // the disable flag of PID, table and range registers
#define MPEG_AREA_BYTES 1024     // a section capture area
#define MPEG_PACKET_BYTES 256
#define MPEG_IIP_BYTES 366       // the IIP packet and the ISDB-T information after it

// Block-read areas (offsets in the slot window).
enum : uint32_t {
    MPEG_AREA_IIP = 0x0A28, MPEG_AREA_BITRATE = 0x0900, MPEG_AREA_BITRATE_ALL = 0x5000,
    MPEG_AREA_DETECT = 0x0C00, MPEG_AREA_PID_LIST = 0x0C10, MPEG_AREA_PAT = 0x1000, MPEG_AREA_PMT = 0x1400,
    MPEG_AREA_SECTION = 0x1800, MPEG_AREA_PACKET = 0x1C00, MPEG_AREA_EXT_SECTION = 0x2000,
};

extern uint16_t t_request_reg[4];

void mpeg_drv_reset(short slot, T_MPEG_ITEM_RESET item, uint16_t value);
uint16_t mpeg_drv_get_reset_state(short slot, T_MPEG_ITEM_RESET item);
void mpeg_drv_set_model_info(short slot, uint16_t value);
void mpeg_drv_set_eye_correction(short slot, uint16_t value);
uint16_t mpeg_drv_get_eye_correction(short slot);
void mpeg_drv_set_target_pid_sec_area(short slot, uint16_t pid, int area, int en);
void mpeg_drv_set_pid_decode_target(short slot, T_MPEG_ITEM_DECODE_TARGET item, uint16_t pid, int en);
void mpeg_drv_set_dump_section_pid(short slot, uint16_t pid, int en);
void mpeg_drv_set_dump_packet_pid(short slot, uint16_t pid, int en);
void mpeg_drv_set_bitrate_meas_pid(short slot, T_MPEG_ITEM_TARGET item, uint16_t pid, int en);
void mpeg_drv_set_section_meas_pid(short slot, T_MPEG_ITEM_TARGET item, uint16_t pid, int en);
void mpeg_drv_set_section_table_id(short slot, T_MPEG_ITEM_TARGET item);
void mpeg_drv_set_section_period_error_permissible_range(short slot, T_MPEG_ITEM_TARGET item, uint16_t range, int en);
void mpeg_drv_set_pmt_count(short slot, uint16_t count);
void mpeg_drv_set_bitrate_average_count(short slot, uint16_t seconds);
void mpeg_drv_set_read_request(short slot, T_MPEG_ITEM_REQUEST_TYPE type, uint16_t value);
void mpeg_drv_reset_read_request(void);
void mpeg_drv_set_read_request_section_area(short slot, uint16_t mask);
void mpeg_drv_set_dolby_ac3_mode(short slot, uint16_t mode);
void mpeg_drv_set_dolby_ac3_downmix(short slot, uint16_t downmix);
void mpeg_drv_set_dolby_ac3_hcut_scaling(short slot, uint32_t scale);
void mpeg_drv_set_dolby_ac3_lboost_scaling(short slot, uint32_t scale);
void mpeg_drv_set_bitrate_all_pid_target(short slot, const T_MANAGE_BR_AREA *area);
void mpeg_drv_set_bitrate_all_pid_init(short slot);
// The board's ISDB-T TS analysis: switched on (36 bit 15 alone), its packet
// counts per OFDM frame with the TMCC identifier (36-46; 0x8000 for a count
// that is not valid), and the take-over of new counts (14).
void mpeg_drv_set_ts_analyze_mode(short slot, uint16_t on);
void mpeg_drv_set_ts_analyze_data(short slot, const ST_TS_ANALYZE_PARAM *param, uint16_t tmcc_identifier);
void mpeg_drv_set_change_ts_analyze_data(short slot);

// Polls the version register every 10 ms until it is non-zero, for at most
// 5 s; returns the last reading (0 after the time-out).
uint16_t mpeg_drv_get_device_version(short slot, T_MPEG_ITEM_VERSION item);
void mpeg_drv_get_board_status(short slot, T_MPEG_BOARD_STATUS *st);
void mpeg_drv_get_reading_permission(short slot, T_MPEG_READ_PERMISSION *perm);
uint16_t mpeg_drv_get_reading_permit_sec_area(short slot);
uint16_t mpeg_drv_get_asi_format(short slot);
void mpeg_drv_get_error_level_12(short slot, T_MPEG_ERROR_LEVEL1_2 *err);
void mpeg_drv_get_error_pcr(short slot, T_MPEG_ERROR_PCR *err);
uint16_t mpeg_drv_get_pcr_jitter(short slot);
void mpeg_drv_get_section_status(short slot, T_MPEG_SECTION_STATUS *st);
void mpeg_drv_get_video_format(short slot, T_MPEG_VIDEO_FORMAT *fmt);
uint16_t mpeg_drv_get_chroma_format(short slot);
// The IIP error flags (2084) and the TS-analysis error flags (2086).
void mpeg_drv_get_iip_error(short slot, ST_IIP_ERROR *error);

// Bit rates in bit/s from the image (block-read 2304 and 20480 first): an
// item's (TS, NULL, NIT, CAT, PAT, PMT, PCR, PID_01..PID_08; any other reads
// TS) and all-PID entry i's (0-127). The repetition periods of NIT, CAT,
// PAT, PMT and PCR (any other reads NIT), in 10 ms units, read directly.
uint32_t mpeg_drv_get_bitrate(short slot, T_MPEG_ITEM_TARGET item);
uint32_t mpeg_drv_get_bitrate_all_pid_target(short slot, int i);
double mpeg_drv_get_section_average_period(short slot, T_MPEG_ITEM_TARGET item);
double mpeg_drv_get_section_max_period(short slot, T_MPEG_ITEM_TARGET item);

// PID presence from the image of 3072-4095 (block-read first).
int mpeg_drv_get_detect_pid(short slot, uint16_t pid);
int mpeg_drv_get_detect_def_pid(short slot, uint16_t pid);
uint16_t mpeg_drv_get_layer_def_pid(short slot, uint16_t pid);
int mpeg_drv_get_detect_undef_pid(short slot, uint16_t pid);
uint16_t mpeg_drv_get_layer_undef_pid(short slot, uint16_t pid);
// Appends the board's list of other PIDs to area->pid from target_count on;
// never past the last entry.
void mpeg_drv_get_detect_all_pid_bitrate(short slot, T_MANAGE_BR_AREA *area);

// Byte readers of the capture areas: byte rel of the area, 0 past its end.
// All but the packet reader read the register image.
typedef uint8_t (*MpegByteReader)(short slot, uint32_t rel);
uint8_t mpeg_drv_get_1byte_data_pat(short slot, uint32_t rel);
uint8_t mpeg_drv_get_1byte_data_pmt(short slot, uint32_t rel);
uint8_t mpeg_drv_get_1byte_data_section(short slot, uint32_t rel);
uint8_t mpeg_drv_get_1byte_data_packet(short slot, uint32_t rel);
uint8_t mpeg_drv_get_1byte_data_ext_section_area(short slot, uint32_t rel, int area);
uint8_t mpeg_drv_get_1byte_data_iip(short slot, uint32_t rel);
