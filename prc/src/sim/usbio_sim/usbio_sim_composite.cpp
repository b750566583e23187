// The composite input units and the analog output units.
//
// Composite (window 0x880000 + 0x40000 x slot): register 2 the FPGA id;
// register 22 bit 0 the standard in force (the detected one while bit 15,
// automatic detection, is set); register 24 bit 2 no sync on the external
// reference; registers 118 and 120 the measured SC-H components while 116
// bit 0 is set; the EEPROM behind 8 (command), 10 (data) and 12 (read data,
// bit 0 ready after a status request). Every other register is plain.
// Analog output (positions 4 and 5): +0x100 ... +0x108 read back, unless a
// switch makes one of them answer wrong.

#include "usbio_sim_composite.h"

#include "usbio_sim.h"

namespace {

const uint32_t UNIT_WINDOW = 0x40000;
uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

int unit_type(const sim_dev &dev, int pos) { return (int)(sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F); }
bool composite(const sim_dev &dev, int pos) { return unit_type(dev, pos) == 0x05 || unit_type(dev, pos) == 0x22; }

// The composite slot and register offset of a 2-byte access; -1 for none.
int composite_reg(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &offset)
{
    for (int s = 0; s < USBIO_IVL_SLOTS && size == 2; s++)
        if (addr >= window_of(s) && addr < window_of(s) + UNIT_WINDOW && composite(dev, s)) {
            offset = addr - window_of(s);
            return s;
        }
    return -1;
}

// The analog output position (4, 5) of a 2-byte access; -1 for none.
int analog_out_reg(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &offset)
{
    for (int pos = 4; pos < SIM_POSITIONS && size == 2; pos++)
        if (addr >= window_of(pos) + 0x100 && addr <= window_of(pos) + 0x108 && unit_type(dev, pos) == 0x08) {
            offset = addr - window_of(pos);
            return pos;
        }
    return -1;
}

const uint32_t ID = 2, EEP_CMD = 8, EEP_DATA = 10, EEP_READ = 12, STANDARD = 22, NO_SIGNAL = 24, SCH_FLAG = 116,
               SCH_CB = 118, SCH_CR = 120;

}  // namespace

void sim_cs_plugged(sim_dev &dev, int pos, uint16_t id)
{
    if (pos >= 4) {
        dev.cs.analog_out_wrong[pos - 4] = -1;
        return;
    }
    sim_composite &u = dev.cs.unit[pos];
    u = sim_composite{};
    for (uint16_t &w : u.rom)
        w = 0xFFFF;  // erased
    const int type = id & 0x3F;
    if (id != SIM_ID_EMPTY && (type == 0x05 || type == 0x22))
        sim_reg_write(dev.bus, window_of(pos) + ID, 2, type == 0x05 ? 16 : 48);
}

bool sim_cs_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value)
{
    uint32_t off;
    if (const int pos = analog_out_reg(dev, addr, size, off); pos >= 0) {
        value = (int)off == dev.cs.analog_out_wrong[pos - 4] ? stored ^ 1 : stored;
        return true;
    }
    const int s = composite_reg(dev, addr, size, off);
    if (s < 0)
        return false;
    const sim_composite &u = dev.cs.unit[s];
    const bool measuring = sim_reg_read(dev.bus, window_of(s) + SCH_FLAG, 2) & 1;
    if (off == STANDARD && (stored & 0x8000))
        value = (stored & ~1u) | (u.pal ? 0 : 1);
    else if (off == NO_SIGNAL)
        value = (stored & ~4u) | (u.no_ref_sync ? 4 : 0);
    else if (off == SCH_CB && measuring)
        value = u.cb & 0x3FF;
    else if (off == SCH_CR && measuring)
        value = u.cr & 0x3FF;
    else
        value = stored;
    return true;
}

void sim_cs_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    uint32_t off;
    const int s = composite_reg(dev, addr, size, off);
    if (s < 0 || off != EEP_CMD)
        return;
    sim_composite &u = dev.cs.unit[s];
    const uint32_t read = window_of(s) + EEP_READ;
    uint16_t &word = u.rom[value & 0x3F];
    if (value & 0x4000) {
        sim_reg_write(dev.bus, read, 2, 1);  // status: ready
        return;
    }
    if (!(value & 0x8000))
        return;
    switch (value >> 8 & 3) {
    case 2:
        sim_reg_write(dev.bus, read, 2, word);
        break;
    case 1:
        if (!u.rom_readonly)
            word = (uint16_t)sim_reg_read(dev.bus, window_of(s) + EEP_DATA, 2);
        break;
    case 3:
        if (!u.rom_readonly)
            word = 0xFFFF;
        break;
    default:  // write enable
        break;
    }
}

void sim_cs_signal(sim_dev &dev, int slot, bool locked)
{
    // Status words 0 (bit 0 NTSC) and 1 (bit 1 locked) in words 1 and 2 of
    // its interval area. Status word 7 stays 0: its bit 8 would name one of
    // the HD formats instead.
    const sim_composite &u = dev.cs.unit[slot];
    uint8_t *area = dev.ivl + slot * USBIO_IVL_SLOT_AREA;
    usbio_put_be(area + 2 * 1, u.pal ? 0 : 1, 2);
    usbio_put_be(area + 2 * 2, locked ? 0x02 : 0, 2);
}
