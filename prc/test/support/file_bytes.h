#pragma once
// A file's bytes, read whole in one go (frame files run to tens of MB):
// none when it is not there.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> file_bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return {};
    std::vector<uint8_t> b((size_t)f.tellg());
    f.seekg(0).read(reinterpret_cast<char *>(b.data()), (std::streamsize)b.size());
    b.resize((size_t)f.gcount());
    return b;
}
