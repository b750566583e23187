#pragma once
// The composite input units (types 5 and 34) and the analog output units
// (type 8): their behaviour beyond plain register memory.

#include <cstdint>

#include "usbio_dev.h"

struct sim_dev;

// A composite unit: the standard its decoder detects, the external
// reference's sync, the SC-H components it measures and its 64-word
// calibration EEPROM.
struct sim_composite {
    bool pal = false;          // detected standard (register 22 bit 0 with detection on)
    bool no_ref_sync = false;  // register 24 bit 2
    uint16_t cb = 0, cr = 0;   // 10-bit SC-H components (registers 118, 120 while 116 bit 0 is set)
    bool rom_readonly = false; // writes and erases do not take
    uint16_t rom[64]{};
};

struct sim_cs_state {
    sim_composite unit[USBIO_IVL_SLOTS];
    int analog_out_wrong[2] = {-1, -1};  // offset (0x100-0x108) whose reads answer wrong, per position 4, 5
};

// A unit plugged into position `pos`: its power-on state.
void sim_cs_plugged(sim_dev &dev, int pos, uint16_t id);
// The value a read of a composite or analog output register answers;
// false for any other register.
bool sim_cs_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value);
void sim_cs_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// The unit's status words in its interval area: locked on the standard it
// detects, or no signal.
void sim_cs_signal(sim_dev &dev, int slot, bool locked);
