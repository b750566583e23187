#include "c_core_act6_output.h"

#include <cstddef>

// Placeholder until this area is built (docs/pending.md).
void c_core_jdg_analog_output_param(void) {}
void c_core_output_board_init_data(void) {}
void c_core_set_analog_output_key_change(void) {}
void c_core_set_analog_output(int, int, int) {}

std::vector<AnalogLineSelCall> analog_line_sel_calls;

namespace {
// Only the latest calls are kept, so the record never grows in a long run.
void keep(const AnalogLineSelCall &c)
{
    const std::size_t KEPT = 64;
    if (analog_line_sel_calls.size() >= KEPT)
        analog_line_sel_calls.erase(analog_line_sel_calls.begin());
    analog_line_sel_calls.push_back(c);
}
}  // namespace

int c_core_analog_output_line_sel(short window, short on_off)
{
    keep({window, false, on_off});
    return 0;
}

int c_core_analog_output_line_sel_value(short window, short line)
{
    keep({window, true, line});
    return 0;
}
