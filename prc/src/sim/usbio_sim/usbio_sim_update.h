#pragma once
// The sub-CPU's update node: the bridge's sub-CPU before its firmware runs.
// It takes the writer program and the firmware by c_core's byte protocol
// and answers each step with one reply.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

// Firmware bytes the sub-CPU writes per block; it confirms each block.
#define SIM_UPDATE_BLOCK 1024

struct sim_update {
    enum { START, CLOCK, WRITER_SIZE, WRITER, WRITER_END, FIRMWARE_SIZE, FIRMWARE, DONE } step = START;
    std::vector<uint8_t> in;       // bytes of the step so far
    uint32_t need = 1;             // bytes the step takes
    std::deque<std::vector<uint8_t>> replies;  // each one is read on its own
    FILE *log = nullptr;           // one line per step taken
};

// Takes bytes c_core wrote to the node.
void sim_update_feed(sim_update &u, const uint8_t *p, size_t n);
