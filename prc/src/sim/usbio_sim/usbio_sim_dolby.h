#pragma once
// The Dolby decoder module an audio unit (types 3 and 7) may carry: its
// presence and start-up, its serial port with the framed command protocol,
// and its metadata FIFO.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "usbio_dev.h"

struct sim_dev;

#define SIM_DOLBY_SUBSET 138

struct sim_dolby {
    bool fitted = false;        // board status 0x200 bit 8
    int ready_polls = 0;        // status reads after the reset's release before 0x058 bit 8 reads 1
    int polls = 0;              // ... seen so far
    // Serial port: the bytes of the exchange being received, the bytes
    // queued for the host (one taken on each 0xFF strobe), a get's reply
    // waiting to be asked for, the last frame accepted.
    std::vector<uint8_t> in;
    std::deque<uint8_t> out;
    std::vector<uint8_t> reply;
    bool reply_ready = false;
    std::vector<uint8_t> last_frame;
    std::map<int, uint16_t> settings;  // funckey << 8 | command: value set
    uint16_t version = 0x0102;
    uint16_t crc[2] = {0, 0};          // Dolby E, Dolby Digital CRC error counts
    std::string text[8];               // programme description texts
    // Metadata FIFO: the subset, delivered from `next`; a `stuck` FIFO
    // ignores its resets.
    uint8_t subset[SIM_DOLBY_SUBSET]{};
    bool loaded = false, stuck = false;
    int next = 0;
    int resets = 0;
};

// Position `pos` took a new unit: no module.
void sim_dolby_plugged(sim_dev &dev, int pos);
// The value a read of a module register answers; false for any other register.
bool sim_dolby_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value);
// A read answered (the metadata FIFO moves on).
void sim_dolby_answered(sim_dev &dev, uint32_t addr, uint32_t size);
void sim_dolby_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
