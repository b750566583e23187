// The units the simulator can put into the platform's positions, one row
// per kind, and the platform's own boards (CPU interface, display board). Each unit is, for now, plain register memory in its window of
// the bus; the behaviour of a kind (status bits, measurement registers, ...)
// joins its row as the system comes to read it.

#include <cstring>

#include "usbio_sim.h"

const sim_model sim_models[] = {
    {"empty",        SIM_ID_EMPTY},
    {"sdi",          0x0001},
    {"output",       0x0002},
    {"audio",        0x0003},
    {"eye",          0x0004},
    {"composite",    0x0005},
    {"mpeg",         0x0106},
    {"audio-7",      0x0007},
    {"analog-out",   0x0008},
    {"eye-9",        0x0009},
    {"3g-sdi",       0x000A},
    {"3g-eye",       0x000B},
    {"composite-34", 0x0022},
};
const size_t sim_model_count = sizeof sim_models / sizeof sim_models[0];

const sim_model *sim_model_find(const std::string &name)
{
    for (size_t i = 0; i < sim_model_count; i++)
        if (name == sim_models[i].name)
            return &sim_models[i];
    return nullptr;
}

// ---- the SDI units ------------------------------------------------------------

namespace {

struct sim_unit_reg {
    uint16_t type;     // board type code of the unit kind
    uint32_t offset;   // in the unit's window
    uint16_t value;
    const char *what;
};

// Power-on values of an SDI or 3G-SDI unit's registers; every other register
// of its window reads 0 until written, and reads back what was written last.
const sim_unit_reg unit_defaults[] = {
    {0x01, 0x002, 0x0000, "control"},
    {0x01, 0x082, 0x0001, "unit version: link A/B select, electrical input"},
    {0x0A, 0x002, 0x0000, "control"},
    {0x0A, 0x082, 0x0001, "unit version"},
};

const uint32_t UNIT_WINDOW = 0x40000;

uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

}  // namespace

void sim_plug(sim_dev &dev, int pos, uint16_t id)
{
    sim_reg_write(dev.bus, SIM_ID_REG(pos), 2, id);
    if (pos >= USBIO_IVL_SLOTS) {
        sim_cs_plugged(dev, pos, id);
        return;
    }
    dev.ivl[pos * USBIO_IVL_SLOT_AREA] = id == SIM_ID_EMPTY ? 0 : id & 0x3F;
    // A unit plugged in starts from its power-on registers.
    const uint32_t base = window_of(pos);
    dev.bus.pages.erase(dev.bus.pages.lower_bound(base / 4096), dev.bus.pages.lower_bound((base + UNIT_WINDOW) / 4096));
    for (const sim_unit_reg &r : unit_defaults)
        if (r.type == (id & 0x3F) && id != SIM_ID_EMPTY)
            sim_reg_write(dev.bus, base + r.offset, 2, r.value);
    for (auto &kind : dev.aud_fifo[pos])
        for (sim_aud_fifo &f : kind)
            f = sim_aud_fifo{};
    dev.aud_dip[pos] = 0;
    sim_dolby_plugged(dev, pos);
    dev.loudness[pos] = sim_loudness{};
    sim_cs_plugged(dev, pos, id);
    sim_mpeg_plugged(dev, pos, id);
    sim_eye_plugged(dev, pos, id);
    sim_cc_plugged(dev, pos);
    sim_frame_plugged(dev, pos, id);
}

void sim_link_status(sim_dev &dev, int slot, int link, uint16_t status, uint16_t payload_1_2, uint16_t payload_3_4)
{
    uint8_t *rec = dev.ivl + slot * USBIO_IVL_SLOT_AREA + SIM_LINK_RECORD * link;
    // The link's flag byte (low byte of link A's word 1, high byte of link
    // B's): a full record, locked with the status word's lock bit.
    rec[link == 0 ? 3 : 2] = (uint8_t)(0x01 | (status & 0x100 ? 0x10 : 0));
    usbio_put_be(rec + 4, status, 2);
    // The payload identifier words go as the unit lays them into the block.
    rec[36] = (uint8_t)payload_1_2;
    rec[37] = (uint8_t)(payload_1_2 >> 8);
    rec[38] = (uint8_t)payload_3_4;
    rec[39] = (uint8_t)(payload_3_4 >> 8);
}

void sim_link_data(sim_dev &dev, int slot, int link, int first, const std::vector<uint16_t> &words)
{
    uint8_t *rec = dev.ivl + slot * USBIO_IVL_SLOT_AREA + SIM_LINK_RECORD * link;
    // Data word n is record word n + 2, big-endian like the status word.
    for (size_t i = 0; i < words.size(); i++)
        usbio_put_be(rec + 4 + 2 * (first + i), words[i], 2);
}

namespace {

// The lip-sync block of each link in an SDI unit's window: control (bit 0
// request), ready (bit 0), the channel records; the channel-status words.
const uint32_t LIP_BLOCK[2] = {0x4C00, 0x5C00}, LIP_READY = 0x04, LIP_CHANNELS = 0x80;
const uint32_t LIP_STATUS[2] = {0x1118, 0x1218};

bool sdi_unit(const sim_dev &dev, int pos)
{
    const uint32_t type = sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F;
    return type == 0x01 || type == 0x0A;
}

void lipsync_ready(sim_dev &dev, int slot, int link)
{
    const uint32_t block = window_of(slot) + LIP_BLOCK[link];
    const bool request = sim_reg_read(dev.bus, block, 2) & 1;
    sim_reg_write(dev.bus, block + LIP_READY, 2, request && !dev.lipsync_held[slot][link] ? 1 : 0);
}

// The ANC capture of each link (link B at +0x1000): the capture flags, the
// end register whose bits clear them, the line/sample control and data.
const uint32_t ANC_CAUGHT = 0x4020, ANC_END = 0x4022, ANC_LINE_SAMPLE_CTRL = 0x404C, ANC_LINE_SAMPLE = 0x4800;
const uint32_t ANC_LINK_B = 0x1000, ANC_AREA_BYTES = 1024;
// Data area and capture bit of display windows 0..3.
const uint32_t ANC_AREA[4] = {0x2000, 0x2800, 0x2400, 0x2C00};
const uint16_t ANC_BIT[4] = {0x01, 0x10, 0x04, 0x40};
// The capture bit that end bit n (0x1, 0x2, 0x4, 0x8) clears: windows 0, 2, 1, 3.
const uint16_t ANC_END_CLEARS[4] = {0x01, 0x04, 0x10, 0x40};

// A write to an SDI unit's ANC end or line/sample control register.
void anc_written(sim_dev &dev, int slot, uint32_t offset, uint32_t value)
{
    const uint32_t base = window_of(slot);
    for (uint32_t link = 0; link < 2; link++) {
        const uint32_t b = base + ANC_LINK_B * link;
        if (offset == ANC_END + ANC_LINK_B * link) {
            uint32_t caught = sim_reg_read(dev.bus, b + ANC_CAUGHT, 2);
            for (int n = 0; n < 4; n++)
                if (value >> n & 1)
                    caught &= ~ANC_END_CLEARS[n];
            sim_reg_write(dev.bus, b + ANC_CAUGHT, 2, caught);
        } else if (offset == ANC_LINE_SAMPLE_CTRL + ANC_LINK_B * link && value == 1) {
            // Re-armed: the unit starts a new line/sample capture.
            for (uint32_t i = 0; i < ANC_AREA_BYTES; i += 2)
                sim_reg_write(dev.bus, b + ANC_LINE_SAMPLE + i, 2, 0);
        }
    }
}

// The calibration block: control (strobes bit 1 read, bit 2 write, bit 3
// data write; bits 4-7 tables done; bits 8-13 word select), status (bit 0
// read done, bit 1 write done, bits 2-3 write history, bits 4-7 table
// present), temperature, the four indicators (A HD, A SD, B HD, B SD), data,
// and the EEPROM words at 0x7200 + 2n.
const uint32_t CAL_CTRL = 0x7000, CAL_STATUS = 0x7002, CAL_TEMP = 0x7004, CAL_CLI = 0x7006, CAL_DATA = 0x700E,
               CAL_ROM = 0x7200;

// The register whose value a data write puts into EEPROM word n: the eye
// gains (33-36) come from the data register, the temperature words (1, 10,
// 17, 26) from the temperature, the points from their link's indicator.
uint32_t eeprom_source(uint32_t n)
{
    if (n >= 33)
        return CAL_DATA;
    const uint32_t link = n >= 17, k = n - (link ? 17 : 1), cls = k >= 9;
    if (k == 0 || k == 9)
        return CAL_TEMP;
    return CAL_CLI + 4 * link + 2 * cls;
}

void cal_written(sim_dev &dev, int slot, uint32_t value)
{
    const uint32_t b = window_of(slot);
    uint32_t st = sim_reg_read(dev.bus, b + CAL_STATUS, 2);
    const bool held = dev.eeprom_held[slot];
    if (value & 0x02)
        st = held ? st & ~1u : st | 1u;
    if (value & 0x04)
        st = held ? st & ~2u : (st & ~0xF0u) | 0x02 | 0x0C | (value & 0xF0);
    if (value & 0x08) {
        const uint32_t n = value >> 8 & 0x3F;
        if (n >= 1 && n <= 36)
            sim_reg_write(dev.bus, b + CAL_ROM + 2 * n, 2, sim_reg_read(dev.bus, b + eeprom_source(n), 2));
    }
    sim_reg_write(dev.bus, b + CAL_STATUS, 2, st);
}

const uint32_t FREQ_COUNTERS = 0x08A;

}  // namespace

void sim_eeprom_hold(sim_dev &dev, int slot, bool hold)
{
    dev.eeprom_held[slot] = hold;
    if (hold) {
        const uint32_t st = window_of(slot) + CAL_STATUS;
        sim_reg_write(dev.bus, st, 2, sim_reg_read(dev.bus, st, 2) & ~3u);
    }
}

void sim_freq_count(sim_dev &dev, int slot, int link, uint32_t count)
{
    const uint32_t r = window_of(slot) + FREQ_COUNTERS + 4 * (uint32_t)link;
    sim_reg_write(dev.bus, r, 2, count & 0xFFFF);
    sim_reg_write(dev.bus, r + 2, 2, count >> 16 & 0x3FF);
}

void sim_anc_packet(sim_dev &dev, int slot, int link, int window, const std::vector<uint16_t> &words)
{
    const uint32_t b = window_of(slot) + ANC_LINK_B * (uint32_t)link;
    const uint32_t area = b + (window < 0 ? ANC_LINE_SAMPLE : ANC_AREA[window]);
    for (size_t i = 0; i < words.size() && 2 * i < ANC_AREA_BYTES; i++)
        sim_reg_write(dev.bus, area + 2 * (uint32_t)i, 2, words[i]);
    if (window >= 0)
        sim_reg_write(dev.bus, b + ANC_CAUGHT, 2, sim_reg_read(dev.bus, b + ANC_CAUGHT, 2) | ANC_BIT[window]);
}

void sim_lipsync_hold(sim_dev &dev, int slot, int link, bool hold)
{
    dev.lipsync_held[slot][link] = hold;
    lipsync_ready(dev, slot, link);
}

void sim_lipsync_channel(sim_dev &dev, int slot, int link, int ch, uint16_t frame, uint16_t line, uint16_t flags)
{
    const uint32_t rec = window_of(slot) + LIP_BLOCK[link] + LIP_CHANNELS + 8 * (uint32_t)ch;
    sim_reg_write(dev.bus, rec, 2, frame);
    sim_reg_write(dev.bus, rec + 2, 2, line);
    sim_reg_write(dev.bus, rec + 4, 2, flags);
    const uint32_t status = window_of(slot) + LIP_STATUS[link];
    sim_reg_write(dev.bus, status, 2, sim_reg_read(dev.bus, status, 2) | 1u << ch);
}

// ---- the audio units -------------------------------------------------------------

namespace {

// Registers of an audio unit's window: the DIP switch (bits 0-7, read
// only), the channel unlock mask, the error counters (seven kinds of 16
// channels) and their reset, the FIFOs of channel k (status at +4k: bit 0
// set, bit 2 empty, a write of bit 15 resets; data at +4k + 2: position in
// bits 8-12, the byte in bits 0-7).
const uint32_t AUD_DIP = 0x05A, AUD_UNLOCK = 0x05C, AUD_COUNTERS = 0x260, AUD_COUNTERS_END = 0x340,
               AUD_COUNTER_RESET = 0x4C0, AUD_COUNTER_CLEAR = 0x7F;
const uint32_t AUD_FIFO[2] = {0x340, 0x380};
const uint32_t FIFO_SET = 0x0001, FIFO_EMPTY = 0x0004, FIFO_RESET = 0x8000;

bool aud_unit(const sim_dev &dev, int pos)
{
    const uint32_t type = sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F;
    return type == 3 || type == 7;
}

// The audio unit's position and register offset of a bus address; false
// when it addresses no audio unit.
bool aud_register(const sim_dev &dev, uint32_t addr, uint32_t size, int &pos, uint32_t &offset)
{
    if (size != 2)
        return false;
    for (pos = 0; pos < SIM_POSITIONS; pos++)
        if (addr >= window_of(pos) && addr < window_of(pos) + UNIT_WINDOW && aud_unit(dev, pos)) {
            offset = addr - window_of(pos);
            return true;
        }
    return false;
}

// The FIFO (kind, channel) of a status (data false) or data register.
bool aud_fifo_of(uint32_t offset, int &kind, int &ch, bool &data)
{
    for (kind = 0; kind < 2; kind++)
        if (offset >= AUD_FIFO[kind] && offset < AUD_FIFO[kind] + 4 * SIM_AUD_CHANNELS) {
            ch = (int)((offset - AUD_FIFO[kind]) / 4);
            data = (offset - AUD_FIFO[kind]) % 4 == 2;
            return (offset - AUD_FIFO[kind]) % 4 == 0 || data;
        }
    return false;
}

// What an audio unit's register reads, when it is not plain memory.
bool aud_answer(const sim_dev &dev, int pos, uint32_t offset, uint32_t stored, uint32_t &value)
{
    int kind, ch;
    bool data;
    if (offset == AUD_DIP) {
        value = (stored & 0xFF00) | dev.aud_dip[pos];
        return true;
    }
    if (!aud_fifo_of(offset, kind, ch, data))
        return false;
    const sim_aud_fifo &f = dev.aud_fifo[pos][kind][ch];
    if (data)
        value = f.loaded ? (uint32_t)f.next << 8 | f.block[f.next] : 0;
    else
        value = (stored & FIFO_RESET) | (f.loaded ? FIFO_SET : FIFO_EMPTY);
    return true;
}

void aud_written(sim_dev &dev, int pos, uint32_t offset, uint32_t value)
{
    int kind, ch;
    bool data;
    if (offset == AUD_COUNTER_RESET && value == AUD_COUNTER_CLEAR) {
        for (uint32_t r = AUD_COUNTERS; r < AUD_COUNTERS_END; r += 2)
            sim_reg_write(dev.bus, window_of(pos) + r, 2, 0);
    } else if (aud_fifo_of(offset, kind, ch, data) && !data && (value & FIFO_RESET)) {
        // The unit starts over with the next block.
        dev.aud_fifo[pos][kind][ch].next = 0;
    }
}

}  // namespace

void sim_aud_fifo_load(sim_dev &dev, int pos, int kind, int ch, const uint8_t (&block)[24], int from)
{
    sim_aud_fifo &f = dev.aud_fifo[pos][kind][ch];
    memcpy(f.block, block, sizeof f.block);
    f.loaded = true;
    f.next = from;
}

void sim_aud_dip(sim_dev &dev, int pos, uint8_t bits) { dev.aud_dip[pos] = bits; }

void sim_aud_unlock(sim_dev &dev, int pos, uint16_t mask) { sim_reg_write(dev.bus, window_of(pos) + AUD_UNLOCK, 2, mask); }

void sim_reg_answered(sim_dev &dev, uint32_t addr, uint32_t size)
{
    sim_dolby_answered(dev, addr, size);
    sim_cap_answered(dev, addr, size);
    sim_loud_answered(dev, addr, size);
    int pos, kind, ch;
    uint32_t offset;
    bool data;
    if (aud_register(dev, addr, size, pos, offset) && aud_fifo_of(offset, kind, ch, data) && data) {
        sim_aud_fifo &f = dev.aud_fifo[pos][kind][ch];
        if (f.loaded)
            f.next = (f.next + 1) % 24;
    }
}

// ---- the platform and the CPU-interface board ----------------------------------

namespace {

// CPU-interface registers, on the direct bus.
const uint32_t IIO_INPUT = 0x400000, IIO_CONFIG = 0x400004;
const uint32_t LINE_NSTATUS = 0x4000, LINE_CONF_DONE = 0x2000;

// The configuration port of each FPGA (its image's blocks go to the port
// plus the block number) and the select code, bits 4-7 of the configuration
// register, that connects that FPGA's configuration lines: slots 1-6, the
// platform's U101 and U201. The serial flash (0x1000300) is none of them.
const struct {
    uint32_t port, select;
} FPGA_PORTS[] = {
    {0x1000C00, 4}, {0x1000B00, 5}, {0x1000A00, 6}, {0x1000900, 7},
    {0x1000800, 8}, {0x1000700, 9}, {0x1000D00, 3}, {0x1000E00, 2},
};

// The select code of the FPGA whose image comes to `addr`; -1 for none.
int port_select(uint32_t addr)
{
    for (const auto &p : FPGA_PORTS)
        if ((addr & 0xFFFFFF00) == p.port)
            return (int)p.select;
    return -1;
}

// Bytes an FPGA load sends after its image: the extra clock cycles.
const uint32_t CONF_TAIL = 10;

// Audio DSP host port status of a unit in a position's window: ready for a
// load (bits 8-9 = 0x200, busy bit 8 clear).
const uint32_t HPI_CTRL = 0x240, HPI_READY = 0x0200;

struct sim_reg_default {
    uint32_t addr, size, value;
    const char *what;
};

// Power-on values of the registers c_core reads before any unit is set up.
const sim_reg_default platform_defaults[] = {
    {USBIO_BUS_IMAGE + 0x02, 2, 0x0000, "platform board id"},
    {USBIO_BUS_IMAGE + 0x10, 2, 0x000D, "platform ready, display clock up"},
    {IIO_INPUT, 2, 0x0EFF, "inputs idle (active low): remote lines, strobe, channel keys"},
    {0x400006, 2, 0x0000, "DIP switch: model 0"},
    {0xFFC084, 2, 100, "fan 1 tachometer"},
    {0xFFC086, 2, 100, "fan 2 tachometer"},
    {USBIO_BUS_IMAGE + 0x5F000, 2, 0x0102, "headphone CPLD version 1.2"},
    {USBIO_BUS_IMAGE + 0x5F110, 2, 0x0000, "headphone CPLD not busy"},
};

// The display board's image-bank reset registers of windows 0..3.
const uint32_t BANK_RESET[SIM_BANKS] = {USBIO_BUS_IMAGE + 0x70010, USBIO_BUS_IMAGE + 0x78010,
                                        USBIO_BUS_IMAGE + 0x60010, USBIO_BUS_IMAGE + 0x68010};

int bank_of(uint32_t addr, uint32_t size)
{
    for (int b = 0; b < SIM_BANKS && size == 2; b++)
        if (addr == BANK_RESET[b])
            return b;
    return -1;
}

void bank_reset_written(sim_bank_reset &r, uint32_t value)
{
    if (value & 1) {
        if (r.step == 2) {
            r.pulsed = true;
            r.need = r.more;
            r.more = 0;
        } else if (r.pulsed && r.need > 0) {
            r.need--;
        }
        r.step = 1;
    } else {
        r.pulsed = false;
        r.step = r.step == 1 ? 2 : 0;
    }
}

}  // namespace

void sim_platform_reset(sim_dev &dev)
{
    for (const sim_reg_default &d : platform_defaults)
        sim_reg_write(dev.bus, d.addr, d.size, d.value);
    dev.conf_state = SIM_CONF_IDLE;
    dev.conf_blocks = 0;
    for (sim_bank_reset &r : dev.bank_reset)
        r = sim_bank_reset{};
    sim_cap_reset(dev);
}

void sim_bank_not_ready(sim_dev &dev, int bank, int more) { dev.bank_reset[bank].more = more; }

uint32_t sim_reg_answer(const sim_dev &dev, uint32_t addr, uint32_t size)
{
    const uint32_t stored = sim_reg_read(dev.bus, addr, size);
    if (uint32_t v; sim_cs_answer(dev, addr, size, stored, v) || sim_mpeg_answer(dev, addr, size, stored, v) ||
                    sim_eye_answer(dev, addr, size, stored, v) || sim_dolby_answer(dev, addr, size, stored, v) ||
                    sim_loud_answer(dev, addr, size, v))
        return v;
    if (addr == IIO_INPUT && size == 2) {
        static const uint32_t lines[] = {LINE_NSTATUS, 0, LINE_NSTATUS, LINE_NSTATUS | LINE_CONF_DONE, 0};
        return (stored & ~(LINE_NSTATUS | LINE_CONF_DONE)) | lines[dev.conf_state];
    }
    for (int pos = 0; pos < SIM_POSITIONS; pos++)
        if (addr == window_of(pos) + HPI_CTRL && aud_unit(dev, pos))
            return HPI_READY;
    if (const int b = bank_of(addr, size); b >= 0) {
        const sim_bank_reset &r = dev.bank_reset[b];
        return (stored & ~1u) | (r.pulsed && r.need == 0 ? 1u : 0u);
    }
    int pos;
    uint32_t offset, value;
    if (aud_register(dev, addr, size, pos, offset) && aud_answer(dev, pos, offset, stored, value))
        return value;
    return stored;
}

void sim_reg_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    if (const int b = bank_of(addr, size); b >= 0)
        bank_reset_written(dev.bank_reset[b], value);
    sim_cs_written(dev, addr, size, value);
    sim_mpeg_written(dev, addr, size, value);
    sim_eye_written(dev, addr, size, value);
    sim_dolby_written(dev, addr, size, value);
    sim_cap_written(dev, addr, size, value);
    sim_loud_written(dev, addr, size, value);
    sim_frame_written(dev, addr, size, value);
    sim_arib_written(dev, addr, size, value);
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        for (int link = 0; link < 2; link++)
            if (addr == window_of(slot) + LIP_BLOCK[link] && sdi_unit(dev, slot))
                lipsync_ready(dev, slot, link);
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        if (addr >= window_of(slot) && addr < window_of(slot) + UNIT_WINDOW && size == 2 && sdi_unit(dev, slot))
            anc_written(dev, slot, addr - window_of(slot), value);
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        if (addr == window_of(slot) + CAL_CTRL && size == 2 && sdi_unit(dev, slot))
            cal_written(dev, slot, value);
    int pos;
    uint32_t offset;
    if (aud_register(dev, addr, size, pos, offset))
        aud_written(dev, pos, offset, value);
    if (addr != IIO_CONFIG)
        return;
    // Bit 0 low holds the selected FPGA in configuration reset; its release
    // raises nSTATUS and the FPGA takes data.
    if (!(value & 1)) {
        dev.conf_state = SIM_CONF_HELD;
        dev.conf_blocks = 0;
    } else if (dev.conf_state == SIM_CONF_HELD) {
        dev.conf_state = SIM_CONF_LOADING;
    }
}

void sim_conf_received(sim_dev &dev, uint32_t addr, uint32_t len)
{
    const int select = port_select(addr);
    if (select < 0 || dev.conf_state != SIM_CONF_LOADING)
        return;
    // The data reach the FPGA that the select code connects: an image made
    // for another one fails its check there, and nSTATUS goes low.
    const uint32_t selected = sim_reg_read(dev.bus, IIO_CONFIG, 2) >> 4 & 0xF;
    if (selected != (uint32_t)select) {
        dev.conf_state = SIM_CONF_ERROR;
        char text[96];
        snprintf(text, sizeof text, "image for select code %d at 0x%X refused: select code %u", select, addr,
                 selected);
        sim_log(dev, text);
        return;
    }
    // CONF_DONE comes with the extra bytes that follow a non-empty image.
    if (len == CONF_TAIL && dev.conf_blocks > 0)
        dev.conf_state = SIM_CONF_DONE;
    dev.conf_blocks++;
}
