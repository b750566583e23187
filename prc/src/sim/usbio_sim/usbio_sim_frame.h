#pragma once
// The frame-capture memory of each link of an SDI unit: its register block
// (link A at +0xA000 of the unit's window, link B at +0xA800), the frame it
// takes from its generator on a capture command, the chunks it moves
// through the data port (+0x700B000) and the error frame it keeps while
// capture on error is armed.

#include <cstdint>
#include <string>
#include <vector>

#include "usbio_dev.h"

struct sim_dev;

enum { SIM_FRAME_BARS, SIM_FRAME_FLAT, SIM_FRAME_ABSENT };

struct sim_frame_link {
    int source = SIM_FRAME_BARS;  // what a capture takes
    uint16_t y = 64, cb = 512, cr = 512;  // the flat colour
    bool error = false;           // the link sees an error
    bool armed = false;           // capture on error armed
    std::vector<uint8_t> memory;  // 16-bit little-endian sample words
};

struct sim_frame_state {
    sim_frame_link link[USBIO_IVL_SLOTS][2];
};

// An SDI unit plugged into input slot `pos`: both memories present and empty.
void sim_frame_plugged(sim_dev &dev, int pos, uint16_t id);
void sim_frame_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// Command `frame SLOT A|B absent|bars|error|Y CB CR`; apply false: check only.
std::string sim_frame_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
