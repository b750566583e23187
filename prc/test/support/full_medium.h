#pragma once
// Writes cut short as on a full medium: while a body runs, the process's
// files cannot grow past a given size (the soft RLIMIT_FSIZE, SIGXFSZ
// ignored), so that a write beyond it stops short and the next one fails,
// wherever the file lies. The sandbox has no capabilities, so it cannot
// mount a small file system.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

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

}  // namespace full_medium
