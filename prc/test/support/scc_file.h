// Line-21 caption byte pairs as a Scenarist SCC file, the form that the
// bridge simulator's `cc SLOT LINK WINDOW scc FILE` plays.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// A 7-bit caption byte with its odd parity bit.
inline uint8_t odd_parity(uint8_t b)
{
    int bits = 0;
    for (int k = 0; k < 7; k++)
        bits += b >> k & 1;
    return (uint8_t)(bits % 2 ? b : b | 0x80);
}

// One caption at 00:00:01:00: the pairs with parity as hexadecimal words.
inline std::string scc_file(const std::vector<std::pair<uint8_t, uint8_t>> &pairs)
{
    std::string out = "Scenarist_SCC V1.0\n\n00:00:01:00\t";
    for (size_t k = 0; k < pairs.size(); k++) {
        char w[8];
        snprintf(w, sizeof w, "%s%02x%02x", k ? " " : "", odd_parity(pairs[k].first), odd_parity(pairs[k].second));
        out += w;
    }
    return out + "\n";
}
