#pragma once
// Hand-made PSI sections for the MPEG tests: header, body and the MPEG-2
// CRC_32; and the (kind, PID) rows of a PID tree.

#include <cstdint>
#include <utility>
#include <vector>

#include "mpeg_data.h"

namespace mpeg_sections {

using Bytes = std::vector<uint8_t>;

inline uint32_t crc32(const Bytes &b)
{
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : b) {
        crc ^= (uint32_t)byte << 24;
        for (int k = 0; k < 8; k++)
            crc = crc & 0x80000000 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

inline Bytes section(uint8_t table_id, uint16_t id, const Bytes &body, uint8_t version = 0)
{
    const size_t length = 5 + body.size() + 4;
    Bytes s = {table_id, (uint8_t)(0xB0 | (length >> 8 & 0x0F)), (uint8_t)length, (uint8_t)(id >> 8), (uint8_t)id,
               (uint8_t)(0xC1 | (version & 0x1F) << 1), 0, 0};
    s.insert(s.end(), body.begin(), body.end());
    const uint32_t crc = crc32(s);
    for (int k = 3; k >= 0; k--)
        s.push_back((uint8_t)(crc >> (8 * k)));
    return s;
}

inline std::vector<std::pair<int, uint16_t>> tree_rows(const T_TREE &t)
{
    std::vector<std::pair<int, uint16_t>> r;
    for (int i = 0; i < t.line_count; i++)
        r.push_back({t.node[i].name, t.node[i].pid});
    return r;
}

}  // namespace mpeg_sections
