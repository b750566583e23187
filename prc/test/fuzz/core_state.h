#pragma once
// c_core's state for a fuzz target: every segment in process memory that the
// address sanitizer watches, its queues private, the instrument up and
// running on its default settings, and a thread that plays the USB I/O
// helpers so that c_core's waits end at once. Register reads, writes and
// block reads reach the target's board (below); what c_core sends elsewhere
// is taken by drain(). The code is in core_state.cpp, compiled once for all
// the targets.

#include <sys/ipc.h>
#include <sys/msg.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QD_Error.h"
#include "QD_closed_caption_sub.h"
#include "c_core.h"
#include "c_core_init_lastmem.h"
#include "c_core_ipc.h"
#include "c_core_usbio.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "usb_mng.h"

namespace core_state {

// The board behind the helpers: what a register read answers, what a
// register write does and what a block read of the image copies in, each
// given the offset in the register image. Set before start().
struct Board {
    uint32_t (*read)(uint32_t addr) = nullptr;
    void (*write)(uint32_t addr, uint32_t value) = nullptr;
    void (*block_read)(uint32_t addr, uint32_t len) = nullptr;
};
extern Board board;

// What c_core sent meanwhile: the sandbox's queue limit holds what one input
// makes c_core send.
void drain(void);

// The state every target starts from; c_core's lines go to /dev/null
// unless CORE_FUZZ_VERBOSE is set. By default a request the helpers leave
// out fails its wait at once.
void start(int reply_timeout_ms = 1);

// The register image's word at a bus offset (0 outside the image).
uint32_t image_word(uint32_t addr);
// Bytes into the image at a bus offset, two per register, the even byte in
// the upper half, as a board's capture area holds them.
void put_bytes(uint32_t addr, const uint8_t *b, size_t n);

// Takes the parts of an input in turn: each a two-byte length (at most
// `max`) and that many bytes, cut short at the input's end.
class Parts {
public:
    Parts(const uint8_t *data, size_t size) : at(data), end(data + size) {}
    size_t next(size_t max, const uint8_t **part)
    {
        size_t n = 0;
        if (end - at >= 2) {
            n = (size_t)(at[0] << 8 | at[1]) % (max + 1);
            at += 2;
        }
        n = n < (size_t)(end - at) ? n : (size_t)(end - at);
        *part = at;
        at += n;
        return n;
    }

private:
    const uint8_t *at, *end;
};

// Input slot `slot` holds a unit of board id `id`.
inline void plug(int slot, int16_t id) { last_mem->lstBoadId.idSlot[slot] = last_mem->lstRealBoadId.idSlot[slot] = id; }

// A board that answers every request: c_core's waits get a long bound.
const int ANSWERED_MS = 5000;

// The state every target starts from, with a unit of board id `id` in
// input slot `slot` whose register reads answer the register image.
void start_on_image(int slot, int16_t id);

// A copy of some bytes of c_core's state, put back before each input.
class Saved {
public:
    void keep(uint8_t *at, size_t size);
    void keep_store();
    void keep_control();
    void restore() const;

private:
    struct Part {
        uint8_t *at;
        std::vector<uint8_t> bytes;
    };
    std::vector<Part> parts;
};

}  // namespace core_state
