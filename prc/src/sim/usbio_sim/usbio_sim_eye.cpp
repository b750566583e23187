// The eye-pattern and jitter units (window 0x880000 + 0x40000 x slot).
//
// Busy bits that clear a few reads after being set: the measurement starts
// (274 bit 0 eye, 310 bit 0 jitter), the host port's status (496 bits 8-10)
// and the A/D busy (502 bit 15, set by a host-port data word at
// sub-address 0x8000 or 0x8001). `eye SLOT hold REG` keeps one set. The
// EEPROM behind 320 (command: bits 0-3 code, bit 4 busy), 322 (word), 324
// (data to write) and 326 (data read): codes 8 read, 3 write enable, 4
// write, 0 write disable; 256 words, erased (0xFFFF) when plugged. The
// measurement results 384-414 and every other register are plain.

#include "usbio_sim_eye.h"

#include <cerrno>
#include <cstdlib>

#include "usbio_sim.h"

namespace {

const uint32_t UNIT_WINDOW = 0x40000;
const int BUSY_READS = 2;  // reads that still show a busy bit set
uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

bool eye_type(int type) { return type == 0x04 || type == 0x09 || type == 0x0B; }
bool eye(const sim_dev &dev, int pos) { return eye_type((int)(sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F)); }

enum : uint32_t { MEAS = 274, JIT = 310, PORT = 496, SUB = 498, DATA = 500, AD = 502, ROM_CMD = 320,
                  ROM_ADDR = 322, ROM_WRITE = 324, ROM_READ = 326 };
struct BusyReg {
    uint32_t offset;
    uint16_t bits;  // the busy bits
};
const BusyReg BUSY[SIM_EYE_BUSY_KINDS] = {{MEAS, 0x0001}, {JIT, 0x0001}, {PORT, 0x0700}, {AD, 0x8000},
                                          {ROM_CMD, 0x0010}};

// The eye slot and register offset of a 2-byte access; -1 for none.
int eye_reg(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &offset)
{
    for (int s = 0; s < USBIO_IVL_SLOTS && size == 2; s++)
        if (addr >= window_of(s) && addr < window_of(s) + UNIT_WINDOW && eye(dev, s)) {
            offset = addr - window_of(s);
            return s;
        }
    return -1;
}

// A write of the busy bits `bits` of a field whose bits are `all`.
void raise(sim_eye_busy &b, uint16_t bits, uint16_t all)
{
    b.bits = b.held ? all : bits;
    b.reads_left = bits ? BUSY_READS : 0;
}

bool number(const std::string &s, long &v)
{
    char *end;
    errno = 0;
    v = strtol(s.c_str(), &end, 0);
    return !s.empty() && !*end && !errno;
}

}  // namespace

void sim_eye_plugged(sim_dev &dev, int pos, uint16_t)
{
    if (pos >= USBIO_IVL_SLOTS)
        return;
    sim_eye_unit &u = dev.eye.unit[pos];
    u = sim_eye_unit{};
    for (uint16_t &w : u.rom)
        w = 0xFFFF;
}

bool sim_eye_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value)
{
    uint32_t off;
    const int s = eye_reg(dev, addr, size, off);
    if (s < 0)
        return false;
    value = stored;
    for (int k = 0; k < SIM_EYE_BUSY_KINDS; k++) {
        if (BUSY[k].offset != off)
            continue;
        sim_eye_busy &b = dev.eye.unit[s].busy[k];
        value = (stored & ~(uint32_t)BUSY[k].bits) | b.bits;
        if (b.held || b.bits == 0)
            break;
        if (b.reads_left > 0)
            b.reads_left--;
        else
            b.bits = 0, value &= ~(uint32_t)BUSY[k].bits;
    }
    return true;
}

void sim_eye_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    uint32_t off;
    const int s = eye_reg(dev, addr, size, off);
    if (s < 0)
        return;
    sim_eye_unit &u = dev.eye.unit[s];
    const uint32_t base = window_of(s);
    for (int k = 0; k < SIM_EYE_BUSY_KINDS; k++)
        if (BUSY[k].offset == off && k != SIM_EYE_AD)
            raise(u.busy[k], (uint16_t)(value & BUSY[k].bits), BUSY[k].bits);
    if (off == DATA) {
        const uint32_t sub = sim_reg_read(dev.bus, base + SUB, 2);
        if (sub == 0x8000 || sub == 0x8001)
            raise(u.busy[SIM_EYE_AD], 0x8000, 0x8000);
    }
    if (off != ROM_CMD || !(value & 0x10))
        return;
    uint16_t &word = u.rom[sim_reg_read(dev.bus, base + ROM_ADDR, 2) & 0xFF];
    switch (value & 0xF) {
    case 8:
        sim_reg_write(dev.bus, base + ROM_READ, 2, word);
        break;
    case 3:
        u.rom_enabled = true;
        break;
    case 4:
        if (u.rom_enabled)
            word = (uint16_t)sim_reg_read(dev.bus, base + ROM_WRITE, 2);
        break;
    case 0:
        u.rom_enabled = false;
        break;
    default:
        break;
    }
}

std::string sim_eye_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const char *usage = "error usage: eye SLOT hold 274|310|496|502|320 | eye SLOT ready | eye SLOT eeprom WORD VALUE";
    long slot;
    if (!number(a[1], slot) || slot < 0 || slot >= USBIO_IVL_SLOTS)
        return "error bad slot \"" + a[1] + "\"";
    sim_eye_unit checked = dev.eye.unit[slot];  // a check only changes this copy
    sim_eye_unit &u = apply ? dev.eye.unit[slot] : checked;
    if (a[2] == "ready" && a.size() == 3) {
        for (sim_eye_busy &b : u.busy)
            b = sim_eye_busy{};
    } else if (a[2] == "hold" && a.size() == 4) {
        long r;
        int kind = -1;
        for (int k = 0; number(a[3], r) && k < SIM_EYE_BUSY_KINDS; k++)
            if ((uint32_t)r == BUSY[k].offset)
                kind = k;
        if (kind < 0)
            return "error bad register \"" + a[3] + "\"";
        u.busy[kind].held = true;
        u.busy[kind].bits = BUSY[kind].bits;
    } else if (a[2] == "eeprom" && a.size() == 5) {
        long word, v;
        if (!number(a[3], word) || word < 0 || word >= 256)
            return "error bad word \"" + a[3] + "\"";
        if (!number(a[4], v) || v < -32768 || v > 0xFFFF)
            return "error bad value \"" + a[4] + "\"";
        u.rom[word] = (uint16_t)v;
    } else {
        return usage;
    }
    return "ok";
}
