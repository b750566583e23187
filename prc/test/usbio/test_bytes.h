#pragma once
// Byte strings for the USB I/O tests: a pattern in which neighbouring bytes
// and successive 256-byte runs differ, so that a shifted, cut or repeated
// block shows.

#include <cstddef>
#include <cstdint>
#include <vector>

using bytes = std::vector<uint8_t>;

inline bytes pattern(size_t n, uint8_t seed)
{
    bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = (uint8_t)(seed + i * 11 + (i >> 8));
    return b;
}
