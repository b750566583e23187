// The platform board's capture engine: the capture status register 0x10
// reads bits 8, 12 and 14 clear (idle); a capture request (0x12 <- 0x2000)
// copies the live picture into the XGA picture memory at 0x6000000 and sets
// status bit 13 once the status register has been read `reads` times; the
// acknowledge (0x12 bit 14) clears bit 13 again. The picture memory itself
// is plain bus memory, which block transfers read and write.

#include "usbio_sim_capture.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "usbio_sim.h"

namespace {

const uint32_t STATUS = USBIO_BUS_IMAGE + 0x10, CTRL = USBIO_BUS_IMAGE + 0x12;
const uint32_t BUSY = 0x100 | 0x1000 | 0x4000, DONE = 0x2000, REQUEST = 0x2000, ACK = 0x4000;
const int WIDTH = 1024, HEIGHT = 768;

void set_status(sim_dev &dev, uint32_t clear, uint32_t set)
{
    const uint32_t v = sim_reg_read(dev.bus, STATUS, 2);
    sim_reg_write(dev.bus, STATUS, 2, (v & ~clear) | set);
}

void complete(sim_dev &dev)
{
    dev.capture.pending = -1;
    sim_bus_write(dev.bus, SIM_XGA_MEMORY, dev.capture.live.data(), dev.capture.live.size());
    set_status(dev, 0, DONE);
}

// A pattern by name: "bars" (eight 75 % colour bars over a grey ramp in the
// lowest quarter), "black", or "ramp" (red across, green down, blue 0x80).
bool pattern(const std::string &name, std::vector<uint8_t> &out)
{
    static const uint8_t BARS[8][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                       {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};
    if (name != "bars" && name != "black" && name != "ramp")
        return false;
    out.assign(SIM_XGA_BYTES, 0);
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++) {
            uint8_t *px = &out[4 * ((size_t)y * WIDTH + x)];
            if (name == "bars" && y < HEIGHT * 3 / 4) {
                px[0] = BARS[x / 128][0], px[1] = BARS[x / 128][1], px[2] = BARS[x / 128][2];
            } else if (name == "bars") {
                px[0] = px[1] = px[2] = (uint8_t)(x / 4);
            } else if (name == "ramp") {
                px[0] = (uint8_t)(x / 4), px[1] = (uint8_t)(y / 3), px[2] = 0x80;
            }
        }
    return true;
}

}  // namespace

void sim_cap_reset(sim_dev &dev)
{
    dev.capture = sim_capture{};
    pattern("bars", dev.capture.live);
}

void sim_cap_answered(sim_dev &dev, uint32_t addr, uint32_t size)
{
    if (addr != STATUS || size != 2 || dev.capture.pending < 0)
        return;
    if (--dev.capture.pending <= 0)
        complete(dev);
}

void sim_cap_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    if (addr != CTRL || size != 2)
        return;
    if (value & ACK) {
        set_status(dev, BUSY | DONE, 0);
    } else if (value == REQUEST) {
        dev.capture.pending = dev.capture.reads;
        if (dev.capture.reads == 0)
            complete(dev);
    }
}

std::string sim_cap_cmd_xga(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    std::vector<uint8_t> live;
    if (!pattern(a[1], live)) {
        std::ifstream f(a[1], std::ios::binary);
        live.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (!f.is_open())
            return "error no pattern or file \"" + a[1] + "\" (bars, black, ramp, or a file of 1024 x 768 words)";
        if (live.size() != SIM_XGA_BYTES)
            return "error " + a[1] + " holds " + std::to_string(live.size()) + " bytes, not " +
                   std::to_string(SIM_XGA_BYTES);
    }
    if (apply)
        dev.capture.live.swap(live);
    return "ok";
}

std::string sim_cap_cmd_capture(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    int reads = -1;
    if (a[1] != "never") {
        char *end;
        errno = 0;
        const long n = strtol(a[1].c_str(), &end, 10);
        if (a[1].empty() || *end || errno || n < 0 || n > 100000)
            return "error bad reads \"" + a[1] + "\" (never, or 0..100000)";
        reads = (int)n;
    }
    if (apply)
        dev.capture.reads = reads;
    return "ok";
}
