// scripts/run seen from the host, off screen: it ends within seconds, with
// the failing program's own message and a line naming it, when the
// simulator cannot start or a program of the running instrument ends.  It
// starts sandboxes itself, so it runs on the host.
#include <stdlib.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "process_support.h"

using namespace process_support;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

class RunLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("BUILD_DIR", BUILD_DIR, 1);
        setenv("RUN_STATE_ROOT", TEST_STATE_ROOT, 1);
        unsetenv("DISPLAY");
        // Scenarios outside the checkout, in the temporary folder that the
        // sandbox replaces.
        std::string templ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/run-scenarios.XXXXXX";
        ASSERT_TRUE(mkdtemp(templ.data()));
        scenarios = templ;
    }
    void TearDown() override { fs::remove_all(scenarios); }

    std::string scenario(const std::string& name, const std::string& text)
    {
        const fs::path path = scenarios / name;
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path scenarios;
};

// The state directory a run announces.
std::string state_of(Child& run)
{
    const auto line = run.wait_for_line("run: state directory ", 60s);
    return line ? line->substr(line->find('/')) : "";
}

// The process below `root` (in the process tree) named `name`, or -1.
pid_t descendant(pid_t root, const std::string& name)
{
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
    std::vector<std::pair<pid_t, std::string>> names;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string pid = e.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const pid_t ppid = atoi(line.c_str() + close + 4);  // ") S ppid"
        parents.push_back({atoi(pid.c_str()), ppid});
        names.push_back({atoi(pid.c_str()), line.substr(open + 1, close - open - 1)});
    }
    std::vector<pid_t> below = {root};
    for (size_t i = 0; i < below.size(); i++)
        for (const auto& [pid, ppid] : parents)
            if (ppid == below[i])
                below.push_back(pid);
    for (const auto& [pid, comm] : names)
        if (comm == name && std::find(below.begin() + 1, below.end(), pid) != below.end())
            return pid;
    return -1;
}

}  // namespace

// Two runs started together, each with a scenario the simulator refuses:
// each ends at once with the simulator's error, in a state directory of its
// own.
TEST_F(RunLauncher, ASimulatorThatCannotStartEndsTheRunWithItsError)
{
    const struct {
        std::string scenario, error;
    } cases[] = {
        {scenario("bad.scn", "slot 9 sdi\n"), "usbio_sim: error " + (scenarios / "bad.scn").string() +
                                                  ":1: bad position \"9\""},
        {(scenarios / "missing.scn").string(), "usbio_sim: error cannot read " + (scenarios / "missing.scn").string()},
    };
    std::vector<std::unique_ptr<Child>> runs;
    for (const auto& c : cases) {
        setenv("SCENARIO", c.scenario.c_str(), 1);
        runs.push_back(std::make_unique<Child>(std::vector<std::string>{RUN_SCRIPT}));
    }
    unsetenv("SCENARIO");
    std::vector<std::string> states;
    for (size_t i = 0; i < runs.size(); i++) {
        Child& run = *runs[i];
        states.push_back(state_of(run));
        const auto code = run.wait_exit(30s);
        ASSERT_TRUE(code) << "the run did not end";
        EXPECT_NE(*code, 0);
        EXPECT_TRUE(run.has_line(cases[i].error)) << run.output();
        EXPECT_TRUE(run.has_line("run: usbio_sim ended (exit 1) while starting")) << run.output();
    }
    EXPECT_NE(states[0], states[1]);
}

// A helper killed while the instrument runs ends the run with a line that
// names it; the control socket goes with the run.
TEST_F(RunLauncher, AProgramThatEndsEndsTheRunWithALineNamingIt)
{
    setenv("SCENARIO", scenario("units.scn", "slot 0 sdi\nslot 1 audio\n").c_str(), 1);
    Child run({RUN_SCRIPT});
    unsetenv("SCENARIO");
    const std::string state = state_of(run);
    pid_t helper = -1;
    for (auto until = Clock::now() + 60s; helper < 0 && Clock::now() < until; std::this_thread::sleep_for(100ms)) {
        helper = descendant(run.pid(), "c_usbio_i");
        ASSERT_FALSE(run.wait_exit(0s)) << run.output();
    }
    ASSERT_GT(helper, 0) << run.output();
    EXPECT_TRUE(fs::exists(state + "/usbio_sim.sock"));
    kill(helper, SIGKILL);
    const auto code = run.wait_exit(20s);
    ASSERT_TRUE(code) << "the run did not end";
    EXPECT_EQ(*code, 128 + SIGKILL);
    EXPECT_TRUE(run.has_line("run: c_usbio_i ended (killed by signal 9, KILL)")) << run.output();
    EXPECT_FALSE(fs::exists(state + "/usbio_sim.sock"));
}
