#pragma once
// The trace gains (two X/Y gain pairs) and trace offsets (X and Y of four
// traces) of a window's display-memory bank, and the tables they come from.

#include <cstdint>

#include "c_core_act1_sdi_sub_plt_mem.h"

struct T_ANALOG_WFM;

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
// The row of the layout, and a composite field by bars (0 100 %, 1 75 %),
// setup (0 0 %, 1 7.5 %) and magnification column (0 X1, 1 X5, 2 IQ).
int disp_vec_gain_row(void);
uint16_t disp_vec_gain_cmpst(const T_VEC_GAIN_ST &row, int bars, int setup, int column);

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

// Vertical position limits from trace 1's base, by `gainMag`: upper, lower.
struct OFFSET_LIMIT_Y_TBL_ST {
    int32_t limit[2][2];
};
extern const OFFSET_LIMIT_Y_TBL_ST gain_mag;

// A sweep's offset correction and magnification; the H and V sweeps by
// magnification 0..2.
struct DispSweep {
    int32_t x_fix, x_fix_offset;
    float mag;
};
extern const DispSweep DISP_SWEEP_H[3], DISP_SWEEP_V[3];

// The two gain pairs: the aspect correction of the second model, then the
// four registers in order through the twin's access. 0 or -1.
struct DispGains {
    int xa, ya, xb, yb;
};
double disp_aspect_factor(void);
int disp_mem_gain_out(DispTwin twin, short window, DispGains gains);
// The eight offsets, low then high word each, in register order. 0 or -1.
int disp_mem_offset_out(DispTwin twin, short window, const OFFSET_LIMIT_ST &offsets);
// The knob position of a composite waveform folded into its placed traces
// (`offsets` holds the placement), clamped by the screen and the vertical
// limits `lim`, and stored back into the record.
void disp_trace_position(T_ANALOG_WFM &w, OFFSET_LIMIT_ST &offsets, const DispSweep &sweep, const int32_t (&lim)[2]);

// The SDI setters and their MPEG twins (the MPEG records, tables and offset record).
int disp_mem_gain(DispTwin twin, short window);
int disp_mem_offset(DispTwin twin, short window);
int c_core_act_sdi_mem_gain(short window);
int c_core_act_sdi_mem_offset(short window);
