#pragma once
// The display board's per-window display-memory banks and 5-bar blocks, and
// the window layout that decides which banks a setting reaches.

#include <cstddef>
#include <cstdint>

// Window layout of the screen (`T_PANEL`), read at every call.
enum DispLayout { DISP_SINGLE, DISP_TWO, DISP_FOUR };
DispLayout disp_layout(void);

// Bank bases of window 0..3; 0, or -1 with nothing stored for another window.
int disp_addr_base(short window, unsigned long *addr);
int disp_addr_base_5bar(short window, unsigned long *addr);

// The input kind whose setter family (`c_core_act_sdi_*`, `_cs_*`,
// `_mpeg_*`) programs a window; the families share their code and differ in
// the names of their failure lines.
enum DispTwin { TWIN_SDI, TWIN_CS, TWIN_MPEG };
const char *disp_twin_name(DispTwin twin);  // "sdi", "cs", "mpeg"

// One 16-bit display-memory register of a window's bank (offset from the
// bank base); in the single layout the shown window's bank. 0 or -1.
int disp_mem_in(DispTwin twin, short window, unsigned long offset, unsigned long *data);
// Writes the register into the banks the layout gives; a window not shown
// writes nothing and returns 0. 0, or -1 at the first failing bank.
int disp_mem_out(DispTwin twin, short window, unsigned long offset, unsigned long *data);
int c_core_act_sdi_mem_in(short window, unsigned long offset, unsigned long *data);
int c_core_act_sdi_mem_out(short window, unsigned long offset, unsigned long *data);
// Resets the window's own display-memory bank. 0 or -1.
int c_core_act_sdi_mem_rst(short window);

// The format word, lock word and settings of an input slot's link as the
// display setup reads them: no format (0xFFFF), unlocked and the default
// settings for a slot outside 0..3 or a link outside 0..1.
struct CONFIG_INPUT_ST;
struct DispSlotInput {
    uint16_t ft;
    uint16_t lk;  // 0 locked
    const CONFIG_INPUT_ST &cfg;
};
DispSlotInput disp_slot_input(short slot, short link);

// One step of a chain and the line it prints when it fails (none when null);
// a chain runs its steps in order up to the first failure: its line, -1.
struct DispChainStep {
    int (*run)(short window);
    const char *failure;
};
int disp_run_chain(const DispChainStep *steps, size_t count, short window);
// The display-type steps of every mode, then the tables a waveform alone
// draws with (steps of each input kind's own setters).
int disp_chg_dep_os(const DispChainStep (&every)[3], const DispChainStep (&tables)[2], short window);

// The display-memory chains of the windows the layout shows (every window
// in the two- and four-window layouts), by the board type of each slot; of
// one SDI window: its configuration words, its 5-bar block, and the
// display-type dependent offsets, matrix, gains and tables.
int c_core_act_sdi_display_change(short window);
int c_core_act_sdi_set_mem_201(short window);
int c_core_act_sdi_set_mem_101(short window);
int c_core_act_sdi_chg_dep_os(short window);
