#pragma once
// The simulated USB memory's state, $SANDBOX_STATE/usbmem: "KIB FREE" while
// it is in, "out" while it is out.  The usbmem stand-in writes it on insert
// and remove, the USB file helper's stand-in lowers FREE by what it copies,
// the df stand-in answers from it.  While the memory is out its files lie in
// HIDDEN_FILES (on the same mount as /mnt/ext, so that a rename moves them).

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
    uint32_t kib = 0, free = 0;
};

inline std::string path()
{
    const char *state = getenv("SANDBOX_STATE");
    return state == nullptr ? std::string() : std::string(state) + "/usbmem";
}

inline Memory read()
{
    Memory m;
    std::ifstream in(path());
    unsigned long kib = 0, free = 0;
    if (in >> kib >> free && kib <= UINT32_MAX && free <= kib) {
        m.in = true;
        m.kib = (uint32_t)kib;
        m.free = (uint32_t)free;
    }
    return m;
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
            out << m.kib << ' ' << m.free << '\n';
        else
            out << "out\n";
        if (!out.flush())
            return false;
    }
    return rename(part.c_str(), file.c_str()) == 0;
}

}  // namespace usbmem_state
