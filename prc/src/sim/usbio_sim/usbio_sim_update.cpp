// The sub-CPU's side of the firmware load: start, clock set-up, the writer
// program with its check byte, the end poll, then the firmware, confirmed
// block by block and ended with 0x55.

#include "usbio_sim_update.h"

namespace {

// Walks through the firmware load one step at a time, from the start byte to the final 0x55.
// sim_update_feed gathers bytes until the step has the number it needs, then take() checks them,
// queues the replies and calls next() to set up the following step. A step answered with NAK still
// leads on to the next one.
const uint8_t ACK = 0xAA, NAK = 0xEE, WRITTEN = 0x06, FINISHED = 0x55;

void reply(sim_update &u, uint8_t b) { u.replies.push_back({b}); }

// Clears the collected bytes and replaces `need`, so take() must finish with both before calling
// it.
void next(sim_update &u, int step, uint32_t need)
{
    u.step = (decltype(u.step))step;
    u.need = need;
    u.in.clear();
}

uint32_t big_endian(const std::vector<uint8_t> &v)
{
    uint32_t n = 0;
    for (uint8_t b : v)
        n = n << 8 | b;
    return n;
}

void note(const sim_update &u, const char *fmt, unsigned long a)
{
    if (u.log) {
        fprintf(u.log, fmt, a);
        fflush(u.log);
    }
}

// One complete step.
void take(sim_update &u)
{
    switch (u.step) {
    case sim_update::START:
        reply(u, u.in[0] == 0x55 ? ACK : NAK);
        next(u, sim_update::CLOCK, 4);
        break;
    case sim_update::CLOCK:
        reply(u, u.in == std::vector<uint8_t>{0x09, 0x60, 0x01, 0x01} ? ACK : NAK);
        next(u, sim_update::WRITER_SIZE, 2);
        break;
    case sim_update::WRITER_SIZE: {
        const uint32_t size = big_endian(u.in);
        reply(u, ACK);
        // One byte more than the announced size, for the check byte: 02 00 gives 512, so 513 are
        // awaited.
        next(u, sim_update::WRITER, size + 1);
        break;
    }
    case sim_update::WRITER: {
        uint8_t sum = 0;
        // The check byte brings the 8-bit sum to zero: 10 and 20 need D0, as 0x100 wraps to 0.
        for (uint8_t b : u.in)
            sum += b;
        note(u, "update: writer %lu bytes\n", u.in.size() - 1);
        reply(u, sum == 0 ? ACK : NAK);
        next(u, sim_update::WRITER_END, 1);
        break;
    }
    case sim_update::WRITER_END:
        reply(u, u.in[0] == 0x3A ? WRITTEN : NAK);
        next(u, sim_update::FIRMWARE_SIZE, 4);
        break;
    case sim_update::FIRMWARE_SIZE: {
        const uint32_t size = big_endian(u.in);
        reply(u, ACK);
        // Without firmware the load ends here, since a step that needs 0 bytes would never
        // complete in sim_update_feed.
        next(u, size ? sim_update::FIRMWARE : sim_update::DONE, size);
        if (!size)
            reply(u, FINISHED);
        break;
    }
    case sim_update::FIRMWARE:
        // One ACK per block begun, all queued once the whole firmware is in: 2500 bytes give
        // three.
        for (uint32_t done = 0; done < u.need; done += SIM_UPDATE_BLOCK)
            reply(u, ACK);
        reply(u, FINISHED);
        note(u, "update: firmware %lu bytes\n", u.need);
        next(u, sim_update::DONE, 1);
        break;
    case sim_update::DONE:
        break;
    }
}

}  // namespace

void sim_update_feed(sim_update &u, const uint8_t *p, size_t n)
{
    for (size_t i = 0; i < n && u.step != sim_update::DONE; i++) {
        u.in.push_back(p[i]);
        if (u.in.size() == u.need)
            take(u);
    }
}
