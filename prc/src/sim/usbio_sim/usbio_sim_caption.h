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
    struct Byte {
        uint8_t window, value;
    };
    std::deque<Byte> queued;  // bytes not yet sent
    bool playing = false;     // the caption area holds bytes of the last block
};

struct sim_cc_state {
    sim_cc_link link[USBIO_IVL_SLOTS][2];
};

// The decoder words of a Scenarist SCC file, parity removed, as caption
// bytes (low byte first): a control pair one word (first byte high), each
// printable byte one word, padding dropped. False when the file cannot be
// read or holds a word that is not four hex digits.
bool sim_scc_bytes(const std::string &path, std::vector<uint8_t> &bytes);
// The control command `cc SLOT A|B WINDOW scc FILE` / `cc SLOT A|B WINDOW
// bytes HEX...`; apply false only checks it.
std::string sim_cc_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
// The caption areas of the next block.
void sim_cc_tick(sim_dev &dev);
void sim_cc_plugged(sim_dev &dev, int pos);
