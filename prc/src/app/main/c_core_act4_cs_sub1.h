#pragma once
// The composite input unit's driver: register access, the field rule, the
// initialisation and the NTSC/PAL programming, the vector rotation with its
// calibration and the SC-H measurement, the video decoder reset and the
// calibration EEPROM.

#include <cstdint>

#include "msg_records.h"
#include "sch_meas.h"

// While 1 the composite register functions take their first argument as an
// input slot instead of a display window.
extern int16_t csInitMode;
// FPGA id of the unit last initialised (48 for the later revision); 48 or
// more selects the later unit's behaviour.
extern uint16_t U1100Ver;
// Slot and bus address of the last register write, for diagnostics.
extern int TPinputNo;
extern unsigned long debug_address;
// The `analog` segment (set by act_cs_init).
extern T_SCH_MEAS *pMeansSch;

// The pauses of the unit (reference settling, EEPROM ready and write), in
// microseconds. From C_CORE_CS_PAUSE_US when set (0..100000), which makes
// every pause that long; a test may set it directly.
struct CsPauses {
    long settle_us, eep_ready_us, eep_write_us;
};
extern CsPauses cs_pauses;

// ---- access -----------------------------------------------------------------------------

// A register of the composite unit of the window's slot (the slot itself in
// the initialisation mode); nothing (read 0) without a composite unit there.
void c_core_act_cs_send(short window, unsigned long reg, short value);
short c_core_act_cs_recive(short window, unsigned long reg, short cache);
// The same, the first argument always a slot.
void c_core_act_cs_send_DirectInput(short slot, unsigned long reg, short value);
short c_core_act_cs_recive_DirectInput(short slot, unsigned long reg, short cache);
// Register window base of the composite unit the window shows; 0 for none.
unsigned long get_cs_slot(short window);

// The field rule: value shifted into the mask over the current word.
uint16_t mkCsSendData(uint16_t mask, uint16_t current, uint16_t value);
int ct_shift_cs(uint32_t mask);     // lowest set bit, 32 for none
uint16_t nooffset_cs(uint16_t mask);  // largest value of the field

// ---- programming ------------------------------------------------------------------------

// The calibration words are read from the units on the first act_cs_init only.
extern bool cs_cal_read;
void act_cs_init(void);
void act_cs_init_sub1(short window);
void act_cs_init_sub2(short window);
void c_core_act_cs_format(short window, short format);
void c_core_act_cs_ntpal(short window, short ntsc);
void c_core_act_cs_srst(int window, int value);
void c_core_act_cs_ch_sel(short window, short input);
void c_core_act_cs_int_ext(short window, short ref);
void c_core_act_cs_ext_lock_op(void);
void c_core_act_cs_ext_unlock_op(void);
void c_core_act_cs_rfenv(short window, short value);
void c_core_act_cs_fifio_r_set(short window);
void c_core_act_cs_crinv_ntscdisp(short window);
void c_core_act_cs_offset1a(short window, short ntsc);
// The HD sync set-up registers 212-218: written only on the later revision
// (installed type other than 5).
void c_core_act_cs_hd_clk_div(short window, short value);
void c_core_act_cs_hd_hsync_div(short window, short value);
void c_core_act_cs_lpf_sel(short window, short value);
void c_core_act_cs_hd_pll_cont(short window, short value);

// ---- vector rotation, calibration and SC-H -----------------------------------------------

// Loads the rotation coefficients: angle in 0.1 degree (0x7FFF the
// calibration phase alone), mode 0 user (plus the calibration phase), 1
// calibration (as given).
void c_core_act_cs_angle(short window, short angle, unsigned char mode);
void c_core_act_cs_sch_shift_norm(short window, short ntsc);
// SC-H phase of the window in degrees, or a marker (sch_meas.h).
double calc_sch_deg(short window);
void init_calc_sch_deg(short window);
// The calibration commands: start, phase and SC-H of each standard, end.
void c_core_act_cs_cal_start(short window);
void c_core_act_cs_cal_phase(short window, bool ntsc);
void c_core_act_cs_cal_sch(short window, bool ntsc);
void c_core_act_cs_cal_done(short window);
// SC-H averaging of one slot: the last three angles, the next position and
// the samples taken since the restart (0..3).
struct CsSchState {
    double samp[3];
    int pos;
    int count;
};
extern CsSchState cs_sch[4];

// ---- decoder and calibration EEPROM -----------------------------------------------------

void c_core_act_cs_adv7180_cnt_nrst(int window, int value);
// 0 when the EEPROM reported ready, -1 after the last poll.
int eeprom_busy(short window);
void eeprom_write_one_adr_sub(short window, short address, short data);
// Verified write: 0, or -1 (and an "ERROR!:" line) when the word never read
// back right.
int eeprom_write_one_adr(short window, short address, short data);
uint16_t rd_eeprom_one_adr(short window, short address);
uint16_t rd_eeprom_one_adr_DirectInput(short slot, short address);
void eeprom_read(short slot);
void CsCalInit(short slot);
