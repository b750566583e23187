#pragma once
// Small stand-ins for the board images the loaders read from "/mnt/cfg":
// the platform FPGAs of both models, the SDI, 3G-SDI and audio units.

#include <fstream>
#include <string>

inline void make_file(const std::string &path, size_t n)
{
    std::ofstream f(path, std::ios::binary);
    for (size_t i = 0; i < n; i++)
        f.put((char)(i * 7));
}

// Every start removes the other model's platform images, so each start
// makes them again.
inline void make_board_images(const std::string &cfg_dir)
{
    static const char *const names[] = {
        "KT34SER01_U481_SO_QVB.rbf", "KT34SER06_U481_3GB.rbf", "KT34SER06_U481_SINGLE.rbf",
        "KT34SER40_U34.rbf",         "KT34SER40_U1.bin",       "KT3470_U201.rbf",
        "KT3470_U101.rbf",           "KT6210_U201.rbf",        "KT6210_U101.rbf",
    };
    for (const char *name : names)
        make_file(cfg_dir + "/" + name, 300);
}
