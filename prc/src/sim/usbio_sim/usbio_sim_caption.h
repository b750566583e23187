#pragma once
// The caption decoders of the SDI units (type 1): the words a decoder
// delivers for a display window, played into the caption area of the link's
// record (data words 40-59: byte 0 the number of byte pairs, bits 4-5 of
// byte 1 the window, then at most 19 pairs) one block at a time.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "usbio_dev.h"

struct sim_dev;

struct sim_cc_link {
    // What the link carries on line 21: byte pairs of field 1 or 2 (parity
    // removed), or words already as a decoder delivers them (`raw`), each
    // for a display window's decoder.
    struct Pair {
        uint8_t window, field;
        bool raw;
        uint8_t first, second;
    };
    std::deque<Pair> queued;  // pairs not yet sent
    bool playing = false;     // the caption area holds bytes of the last block
    // Per field: the data channel (0 or 1) the last control pair named,
    // whether each channel is in text mode, and whether an XDS packet runs.
    uint8_t channel[2] = {};
    bool text[2][2] = {};
    bool xds[2] = {};
};

// The ARIB caption capture of a link: a ring of 2048 caption words and a
// ring of 21 time-code entries (low word, high word, byte address of the data
// word the entry belongs to). The data pointer register holds the byte
// address of the last word written, the time-code pointer that of the newest
// entry; a reset (control 2) empties both, leaving entry 0 as the newest.
struct sim_arib_link {
    uint32_t words = 0;  // words written since the reset
    int newest = 0;      // newest time-code entry
};

struct sim_cc_state {
    sim_cc_link link[USBIO_IVL_SLOTS][2];
    sim_arib_link arib[USBIO_IVL_SLOTS][2];
};

// The byte pairs of a Scenarist SCC file, parity removed (first byte high).
// False when the file cannot be read or holds a word that is not four hex
// digits.
bool sim_scc_pairs(const std::string &path, std::vector<uint16_t> &pairs);
// The control command `cc SLOT A|B WINDOW scc FILE [f2]` (line 21 of field
// 1, or 2, which the window's decoder filters by its select register) /
// `cc SLOT A|B WINDOW bytes HEX...` (bytes as the decoder delivers them);
// apply false only checks it.
std::string sim_cc_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
// The control command `arib SLOT A|B tc HH:MM:SS:FF` (a time-code entry for
// the next word) / `arib SLOT A|B words HEX...` (caption words appended).
std::string sim_arib_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
// A register write that may be an ARIB capture control.
void sim_arib_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// The caption areas of the next block.
void sim_cc_tick(sim_dev &dev);
void sim_cc_plugged(sim_dev &dev, int pos);
