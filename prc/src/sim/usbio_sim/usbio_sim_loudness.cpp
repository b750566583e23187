/*
 * Plays a loaded WAV file through simulated loudness processors and answers their registers from
 * the results. Loading keeps the plain samples for peaks and a K-weighted copy for energies. While
 * the measure bit is on, each tick moves the heard position on, then updates the peak holds, the
 * short-term levels and the block energies queued in eight FIFOs. Register reads take their values
 * from that state, and a separate call after the read removes a finished FIFO element, so the
 * answer must come before it.
 */
#include "usbio_sim_loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "usbio_sim.h"
#include "usbio_sim_bs1770.h"

namespace {

const uint32_t UNIT_WINDOW = 0x40000;
uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

const uint32_t INPUTS_DSP2 = 0x030, SPEAKERS_DSP2 = 0x04C, PEAK = 0x5B0, PEAK_CTRL = 0x5D0, BUFFER_LOW = 0x540, BUFFER_HIGH = 0x542,
               BLOCK_LOW = 0x544, BLOCK_HIGH = 0x546, OVERLAP = 0x548, LFE_GAIN = 0x54E, MEASURE = 0x55A, MEASURE_ON = 0x0001,
               RESET = 0x8000, COUNT = 0x07FF;
const uint32_t STATUS[SIM_LOUD_FIFOS] = {0x55C, 0x55E, 0x560, 0x562, 0x564, 0x566, 0x59C, 0x59E};
// Each element takes four 16-bit registers, low word first, so FIFO 1 spans 0x570 to 0x576.
const uint32_t ELEM[SIM_LOUD_FIFOS] = {0x568, 0x570, 0x578, 0x580, 0x588, 0x590, 0x5A0, 0x5A8};
// A mean square of 1 maps to this value, so an element of a full-scale signal still fits its four
// words.
const double FULL_SCALE_ENERGY = 70368727400448.0;  // 2^46 - 2^24
// 768 samples at 48 kHz are 16 ms of audio, which the speed factor multiplies for each tick.
const int RATE = 48000, SAMPLES_PER_TICK = 768;
// The short-term meter: the weight of each loudness channel (FIFO order; the
// LFE weight is the LFE gain register) and the interval level word that
// carries the main and the sub group.
const double METER_WEIGHT[SIM_LOUD_FIFOS] = {1, 1, 1.41, 1.41, 1, 0, 1, 1};
const int LFE = 5, FIRST_SUB = 6, METER_WORD_MAIN = 17, METER_WORD_SUB = 19;
// The depth equals the largest number the status count field can show, so the count never spills
// into the bits above it.
const size_t FIFO_DEPTH = COUNT;

bool loudness_unit(const sim_dev &dev, int pos)
{
    // The range check comes first because the ID register is addressed by position. The type is
    // read from the bus on each call, so nothing here caches which unit is plugged.
    return pos >= 0 && pos < SIM_POSITIONS && (sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F) == 7;
}
uint32_t reg(const sim_dev &dev, int pos, uint32_t offset) { return sim_reg_read(dev.bus, window_of(pos) + offset, 2); }

// The FIFO and the register of a loudness processor's FIFO address: its
// status (word -1) or element word 0..3.
bool fifo_register(const sim_dev &dev, uint32_t addr, uint32_t size, int &pos, int &fifo, int &word)
{
    if (size != 2)
        return false;
    // The reference parameters serve as loop variables, so they mean something only when the
    // result is true.
    for (pos = 0; pos < SIM_POSITIONS; pos++) {
        if (addr < window_of(pos) || addr >= window_of(pos) + UNIT_WINDOW || !loudness_unit(dev, pos))
            continue;
        const uint32_t offset = addr - window_of(pos);
        for (fifo = 0; fifo < SIM_LOUD_FIFOS; fifo++) {
            if (offset == STATUS[fifo])
                return word = -1, true;
            // For example, offset 0x56E lies 6 bytes into FIFO 0's element and gives word 3.
            if (offset >= ELEM[fifo] && offset < ELEM[fifo] + 8 && offset % 2 == 0)
                return word = (int)(offset - ELEM[fifo]) / 2, true;
        }
        return false;
    }
    return false;
}

// The PCM channel that processor 2 routes to loudness channel n; -1 for none.
int routed_channel(const sim_dev &dev, int pos, int n)
{
    // Two lookups: the speaker registers hold four inputs of 4 bits each. Channel 5 reads the
    // second register, bits 4-7.
    const int input = (int)(reg(dev, pos, SPEAKERS_DSP2 + 2 * (uint32_t)(n / 4)) >> (4 * (n % 4)) & 0xF);
    if (input > 7)
        return -1;
    // The input registers hold two codes each, the odd input in the high byte. Input 3 reads bits
    // 8-12 of the second register; codes from 16 up name no PCM channel.
    const int code = (int)(reg(dev, pos, INPUTS_DSP2 + 2 * (uint32_t)(input / 2)) >> (input % 2 ? 8 : 0) & 0x1F);
    return code < 16 ? code : -1;
}

// Little-endian value of up to four bytes, built from the last byte down: 34 12 (hex) gives
// 0x1234.
uint32_t le(const uint8_t *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return v;
}

// The channels of a 48 kHz WAV file, full scale 1.
std::string read_wav(const std::string &path, std::vector<std::vector<double>> &ch)
{
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || memcmp(b.data(), "RIFF", 4) != 0 || memcmp(b.data() + 8, "WAVE", 4) != 0)
        return "no WAV file";
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t len = le(&b[at + 4], 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction can't wrap, while
        // body + len could on a 32-bit size_t.
        if (len > b.size() - body)
            return "truncated chunk";
        if (memcmp(&b[at], "fmt ", 4) == 0 && len >= 16) {
            format = (int)le(&b[body], 2);
            channels = (int)le(&b[body + 2], 2);
            rate = le(&b[body + 4], 4);
            bits = (int)le(&b[body + 14], 2);
            if (format == 0xFFFE && len >= 26)
                format = (int)le(&b[body + 24], 2);  // the extensible format's sub-format
        } else if (memcmp(&b[at], "data", 4) == 0) {
            // The format chunk must precede the data chunk: without it the rate is still 0 and the
            // file is rejected here.
            if (rate != RATE || channels < 1 || channels > 16)
                return "not a 48 kHz file of 1 to 16 channels";
            const bool pcm = format == 1 && (bits == 16 || bits == 24 || bits == 32);
            const bool fl = format == 3 && bits == 32;
            if (!pcm && !fl)
                return "unsupported sample format";
            const int bytes = bits / 8;
            // Integer division drops an incomplete last frame.
            const size_t frames = len / ((size_t)bytes * (size_t)channels);
            ch.assign((size_t)channels, std::vector<double>(frames));
            for (size_t i = 0; i < frames; i++)
                for (int c = 0; c < channels; c++) {
                    const uint8_t *p = &b[body + (i * (size_t)channels + (size_t)c) * (size_t)bytes];
                    const uint32_t raw = le(p, bytes);
                    double v;
                    if (fl) {
                        float x;
                        memcpy(&x, &raw, sizeof x);
                        v = x;
                    } else {
                        // Shifting the sample to the top of 32 bits and back extends its sign:
                        // 24-bit 0x800000 becomes -8388608, which divided by 2^23 is -1.0.
                        const int shift = 32 - bits;
                        v = (double)((int32_t)(raw << shift) >> shift) / std::ldexp(1.0, bits - 1);
                    }
                    ch[(size_t)c][i] = v;
                }
            return "";
        }
        // RIFF chunks are padded to an even length, and the pad byte is not counted in len.
        at = body + len + (len & 1);
    }
    return "no data chunk";
}

// The peak holds of the enabled channels over the samples heard since `before`.
void peak_hold(sim_dev &dev, int pos, size_t before)
{
    sim_loudness &p = dev.loudness[pos];
    const uint32_t enabled = reg(dev, pos, PEAK_CTRL) & 0xFF;
    for (size_t c = 0; c < 8 && c < p.pcm.size(); c++) {
        if (!(enabled >> c & 1))
            continue;
        for (size_t i = before; i < p.heard; i++) {
            // The magnitude is cut, not rounded: 0.5 gives 0x3FFFFF. Float files may exceed 1,
            // hence the 24-bit limit.
            const double m = std::fabs((double)p.pcm[c][i]) * 0x7FFFFF;
            p.peak[c] = std::max(p.peak[c], m >= 0xFFFFFF ? 0xFFFFFFu : (uint32_t)m);
        }
    }
}

// A loudness as the 24-bit linear magnitude of a level word.
uint32_t meter_word(double lkfs)
{
    // A level of -20 gives a tenth of 0x7FFFFF, rounded to 838861 (0xCCCCD).
    const double m = std::pow(10.0, lkfs / 20) * 0x7FFFFF;
    return m >= 0xFFFFFF ? 0xFFFFFFu : (uint32_t)std::lround(m);
}

// The short-term (or momentary) loudness of the main and the sub group over
// the last buffer length of samples heard, into level words 8 and 9 of the
// unit's interval area.
void short_term(sim_dev &dev, int pos)
{
    const sim_loudness &p = dev.loudness[pos];
    // Early in the file fewer samples are heard than the buffer asks for, so the window shrinks to
    // those and its start never falls below 0.
    const size_t buffer = std::min(p.heard, (size_t)(reg(dev, pos, BUFFER_LOW) | reg(dev, pos, BUFFER_HIGH) << 16));
    if (pos >= USBIO_IVL_SLOTS || buffer == 0)
        return;
    double sum[2] = {0, 0};
    for (int n = 0; n < SIM_LOUD_FIFOS; n++) {
        const int c = routed_channel(dev, pos, n);
        // The LFE gain register is signed; a negative gain counts as 0, so energy is never
        // subtracted from the sum.
        const double weight = n == LFE ? std::max(0, (int)(int16_t)reg(dev, pos, LFE_GAIN)) : METER_WEIGHT[n];
        if (c >= 0 && (size_t)c < p.k.size())
            sum[n >= FIRST_SUB] += weight * bs1770::mean_square(p.k[(size_t)c], p.heard - buffer, buffer);
    }
    const int words[2] = {METER_WORD_MAIN, METER_WORD_SUB};
    for (int g = 0; g < 2; g++) {
        // A silent group has no logarithm and is written as 0.
        const uint32_t v = sum[g] > 0 ? meter_word(10 * std::log10(sum[g]) - 0.691) : 0;
        uint8_t *at = dev.ivl + pos * USBIO_IVL_SLOT_AREA + 2 * words[g];
        // The low half goes first: 0xCCCCD stores 0xCCCD, then 0x000C.
        usbio_put_be(at, v & 0xFFFF, 2);
        usbio_put_be(at + 2, v >> 16, 2);
    }
}

void run_processor(sim_dev &dev, int pos)
{
    sim_loudness &p = dev.loudness[pos];
    if (p.k.empty() || !loudness_unit(dev, pos) || !(reg(dev, pos, MEASURE) & MEASURE_ON))
        return;
    const size_t length = p.k[0].size(), before = p.heard;
    // At the end of the file the position stays at its length; with measuring off it stands still
    // and later goes on from there.
    p.heard = std::min(length, p.heard + (size_t)SAMPLES_PER_TICK * (size_t)p.speed);
    peak_hold(dev, pos, before);
    short_term(dev, pos);
    const size_t block = reg(dev, pos, BLOCK_LOW) | reg(dev, pos, BLOCK_HIGH) << 16;
    // An overlap of 100 or more would leave no advance between blocks, so it is limited to 99.
    const uint32_t overlap = std::min<uint32_t>(reg(dev, pos, OVERLAP), 99);
    if (block == 0)
        return;
    // A block of 19200 with overlap 75 steps 4800 samples. Block 50 with overlap 99 rounds down to
    // 0, and the minimum of 1 keeps the loop below moving.
    const size_t step = std::max<size_t>(1, block * (100 - overlap) / 100);
    for (; p.next + block <= p.heard; p.next += step) {
        for (int n = 0; n < SIM_LOUD_FIFOS; n++) {
            const int c = routed_channel(dev, pos, n);
            // A full FIFO loses the new block and keeps the old ones. The block is still counted
            // and passed over, so it is not measured again later.
            if (c < 0 || (size_t)c >= p.k.size() || p.fifo[n].size() >= FIFO_DEPTH)
                continue;
            const double ms = bs1770::mean_square(p.k[(size_t)c], p.next, block);
            p.fifo[n].push_back((uint64_t)std::llround(ms * FULL_SCALE_ENERGY));
        }
        p.blocks++;
    }
}

}  // namespace

std::string sim_loud_load(sim_dev &dev, int pos, const std::string &path, int speed)
{
    // The file is read into a local first, so a failed load leaves the unit's earlier state as it
    // was.
    std::vector<std::vector<double>> ch;
    const std::string e = read_wav(path, ch);
    if (!e.empty())
        return e;
    sim_loudness &p = dev.loudness[pos];
    p = sim_loudness{};
    // The plain copy must be taken before k_weight, which filters the channel in place.
    for (auto &c : ch) {
        p.pcm.emplace_back(c.begin(), c.end());
        bs1770::k_weight(c);
    }
    p.k = std::move(ch);
    p.speed = speed;
    return "";
}

void sim_loud_tick(sim_dev &dev)
{
    for (int pos = 0; pos < SIM_POSITIONS; pos++)
        run_processor(dev, pos);
}

// Changes nothing in the unit, so repeated calls give the same value until sim_loud_answered
// removes an element.
bool sim_loud_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &value)
{
    for (int pos = 0; pos < SIM_POSITIONS && size == 2; pos++)
        for (uint32_t c = 0; c < 8 && loudness_unit(dev, pos); c++) {
            if (addr == window_of(pos) + PEAK + 4 * c)
                return value = dev.loudness[pos].peak[c] & 0xFFFF, true;
            if (addr == window_of(pos) + PEAK + 2 + 4 * c)
                return value = dev.loudness[pos].peak[c] >> 16, true;
        }
    int pos, fifo, word;
    if (!fifo_register(dev, addr, size, pos, fifo, word))
        return false;
    const std::deque<uint64_t> &q = dev.loudness[pos].fifo[fifo];
    // The count is live and the reset bit reads 0; the other bits come from the stored register.
    if (word < 0)
        value = (sim_reg_read(dev.bus, addr, 2) & ~COUNT & ~RESET) | (uint32_t)std::min(q.size(), FIFO_DEPTH);
    else
        value = q.empty() ? 0 : (uint32_t)(q.front() >> (16 * word) & 0xFFFF);
    return true;
}

void sim_loud_answered(sim_dev &dev, uint32_t addr, uint32_t size)
{
    // Only a read of word 3 removes the element, so a reader must take that word last; words 0 to
    // 2 can be read again.
    int pos, fifo, word;
    if (fifo_register(dev, addr, size, pos, fifo, word) && word == 3 && !dev.loudness[pos].fifo[fifo].empty())
        dev.loudness[pos].fifo[fifo].pop_front();
}

void sim_loud_block_read(sim_dev &dev, uint32_t addr, uint8_t *data, size_t n)
{
    for (int pos = 0; pos < SIM_POSITIONS; pos++) {
        const uint32_t from = window_of(pos) + STATUS[0], to = window_of(pos) + PEAK_CTRL;
        if (addr >= to || addr + n <= from || !loudness_unit(dev, pos))
            continue;
        // The words of the registers, in address order, as single reads take them.
        const uint64_t end = std::min<uint64_t>(to, (uint64_t)addr + n);
        // Starts at the first even address and stops before a half word. Bytes of registers
        // without an answer here keep what the caller put in data. Each pass answers before it
        // pops, so a block covering a whole element takes all four words from the same one.
        for (uint32_t a = std::max(from, addr + (addr & 1)); a + 2 <= end; a += 2) {
            uint32_t v;
            if (!sim_loud_answer(dev, a, 2, v))
                continue;
            data[a - addr] = (uint8_t)v;
            data[a - addr + 1] = (uint8_t)(v >> 8);
            sim_loud_answered(dev, a, 2);
        }
    }
}

void sim_loud_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    for (int pos = 0; pos < SIM_POSITIONS; pos++) {
        if (size != 2 || !loudness_unit(dev, pos))
            continue;
        // The reset bit of the first status register empties all eight FIFOs; the play position
        // and the block count stay.
        if (addr == window_of(pos) + STATUS[0] && (value & RESET))
            for (auto &q : dev.loudness[pos].fifo)
                q.clear();
        // The high byte clears holds while the low byte enables channels: 0x0105 clears channel 0
        // and enables 0 and 2.
        if (addr == window_of(pos) + PEAK_CTRL)
            for (int c = 0; c < 8; c++)
                if (value >> (8 + c) & 1)
                    dev.loudness[pos].peak[c] = 0;
    }
}

std::string sim_loud_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const char *usage = "error usage: loudness POS wav FILE [speed N] | loudness POS blocks | loudness POS pending";
    char *end;
    // The caller must pass at least three words, as a[1] and a[2] are used before the size is
    // checked.
    const unsigned long pos = strtoul(a[1].c_str(), &end, 0);
    if (a[1].empty() || *end || pos >= SIM_POSITIONS)
        return "error bad position \"" + a[1] + "\"";
    if (a[2] == "blocks" && a.size() == 3)
        return "ok " + std::to_string(dev.loudness[pos].blocks);
    if (a[2] == "pending" && a.size() == 3) {  // the most blocks a FIFO holds unread
        size_t most = 0;
        for (const auto &q : dev.loudness[pos].fifo)
            most = std::max(most, q.size());
        return "ok " + std::to_string(most);
    }
    if (a[2] != "wav" || (a.size() != 4 && a.size() != 6) || (a.size() == 6 && a[4] != "speed"))
        return usage;
    // The default of 8 plays 6144 samples, 128 ms of audio, per tick.
    int speed = 8;
    if (a.size() == 6) {
        const unsigned long s = strtoul(a[5].c_str(), &end, 0);
        if (a[5].empty() || *end || s < 1 || s > 1000)
            return "error bad speed \"" + a[5] + "\"";
        speed = (int)s;
    }
    // The file is read even when only checking, so a bad one is reported before anything is
    // applied; applying reads it again.
    std::vector<std::vector<double>> ch;
    const std::string e = read_wav(a[3], ch);
    if (!e.empty())
        return "error " + e + " in \"" + a[3] + "\"";
    if (apply)
        sim_loud_load(dev, (int)pos, a[3], speed);
    return "ok";
}
