#pragma once
// The MPEG units (type 6): a board that starts at once, plays a transport
// stream loaded from a file a stretch per analysis cycle, answers the read
// requests of c_core from what it measured there, and reassembles the
// stream's sections itself.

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
    uint32_t packet_size = 188;            // 188, or 204 with the ISDB-T information after each packet
    std::vector<uint8_t> iip;              // the last IIP packet (PID 0x1FF0) and the 8 bytes after it
    std::vector<uint8_t> bytes;            // the stream as the board plays it
    // What the first MPEG-2 video sequence header of the stream's PES PIDs
    // tells, as the board's video-format (2052) and chroma (2116) registers
    // read it; -1 when no PID carries one.
    int video_format = -1, chroma = -1;
};

// What the board measured on the last stretch of the stream it played.
struct sim_stretch {
    std::map<uint16_t, uint32_t> packets;     // packets of each PID
    std::set<uint16_t> continuity;            // PIDs with a continuity-count error
    uint32_t total = 0;                       // packets of the stretch
    uint16_t level12 = 0;                     // error bits that follow from the bytes (2064)
    uint16_t pcr = 0;                         // and those of the PCR error word (2078)
    double ave[5] = {}, max[5] = {};          // repetition periods (s) of NIT, CAT, PAT, PMT, PCR
};

// Where the playing board stands between stretches: the byte it plays
// next, the last continuity count of each PID, the time (bit count) of
// each timed item's last occurrence.
struct sim_player {
    size_t at = 0;
    uint64_t bits = 0;  // bits played since the stream was loaded
    std::map<uint16_t, int> cc;
    std::map<uint16_t, uint64_t> last_seen;  // PID or PCR item -> bit time of its last occurrence
    int bad_syncs = 0, good_syncs = 0;       // consecutive packets off and on the 0x47 rhythm
    bool sync_lost = false;
};

struct sim_mpeg {
    uint16_t version[3] = {0x0121, 0x0102, 0x0110};  // FPGA, CPU(D), CPU(A): registers 0, 2, 4
    bool loaded = false;                           // a stream is present (TS sync)
    uint32_t rate = 0;                             // the declared TS rate, bit/s
    bool rates_held = false;                       // bit-rate requests go unanswered
    sim_ts ts;
    sim_player player;
    sim_stretch stretch;
    uint16_t request = 0;                          // the last write to the request register
    uint16_t from_bytes[2] = {0, 0};               // bits of 2064 and 2078 the last stretch set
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
