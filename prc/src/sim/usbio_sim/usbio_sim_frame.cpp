// The frame-capture memory of the SDI units. A capture (0x0100 to the
// command register) takes one 10-bit frame of the link's format in the
// instrument's sample layout: per line of the raster, 4 bytes a sample
// position (Y, then Cb at even and Cr at odd positions) for HD, 8 bytes a
// pair of words for SD (Cb or Cr, 0, Y, 0); the end registers then hold the
// frame's length - 2. With capture on error enabled (bit 4 of +0x04) the
// capture waits for an error on the link ("frame SLOT A|B error") and then
// raises status bits 9 and 10.

#include "usbio_sim_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "usbio_sim.h"

namespace {

const uint32_t STATUS = 0x00, CTRL0 = 0x02, CTRL1 = 0x04, ENDMON_L = 0x06, ENDMON_H = 0x08, STRACC_L = 0x0A,
               STRACC_H = 0x0C, ENDACC_L = 0x0E, ENDACC_H = 0x10;
const uint32_t PRESENT = 0x0001, CHUNK = 0x0020, TAKEN = 0x0200, ERROR_TAKEN = 0x0600, BACK = 0x2000;
const uint32_t DATA_PORT = 0x700B000, MEMORY_MAX = 0x2000000, CHUNK_MAX = 4096;

uint32_t window_of(int slot) { return USBIO_BUS_IMAGE + 0x80000 + 0x40000 * (uint32_t)slot; }
uint32_t block_of(int slot, int link) { return window_of(slot) + (link ? 0xA800 : 0xA000); }

bool sdi_slot(const sim_dev &dev, int slot)
{
    const uint32_t type = sim_reg_read(dev.bus, SIM_ID_REG(slot), 2) & 0x3F;
    return type == 0x01 || type == 0x0A;
}

uint32_t reg(const sim_dev &dev, int slot, int link, uint32_t r) { return sim_reg_read(dev.bus, block_of(slot, link) + r, 2); }
void set_reg(sim_dev &dev, int slot, int link, uint32_t r, uint32_t v) { sim_reg_write(dev.bus, block_of(slot, link) + r, 2, v); }
void status_bits(sim_dev &dev, int slot, int link, uint32_t clear, uint32_t set)
{
    set_reg(dev, slot, link, STATUS, (reg(dev, slot, link, STATUS) & ~clear) | set);
}
uint32_t pair(const sim_dev &dev, int slot, int link, uint32_t lo, uint32_t hi)
{
    return reg(dev, slot, link, hi) << 16 | reg(dev, slot, link, lo);
}

// The raster of a receiver status code (bits 10-14 of the link's status
// word): total words a line, total lines, SD layout.
struct Raster {
    uint8_t code;
    uint16_t hw, tl;
    bool sd;
};
const Raster RASTERS[] = {
    {0, 1650, 750, false},  {2, 3300, 750, false},  {4, 1980, 750, false},  {6, 3960, 750, false},
    {8, 4125, 750, false},  {10, 2200, 1125, false}, {11, 2200, 1125, false}, {12, 2640, 1125, false},
    {13, 2640, 1125, false}, {16, 2750, 1125, false}, {17, 2750, 1125, false}, {20, 2640, 1125, false},
    {22, 1716, 525, true},  {23, 1716, 525, true},  {24, 1728, 625, true},  {25, 1716, 525, true},
    {26, 1728, 625, true},  {27, 1716, 525, true},
};

const Raster *raster_of(const sim_dev &dev, int slot, int link)
{
    const uint8_t *rec = dev.ivl + slot * USBIO_IVL_SLOT_AREA + SIM_LINK_RECORD * link;
    const int code = (rec[4] << 8 | rec[5]) >> 10 & 0x1F;
    for (const Raster &r : RASTERS)
        if (r.code == code)
            return &r;
    return nullptr;
}

// 75 % colour bars, 10-bit Y, Cb, Cr.
const uint16_t BARS[8][3] = {{721, 512, 512}, {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
                             {251, 771, 817}, {204, 448, 848}, {111, 848, 481}, {64, 512, 512}};

void put(std::vector<uint8_t> &m, size_t at, uint16_t v)
{
    m[at] = (uint8_t)v;
    m[at + 1] = (uint8_t)(v >> 8);
}

// The link's frame from its generator into its memory; the end registers.
void take_frame(sim_dev &dev, int slot, int link)
{
    sim_frame_link &l = dev.frame.link[slot][link];
    const Raster *r = raster_of(dev, slot, link);
    const uint32_t length = r ? (uint32_t)r->hw * r->tl * 4 : 0;
    l.memory.assign(length, 0);
    if (r) {
        const int positions = r->sd ? r->hw / 2 : r->hw, bytes = r->sd ? 8 : 4;
        for (int line = 0; line < r->tl; line++)
            for (int x = 0; x < positions; x++) {
                const uint16_t *c = BARS[x * 8 / positions];
                const uint16_t y = l.source == SIM_FRAME_FLAT ? l.y : c[0];
                const uint16_t cb = l.source == SIM_FRAME_FLAT ? l.cb : c[1];
                const uint16_t cr = l.source == SIM_FRAME_FLAT ? l.cr : c[2];
                const size_t at = ((size_t)line * positions + x) * bytes;
                put(l.memory, at + (r->sd ? 4 : 0), y);
                put(l.memory, at + (r->sd ? 0 : 2), x % 2 ? cr : cb);
            }
    }
    const uint32_t end = length ? length - 2 : 0;
    set_reg(dev, slot, link, ENDMON_L, end & 0xFFFF);
    set_reg(dev, slot, link, ENDMON_H, end >> 16);
}

// One chunk through the data port: out of the memory in host-read mode,
// into it in host-write mode.
void move_chunk(sim_dev &dev, int slot, int link)
{
    sim_frame_link &l = dev.frame.link[slot][link];
    const uint32_t start = pair(dev, slot, link, STRACC_L, STRACC_H);
    const uint32_t end = pair(dev, slot, link, ENDACC_L, ENDACC_H);
    // Link B of a linked format moves in link A's mode.
    const uint32_t own = reg(dev, slot, link, CTRL1) & 3;
    const uint32_t mode = link == 1 && own != 1 && own != 3 ? reg(dev, slot, 0, CTRL1) & 3 : own;
    if (end < start || end + 2 - start > CHUNK_MAX || end + 2 > MEMORY_MAX)
        return;
    const uint32_t n = end + 2 - start, port = window_of(slot) + DATA_PORT;
    uint8_t chunk[CHUNK_MAX] = {};
    if (mode == 1) {
        if (start < l.memory.size())
            memcpy(chunk, l.memory.data() + start, std::min<size_t>(n, l.memory.size() - start));
        sim_bus_write(dev.bus, port, chunk, n);
    } else if (mode == 3) {
        sim_bus_read(dev.bus, port, chunk, n);
        if (l.memory.size() < end + 2)
            l.memory.resize(end + 2, 0);
        memcpy(l.memory.data() + start, chunk, n);
    }
}

void command(sim_dev &dev, int slot, int link, uint32_t v)
{
    sim_frame_link &l = dev.frame.link[slot][link];
    switch (v) {
    case 0x0001:
        if (l.source != SIM_FRAME_ABSENT)
            status_bits(dev, slot, link, 0, PRESENT);
        break;
    case 0x0010:
        move_chunk(dev, slot, link);
        status_bits(dev, slot, link, 0, CHUNK);
        break;
    case 0x0020:
        status_bits(dev, slot, link, CHUNK, 0);
        break;
    case 0x0100:
        if (reg(dev, slot, link, CTRL1) & 0x10) {
            l.armed = true;
            if (l.error) {
                take_frame(dev, slot, link);
                status_bits(dev, slot, link, 0, ERROR_TAKEN);
            }
        } else {
            take_frame(dev, slot, link);
            status_bits(dev, slot, link, 0, TAKEN);
        }
        break;
    case 0x0400:
    case 0x0A00:
        l.armed = false;
        status_bits(dev, slot, link, ERROR_TAKEN, 0);
        break;
    case 0x0800:
        status_bits(dev, slot, link, TAKEN, 0);
        break;
    case 0x2000:
        status_bits(dev, slot, link, 0, BACK);
        break;
    case 0x4000:
        status_bits(dev, slot, link, BACK, 0);
        break;
    default:
        break;
    }
}

bool number(const std::string &s, long &v)
{
    char *end;
    v = strtol(s.c_str(), &end, 0);
    return !s.empty() && *end == 0;
}

}  // namespace

void sim_frame_plugged(sim_dev &dev, int pos, uint16_t id)
{
    if (pos < 0 || pos >= USBIO_IVL_SLOTS)
        return;
    for (int link = 0; link < 2; link++) {
        dev.frame.link[pos][link] = sim_frame_link{};
        if (sdi_slot(dev, pos) && id != SIM_ID_EMPTY)
            set_reg(dev, pos, link, STATUS, PRESENT);
    }
}

void sim_frame_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    if (size != 2)
        return;
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        for (int link = 0; link < 2; link++)
            if (addr == block_of(slot, link) + CTRL0 && sdi_slot(dev, slot))
                command(dev, slot, link, value);
}

std::string sim_frame_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const char *usage = "error usage: frame SLOT A|B absent|bars|error|Y CB CR";
    long slot;
    if (!number(a[1], slot) || slot < 0 || slot >= USBIO_IVL_SLOTS)
        return "error bad slot \"" + a[1] + "\"";
    if (a[2] != "A" && a[2] != "B")
        return "error bad link \"" + a[2] + "\"";
    const int link = a[2] == "B";
    sim_frame_link &l = dev.frame.link[slot][link];
    if (a.size() == 4 && (a[3] == "absent" || a[3] == "bars")) {
        if (!apply)
            return "ok";
        l.source = a[3] == "absent" ? SIM_FRAME_ABSENT : SIM_FRAME_BARS;
        if (l.source == SIM_FRAME_ABSENT)
            status_bits(dev, (int)slot, link, PRESENT, 0);
    } else if (a.size() == 4 && a[3] == "error") {
        if (!apply)
            return "ok";
        l.error = true;
        if (l.armed) {
            take_frame(dev, (int)slot, link);
            status_bits(dev, (int)slot, link, 0, ERROR_TAKEN);
        }
    } else if (a.size() == 6) {
        long c[3];
        for (int k = 0; k < 3; k++)
            if (!number(a[3 + k], c[k]) || c[k] < 0 || c[k] > 1023)
                return "error bad sample \"" + a[3 + k] + "\" (0..1023)";
        if (!apply)
            return "ok";
        l.source = SIM_FRAME_FLAT;
        l.y = (uint16_t)c[0], l.cb = (uint16_t)c[1], l.cr = (uint16_t)c[2];
    } else {
        return usage;
    }
    return "ok";
}
