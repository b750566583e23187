// The tests' own signals reach only processes of the test: an id of 0 or
// less (a whole group, every process), the test's ancestors (ctest among
// them) and the sandbox's first process are refused.  The refused cases ask
// for the null signal, so that a guard that let one through harms nothing.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process_support.h"

namespace {

using process_support::signal_own;
using process_support::signal_own_group;

TEST(SignalOwn, RefusesEveryIdThatIsNoProcessOfTheTestsOwn)
{
    const struct {
        const char *what;
        pid_t pid;
    } refused[] = {
        {"0, the caller's whole process group", 0},
        {"-1, every process", -1},
        {"a group id", -getpgrp()},
        {"the sandbox's first process", 1},
        {"the test itself", getpid()},
        {"the test's parent", getppid()},
        {"an id no process has", 4194304},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        bool sent = true;
        EXPECT_NONFATAL_FAILURE(sent = signal_own(r.pid, 0, "a process"), "is no process of this test's own");
        EXPECT_FALSE(sent);
    }
    for (const pid_t leader : {0, 1, getpgrp()}) {
        SCOPED_TRACE(leader);
        bool sent = true;
        EXPECT_NONFATAL_FAILURE(sent = signal_own_group(leader, 0, "a group"), "no process group of this test's own");
        EXPECT_FALSE(sent);
    }
}

// A group whose leader ended and whose id went to a process that is not the
// test's: the group is gone, nothing is sent, and that is no failure of the
// test (a Child's last SIGKILL to its group after the leader was reaped
// meets this once ids wrap). A child in a group of its own asks so of the
// test's id, which is its ancestor's.
TEST(SignalOwn, AGroupWhoseIdWentToAnotherProcessIsLeftAlone)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        const bool sent = signal_own_group(getppid(), 0, "an ended group");
        _exit(sent ? 1 : ::testing::Test::HasFailure() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: signalled, 2: failed the test";
}

TEST(SignalOwn, SignalsAChildOfTheTestAndItsGroup)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "its group" : "the child");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setpgid(0, 0);
            pause();
            _exit(0);
        }
        setpgid(child, child);
        ASSERT_TRUE(group ? signal_own_group(child, SIGKILL, "the child") : signal_own(child, SIGKILL, "the child"));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
}

}  // namespace
