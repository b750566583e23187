#pragma once
// Analog and DVI-I output units.

#include <vector>

void c_core_jdg_analog_output_param(void);
void c_core_output_board_init_data(void);
void c_core_set_analog_output_key_change(void);
void c_core_set_analog_output(int mode, int slot, int ch);

// The line select of the analog monitor output for a window's input: on
// (0x1000) or off, and the selected line. 0 or -1.
int c_core_analog_output_line_sel(short window, short on_off);
int c_core_analog_output_line_sel_value(short window, short line);

// Until the output units are driven, the latest line-select calls are only
// kept here, in order: the window, which call (false on/off, true the line) and
// its value.
struct AnalogLineSelCall {
    short window;
    bool line;
    short value;
    bool operator==(const AnalogLineSelCall &o) const { return window == o.window && line == o.line && value == o.value; }
};
extern std::vector<AnalogLineSelCall> analog_line_sel_calls;
