#pragma once
// Writes cut short as on a full medium: a child process whose files cannot
// grow past a given size (RLIMIT_FSIZE, SIGXFSZ ignored), so that a write
// beyond it stops short and the next one fails, wherever the file lies. The
// sandbox has no capabilities, so it cannot mount a small file system.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace full_medium {

// Runs `body` in a child whose writes stop at `bytes` bytes of a file; the
// child's failed expectations (printed as they happen) fail the case.
template <class Body>
void with_room_for(rlim_t bytes, Body body)
{
    fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const struct rlimit limit = {bytes, bytes};
        if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            perror("file size limit");
            _exit(2);
        }
        body();
        fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the case with room for " << bytes << " bytes failed (status " << status << ")";
}

}  // namespace full_medium
