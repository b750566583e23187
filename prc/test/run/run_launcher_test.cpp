// scripts/run seen from the host, with no X display: it ends within seconds, with
// the failing program's own message and a line naming it, when the
// simulator cannot start or a program of the running instrument ends; it
// starts again on the state folder of a run killed outright, and runs from
// a checkout at a long path.  It starts sandboxes itself, so it runs on the
// host.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <mutex>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "process_support.h"
#include "test_wait.h"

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
        setenv("RUN_STATE_ROOT", test_state_root().c_str(), 1);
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
    const auto line = run.wait_for_line("run: state directory ", 180s);
    return line ? line->substr(line->find('/')) : "";
}

struct Proc {
    pid_t pid, ppid;
    char state;
    std::string name, fields;  // fields: the stat's after the name
};

// Every process of the host, from /proc/*/stat.
std::vector<Proc> processes()
{
    std::vector<Proc> all;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string pid = e.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size())
            continue;
        all.push_back({atoi(pid.c_str()), atoi(line.c_str() + close + 4), line[close + 2],
                       line.substr(open + 1, close - open - 1), line.substr(close + 2, 40)});  // ") S ppid"
    }
    return all;
}

// The process below `root` (in the process tree) named `name`, or -1.
pid_t descendant(pid_t root, const std::string& name)
{
    const std::vector<Proc> all = processes();
    std::vector<pid_t> below = {root};
    for (size_t i = 0; i < below.size(); i++)
        for (const Proc& p : all)
            if (p.ppid == below[i]) {
                if (p.name == name)
                    return p.pid;
                below.push_back(p.pid);
            }
    return -1;
}

}  // namespace

// Two runs started together, each with a scenario the simulator refuses:
// each ends at once with the simulator's error, in a state directory of its
// own.  (A scenario file that cannot be read is refused before the run
// starts: run_refuses_settings.sh.)
TEST_F(RunLauncher, ASimulatorThatCannotStartEndsTheRunWithItsError)
{
    const struct {
        std::string scenario, error;
    } cases[] = {
        {scenario("bad.scn", "slot 9 sdi\n"), "usbio_sim: error " + (scenarios / "bad.scn").string() +
                                                  ":1: bad position \"9\""},
        {scenario("unknown.scn", "slot 0 nosuch\n"), "usbio_sim: error " + (scenarios / "unknown.scn").string() +
                                                         ":1: bad unit \"nosuch\""},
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
        const auto code = run.wait_exit(120s);
        ASSERT_TRUE(code) << "the run did not end";
        EXPECT_NE(*code, 0);
        EXPECT_TRUE(run.has_line(cases[i].error)) << run.output();
        EXPECT_TRUE(run.has_line("run: usbio_sim ended (exit 1) while starting")) << run.output();
    }
    EXPECT_NE(states[0], states[1]);
}

// A c_core whose hardware start fails (its read of the battery-backed memory
// gets no answer, asked three times) says so and lives on; the run ends with that line rather
// than wait for a start that never comes.
TEST_F(RunLauncher, ACoreWhoseHardwareStartFailsEndsTheRunWithItsLine)
{
    setenv("SCENARIO", scenario("no_sram.scn", "fail 0x200000 16 3\n").c_str(), 1);
    Child run({RUN_SCRIPT});
    unsetenv("SCENARIO");
    const auto code = run.wait_exit(300s);
    ASSERT_TRUE(code) << "the run did not end\n" << run.output();
    EXPECT_EQ(*code, 1) << run.output();
    EXPECT_TRUE(run.has_line("run: c_core's start failed: <1>c_core:HARDWARE INITIALIZE ERROR/n (log/c_core.log)"))
        << run.output();
    EXPECT_FALSE(run.has_line("run: the instrument runs; Ctrl-C ends it")) << run.output();
}

// A program killed while the instrument runs ends the run with a line that
// names it; the control socket goes with the run. Three runs started
// together: one loses a USB helper, one the trap sender, one c_core once it
// has started the USB file helper (which holds what c_core gave it).
TEST_F(RunLauncher, AProgramThatEndsEndsTheRunWithALineNamingIt)
{
    setenv("SCENARIO", scenario("units.scn", "slot 0 sdi\nslot 1 audio\n").c_str(), 1);
    const struct {
        std::string program, child;  // the program killed once its child runs
    } cases[] = {{"c_usbio_i", ""}, {"snmp_trap", ""}, {"c_core", "usbfile"}};
    const size_t n = std::size(cases);
    std::vector<std::unique_ptr<Child>> runs;
    std::vector<std::string> states;
    for (size_t i = 0; i < n; i++) {
        runs.push_back(std::make_unique<Child>(std::vector<std::string>{RUN_SCRIPT}));
        states.push_back(state_of(*runs.back()));
    }
    unsetenv("SCENARIO");
    for (size_t i = 0; i < n; i++) {
        const std::string& program_name = cases[i].program;
        SCOPED_TRACE(program_name);
        Child& run = *runs[i];
        pid_t program = -1;
        test_wait::until(
            [&] {
                program = descendant(run.pid(), program_name);
                return (program > 0 && (cases[i].child.empty() || descendant(program, cases[i].child) > 0)) ||
                       run.wait_exit(0s).has_value();
            },
            180s, 100ms);
        ASSERT_GT(program, 0) << run.output();
        EXPECT_TRUE(fs::exists(states[i] + "/usbio_sim.sock"));
        kill(program, SIGKILL);
        const auto code = run.wait_exit(120s);
        ASSERT_TRUE(code) << "the run did not end";
        EXPECT_EQ(*code, 128 + SIGKILL);
        EXPECT_TRUE(run.has_line("run: " + program_name + " ended (killed by signal 9, KILL)")) << run.output();
        EXPECT_FALSE(run.has_line(" Killed ")) << "bash's notice of the killed program\n" << run.output();
        EXPECT_FALSE(fs::exists(states[i] + "/usbio_sim.sock"));
    }
}

namespace {

// The simulator's count of interval blocks (sent and skipped) of the running
// instrument, through scripts/control; -1 when it does not answer.
long blocks_of_running_instrument()
{
    Child control({CONTROL_SCRIPT, "status"});
    control.wait_exit(60s);
    for (const std::string& line : control.lines()) {
        const size_t sent = line.find(" blocks="), skipped = line.find(" skipped=");
        if (sent != std::string::npos && skipped != std::string::npos)
            return std::stol(line.substr(sent + 8)) + std::stol(line.substr(skipped + 9));
    }
    return -1;
}

}  // namespace

// A new run keeps the newest five run folders, its own among them, and
// removes older ones.
TEST_F(RunLauncher, KeepsTheLastFiveRunFolders)
{
    const fs::path root = test_state_root();
    // Only the seven old folders: none of an earlier case's runs.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename().string().rfind("run-", 0) == 0)
            fs::remove_all(e.path());
    for (int i = 0; i < 7; i++) {
        const fs::path old = root / ("run-20000101-00000" + std::to_string(i));
        fs::create_directories(old);
        fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * (10 - i)));
    }
    setenv("SCENARIO", scenario("bad.scn", "slot 9 sdi\n").c_str(), 1);
    Child run({RUN_SCRIPT});
    unsetenv("SCENARIO");
    const std::string state = state_of(run);
    ASSERT_TRUE(run.wait_exit(120s)) << run.output();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename().string().rfind("run-", 0) == 0)
            left.push_back(e.path().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {(root / "run-20000101-000003").string(),
                                               (root / "run-20000101-000004").string(),
                                               (root / "run-20000101-000005").string(),
                                               (root / "run-20000101-000006").string(), state};
    EXPECT_EQ(left, expected);
}

namespace {

// A TCP port of the host's loopback that nothing is bound to, below the
// host's range of ports for outgoing connections (ip_local_port_range), so
// that no connection takes it before the run binds it; -1 when none is found.
int free_port()
{
    int low = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low;
    const int from = std::max(1024, low - 20000);
    static std::minstd_rand random(getpid());
    for (int tries = 0; tries < 1000 && low > from; tries++) {
        const int port = from + int(random() % unsigned(low - from));
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (s >= 0)
            close(s);
        if (ok)
            return port;
    }
    return -1;
}

// Two free ports, set as the run's web and remote ports (WEB_PORT,
// REMOTE_PORT); false when the host has none.
bool use_free_ports(int& web, int& remote)
{
    web = free_port();
    remote = free_port();
    if (web <= 0 || remote <= 0)
        return false;
    setenv("WEB_PORT", std::to_string(web).c_str(), 1);
    setenv("REMOTE_PORT", std::to_string(remote).c_str(), 1);
    return true;
}

// Whether the command answers (exits 0 with `answer` in its output) within
// its own short bound.
bool answers(const std::vector<std::string>& argv, const std::string& answer)
{
    Child c(argv);
    const auto code = c.wait_exit(20s);
    return code && *code == 0 && c.output().find(answer) != std::string::npos;
}

}  // namespace

namespace {

// The answers of the SNMP agent (snmpget in the network of the host's
// process `inside`) and of the web server (curl through the run's web port).
bool services_answer(pid_t inside, int web_port)
{
    const std::string net = "--net=/proc/" + std::to_string(inside) + "/ns/net";
    return answers({"nsenter", net, "--", "snmpget", "-v2c", "-c", "QxmPeel", "-t", "1", "-r", "0", "-Ov",
                    "127.0.0.1", ".1.3.6.1.2.1.1.1.0"},
                   "STRING:") &&
           answers({"curl", "-s", "-m", "2", "-o", "/dev/null", "-w", "%{http_code}",
                    "http://127.0.0.1:" + std::to_string(web_port) + "/index.html"},
                   "200");
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

// The demo scenario for a minute of its 16 ms interval blocks (3750, as the
// simulator counts them): the terminal shows fewer than 50 lines, among them
// none of the helpers' ordinary lines; each program's log holds its own.
// Meanwhile the SNMP agent and the web server are killed: the run says so
// in a line naming each and starts it again; snmpget (in the sandbox's
// network) and curl (through the run's web port) answer again.
TEST_F(RunLauncher, TheDemoKeepsTheTerminalShortLogsEveryProgramAndStartsKilledServicesAgain)
{
    unsetenv("SCENARIO");
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    Child run({RUN_SCRIPT});
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
    const std::string state = state_of(run);
    ASSERT_FALSE(state.empty()) << run.output();
    pid_t core = -1;
    ASSERT_TRUE(test_wait::until(
        [&] { return (core = descendant(run.pid(), "c_core")) > 0 || run.wait_exit(0s).has_value(); }, 180s, 100ms));
    ASSERT_GT(core, 0) << run.output();
    const std::string net = "--net=/proc/" + std::to_string(core) + "/ns/net";
    const struct {
        std::string name;
        std::vector<std::string> ask;
        std::string answer;
    } services[] = {
        {"snmpd",
         {"nsenter", net, "--", "snmpget", "-v2c", "-c", "QxmPeel", "-t", "1", "-r", "0", "-Ov", "127.0.0.1",
          ".1.3.6.1.2.1.1.1.0"},
         "STRING:"},
        {"lighttpd",
         {"curl", "-s", "-m", "2", "-o", "/dev/null", "-w", "%{http_code}",
          "http://127.0.0.1:" + std::to_string(web) + "/index.html"},
         "200"},
    };
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(test_wait::until([&] { return answers(s.ask, s.answer) || run.wait_exit(0s).has_value(); },
                                     300s, 500ms))
            << run.output();
        const pid_t service = descendant(run.pid(), s.name);
        ASSERT_GT(service, 0);
        ASSERT_EQ(kill(service, SIGKILL), 0);
        EXPECT_TRUE(run.wait_for_line("run: " + s.name + " ended; started again", 60s)) << run.output();
        EXPECT_TRUE(test_wait::until([&] { return answers(s.ask, s.answer); }, 10s, 200ms)) << run.output();
    }
    EXPECT_TRUE(test_wait::until(
        [&] { return run.wait_exit(0s).has_value() || blocks_of_running_instrument() >= 3750; }, 600s, 1s))
        << run.output();
    ASSERT_FALSE(run.wait_exit(0s).has_value()) << run.output();
    EXPECT_LT(run.lines().size(), 50u) << run.output();
    EXPECT_FALSE(run.has_line("USBIO_I:SEND:FIN")) << run.output();
    EXPECT_TRUE(run.has_line("run: the instrument runs; Ctrl-C ends it")) << run.output();
    for (const char* program :
         {"usbio_sim", "c_core", "c_usbio_o", "c_usbio_i", "c_usbpanel", "usbkey_sim", "c_screen", "snmp_trap"})
        EXPECT_GT(fs::file_size(state + "/log/" + program + ".log"), 0u) << program;  // usbkey_sim names its display
    std::ifstream input_log(state + "/log/c_usbio_i.log");
    bool fin = false;
    for (std::string line; !fin && std::getline(input_log, line);)
        fin = line.find("USBIO_I:SEND:FIN") != std::string::npos;
    EXPECT_TRUE(fin) << "the input helper's lines are not in its log";
}

namespace {

// The replies, CR LF and all, of remote command lines sent at once through
// the host's remote port `port`, after REMOTE:REPLY ON (whose reply leads).
std::string remote_replies(int port, const std::string& lines)
{
    Child nc({"bash", "-c", "printf 'REMOTE:REPLY ON\\n" + lines + "' | nc -N -w 60 127.0.0.1 " + std::to_string(port)});
    nc.wait_exit(120s);
    return nc.output();
}

}  // namespace

// Idle TCP connections on the host's loopback, each a line of /proc/net/tcp
// at either end (a host that watches other services holds thousands): this
// process holds the connecting ends, a child of its own the accepted ones,
// so that each needs only `count` files.  Both ends are on 127.0.0.2, so
// that their ports never keep a run (or another test) from listening on
// that port of 127.0.0.1.
class HeldConnections {
public:
    explicit HeldConnections(int count)
    {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, count + 64));
        setrlimit(RLIMIT_NOFILE, &files);
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);
        sockaddr_in from = at;
        socklen_t size = sizeof at;
        int ready[2];
        if (listener < 0 || bind(listener, (sockaddr*)&at, sizeof at) != 0 || listen(listener, 4096) != 0 ||
            getsockname(listener, (sockaddr*)&at, &size) != 0 || pipe2(ready, O_CLOEXEC) != 0)
            return;
        holder = fork();
        if (holder == 0) {
            // Accepts them all, says so, and holds them until killed (or this
            // process ends).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            int n = 0;
            while (n < count && accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) >= 0)
                n++;
            (void)!write(ready[1], &n, sizeof n);
            pause();
            _exit(0);
        }
        close(listener);
        close(ready[1]);
        for (int i = 0; holder > 0 && i < count; i++) {
            const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (client < 0)
                break;
            fds.push_back(client);
            if (bind(client, (sockaddr*)&from, sizeof from) != 0 || connect(client, (sockaddr*)&at, sizeof at) != 0)
                break;
        }
        if (holder > 0 && (int)fds.size() == count && read(ready[0], &held, sizeof held) != sizeof held)
            held = 0;
        close(ready[0]);
    }
    ~HeldConnections()
    {
        for (const int fd : fds)
            close(fd);
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
    }
    int held = 0;

private:
    pid_t holder = -1;
    std::vector<int> fds;
};

// The processor time process `pid` itself has used (not its children's), in
// milliseconds, from /proc/PID/stat; -1 when it cannot be read.
static long own_cpu_ms(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; i++)  // utime and stime are fields 14 and 15
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    return fields ? (long)((utime + stime) * 1000 / sysconf(_SC_CLK_TCK)) : -1;
}

// Ten fresh runs of the demo: the moment each says that the instrument runs,
// DISPLAY 2 and MODE VECTOR are sent through its remote port (after a look at
// window 1's mode); each time window 2 is the active window, in the vector
// mode, and window 1 is as it was.  The last five start while 3,000 idle
// connections are held on the host: the port checks read each socket table
// once, so the run script itself has used, by its ready line, at most 5 s of
// processor time more than the most a quiet start took (0.1 s quiet, 1.4 s
// beside the connections; a table read line by line takes a minute each
// look).  Its processor time, not the start's
// length, which is the machine's: on two cores that other tests share, one
// start takes 17 s and the next 97 s.
TEST_F(RunLauncher, KeyCommandsSentTheMomentTheRunRunsActOnTheRunningInstrument)
{
    unsetenv("SCENARIO");
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    std::unique_ptr<HeldConnections> busy;
    long most_quiet = 0;
    for (int i = 1; i <= 10; i++) {
        SCOPED_TRACE("run " + std::to_string(i));
        if (i == 6) {
            busy = std::make_unique<HeldConnections>(3000);
            ASSERT_EQ(busy->held, 3000) << strerror(errno);
        }
        Child run({RUN_SCRIPT});
        ASSERT_TRUE(run.wait_for_line("run: the instrument runs", 300s)) << run.output();
        const long used = own_cpu_ms(run.pid());
        ASSERT_GE(used, 0) << "no processor time of the run script";
        printf("run %d: the run script's processor time %ld ms\n", i, used);
        if (!busy)
            most_quiet = std::max(most_quiet, used);
        else
            EXPECT_LE(used, most_quiet + 5000)
                << used << " ms of processor time with 3,000 connections, " << most_quiet << " ms quiet\n"
                << run.output();
        const std::string replies =
            remote_replies(remote, "MODE ?\\nDISPLAY 2\\nMODE VECTOR\\nDISPLAY ?\\nMODE ?\\nDISPLAY 1\\nMODE ?\\n");
        std::vector<std::string> got;
        for (size_t at = 0, end; (end = replies.find("\r\n", at)) != std::string::npos; at = end + 2)
            got.push_back(replies.substr(at, end - at));
        ASSERT_EQ(got.size(), 8u) << replies << run.output();
        const std::string window1 = got[1];
        EXPECT_EQ(got, (std::vector<std::string>{"OK", window1, "OK", "OK", "2", "VECTOR", "OK", window1}))
            << run.output();
        // The run waited for the start-up's end and the first screen, and said so.
        EXPECT_TRUE(run.has_line("run: waiting for c_core's hardware start-up")) << run.output();
        EXPECT_TRUE(run.has_line("run: waiting for the display program's first screen")) << run.output();
        EXPECT_EQ(run.terminate(), 130) << run.output();
        if (HasFailure())
            break;
    }
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
}

// A run killed outright (kill -9 of scripts/run) takes its host forwarders
// with it: the next run on the same ports has its remote and web ports.
// The killed run's registration is left (nothing of it could remove it);
// the next run removes it, and one whose id is now a process that is no
// run (a sleep of this test's), but not its own.
TEST_F(RunLauncher, AfterARunKilledOutrightTheNextRunHasItsPorts)
{
    const fs::path active = test_state_root() + "/active";
    Child other({"sleep", "600"});
    setenv("SCENARIO", scenario("empty.scn", "").c_str(), 1);
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    // The killed run's Child is kept to the end: its end would kill what is
    // left in the run's process group, the forwarders too.
    std::unique_ptr<Child> killed;
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i == 0 ? "the run killed" : "the next run");
        auto child = std::make_unique<Child>(std::vector<std::string>{RUN_SCRIPT});
        Child& run = *child;
        ASSERT_TRUE(run.wait_for_line("run: the instrument runs", 300s)) << run.output();
        EXPECT_TRUE(run.has_line("run: remote commands on 127.0.0.1:" + std::to_string(remote))) << run.output();
        EXPECT_TRUE(run.has_line("run: the web page on http://127.0.0.1:" + std::to_string(web) + "/")) << run.output();
        EXPECT_NE(remote_replies(remote, "REMOTE:HELP\\n").find("help\r\n"), std::string::npos) << run.output();
        EXPECT_TRUE(test_wait::until(
            [&] {
                return answers({"curl", "-s", "-m", "2", "-o", "/dev/null", "-w", "%{http_code}",
                                "http://127.0.0.1:" + std::to_string(web) + "/index.html"},
                               "200");
            },
            120s, 500ms))
            << run.output();
        if (i == 0) {
            ASSERT_EQ(kill(run.pid(), SIGKILL), 0);
            ASSERT_TRUE(run.wait_exit(60s));
            EXPECT_TRUE(fs::is_symlink(active / std::to_string(run.pid())));
            fs::create_directory_symlink(test_state_root(), active / std::to_string(other.pid()));
            killed = std::move(child);
        } else {
            for (const pid_t stale : {killed->pid(), other.pid()})
                EXPECT_FALSE(fs::is_symlink(active / std::to_string(stale))) << stale;
            EXPECT_TRUE(fs::is_symlink(active / std::to_string(run.pid())));
            EXPECT_EQ(run.terminate(), 130) << run.output();
        }
    }
    unsetenv("SCENARIO");
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
}

// A run on a kept state folder killed outright leaves its X lock, the pid
// files of its services and its sockets there.  The next run on that folder
// starts, its services answer, and it tells of no service that ended until
// one does.  The leftovers are made the worst they can be: lock and pid
// files that name the new sandbox's first process, which lives, or an id
// that none has.
TEST_F(RunLauncher, ARestartOnTheFolderOfAKilledRunStartsAndTellsNoFalseEnd)
{
    setenv("SCENARIO", scenario("empty.scn", "").c_str(), 1);
    const std::string state = test_state_root() + "/kept";
    const std::string run_folder = state + "/run";
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    {
        Child first({RUN_SCRIPT, "--state", state});
        ASSERT_TRUE(test_wait::until(
            [&] {
                return (fs::exists(run_folder + "/snmpd.pid") && fs::exists(run_folder + "/lighttpd.pid")) ||
                       first.wait_exit(0s).has_value();
            },
            300s, 200ms))
            << first.output();
        ASSERT_FALSE(first.wait_exit(0s).has_value()) << first.output();
        ASSERT_EQ(kill(first.pid(), SIGKILL), 0);
        ASSERT_TRUE(first.wait_exit(60s));
    }  // its forwarders with it
    for (const char* left : {"/tmp/.X0-lock", "/usbio_sim.sock", "/remote.sock", "/web.sock"})
        EXPECT_TRUE(fs::exists(state + left)) << left;
    write_file(state + "/tmp/.X0-lock", "         1\n");
    write_file(run_folder + "/lighttpd.pid", "1\n");
    write_file(run_folder + "/snmpd.pid", "4194000\n");

    Child second({RUN_SCRIPT, "--state", state});
    unsetenv("SCENARIO");
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
    ASSERT_TRUE(second.wait_for_line("run: the instrument runs", 300s)) << second.output();
    pid_t core = -1;
    ASSERT_TRUE(test_wait::until([&] { return (core = descendant(second.pid(), "c_core")) > 0; }, 60s, 100ms));
    ASSERT_TRUE(test_wait::until([&] { return services_answer(core, web) || second.wait_exit(0s).has_value(); },
                                 300s, 500ms))
        << second.output();
    // The service watch tells of the agent killed now, and of nothing before.
    const size_t before = second.lines().size();
    const pid_t agent = descendant(second.pid(), "snmpd");
    ASSERT_GT(agent, 0);
    ASSERT_EQ(kill(agent, SIGKILL), 0);
    ASSERT_TRUE(second.wait_for_line("run: snmpd ended; started again", 60s)) << second.output();
    const auto& lines = second.lines();
    for (size_t i = 0; i < lines.size(); i++)
        EXPECT_TRUE(lines[i].find(" ended") == std::string::npos || (i >= before && lines[i].find("snmpd") != std::string::npos))
            << lines[i];
    EXPECT_FALSE(second.wait_exit(0s).has_value()) << second.output();
}

// A checkout at a path of 150 characters and its state folder below it: the
// simulator's control socket, the remote and web ports' sockets all work
// there, from the host as from the sandbox.
TEST_F(RunLauncher, RunsFromACheckoutAtALongPath)
{
    const fs::path source = fs::path(RUN_SCRIPT).parent_path().parent_path();
    std::string checkout = test_state_root() + "/checkout-";
    checkout.resize(std::max<size_t>(150, checkout.size() + 8), 'x');
    fs::remove_all(checkout);  // an earlier repetition's
    ASSERT_TRUE(fs::create_directories(checkout));
    ASSERT_EQ(system(("cp -a '" + source.string() + "/scripts' '" + source.string() + "/prc' '" + checkout + "'").c_str()),
              0);
    unsetenv("RUN_STATE_ROOT");  // the checkout's own state/
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    Child run({checkout + "/scripts/run"});
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
    const std::string state = state_of(run);
    ASSERT_EQ(state.rfind(checkout + "/state/run-", 0), 0u) << run.output();
    ASSERT_TRUE(run.wait_for_line("run: the instrument runs", 300s)) << run.output();
    EXPECT_TRUE(test_wait::until(
        [&] { return answers({checkout + "/scripts/control", "--state", state, "status"}, " blocks="); }, 60s, 500ms))
        << run.output();
    // A query through the host's remote port, and the web page.
    EXPECT_TRUE(test_wait::until(
        [&] {
            return answers({"bash", "-c",
                            "printf 'REMOTE:REPLY ON\\nMODE WFM\\n' | nc -N -w 10 127.0.0.1 " + std::to_string(remote)},
                           "OK");
        },
        120s, 500ms))
        << run.output();
    pid_t core = descendant(run.pid(), "c_core");
    ASSERT_GT(core, 0);
    EXPECT_TRUE(test_wait::until([&] { return services_answer(core, web); }, 300s, 500ms)) << run.output();
    EXPECT_EQ(run.terminate(), 130) << run.output();
    EXPECT_EQ(run.lines().back(), "run: stopped") << run.output();
    fs::remove_all(checkout);
}

// A port that is taken when the run opens it gives way to the next, and the
// run says so, naming the variable that set it: the remote port by a socket
// bound to it that does not listen (as an outgoing connection's is; the
// run's look at the listeners passes it, the forwarder's bind fails), the
// web port by a listener.  Commands answer on the next remote port, the web
// page on the next web port.
TEST_F(RunLauncher, ATakenPortGivesWayToTheNextOne)
{
    setenv("SCENARIO", scenario("empty.scn", "").c_str(), 1);
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    const struct {
        int port;
        bool listens;
        std::string variable;
    } taken[] = {{remote, false, "REMOTE_PORT"}, {web, true, "WEB_PORT"}};
    std::vector<int> held;
    for (const auto& t : taken) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        held.push_back(s);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(t.port));
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << strerror(errno);
        if (t.listens)
            ASSERT_EQ(listen(s, 1), 0);
    }
    Child run({RUN_SCRIPT});
    ASSERT_TRUE(run.wait_for_line("run: the instrument runs", 300s)) << run.output();
    for (const auto& t : taken)
        EXPECT_TRUE(run.has_line("run: 127.0.0.1:" + std::to_string(t.port) + " is taken (" + t.variable +
                                 "); trying 127.0.0.1:" + std::to_string(t.port + 1)))
            << run.output();
    EXPECT_TRUE(run.has_line("run: remote commands on 127.0.0.1:" + std::to_string(remote + 1))) << run.output();
    EXPECT_TRUE(run.has_line("run: the web page on http://127.0.0.1:" + std::to_string(web + 1) + "/")) << run.output();
    EXPECT_NE(remote_replies(remote + 1, "REMOTE:HELP\\n").find("help\r\n"), std::string::npos) << run.output();
    EXPECT_TRUE(test_wait::until(
        [&] {
            return answers({"curl", "-s", "-m", "2", "-o", "/dev/null", "-w", "%{http_code}",
                            "http://127.0.0.1:" + std::to_string(web + 1) + "/index.html"},
                           "200");
        },
        120s, 500ms))
        << run.output();
    EXPECT_EQ(run.terminate(), 130) << run.output();
    for (const int s : held)
        close(s);
    unsetenv("SCENARIO");
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
}

// Two runs started at once on the same ports: for each port exactly one run
// says it has it (its own forwarder listens there), the other that it is
// taken (and opens the next).
TEST_F(RunLauncher, TwoRunsAtOnceOnTheSamePortsEachPortHasOneRun)
{
    setenv("SCENARIO", scenario("empty.scn", "").c_str(), 1);
    int web, remote;
    ASSERT_TRUE(use_free_ports(web, remote));
    std::vector<std::unique_ptr<Child>> runs;
    for (int i = 0; i < 2; i++)
        runs.push_back(std::make_unique<Child>(std::vector<std::string>{RUN_SCRIPT}));
    const struct {
        std::string has, taken;
    } ports[] = {
        {"run: remote commands on 127.0.0.1:" + std::to_string(remote), "run: 127.0.0.1:" + std::to_string(remote) + " is taken"},
        {"run: the web page on http://127.0.0.1:" + std::to_string(web) + "/", "run: 127.0.0.1:" + std::to_string(web) + " is taken"},
    };
    for (auto& run : runs)
        ASSERT_TRUE(run->wait_for_line("run: the instrument runs", 300s)) << run->output();
    for (const auto& p : ports) {
        int have = 0, taken = 0;
        for (auto& run : runs) {
            have += run->has_line(p.has);
            taken += run->has_line(p.taken);
        }
        EXPECT_EQ(have, 1) << p.has << "\n" << runs[0]->output() << runs[1]->output();
        EXPECT_EQ(taken, 1) << p.taken;
    }
    for (auto& run : runs)
        EXPECT_EQ(run->terminate(), 130) << run->output();
    unsetenv("SCENARIO");
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
}

namespace {

// The moments of a Ctrl-C: an event of the run's start (a line of the run,
// or a file of its state folder), then a pause.
struct Moment {
    std::string event;  // the line's text, or "file:" and a path in the state folder
    std::chrono::milliseconds after;
};

// The moments spread over the start, the ports' opening and the first 5 s
// after the ready line, `count` of them, each event with pauses of its own.
std::vector<Moment> moments(int count)
{
    const std::vector<std::pair<std::string, std::vector<int>>> events = {
        {"run: state directory ", {0, 5, 20, 2, 10, 1}},
        {"file:run/sandbox.info", {0, 1, 3, 10, 30, 2}},  // bwrap starts
        {"file:run/sandbox-entered", {0, 5, 50, 20, 100, 2}},
        {"run: waiting for c_core's hardware start-up", {0, 300, 1000, 100, 600, 30}},
        {"run: waiting for the display program's first screen", {0, 200, 300, 50, 500, 100}},
        {"file:run/instrument-runs", {0, 2, 10, 40, 5, 20}},  // the ports open
        {"run: remote commands on", {0, 5, 1, 2, 10, 3}},
        {"run: the instrument runs", {0, 100, 700, 1500, 2500, 3500, 5000}},
    };
    std::vector<Moment> all;
    for (size_t round = 0; all.size() < size_t(count); round++)
        for (const auto& [event, pauses] : events)
            if (all.size() < size_t(count))
                all.push_back({event, std::chrono::milliseconds(pauses[round % pauses.size()])});
    return all;
}

// The time (the system clock's) of a line of a run's trace (RUN_TRACE):
// "+ SECONDS.MICROSECONDS LINE: COMMAND", one "+" a level; `command` is set
// to its command.  False for a line of no trace.
bool trace_time(const std::string& line, std::chrono::system_clock::time_point& at, std::string& command)
{
    const size_t time = line.find_first_not_of('+');
    if (time == 0 || time == std::string::npos || line[time] != ' ')
        return false;
    char* end = nullptr;
    const double seconds = strtod(line.c_str() + time + 1, &end);
    const size_t colon = line.find(": ", size_t(end - line.c_str()));
    if (end == line.c_str() + time + 1 || colon == std::string::npos)
        return false;
    at = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    command = line.substr(colon + 2);
    return true;
}

// What the trace `path` of a run shows of its stop after a Ctrl-C sent at
// `sent`: empty when the run began its stop within `bound`,
// else the lines it ran from the last one before the Ctrl-C on: where it
// waited.
std::string late_stop(const std::string& path, std::chrono::system_clock::time_point sent,
                      std::chrono::system_clock::duration bound)
{
    std::ifstream in(path);
    std::vector<std::string> since;  // from the last line before the Ctrl-C
    for (std::string line; std::getline(in, line);) {
        std::chrono::system_clock::time_point at;
        std::string command;
        if (!trace_time(line, at, command))
            continue;
        if (at < sent) {
            since = {line};
            continue;
        }
        if (since.size() < 40)
            since.push_back(line);
        // The stop, before and after the sandbox is started.
        if (command == "stopped" || command.rfind("echo 'run: stopped'", 0) == 0)
            return at - sent <= bound ? "" : "the Ctrl-C was taken up after " +
                                                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(at - sent).count()) +
                                                 " ms";
    }
    std::string where = "the run's trace " + path + " has no stop; from the Ctrl-C on:\n";
    for (const auto& line : since)
        where += line.substr(0, 200) + "\n";
    return where;
}

}  // namespace

// Ctrl-C (SIGINT to the run's process group) at moments spread over the
// start (before the sandbox, as bwrap starts, as the sandbox stands, in the
// waits for the instrument), the ports' opening and the first 5 s after the
// ready line: each time the run takes the Ctrl-C up at once (its trace,
// RUN_TRACE, shows its trap within 2 s; when not, the test prints where it
// waited), ends within its bound with "run: stopped" as its last line,
// within 2 s after the last of its processes has ended (one that has ended
// is not waited for as alive), and no process of it is left, inside its
// sandbox or out (this process takes the orphans of its children, so that
// whatever a run leaves is found below it).  RUN_CTRL_C_MOMENTS sets how
// many (50), RUN_CTRL_C_AT_ONCE how many runs go on at once (4).
TEST_F(RunLauncher, CtrlCAtAnyMomentOfTheStartEndsTheRunAndLeavesNothing)
{
    setenv("SCENARIO", scenario("empty.scn", "").c_str(), 1);
    const char* count_text = getenv("RUN_CTRL_C_MOMENTS");
    const char* at_once_text = getenv("RUN_CTRL_C_AT_ONCE");
    const int count = count_text ? atoi(count_text) : 50;
    const int at_once = std::max(1, at_once_text ? atoi(at_once_text) : 4);
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // (Only for this case: a later one in the same process takes no orphans.)
    const std::shared_ptr<void> no_longer(nullptr, [](void*) { prctl(PR_SET_CHILD_SUBREAPER, 0); });
    const std::vector<Moment> all = moments(count);

    std::mutex lock;
    std::vector<pid_t> live;  // the runs that go on
    // The processes below this one that no live run holds below itself
    // (zombies are reaped) and, given the state folder of a run that has
    // ended, that are of that run (its state folder in their command line,
    // environment or folder), with what they started: what a run left.  A
    // run that is being stopped may have processes here too, of its own.
    const auto left_behind = [&](const std::string& state) {
        std::lock_guard<std::mutex> hold(lock);
        const std::vector<Proc> all_now = processes();
        const auto of_run = [&](pid_t pid) {
            const std::string proc = "/proc/" + std::to_string(pid);
            std::error_code error;
            if (fs::read_symlink(proc + "/cwd", error).string().rfind(state, 0) == 0)
                return true;
            for (const char* file : {"/cmdline", "/environ"}) {
                std::ifstream in(proc + file);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (text.find(state) != std::string::npos)
                    return true;
            }
            return false;
        };
        std::vector<std::pair<pid_t, bool>> below = {{getpid(), false}};  // (pid, of the run)
        std::vector<std::string> left;
        for (size_t i = 0; i < below.size(); i++)
            for (const Proc& p : all_now) {
                if (p.ppid != below[i].first || std::find(live.begin(), live.end(), p.pid) != live.end())
                    continue;
                if (p.state == 'Z') {
                    if (below[i].first == getpid())
                        waitpid(p.pid, nullptr, WNOHANG);
                    continue;
                }
                const bool ours = below[i].second || state.empty() || of_run(p.pid);
                below.push_back({p.pid, ours});
                if (ours)
                    left.push_back(p.name + " (" + std::to_string(p.pid) + ": " + p.fields + ")");
            }
        return left;
    };
    for (size_t first = 0; first < all.size(); first += at_once) {
        std::vector<std::string> failures(all.size());
        // The runs of the batch start first: their ports are in the
        // environment each is started with.
        std::vector<std::shared_ptr<Child>> runs;
        const auto trace_of = [&](size_t m) { return test_state_root() + "/trace-" + std::to_string(m); };
        for (size_t m = first; m < std::min(all.size(), first + at_once); m++) {
            int web, remote;
            ASSERT_TRUE(use_free_ports(web, remote));
            setenv("RUN_TRACE", trace_of(m).c_str(), 1);
            runs.push_back(std::make_shared<Child>(std::vector<std::string>{RUN_SCRIPT}));
            live.push_back(runs.back()->pid());
        }
        unsetenv("RUN_TRACE");
        std::vector<std::thread> threads;
        for (size_t m = first; m < first + runs.size(); m++) {
            threads.emplace_back([&, m, run = runs[m - first]] {
                const Moment& at = all[m];
                std::string& failure = failures[m];
                const std::string what = "Ctrl-C " + std::to_string(at.after.count()) + " ms after \"" + at.event + "\": ";
                const auto state_line = run->wait_for_line("run: state directory ", 180s);
                const std::string state = state_line ? state_line->substr(state_line->find('/')) : "";
                bool reached = false;
                if (at.event.rfind("file:", 0) == 0)
                    reached = !state.empty() && test_wait::until(
                        [&] { return fs::exists(state + "/" + at.event.substr(5)) || run->wait_exit(0s).has_value(); },
                        300s, 1ms);
                else
                    reached = at.event.rfind("run: state directory", 0) == 0 ? state_line.has_value()
                                                                                : run->wait_for_line(at.event, 300s).has_value();
                std::this_thread::sleep_for(at.after);  // the moment of the Ctrl-C, not a wait for an event
                if (!reached || run->wait_exit(0s)) {
                    failure = what + "the run did not get there\n" + run->output();
                } else {
                    const auto sent = std::chrono::system_clock::now();
                    signal_own_group(run->pid(), SIGINT, "the run");
                    // Until the run has ended: when the last of its processes
                    // (below it, zombies aside) was last seen.
                    auto last_seen = Clock::now();
                    std::optional<int> code;
                    test_wait::until(
                        [&] {
                            if ((code = run->wait_exit(0s)))
                                return true;
                            const std::vector<Proc> now = processes();
                            std::vector<pid_t> below = {run->pid()};
                            for (size_t i = 0; i < below.size(); i++)
                                for (const Proc& p : now)
                                    if (p.ppid == below[i] && p.state != 'Z') {
                                        below.push_back(p.pid);
                                        last_seen = Clock::now();
                                    }
                            return false;
                        },
                        30s, 20ms);
                    const auto after_last = Clock::now() - last_seen;
                    if (!code)
                        failure = what + "still running after the Ctrl-C\n";
                    else if (*code != 130 || run->lines().empty() || run->lines().back() != "run: stopped" ||
                             run->has_line("ended (log/forward.log)") || run->has_line("Killed"))
                        failure = what + "ended with " + std::to_string(*code) + "\n";
                    else if (after_last > test_wait::scaled(2s))
                        failure = what + "ended " +
                                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(after_last).count()) +
                                  " ms after the last of its processes\n";
                    const std::string late = late_stop(trace_of(m), sent, test_wait::scaled(2s));
                    if (!late.empty())
                        failure += what + late + "\n";
                }
                {
                    std::lock_guard<std::mutex> hold(lock);
                    live.erase(std::find(live.begin(), live.end(), run->pid()));
                }
                const std::vector<std::string> left = left_behind(state.empty() ? "/no run folder/" : state);
                if (!left.empty())
                    failure += what + "left " + ::testing::PrintToString(left) + "\n";
                if (!failure.empty())
                    failure += run->output();
            });
        }
        for (auto& t : threads)
            t.join();
        for (const auto& f : failures)
            EXPECT_TRUE(f.empty()) << f;
        EXPECT_EQ(left_behind(""), std::vector<std::string>{}) << "after the runs of Ctrl-C moments " << first + 1 << "..";
        if (HasFailure())
            break;
    }
    unsetenv("SCENARIO");
    unsetenv("WEB_PORT");
    unsetenv("REMOTE_PORT");
}

// Ctrl-C while scripts/run builds: the run ends with "run: stopped" and
// exit 130 once the build has ended, however the build ends on it (killed
// by the signal, or catching it and ending failed or as done), and the
// instrument does not start: no state folder is made.  The checkout's
// build is a stand-in that builds until the Ctrl-C.
TEST_F(RunLauncher, CtrlCDuringTheBuildEndsTheRunAndNothingStarts)
{
    const fs::path source = fs::path(RUN_SCRIPT).parent_path().parent_path();
    const std::string checkout = test_state_root() + "/building";
    const struct {
        const char* how;
        const char* trap;  // the stand-in build's answer to the Ctrl-C
    } builds[] = {
        {"killed by it", ""},
        {"ends failed", "trap 'echo \"build: stopped\"; exit 1' INT"},
        {"ends as done", "trap 'echo \"build: stopped\"; exit 0' INT"},
    };
    unsetenv("BUILD_DIR");
    for (const auto& b : builds) {
        SCOPED_TRACE(std::string("a build that ") + b.how);
        fs::remove_all(checkout);
        fs::create_directories(checkout + "/scripts/lib");
        fs::copy_file(RUN_SCRIPT, checkout + "/scripts/run");
        fs::copy_file(source / "scripts/lib/runs.sh", checkout + "/scripts/lib/runs.sh");
        write_file(checkout + "/scripts/build",
                   std::string("#!/bin/bash\n") + b.trap + "\necho 'build: building'\nsleep 600 &\nwait $!\n");
        fs::permissions(checkout + "/scripts/build", fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(checkout + "/scripts/run", fs::perms::owner_all, fs::perm_options::add);
        setenv("RUN_STATE_ROOT", (checkout + "/state").c_str(), 1);
        Child run({checkout + "/scripts/run"});
        ASSERT_TRUE(run.wait_for_line("build: building", 60s)) << run.output();
        ASSERT_TRUE(signal_own_group(run.pid(), SIGINT, "the run"));
        const auto code = run.wait_exit(10s);
        ASSERT_TRUE(code) << "still running after the Ctrl-C\n" << run.output();
        EXPECT_EQ(*code, 130) << run.output();
        ASSERT_FALSE(run.lines().empty());
        EXPECT_EQ(run.lines().back(), "run: stopped") << run.output();
        EXPECT_FALSE(run.has_line("run: state directory")) << run.output();
        EXPECT_FALSE(fs::exists(checkout + "/state")) << run.output();
    }
    setenv("BUILD_DIR", BUILD_DIR, 1);
    fs::remove_all(checkout);
}
