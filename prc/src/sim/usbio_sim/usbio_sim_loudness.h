#pragma once
// The loudness processor of an audio unit of type 7: it plays a 48 kHz WAV
// file (command "loudness"), K-weights each channel (BS.1770) and, while its
// long-term measurement runs (0x55A bit 0), delivers for every block of the
// size (0x544 low, 0x546 high, in samples) and overlap (0x548, %) registers
// each loudness channel's mean square x (2^46 - 2^24) into that channel's
// long-term FIFO. The loudness channel n (FIFO order L, R, Ls, Rs, C, LFE,
// Rl, Rr) takes the PCM channel that processor 2's speaker register (nibble n
// of 0x04C, 0x04E) and input register (0x030-0x036) route to it. A FIFO's
// status register (0x55C-0x566, 0x59C, 0x59E) counts its blocks in bits
// 0-10; its four element registers (0x568 + 8n, 0x5A0, 0x5A8) give the
// oldest block, least significant word first, which is popped once its
// fourth word is read, by a register read or a block read alike. A write of
// bit 15 of 0x55C empties every FIFO.
// The file plays `speed` times faster than real time (16 ms of the interval
// clock take speed x 768 samples). While enabled (0x5D0 bit n) the peak
// hold of PCM channel n (0x5B0 + 4n low, 0x5B2 + 4n high byte) keeps the
// highest sample magnitude heard, as a 24-bit value; a clear pulse (bit 8 + n
// of 0x5D0) empties it. On every 16 ms of playing, the short-term meter
// puts the loudness of the main group (L, R, C, Ls and Rs x 1.41, LFE x the
// LFE gain register 0x54E) and of the sub group (Rl, Rr) over the last
// buffer length (0x540 low, 0x542 high, in samples) into level words 8 and 9
// of the unit's interval area (position 0..3), as 24-bit linear magnitudes
// (0x7FFFFF is 0 LKFS); after the file's end they keep its last window.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct sim_dev;

#define SIM_LOUD_FIFOS 8

struct sim_loudness {
    std::vector<std::vector<double>> k;  // the K-weighted channels of the file
    std::vector<std::vector<float>> pcm;      // the channels as they are
    uint32_t peak[8] = {};               // peak hold of PCM channels 0..7
    size_t heard = 0;                    // samples played so far
    size_t next = 0;                     // first sample of the next block
    int speed = 8;
    std::deque<uint64_t> fifo[SIM_LOUD_FIFOS];
    uint32_t blocks = 0;                 // blocks delivered since the file was loaded
};

// Loads the WAV file (48 kHz PCM of 16, 24 or 32 bits, or 32-bit float) for
// position `pos`; its playing starts over. An error text, or "" when loaded.
std::string sim_loud_load(sim_dev &dev, int pos, const std::string &path, int speed);
// One 16 ms period of every loudness processor.
void sim_loud_tick(sim_dev &dev);
bool sim_loud_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &value);
void sim_loud_answered(sim_dev &dev, uint32_t addr, uint32_t size);
// The n bytes of a block read from `addr` as read from the bus: the
// processor's registers among them (FIFO status and elements, peak holds)
// are read as single reads read them, in address order, a FIFO's element
// popped with its fourth word.
void sim_loud_block_read(sim_dev &dev, uint32_t addr, uint8_t *data, size_t n);
void sim_loud_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
// "loudness POS wav FILE [speed N]" | "loudness POS blocks": the control command.
std::string sim_loud_command(sim_dev &dev, const std::vector<std::string> &a, bool apply);
