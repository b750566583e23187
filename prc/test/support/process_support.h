// Support for process tests, which run inside the sandbox (see
// prc/src/sim/sandbox/README.md): the state directory, the command log, child
// programs with their output, and the SysV objects of the namespace.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace process_support {

// The sandbox's state directory (SANDBOX_STATE); empty outside a sandbox.
std::string state_dir();

// Where a test that starts sandboxes (or scripts/run) itself puts their
// state: TEST_STATE_ROOT, the folder of its own that test_state gives each
// test (removed when the test passes); $TMPDIR or /tmp when run by hand.
std::string test_state_root();

// The lines of the state directory's commands.log; empty when it is missing.
std::vector<std::string> command_log();

// A program started with its stdout and stderr going into one pipe that the
// test reads line by line.  The program runs with line-buffered stdio, as it
// would on the instrument's console, in a process group of its own; the group
// is killed when the Child is destroyed.
class Child {
public:
    using Clock = std::chrono::steady_clock;

    explicit Child(std::vector<std::string> argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Waits for a line after the one the last wait returned that contains
    // `text` (or satisfies `match`), and returns it.  After `timeout` (times
    // the factor of test_wait.h, as every timeout of a Child), or
    // when the program's output ends first, records a test failure that
    // shows the lines so far and returns nothing.
    std::optional<std::string> wait_for_line(const std::string& text,
                                             Clock::duration timeout);
    std::optional<std::string> wait_for_line(const std::function<bool(const std::string&)>& match,
                                             Clock::duration timeout,
                                             const std::string& what = "matching line");

    // Every complete line the program has written so far.
    const std::vector<std::string>& lines();

    // Whether any line so far contains `text`.
    bool has_line(const std::string& text);

    // All lines so far, one per line, for failure messages.
    std::string output();

    // Waits for the program to end and returns its exit code, 128 + the
    // signal number when a signal ended it, or nothing after `timeout`.
    std::optional<int> wait_exit(Clock::duration timeout);

    // SIGTERM to the process group, SIGKILL after a grace time; returns the
    // exit code as wait_exit does.
    int terminate();

private:
    // Takes whatever output has arrived, waiting up to `wait` for some.
    void read_output(Clock::duration wait);

    std::string name_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> status_;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t next_line_ = 0;
    bool eof_ = false;
};

// Sends `sig` to `pid`, a process of this test's own: one below this program,
// or, inside the sandbox (a process namespace of its own), any process there
// but its first and this program's ancestors.  An id of 0 or less (a whole
// process group, or every process) or anyone else's is refused: a test
// failure naming `what`, and false.  The sandbox keeps its command in its
// caller's process group, so kill(0) from a test would reach ctest itself.
bool signal_own(pid_t pid, int sig, const std::string& what);

// The same for the process group that `leader` made (kill(-leader)), never
// this program's own group.
bool signal_own_group(pid_t leader, int sig, const std::string& what);

// ftok("/etc/hostname", key_id): the key of every object of the instrument.
key_t ipc_key(int key_id);

// Whether the queue of `key_id` exists.
bool queue_exists(int key_id);

// Removes the queue of `key_id`; true when it existed.
bool remove_queue(int key_id);

// The size of the shared-memory segment of `key_id`, or -1 when it is missing.
long segment_size(int key_id);

// The number of SysV objects of each kind in this IPC namespace.
struct ObjectCounts {
    int queues = 0;
    int segments = 0;
    int semaphores = 0;  // semaphore sets
};
ObjectCounts count_objects();

// A connection to the running bridge simulator's control socket in the
// state directory, or -1.
int sim_control_connect();

// Makes a case that runs after others in one sandbox start as in a sandbox
// of its own: stops every process an earlier case left (all but this
// program, its ancestors and the sandbox's init), removes every SysV object
// of the namespace and the files that programs and stand-ins wrote at the top
// of the state directory (the command log, the simulator's battery memory
// and record log...).  The instrument's folders are each fixture's.
void fresh_sandbox();

// A fixture whose cases start with fresh_sandbox().
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_sandbox(); }
};

// One command line to the running bridge simulator's control socket in the
// state directory, and its reply line (empty when it does not answer).
std::string sim_control(const std::string& line);

}  // namespace process_support
