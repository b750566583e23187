#pragma once
// A full medium, three ways. Writes cut short: while a body runs, the
// process's files cannot grow past a given size (the soft RLIMIT_FSIZE,
// SIGXFSZ ignored), so that a write beyond it stops short and the next one
// fails, wherever the file lies. A folder filled to its last block: only
// when it is a small file system of the test's own (the sandbox's --tmpfs
// DIR:SIZE of its ctest entry), never the disk it would be when the test
// runs bare in a sandbox. The stand-in USB memory with little room left:
// its state names the room (`with_usb_room`), which every program's
// writers see in statvfs of its files (the sandbox's usbmem_room).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../src/sim/usbmem/usbmem_state.h"

namespace full_medium {

// Runs `body` with room for `bytes` bytes in any file written; output the
// body captures into a file is cut short too.
template <class Body>
void with_room_for(rlim_t bytes, Body body)
{
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const struct rlimit limit = {bytes, was.rlim_max};
    struct sigaction ignore = {}, old;
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old), 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &old, nullptr);
}

// Whether `folder` is a tmpfs of at most `bytes`: the small file system a
// test that fills it asked for.
inline ::testing::AssertionResult small_file_system(const std::string &folder, uint64_t bytes)
{
    struct statfs fs;
    if (statfs(folder.c_str(), &fs) != 0)
        return ::testing::AssertionFailure() << folder << ": " << strerror(errno);
    const uint64_t size = (uint64_t)fs.f_blocks * (uint64_t)fs.f_bsize;
    if (fs.f_type != TMPFS_MAGIC || size > bytes)
        return ::testing::AssertionFailure()
               << "this test fills " << folder << " to its last block and runs only where " << folder
               << " is a small file system of its own (a tmpfs of at most " << bytes
               << " bytes, the sandbox's --tmpfs " << folder << ":SIZE of its ctest entry); here it is "
               << (fs.f_type == TMPFS_MAGIC ? "a tmpfs" : "no tmpfs") << " of " << size << " bytes";
    return ::testing::AssertionSuccess();
}

// Fills the file system of `folder` to its last block with a file of its
// own, which the destructor removes; writes nothing (a test failure) unless
// the folder is a small file system of at most `bytes`.
struct Filler {
    Filler(const std::string &folder, uint64_t bytes) : path(folder + "/filler")
    {
        const ::testing::AssertionResult small = small_file_system(folder, bytes);
        if (!small) {
            ADD_FAILURE() << small.message();
            path.clear();
            return;
        }
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        const std::vector<char> block(1 << 16, 'f');
        for (size_t size = block.size(); fd >= 0 && size > 0; size /= 16)
            while (write(fd, block.data(), size) == (ssize_t)size) {
            }
        if (fd >= 0)
            close(fd);
    }
    ~Filler()
    {
        if (!path.empty())
            unlink(path.c_str());
    }
    Filler(const Filler &) = delete;
    Filler &operator=(const Filler &) = delete;
    std::string path;
};

// Runs `body` with the stand-in USB memory in and `free_kib` KiB free now,
// its files as they are; the memory's state as it was afterwards.
template <class Body>
void with_usb_room(uint32_t free_kib, Body body)
{
    const std::string path = usbmem_state::path();
    ASSERT_FALSE(path.empty()) << "no sandbox state folder";
    std::stringstream was;
    was << std::ifstream(path).rdbuf();
    usbmem_state::Memory m;
    m.in = true;
    m.held = (uint32_t)usbmem_state::blocks_below("/mnt/ext");
    m.free = free_kib;
    m.kib = m.held + free_kib + 1000;
    ASSERT_TRUE(usbmem_state::write(m));
    ASSERT_EQ(usbmem_state::free_now(usbmem_state::read(), "/mnt/ext"), free_kib);
    body();
    std::ofstream(path, std::ios::trunc) << was.str();
}

}  // namespace full_medium
