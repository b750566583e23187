/*
 * Calls to tone lengthen a channel piece by piece, and write_wav then interleaves the finished
 * channels into one file.
 */
#pragma once
// Programmes of the loudness tests: sine tones appended to 48 kHz
// channels, written as a 32-bit float WAV file.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test_wav {

const int RATE = 48000;
using Channels = std::vector<std::vector<float>>;

inline void tone(std::vector<float> &x, double amplitude, double hz, double seconds)
{
    const double pi = 3.14159265358979323846;
    // The phase counts from the channel's first sample, not the tone's, so a following tone of the
    // same frequency carries on in phase.
    const size_t n = (size_t)(seconds * RATE), start = x.size();
    for (size_t i = 0; i < n; i++)
        x.push_back((float)(amplitude * std::sin(2 * pi * hz * (double)(start + i) / RATE)));
}

inline void write_wav(const std::string &path, const Channels &ch)
{
    const auto u32 = [](std::ofstream &f, uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [](std::ofstream &f, uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    // The first channel sets the length: there must be one, and no other may be shorter. Two
    // channels of 48000 frames give 384000 bytes.
    const uint32_t n = (uint32_t)ch.size(), frames = (uint32_t)ch[0].size(), data = frames * n * 4;
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4), u32(f, 36 + data), f.write("WAVEfmt ", 8), u32(f, 16);
    // Format 3 is IEEE float, which the 4-byte samples below need.
    u16(f, 3), u16(f, (uint16_t)n), u32(f, RATE), u32(f, RATE * n * 4), u16(f, (uint16_t)(n * 4)), u16(f, 32);
    f.write("data", 4), u32(f, data);
    for (uint32_t i = 0; i < frames; i++)
        for (const auto &c : ch)
            f.write(reinterpret_cast<const char *>(&c[i]), 4);
}

}  // namespace test_wav
