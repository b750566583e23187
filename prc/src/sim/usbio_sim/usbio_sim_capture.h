#pragma once
// The platform board's capture engine and XGA picture memory.

#include <cstdint>
#include <string>
#include <vector>

struct sim_dev;

// The live 1024 x 768 picture (4 bytes a pixel: red, green, blue, 0; rows
// from the top) that a capture request copies into the picture memory, and
// how many reads of the status register pass before a capture completes.
struct sim_capture {
    std::vector<uint8_t> live;
    int reads = 1;        // reads of the status register until a capture completes; -1 never
    int pending = -1;     // reads left of the capture under way; -1 none
};

#define SIM_XGA_MEMORY 0x6000000u
#define SIM_XGA_BYTES  (1024u * 768u * 4u)

// The power-on state: colour bars, captures complete on the first read.
void sim_cap_reset(sim_dev &dev);
void sim_cap_answered(sim_dev &dev, uint32_t addr, uint32_t size);
void sim_cap_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);

// Commands "xga PATTERN|FILE" and "capture never|N"; `apply` false only checks.
std::string sim_cap_cmd_xga(sim_dev &dev, const std::vector<std::string> &a, bool apply);
std::string sim_cap_cmd_capture(sim_dev &dev, const std::vector<std::string> &a, bool apply);
