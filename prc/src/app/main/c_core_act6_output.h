#pragma once
// Analog output units in the output slots 4 and 5: which input each one
// shows (a fixed source, or the active window's input), the mother board's
// selectors, the unit's input, format and line-select registers.

// Start-up: a fixed source that no fitted input can give is moved to one
// that can (0 when none can).
void c_core_jdg_analog_output_param(void);
// Start-up: both units forget their input; both selectors programmed. 0.
int c_core_output_board_init_data(void);
// Re-routes the units that follow the active window.
void c_core_set_analog_output_key_change(void);
// Routes the input of (slot, link) after its format changed (fact 0: the
// units that show it), or the unit of output slot `slot` (fact non-zero).
int c_core_set_analog_output(int fact, int slot, int link);

// The line select (on_off 0x1000 on) and the selected line of the window's
// input on the units that show it; only for the active window. 0 or -1.
int c_core_analog_output_line_sel(short window, short on_off);
int c_core_analog_output_line_sel_value(short window, short line);

// The unit's own steps (c_core_act6_output_sub.cpp).

// Routing code of output slot 4 or 5 (0: nothing to route).
int c_core_sel_analog_output(short out_slot);
// The routing code of the active window's input, as a unit following the
// active window routes it.
int c_core_active_analog_output_code(void);
// The input (slot, link) a routing code carries; false for none.
bool c_core_route_source(int code, short *slot, short *link);
// A fixed source (slot x 3 + kind) that the fitted inputs can give: kept
// when its slot can, else the same slot's other kind, else the first slot
// that can give either, else 0.
int c_core_fitted_fixed_source(int source);
// The mother board's selector of the output slot; 0 or -1.
int c_core_set_mother_output_data(short out_slot);
// Programs the unit's input from (slot, link): 0 programmed or unchanged,
// -1 otherwise (unlocked, a bus failure, or a register that never read back).
int c_core_input_format(short slot, short link, short out_slot);
// Switches the unit's input off and forgets it (no routable source).
int c_core_output_input_off(short out_slot);
// The unit's output format bit; 0 or -1.
int c_core_matrix(short out_slot);
// Both units forget the input last programmed.
void c_core_output_forget_inputs(void);
// Writes a unit register and reads it back, up to five rounds: 0 when it
// reads back right, 1 when it never did, -1 after a failure that the
// message names (a failed write only ends the round when `write_ends`).
int c_core_output_put_verified(unsigned long addr, unsigned short value, const char *write_msg, bool write_ends,
                               const char *read_msg);
// A unit register (o 4 or 5, offset from 0x100 on) and its base.
unsigned long c_core_output_base(short out_slot);
