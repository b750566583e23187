#pragma once
// The simulator's record log (state directory, usbio_records.log) as the
// SDI process tests read it.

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
