#pragma once
// The display board's hardware level-meter overlay of an audio window: up
// to 16 bars fed with the levels of the window's audio unit. Every function
// takes the window.

#include <cstdint>

// A register field: the mask of its bits in the upper half, the shift of
// the value in the lower half.
enum : uint32_t {
    HWMETER_FIELD_11 = 0x07FF0000,    // positions, widths, thresholds
    HWMETER_FIELD_16 = 0xFFFF0000,    // masks and height factors
    HWMETER_FIELD_DEBUG = 0x000F0000, // debug channel
    HWMETER_FIELD_MODE = 0x0001000F,  // general mode: clears bit 0
};

void c_core_act_aud_sub_init_hwmeter(short window);
void c_core_act_aud_sub_set_hwmeter_mode(short window);

void set_hwmeter_mode_single_lissa(short window);
void set_hwmeter_mode_multi_8ch(short window);
void set_hwmeter_mode_multi_16ch(short window);
void set_hwmeter_mode_sound_image(short window);
void set_hwmeter_mode_loudness(short window);
void set_hwmeter_mode_loudness_meter(short window);
void set_hwmeter_mode_loudness_meter_multi2(short window);
void set_hwmeter_mode_disable_all(short window);

void set_hwmeter_general_mode(short window, uint16_t mode);
void set_hwmeter_debug_channel(short window, uint16_t ch);
void set_hwmeter_h_adj(short window, uint16_t v);
void set_hwmeter_v_adj(short window, uint16_t v);
void set_hwmeter_h_pos(short window, int bar, uint16_t pos);
void set_hwmeter_v_pos(short window, uint16_t pos);
void set_hwmeter_width(short window, uint16_t width);
void set_hwmeter_height_mag(short window, float lower, float upper);
void set_hwmeter_meter_inh(short window, uint16_t mask);
// The peak markers follow the meter mask when the meter response shows peaks.
void set_hwmeter_peak_inh(short window, uint16_t meter_mask);
void set_hwmeter_threshold_level(short window);
void set_hwmeter_threshold_level_normal(short window);
void set_hwmeter_threshold_level_loudness(short window);

void write_hwmeter_register(short window, uint32_t address, uint32_t field, uint16_t value);
uint16_t read_hwmeter_register(short window, uint32_t address);

// Bar heights (0..481) of a level on the 60 and 90 dB scales and on the
// magnified scale around the window's reference level.
int get60dBtoPixel(double dB);
int get90dBtoPixel(double dB);
int getMagdBtoPixel(double dB, short window);
// Unsigned fixed point with q fraction bits; 0 for x <= 0.
uint16_t make_q_format(float x, int q);
