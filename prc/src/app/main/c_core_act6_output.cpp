/*
 * Keeps the analog output units in slots 4 and 5 on the right input, format and line. A routing
 * pass turns a unit's settings into a routing code and the code into an input slot and link, then
 * programs the unit's input before the mother board's selector. Start-up drops the remembered
 * inputs and restores the registers from the settings in last_mem; later calls re-route units or
 * write their line-select registers. A line change shown on a fixed-mode unit is stored in those
 * settings, so start-up can restore it.
 */
#include "c_core_act6_output.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

const int OUTPUT_ON = 0x1000;
const unsigned long LINE_REG = 0x108, FORMAT_REG = 0x102;

T_ALO_CONFIG &config(short o) { return last_mem->lstConfigOutput[o - 4].pstAloConfig; }
bool analog_output(short o) { return c_core_act_aud_get_id_all(o) == BOARD_ALO; }
bool active_window(short w) { return w >= 0 && w <= 3 && w == last_mem->lstPanel.displayNo; }

void print_slot(const char *format, short o)
{
    printf(format, o + 1);
}

// A unit starts as its store says: the routing writes the output format
// only for a routed input, and the line steps write the line select and line
// number of a fixed-mode unit only for the active window.
void restore_unit(short o)
{
    const T_ALO_CONFIG &c = config(o);
    if (c.opeMode != 0) {
        c_core_matrix(o);
        return;
    }
    char msg[64];
    snprintf(msg, sizeof msg, "ERROR!:c_core_output_board_init_data():SLOT-%d\n", o + 1);
    // For example, outFmt 1 with lineSelectFix 0 gives 0x101, and outFmt 0 with lineSelectFix 1
    // gives 0.
    const uint16_t format = (uint16_t)((c.outFmt != 0 ? 1 : 0) | (c.lineSelectFix == 0 ? 0x100 : 0));
    // A format that never reads back (result 1) still lets the line number be written; only a bus
    // failure (-1) skips it.
    if (c_core_output_put_verified(c_core_output_base(o) + FORMAT_REG, format, msg, true, msg) >= 0)
        c_core_output_put_verified(c_core_output_base(o) + LINE_REG, (uint16_t)c.lineValueFix, msg, true, msg);
}

}  // namespace

int c_core_set_analog_output(int fact, int slot, int link)
{
    for (short o = 4; o <= 5; o++) {
        // A non-zero fact picks one unit: slot 4 means output slot 4, and any other value means
        // slot 5.
        if (fact != 0 && o != (slot == 4 ? 4 : 5))
            continue;
        if (!analog_output(o))
            continue;
        const int code = c_core_sel_analog_output(o);
        short s = 0, j = 0;
        // This comes before the slot and link are compared, so with fact 0 a unit that has nothing
        // to route is switched off even when the call is about another input.
        if (!c_core_route_source(code, &s, &j)) {
            c_core_output_input_off(o);
            continue;
        }
        if (fact == 0 && (slot != s || link != j))
            continue;
        // A failure here leaves the selector and the format bit as they were. An unchanged input
        // returns 0, so a forced call still reaches c_core_matrix.
        if (c_core_input_format(s, j, o) != 0)
            continue;
        c_core_set_mother_output_data(o);
        if (fact != 0)
            c_core_matrix(o);
    }
    return 0;
}

void c_core_set_analog_output_key_change(void)
{
    for (short o = 4; o <= 5; o++)
        if (analog_output(o) && config(o).opeMode == 1)
            c_core_set_analog_output(1, o, 0);
}

int c_core_output_board_init_data(void)
{
    c_core_output_forget_inputs();
    for (short o = 4; o <= 5; o++) {
        // A slot without an analog board has routing code 0, which clears its selector.
        c_core_set_mother_output_data(o);
        if (analog_output(o))
            restore_unit(o);
    }
    return 0;
}

void c_core_jdg_analog_output_param(void)
{
    for (short o = 4; o <= 5; o++) {
        if (!analog_output(o) || config(o).opeMode != 0)
            continue;
        // Through the reference the fallback replaces the stored source, so later routing uses it
        // too.
        int16_t &k = config(o).opeModeSelFix;
        k = (int16_t)c_core_fitted_fixed_source(k);
    }
}

namespace {

// The line-select word of each unit that shows the active window's input;
// a unit showing another input keeps its fixed-mode word, or ends the call
// in active-window mode.
template <class Word>
int line_select_units(unsigned long reg, const char *write_msg, const char *read_msg, Word word)
{
    const int active = c_core_active_analog_output_code();
    for (short o = 4; o <= 5; o++) {
        if (!analog_output(o))
            continue;
        const bool shown = c_core_sel_analog_output(o) == active;
        if (!shown && config(o).opeMode != 0)
            return -1;
        // Valid words are cut to 16 bits and lie in 0 to 0xFFFF, so a negative value can only mean
        // a failed register read.
        int v = word(o, shown);
        if (v < 0) {
            print_slot(read_msg, o);
            return -1;
        }
        char wm[96], rm[96];
        snprintf(wm, sizeof wm, write_msg, o + 1);
        snprintf(rm, sizeof rm, read_msg, o + 1);
        // A register that never reads back (1) ends the call as well, so a failure on slot 4
        // leaves slot 5 unwritten.
        if (c_core_output_put_verified(c_core_output_base(o) + reg, (unsigned short)v, wm, true, rm) != 0)
            return -1;
    }
    return 0;
}

}  // namespace

int c_core_analog_output_line_sel_value(short window, short line)
{
    if (!active_window(window))
        return 0;
    return line_select_units(LINE_REG, "ERROR!:c_core_line_sel_value():SLOT-%d\n",
                             "ERROR!:c_core_line_sel_value():SLOT-%d[4]\n", [line](short o, bool shown) {
                                 T_ALO_CONFIG &c = config(o);
                                 if (!shown)
                                     return (int)(uint16_t)c.lineValueFix;
                                 // A fixed-mode unit keeps the line for later calls made while the
                                 // active window shows another input.
                                 if (c.opeMode == 0)
                                     c.lineValueFix = line;
                                 return (int)(uint16_t)line;
                             });
}

int c_core_analog_output_line_sel(short window, short on_off)
{
    if (!active_window(window))
        return 0;
    return line_select_units(
        FORMAT_REG, "ERROR!:c_core_analog_output_line_sel():SLOT-%d\n",
        "ERROR!:c_core_analog_output_line_sel():SLOT-%d[4]\n", [on_off](short o, bool shown) {
            T_ALO_CONFIG &c = config(o);
            bool on;
            if (shown) {
                on = on_off == OUTPUT_ON;
                // The stored flag is inverted: 0 means on.
                if (c.opeMode == 0)
                    c.lineSelectFix = on ? 0 : 1;
            } else {
                on = c.lineSelectFix == 0;
            }
            // Only bit 0, the output format, survives from the register: 1 read with the line
            // select on gives 0x101. c_core_matrix does the reverse and keeps bit 0x100.
            uint32_t current = 0;
            if (io_read(IO_AREA_IMAGE_RD, (uint32_t)(c_core_output_base(o) + FORMAT_REG), 2, &current, 0) < 0)
                return -1;
            return (int)((current & 1) | (on ? 0x100 : 0));
        });
}

// ---- the parameter handlers (index: output 0 or 1) ----

int act_alo_out_fmt(short output, GUI_MSG_UNI *)
{
    if (output == 0 || output == 1)
        c_core_set_analog_output(1, output + 4, 0);
    return 0;
}
