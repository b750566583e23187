#pragma once
// The simulated USB memory's state, $SANDBOX_STATE/usbmem: "KIB FREE HELD"
// while it is in (KIB in all, FREE of it free when inserted, while its files
// held HELD 1 KiB blocks), "out" while it is out.  The usbmem stand-in writes
// it on insert and remove.  What is free at any time follows the files the
// memory holds (`free_now`): a file written, whoever writes it, takes its
// room, and a file removed gives it back.  The USB file helper's stand-in
// and the df stand-in (through `usbmem free`) answer from it.  While the
// memory is out its files lie in HIDDEN_FILES (on the same mount as
// /mnt/ext, so that a rename moves them).

#include <ftw.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace usbmem_state {

inline constexpr const char *HIDDEN_FILES = "/mnt/.usbmem-out";

struct Memory {
    bool in = false;
    uint32_t kib = 0, free = 0, held = 0;
};

// The 1 KiB blocks the regular files below `root` take (links not followed).
inline uint64_t blocks_below(const char *root)
{
    static uint64_t sum;
    sum = 0;
    nftw(
        root,
        [](const char *, const struct stat *st, int kind, struct FTW *) {
            if (kind == FTW_F && S_ISREG(st->st_mode))
                sum += ((uint64_t)st->st_size + 1023) / 1024;
            return 0;
        },
        16, FTW_PHYS);
    return sum;
}

inline std::string path()
{
    const char *state = getenv("SANDBOX_STATE");
    return state == nullptr ? std::string() : std::string(state) + "/usbmem";
}

inline Memory read()
{
    Memory m;
    std::ifstream in(path());
    unsigned long kib = 0, free = 0, held = 0;
    if (in >> kib >> free && kib <= UINT32_MAX && free <= kib) {
        m.in = true;
        m.kib = (uint32_t)kib;
        m.free = (uint32_t)free;
        if (in >> held && held <= kib)
            m.held = (uint32_t)held;
    }
    return m;
}

// The free 1 KiB blocks of the memory `m` that holds the files below `root` now.
inline uint32_t free_now(const Memory &m, const char *root)
{
    const int64_t free = (int64_t)m.free + m.held - (int64_t)blocks_below(root);
    return free < 0 ? 0 : free > m.kib ? m.kib : (uint32_t)free;
}

// Written beside and renamed, so that a reader never sees half a state.
inline bool write(const Memory &m)
{
    const std::string file = path();
    if (file.empty())
        return false;
    const std::string part = file + ".part" + std::to_string(getpid());
    {
        std::ofstream out(part, std::ios::trunc);
        if (m.in)
            out << m.kib << ' ' << m.free << ' ' << m.held << '\n';
        else
            out << "out\n";
        if (!out.flush())
            return false;
    }
    return rename(part.c_str(), file.c_str()) == 0;
}

}  // namespace usbmem_state
