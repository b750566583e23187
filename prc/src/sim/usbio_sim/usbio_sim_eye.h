#pragma once
// The eye-pattern and jitter units (types 4, 9 and 11): their busy bits
// that clear some reads after being set, and their EEPROM.

#include <cstdint>
#include <string>
#include <vector>

#include "usbio_dev.h"

struct sim_dev;

// A busy field of a register: set by a write (or by the unit), it reads set
// for a few reads and then clear, unless held.
struct sim_eye_busy {
    uint16_t bits = 0;     // the bits now set
    int reads_left = 0;    // reads that still show them
    bool held = false;     // they never clear
};

enum { SIM_EYE_MEAS, SIM_EYE_JIT, SIM_EYE_PORT, SIM_EYE_AD, SIM_EYE_ROM, SIM_EYE_BUSY_KINDS };

struct sim_eye_unit {
    mutable sim_eye_busy busy[SIM_EYE_BUSY_KINDS];  // 274, 310, 496, 502, 320
    bool rom_enabled = false;
    uint16_t rom[256]{};                            // 16-bit words, 0xFFFF erased
};

struct sim_eye_state {
    sim_eye_unit unit[USBIO_IVL_SLOTS];
};

// A unit plugged into position `pos`: its power-on state.
void sim_eye_plugged(sim_dev &dev, int pos, uint16_t id);
// The value a read of an eye unit's register answers; false for any other register.
bool sim_eye_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value);
void sim_eye_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// Command `eye SLOT hold REG|ready|eeprom WORD VALUE`; apply false: check only.
std::string sim_eye_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
