// The sandbox launcher seen from the host: what it prints and passes back,
// what it keeps, and that nothing done inside reaches the host or another
// sandbox.  This program runs on the host and starts sandboxes itself.
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process_support.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder below `root`.
fs::path fresh_dir(const fs::path& root, const std::string& name)
{
    fs::create_directories(root);
    std::string templ = (root / (name + ".XXXXXX")).string();
    if (!mkdtemp(templ.data())) {
        throw std::runtime_error("mkdtemp " + templ);
    }
    return templ;
}

struct Outcome {
    int exit_code;
    std::vector<std::string> output;  // stdout and stderr together
};

// Runs the launcher `sandbox` with `args` (its options, "--" and the command).
Outcome launch(const std::string& sandbox, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{sandbox};
    argv.insert(argv.end(), args.begin(), args.end());
    Child run(argv);
    const auto code = run.wait_exit(120s);
    EXPECT_TRUE(code) << "the sandbox did not end";
    return {code.value_or(-1), run.lines()};
}

// Runs `script` with sh in a sandbox.
Outcome run(std::vector<std::string> options, const std::string& script)
{
    options.insert(options.end(), {"--", "/bin/sh", "-c", script});
    return launch(SANDBOX_SCRIPT, options);
}

// A command that runs `tool` only when it is the sandbox's stand-in, so that
// a broken sandbox shows as a failed test and not as a rebooted host.
std::string guarded(const std::string& tool, const std::string& args = "")
{
    return "case $(readlink -f \"$(command -v " + tool + ")\") in */tools/standin) " + tool +
           (args.empty() ? "" : " " + args) + ";; *) echo " + tool + " is not the stand-in;; esac";
}

class SandboxLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(getuid(), 0u) << "the sandbox runs as root";
        state_root = fresh_dir(test_state_root(), "launch");
        setenv("SANDBOX_STATE_ROOT", state_root.c_str(), 1);
    }
    void TearDown() override { unsetenv("SANDBOX_STATE_ROOT"); }

    fs::path state_root;
};

}  // namespace

TEST_F(SandboxLaunch, PrintsOnlyTheCommandsOutputAndPassesItsExitCodeBack)
{
    const struct {
        const char* script;
        int exit_code;
    } cases[] = {
        {"echo out", 0},
        {"echo out; exit 7", 7},
        {"echo out; kill -TERM $$", 128 + 15},
    };
    for (const auto& c : cases) {
        const Outcome r = run({}, c.script);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.script;
        EXPECT_EQ(r.output, std::vector<std::string>{"out"}) << c.script;
    }
}

TEST_F(SandboxLaunch, NothingDoneInsideReachesTheHost)
{
    const fs::path state = state_root / "state";
    const std::string probe = "sandbox-probe-" + std::to_string(getpid());
    const std::string host_name = read_file("/etc/hostname");
    const std::string host_msgmnb = read_file("/proc/sys/kernel/msgmnb");
    const Outcome r = run({"--state", state.string()},
                      // Writes /etc/hostname only through the state directory's file.
                      "[ \"$(stat -c %i /etc/hostname)\" = \"$(stat -c %i \"$SANDBOX_STATE/etc/hostname\")\" ] &&\n"
                      "  echo KT6210 > /etc/hostname\n"
                      "echo t > /tmp/" + probe + "\n" +
                      "echo w > /work/" + probe + "\n" +
                      guarded("reboot") + "\n" +
                      guarded("hwclock", "--hctosys --localtime") + "\n" +
                      "cat /proc/sys/kernel/msgmnb");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, std::vector<std::string>{"4194304"});

    EXPECT_EQ(read_file(state / "etc/hostname"), "KT6210\n");
    EXPECT_EQ(read_file(state / "tmp" / probe), "t\n");
    EXPECT_EQ(read_file(state / "work" / probe), "w\n");
    EXPECT_EQ(read_file(state / "commands.log"), "reboot\nhwclock --hctosys --localtime\n");

    EXPECT_EQ(read_file("/etc/hostname"), host_name);
    EXPECT_EQ(read_file("/proc/sys/kernel/msgmnb"), host_msgmnb);
    EXPECT_FALSE(fs::exists("/tmp/" + probe));
    EXPECT_FALSE(fs::exists("/work/" + probe));
}

TEST_F(SandboxLaunch, ParallelSandboxesShareNeitherObjectsNorState)
{
    // The first makes a queue and holds it; the second and the host must
    // not see it.
    Child first({SANDBOX_SCRIPT, "--", "/bin/sh", "-c",
                 "echo \"$SANDBOX_STATE\"; ipcmk -Q >/dev/null; tail -n +2 /proc/sysvipc/msg; "
                 "exec sleep 600"});
    const auto first_state = first.wait_for_line("/", 180s);
    const auto queue = first.wait_for_line([](const std::string& l) { return !l.empty(); }, 60s,
                                           "line with a queue");
    ASSERT_TRUE(first_state && queue);
    std::istringstream fields(*queue);
    std::string key;
    fields >> key;

    const Outcome second = run({}, "echo \"$SANDBOX_STATE\"; tail -n +2 /proc/sysvipc/msg");
    ASSERT_EQ(second.output.size(), 1u) << "the second sandbox sees a queue";
    EXPECT_NE(second.output[0], *first_state);
    EXPECT_TRUE(fs::is_directory(second.output[0]));

    std::istringstream host(read_file("/proc/sysvipc/msg"));
    std::string line;
    std::getline(host, line);
    while (std::getline(host, line)) {
        std::istringstream f(line);
        std::string host_key;
        f >> host_key;
        EXPECT_NE(host_key, key) << "the host sees the sandbox's queue";
    }
    first.terminate();
    EXPECT_TRUE(fs::is_directory(*first_state)) << "the state directory is not kept";
}

TEST_F(SandboxLaunch, StateDirectoryIsKeptAndReused)
{
    const std::string state = (state_root / "state").string();
    EXPECT_EQ(run({"--state", state}, "echo 3 > /mnt/pst/so_select").exit_code, 0);
    const Outcome again = run({"--state", state}, "cat /mnt/pst/so_select");
    EXPECT_EQ(again.output, std::vector<std::string>{"3"});
    EXPECT_EQ(read_file(state + "/mnt/pst/so_select"), "3\n");
}

// The sandbox hides the host's /tmp and /work, where CI may check the tree
// out and where a command may live: a launcher in a tree under /tmp, and a
// command under /tmp, must still work.
TEST_F(SandboxLaunch, TreesAndCommandsUnderHiddenFoldersStayVisible)
{
    const fs::path tree = fresh_dir("/tmp", "sandbox-tree");
    const fs::path copy = tree / "prc/src/sim/sandbox";
    fs::create_directories(copy);
    fs::copy(fs::path(SANDBOX_SCRIPT).parent_path(), copy,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const Outcome in_tree = launch((copy / "sandbox").string(),
                               {"--", "/bin/sh", "-c",
                                guarded("reboot") + "; cat \"$SANDBOX_STATE/commands.log\""});
    EXPECT_EQ(in_tree.exit_code, 0);
    EXPECT_EQ(in_tree.output, std::vector<std::string>{"reboot"});

    // A command in a folder of its own, and one right in /tmp, which must
    // not bring the host's /tmp back.
    const fs::path commands[] = {tree / "bin/probe", tree.string() + "-probe"};
    for (const auto& command : commands) {
        fs::create_directories(command.parent_path());
        std::ofstream(command) << "#!/bin/sh\necho probe \"$@\"\n"
                                  "[ /tmp -ef \"$SANDBOX_STATE/tmp\" ] || echo host /tmp is visible\n";
        fs::permissions(command, fs::perms::owner_all);
        const Outcome r = launch(SANDBOX_SCRIPT, {"--", command.string(), "arg"});
        EXPECT_EQ(r.exit_code, 0) << command;
        EXPECT_EQ(r.output, std::vector<std::string>{"probe arg"}) << command;
        fs::remove(command);
    }
    fs::remove_all(tree);
}

TEST_F(SandboxLaunch, ItsOwnFailuresExitWith125)
{
    const std::vector<std::string> cases[] = {
        {},                                             // no command
        {"--state"},                                    // an option without its value
        {"--state", "/proc/no-such/state", "--", "true"},
        {"--file", "/no-such-file", "--", "true"},
    };
    for (const auto& args : cases) {
        const Outcome r = launch(SANDBOX_SCRIPT, args);
        EXPECT_EQ(r.exit_code, 125) << ::testing::PrintToString(args);
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.back().rfind("sandbox: ", 0), 0u) << r.output.back();
    }
}

// A file named with --file is there at its own path even below /tmp, which
// the sandbox replaces; the rest of the host's /tmp stays hidden.
TEST_F(SandboxLaunch, NamedFilesComeInAtTheirOwnPaths)
{
    const fs::path dir = fresh_dir("/tmp", "sandbox-file");
    std::ofstream(dir / "good.scn") << "slot 0 sdi\n";
    std::ofstream(dir / "other") << "other\n";
    const Outcome r = run({"--file", (dir / "good.scn").string()},
                          "cat " + (dir / "good.scn").string() + "; [ ! -e " + (dir / "other").string() +
                              " ] || echo the host /tmp is visible");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, std::vector<std::string>{"slot 0 sdi"});
    fs::remove_all(dir);
}

// Inside, the network is loopback only: nothing reaches another machine,
// every sandbox has its ports of its own, and the instrument's services bind
// their low ports.
TEST_F(SandboxLaunch, TheNetworkIsLoopbackOnlyWithPortsOfItsOwn)
{
    const Outcome net = launch(SANDBOX_SCRIPT, {"--", "/bin/bash", "-c",
                                                "tail -n +3 /proc/net/dev | cut -d: -f1 | tr -d ' '\n"
                                                "exec 3<>/dev/tcp/192.0.2.1/80 && echo connected\n"});
    ASSERT_FALSE(net.output.empty());
    EXPECT_EQ(net.output.front(), "lo");
    EXPECT_FALSE(std::count(net.output.begin(), net.output.end(), "connected"));
    bool unreachable = false;
    for (const auto& l : net.output)
        unreachable |= l.find("Network is unreachable") != std::string::npos;
    EXPECT_TRUE(unreachable) << ::testing::PrintToString(net.output);

    // Two sandboxes hold port 80 of 127.0.0.1 at once.
    const std::string bind80 = "import socket, time\n"
                               "s = socket.socket()\n"
                               "s.bind(('127.0.0.1', 80))\n"
                               "s.listen()\n"
                               "print('bound', flush=True)\n"
                               "time.sleep(600)\n";
    Child first({SANDBOX_SCRIPT, "--", "/usr/bin/python3", "-c", bind80});
    ASSERT_TRUE(first.wait_for_line("bound", 180s));
    Child second({SANDBOX_SCRIPT, "--", "/usr/bin/python3", "-c", bind80});
    EXPECT_TRUE(second.wait_for_line("bound", 180s));
    first.terminate();
    second.terminate();
}

// On a fresh machine there is no /work and no /mnt: the sandbox needs neither
// and makes neither. Here the host is a view of this one without them, in
// which the sandbox launcher lives below /tmp.
TEST_F(SandboxLaunch, TheHostNeedsNoInstrumentFolders)
{
    const fs::path host_tmp = fresh_dir(state_root, "host-tmp");
    const fs::path copy = host_tmp / "tree/prc/src/sim/sandbox";
    fs::create_directories(copy);
    fs::copy(fs::path(SANDBOX_SCRIPT).parent_path(), copy,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    std::vector<std::string> argv = {"/usr/bin/bwrap", "--unshare-pid", "--die-with-parent", "--dev-bind", "/dev",
                                     "/dev", "--proc", "/proc", "--bind", host_tmp.string(), "/tmp"};
    for (const auto& e : fs::directory_iterator("/")) {
        const std::string path = e.path().string();
        if (path == "/work" || path == "/mnt" || path == "/tmp" || path == "/proc" || path == "/dev")
            continue;
        if (e.is_symlink())
            argv.insert(argv.end(), {"--symlink", fs::read_symlink(e.path()).string(), path});
        else if (e.is_directory() || e.is_regular_file())
            argv.insert(argv.end(), {"--ro-bind", path, path});
    }
    argv.insert(argv.end(),
                {"--setenv", "SANDBOX_STATE_ROOT", "/tmp/states", "--", "/bin/sh", "-c",
                 "[ -e /work ] || [ -e /mnt ] && echo the host has them\n"
                 "/tmp/tree/prc/src/sim/sandbox/sandbox -- /bin/sh -c "
                 "'echo w > /work/probe && cat /work/probe && ls /mnt && " + guarded("reboot") + "'\n"
                 "echo \"status $?\"\n"
                 "[ -e /work ] || [ -e /mnt ] && echo the host has them now\n"
                 "cat /tmp/states/sandbox.*/commands.log\n"});
    const Outcome r = launch(argv[0], {argv.begin() + 1, argv.end()});
    const std::vector<std::string> expected = {"w", "cfg", "ext", "pst", "status 0", "reboot"};
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.exit_code, 0);
    fs::remove_all(host_tmp / "tree");
}

// The command runs in a session and process group of its own: a kill(0) inside
// ends only the sandbox, and its caller goes on.  A Ctrl-C (SIGINT to the
// caller's group) or a TERM reaches the command through the launcher, which
// ends as the command does (the caller's TERM trap runs once it has).  Each caller is a shell in a group of its own, so
// that a signal that escapes reaches no further than that shell.
TEST_F(SandboxLaunch, NothingInsideSignalsTheCallerAndTheCallersSignalsReachTheCommand)
{
    const std::string sandbox = std::string(SANDBOX_SCRIPT) + " --state " + (state_root / "state").string();
    const struct {
        const char* what;
        std::string inside;  // the command's script (sh)
        int signal;          // sent to the caller's group once "ready" is out; 0: none
        std::vector<std::string> lines;
        int exit_code;
    } cases[] = {
        {"kill -9 0 inside", "kill -9 0; echo still here", 0, {"caller goes on 137"}, 0},
        {"kill -TERM 0 inside", "trap '' TERM; kill -TERM 0; echo still here", 0, {"still here", "caller goes on 0"}, 0},
        {"Ctrl-C, handled inside", "trap 'echo got INT; exit 3' INT; echo ready; sleep 600 & wait", SIGINT,
         {"ready", "got INT", "caller goes on 3"}, 0},
        {"Ctrl-C, not handled", "echo ready; exec sleep 600", SIGINT, {"ready"}, 128 + SIGINT},
        {"TERM", "trap 'echo got TERM; exit 4' TERM; echo ready; sleep 600 & wait", SIGTERM,
         {"ready", "got TERM", "caller got TERM", "caller goes on 4"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string quoted = c.inside;
        for (size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 4)
            quoted.replace(at, 1, "'\\''");
        Child caller({"bash", "-c",
                      "trap 'echo caller got TERM' TERM; " + sandbox + " -- /bin/sh -c '" + quoted +
                          "'; echo caller goes on $?"});
        if (c.signal) {
            ASSERT_TRUE(caller.wait_for_line("ready", 180s)) << caller.output();
            ASSERT_TRUE(signal_own_group(caller.pid(), c.signal, "the sandbox's caller"));
        }
        const auto code = caller.wait_exit(120s);
        ASSERT_TRUE(code) << "the caller did not end\n" << caller.output();
        EXPECT_EQ(*code, c.exit_code) << caller.output();
        EXPECT_EQ(caller.lines(), c.lines);
    }
}

// A Ctrl-C that comes after bwrap has made the sandbox's first process and
// before it has named it ends that process too: the launcher waits for its
// name and kills it (killing bwrap then would leave it running on its own,
// its parent-death signal not yet set), and ends of the Ctrl-C itself.  A
// stand-in for bwrap holds the name back until the test lets it go, right
// after its Ctrl-C, and names it only at a look 0.1 s or more after it made
// it: the launcher meets the Ctrl-C before the name (one that meets it
// after passes it on to the first process's group, which ends too).
TEST_F(SandboxLaunch, ACtrlCBeforeBwrapNamesTheFirstProcessEndsThatProcess)
{
    // A first process left on its own stays below this test, to be ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::shared_ptr<void> no_longer(nullptr, [](void*) { prctl(PR_SET_CHILD_SUBREAPER, 0); });
    const fs::path slow = fresh_dir(state_root, "slow_bwrap");
    fs::create_directories(slow / "bin");
    fs::copy_file(SLOW_BWRAP, slow / "bin" / "bwrap");
    Child launcher({"env", "PATH=" + (slow / "bin").string() + ":" + getenv("PATH"), "SLOW_BWRAP=" + slow.string(),
                    SANDBOX_SCRIPT, "--state", (state_root / "state").string(), "--", "/bin/true"});
    ASSERT_TRUE(test_wait::until([&] { return fs::exists(slow / "made"); }, 120s, 1ms)) << launcher.output();
    const pid_t first = std::stoi(read_file(slow / "made"));
    ASSERT_TRUE(signal_own_group(launcher.pid(), SIGINT, "the sandbox launcher"));
    std::ofstream(slow / "go").close();
    const auto code = launcher.wait_exit(120s);
    ASSERT_TRUE(code) << "the launcher did not end\n" << launcher.output();
    EXPECT_EQ(*code, 128 + SIGINT) << launcher.output();
    // The stand-in's first process, should it run on (it is no zombie and
    // still the stand-in's sleep).
    const auto runs_on = [&] {
        std::ifstream in("/proc/" + std::to_string(first) + "/stat");
        std::string pid, name, state;
        return static_cast<bool>(in >> pid >> name >> state) && name == "(sleep)" && state != "Z";
    };
    EXPECT_FALSE(runs_on()) << "the first process " << first << " runs on";
    if (runs_on())
        signal_own(first, SIGKILL, "the stand-in's first process");
}

