#pragma once
// The MPEG units (type 6): a board that starts at once, answers the read
// requests of c_core from a transport stream loaded from a file, and
// reassembles that stream's sections itself.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "usbio_dev.h"

struct sim_dev;

// What a loaded transport stream holds: its PIDs, the first packet of each
// and the sections of each PID (the first of every table id, extension and
// section number).
struct sim_ts {
    std::set<uint16_t> pids;
    std::map<uint16_t, std::vector<uint8_t>> first_packet;
    std::map<uint16_t, std::vector<std::vector<uint8_t>>> sections;
    std::map<uint16_t, uint32_t> packets;  // packets of each PID
    uint32_t total = 0;                    // packets of the stream
    uint32_t packet_size = 188;            // 188, or 204 with the ISDB-T information after each packet
    std::vector<uint8_t> iip;              // the last IIP packet (PID 0x1FF0) and the 8 bytes after it
};

struct sim_mpeg {
    uint16_t version[3] = {0x0121, 0x0102, 0x0110};  // FPGA, CPU(D), CPU(A): registers 0, 2, 4
    bool loaded = false;                           // a stream is present (TS sync)
    uint32_t rate = 0;                             // the declared TS rate, bit/s
    bool rates_held = false;                       // bit-rate requests go unanswered
    sim_ts ts;
};

struct sim_mpeg_state {
    sim_mpeg unit[USBIO_IVL_SLOTS];
};

void sim_mpeg_plugged(sim_dev &dev, int pos, uint16_t id);
// The value a read of an MPEG unit's register answers; false for any other.
bool sim_mpeg_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value);
void sim_mpeg_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// The control command `mpeg SLOT version F D A` / `mpeg SLOT ts FILE` /
// `mpeg SLOT ts none` / `mpeg SLOT rate BPS` / `mpeg SLOT rate hold`; apply false only checks it.
std::string sim_mpeg_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
// Reads a transport stream of 188-byte packets, or of 204-byte ones (a
// broadcast TS: 16 bytes of ISDB-T information after each packet); false
// when the file cannot be read or holds no packet.
bool sim_ts_load(const std::string &path, sim_ts &ts);
