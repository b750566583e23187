#pragma once
// The trace gains (two X/Y gain pairs) and trace offsets (X and Y of four
// traces) of a window's display-memory bank, and the tables they come from.

#include <cstdint>

// Vector gains of the layouts: element 1 single and four windows, 0 two.
struct T_VEC_GAIN_ST {
    uint16_t cmpnt_100p_x1_cal, cmpnt_100p_x5_cal, cmpnt_100p_iq_cal;
    uint16_t cmpnt_75p_x1_cal, cmpnt_75p_x5_cal, cmpnt_75p_iq_cal;
    uint16_t cmpnt_100p_x1_cal_sd, cmpnt_100p_x5_cal_sd, cmpnt_100p_iq_cal_sd;
    uint16_t cmpnt_75p_x1_cal_sd, cmpnt_75p_x5_cal_sd, cmpnt_75p_iq_cal_sd;
    uint16_t cmpst_100p_0p_x1_cal, cmpst_100p_0p_x5_cal, cmpst_100p_0p_iq_cal;
    uint16_t cmpst_100p_75p_x1_cal, cmpst_100p_75p_x5_cal, cmpst_100p_75p_iq_cal;
    uint16_t cmpst_75p_0p_x1_cal, cmpst_75p_0p_x5_cal, cmpst_75p_0p_iq_cal;
    uint16_t cmpst_75p_75p_x1_cal, cmpst_75p_75p_x5_cal, cmpst_75p_75p_iq_cal;
};
extern const T_VEC_GAIN_ST vec_gain_tbl[2];

// The horizontal magnification of the BLANK sweep of a format row: nume / deno.
struct T_BLANK_MAG_ST {
    uint8_t dummy_no;  // the format row
    uint32_t nume;
    uint16_t deno;
};
#define BLANK_MAG_ROWS 75
extern const T_BLANK_MAG_ST blank_mag_tbl[BLANK_MAG_ROWS];
// The magnification of the record whose key is `row` among the first `rows`
// stored ones, in single precision; 1.0 when none has that key.
float disp_blank_mag(const T_BLANK_MAG_ST *table, int rows, short row);

// Trace offsets of all windows: one record that every call starts from.
struct OFFSET_LIMIT_ST {
    int32_t x_offset00, y_offset00, x_offset01, y_offset01, x_offset10, y_offset10, x_offset11, y_offset11;
};
extern OFFSET_LIMIT_ST offset;

int c_core_act_sdi_mem_gain(short window);
int c_core_act_sdi_mem_offset(short window);
