#pragma once
// Analog and DVI-I output units.

void c_core_jdg_analog_output_param(void);
void c_core_output_board_init_data(void);
void c_core_set_analog_output_key_change(void);
void c_core_set_analog_output(int mode, int slot, int ch);
