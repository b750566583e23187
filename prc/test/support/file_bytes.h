#pragma once
// A file's bytes, read whole in one go (frame files run to tens of MB):
// none when it is not there; the files of a folder compared by digest.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// The files of a folder by name, each as its size and a digest of its
// bytes: two folders compare equal when their files are byte for byte the
// same, and a difference prints short.
inline std::map<std::string, std::string> folder_digest(const std::string &dir)
{
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator(dir)) {
        const std::vector<uint8_t> b = file_bytes(e.path());
        files[e.path().filename()] = std::to_string(b.size()) + " bytes, digest " +
                                     std::to_string(std::hash<std::string>()(std::string(b.begin(), b.end())));
    }
    return files;
}
