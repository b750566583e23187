#pragma once
// The simulator's record log (state directory, usbio_records.log) as the
// SDI process tests read it.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "process_support.h"

// The record of a 16-bit register write, as the record log shows it.
inline std::string write_record(uint32_t bus, uint16_t value)
{
    char b[64];
    snprintf(b, sizeof b, "55 00 %02X %02X %02X %02X 00 00 00 02 %02X %02X", bus >> 24, (bus >> 16) & 0xFF,
             (bus >> 8) & 0xFF, bus & 0xFF, value >> 8, value & 0xFF);
    return b;
}

inline std::vector<std::string> record_log()
{
    std::ifstream f(process_support::state_dir() + "/usbio_records.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

// A register access of the record log: a write with its value, or a read.
struct RecordAccess {
    bool write;
    uint32_t bus;
    uint32_t value;  // of a write
    bool operator==(const RecordAccess &o) const { return write == o.write && bus == o.bus && value == o.value; }
};

// The bus register accesses of the record log, in order (block transfers,
// mode settings and marker lines left out).
inline std::vector<RecordAccess> record_accesses()
{
    std::vector<RecordAccess> out;
    for (const std::string &line : record_log()) {
        std::vector<uint32_t> b;
        for (size_t i = 0; i + 2 <= line.size() && isxdigit((unsigned char)line[i]) && isxdigit((unsigned char)line[i + 1]);
             i += 3)
            b.push_back((uint32_t)std::stoul(line.substr(i, 2), nullptr, 16));
        if (line.empty() || line[0] == '#' || b.size() < 10 || b[1] != 0)
            continue;
        const uint32_t bus = b[2] << 24 | b[3] << 16 | b[4] << 8 | b[5];
        const uint32_t size = b[6] << 24 | b[7] << 16 | b[8] << 8 | b[9];
        if (size < 1 || size > 4)
            continue;
        if (b[0] == 0xAA && b.size() == 10) {
            out.push_back({false, bus, 0});
        } else if (b[0] == 0x55 && b.size() == 10 + size) {
            uint32_t v = 0;
            for (uint32_t k = 0; k < size; k++)
                v = v << 8 | b[10 + k];
            out.push_back({true, bus, v});
        }
    }
    return out;
}
