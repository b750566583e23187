#include "process_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_wait.h"
#include "unix_address.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace process_support {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> read_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int count_entries(const char* path)
{
    const auto lines = read_lines(path);
    return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;  // less the heading
}

int exit_code(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

long to_ms(Child::Clock::duration d)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

pid_t parent_of(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(f, stat);
    const size_t close = stat.rfind(')');
    return close == std::string::npos ? 0 : atoi(stat.c_str() + close + 4);  // ") S <ppid>"
}

// Whether `pid` is this program's ancestor (or itself).
bool ancestor(pid_t pid)
{
    for (pid_t p = getpid(); p > 1; p = parent_of(p))
        if (p == pid)
            return true;
    return false;
}

bool in_sandbox()
{
    return !state_dir().empty() && access("/run/sandbox-entered", F_OK) == 0;
}

// A process of this test's own, as signal_own takes it.
bool own(pid_t pid)
{
    if (pid <= 1 || ancestor(pid) || kill(pid, 0) == -1)
        return false;
    if (in_sandbox())
        return true;
    for (pid_t p = parent_of(pid); p > 1; p = parent_of(p))
        if (p == getpid())
            return true;
    return false;
}

}  // namespace

bool signal_own(pid_t pid, int sig, const std::string& what)
{
    if (!own(pid)) {
        ADD_FAILURE() << "no signal " << sig << " sent to " << what << ": id " << pid
                      << " is no process of this test's own";
        return false;
    }
    return kill(pid, sig) == 0;
}

bool signal_own_group(pid_t leader, int sig, const std::string& what)
{
    if (leader <= 1 || leader == getpgrp()) {
        ADD_FAILURE() << "no signal " << sig << " sent to the group of " << what << ": id " << leader
                      << " is no process group of this test's own";
        return false;
    }
    // A leader that has ended may leave its group behind; the id is not
    // given to another process while the group lasts. So a living process
    // of that id that is not the test's own means the group has ended and
    // the id went to another: there is nothing of the test's left to signal.
    if (kill(leader, 0) == 0 && !own(leader))
        return false;
    return kill(-leader, sig) == 0;
}

std::string state_dir()
{
    const char* state = getenv("SANDBOX_STATE");
    return state ? state : "";
}

std::string test_state_root()
{
    for (const char* name : {"TEST_STATE_ROOT", "TMPDIR"}) {
        if (const char* root = getenv(name); root && *root) {
            return root;
        }
    }
    return "/tmp";
}

std::vector<std::string> command_log()
{
    const std::string state = state_dir();
    return state.empty() ? std::vector<std::string>{} : read_lines(state + "/commands.log");
}

Child::Child(std::vector<std::string> argv)
{
    if (argv.empty()) {
        throw std::invalid_argument("Child: no program given");
    }
    name_ = argv[0];
    // A c_core started here bounds the simulator's answers by the tests'
    // factor, as the tests bound their waits (set once, before any fork).
    static const bool scaled = setenv("C_CORE_REPLY_SCALE", std::to_string(test_wait::scale()).c_str(), 0) == 0;
    (void)scaled;
    // Programs buffer stdout fully when it is a pipe; stdbuf gives them the
    // line buffering they have on the instrument's console.
    argv.insert(argv.begin(), {"stdbuf", "-oL", "-eL"});
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == -1) {
        throw std::runtime_error(std::string("Child: pipe: ") + strerror(errno));
    }
    pid_ = fork();
    if (pid_ == -1) {
        throw std::runtime_error(std::string("Child: fork: ") + strerror(errno));
    }
    if (pid_ == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        dup2(null, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        execvp(args[0], args.data());
        dprintf(2, "cannot run %s: %s\n", args[0], strerror(errno));
        _exit(127);
    }
    setpgid(pid_, pid_);  // also here, so that terminate() never misses the group
    close(fds[1]);
    out_ = fds[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
    // A roomy pipe, so that a program that prints a lot while the test looks
    // elsewhere does not stall; a smaller one is fine too.
    fcntl(out_, F_SETPIPE_SZ, 1 << 20);
}

Child::~Child()
{
    terminate();
    close(out_);
}

void Child::read_output(Clock::duration wait)
{
    if (eof_) {
        return;
    }
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max(0L, to_ms(wait)))) <= 0) {
        return;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n > 0) {
            partial_.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            eof_ = true;
        }
        break;  // EOF, or nothing more for now
    }
    size_t start = 0;
    for (size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines_.push_back(partial_.substr(start, nl - start));
    }
    partial_.erase(0, start);
    if (eof_ && !partial_.empty()) {
        lines_.push_back(partial_);  // a last line without its newline
        partial_.clear();
    }
}

std::optional<std::string> Child::wait_for_line(const std::string& text, Clock::duration timeout)
{
    return wait_for_line([&](const std::string& line) { return line.find(text) != std::string::npos; },
                         timeout, "line containing \"" + text + "\"");
}

std::optional<std::string> Child::wait_for_line(const std::function<bool(const std::string&)>& match,
                                                Clock::duration timeout, const std::string& what)
{
    timeout = test_wait::scaled(timeout);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        for (; next_line_ < lines_.size(); ++next_line_) {
            if (match(lines_[next_line_])) {
                return lines_[next_line_++];
            }
        }
        const auto left = deadline - Clock::now();
        if (eof_ || left <= Clock::duration::zero()) {
            break;
        }
        read_output(left);
    }
    std::ostringstream out;
    out << name_ << ": no " << what << " within " << to_ms(timeout) << " ms"
        << (eof_ ? " (its output ended)" : "") << "; its output:\n"
        << output();
    if (!state_dir().empty()) {
        out << "state directory: " << state_dir();
    }
    ADD_FAILURE() << out.str();
    return std::nullopt;
}

const std::vector<std::string>& Child::lines()
{
    read_output(Clock::duration::zero());
    return lines_;
}

bool Child::has_line(const std::string& text)
{
    const auto& all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string Child::output()
{
    std::string out;
    for (const auto& line : lines()) {
        out += line + '\n';
    }
    return out;
}

std::optional<int> Child::wait_exit(Clock::duration timeout)
{
    const auto deadline = Clock::now() + test_wait::scaled(timeout);
    while (!status_) {
        int status;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done == -1 && errno != EINTR)) {
            status_ = done == pid_ ? exit_code(status) : 127;
            break;
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return std::nullopt;
        }
        // Keep reading meanwhile: a program blocked on a full pipe never ends.
        const auto step = std::min<Clock::duration>(left, 10ms);
        if (eof_) {
            std::this_thread::sleep_for(step);
        } else {
            read_output(step);
        }
    }
    read_output(Clock::duration::zero());
    return status_;
}

int Child::terminate()
{
    if (!status_) {
        signal_own_group(pid_, SIGTERM, name_);
        if (!wait_exit(2s)) {
            signal_own_group(pid_, SIGKILL, name_);
            wait_exit(std::chrono::hours(1));
        }
    }
    signal_own_group(pid_, SIGKILL, name_);  // whatever it left running in its group
    return *status_;
}

key_t ipc_key(int key_id)
{
    return ftok("/etc/hostname", key_id);
}

namespace {

// The id of the queue of `key_id`, or -1; never the queue of key -1, which
// is what a failed ftok would give.
int existing_queue(int key_id)
{
    const key_t key = ipc_key(key_id);
    return key == -1 ? -1 : msgget(key, 0);
}

}  // namespace

bool queue_exists(int key_id)
{
    return existing_queue(key_id) != -1;
}

bool remove_queue(int key_id)
{
    const int id = existing_queue(key_id);
    return id != -1 && msgctl(id, IPC_RMID, nullptr) == 0;
}

long segment_size(int key_id)
{
    const key_t key = ipc_key(key_id);
    const int id = key == -1 ? -1 : shmget(key, 0, 0);
    shmid_ds ds;
    if (id == -1 || shmctl(id, IPC_STAT, &ds) == -1) {
        return -1;
    }
    return static_cast<long>(ds.shm_segsz);
}

ObjectCounts count_objects()
{
    ObjectCounts counts;
    counts.queues = count_entries("/proc/sysvipc/msg");
    counts.segments = count_entries("/proc/sysvipc/shm");
    counts.semaphores = count_entries("/proc/sysvipc/sem");
    return counts;
}

namespace {

std::vector<pid_t> processes()
{
    std::vector<pid_t> pids;
    if (DIR* d = opendir("/proc")) {
        while (const dirent* e = readdir(d)) {
            if (const pid_t pid = atoi(e->d_name); pid > 0) {
                pids.push_back(pid);
            }
        }
        closedir(d);
    }
    return pids;
}

void stop_strays()
{
    std::vector<pid_t> keep{1};
    for (pid_t p = getpid(); p > 1; p = parent_of(p)) {
        keep.push_back(p);
    }
    std::vector<pid_t> strays;
    for (const pid_t pid : processes()) {
        if (std::find(keep.begin(), keep.end(), pid) == keep.end() && kill(pid, SIGKILL) == 0) {
            strays.push_back(pid);
        }
    }
    // The sandbox's init reaps them; a child of this program is reaped here.
    const bool gone = test_wait::until(
        [&] {
            return std::all_of(strays.begin(), strays.end(), [](pid_t pid) {
                waitpid(pid, nullptr, WNOHANG);
                return kill(pid, 0) == -1;
            });
        },
        20s);
    ASSERT_TRUE(gone) << "processes of an earlier case are still running";
}

// The ids of the objects listed in /proc/sysvipc/<kind> (the second column).
std::vector<int> object_ids(const std::string& kind)
{
    std::vector<int> ids;
    const auto lines = read_lines("/proc/sysvipc/" + kind);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        long key;
        int id;
        if (in >> key >> id) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            names.push_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

// What the sandbox put at the top of the state directory, before any case
// ran; the files the programs and stand-ins write there (the simulator's
// record log and battery memory, the command log...) are not among them.
const std::vector<std::string> sandbox_made = entries(state_dir());

}  // namespace

void fresh_sandbox()
{
    ASSERT_FALSE(state_dir().empty()) << "not in a sandbox";
    ASSERT_EQ(access("/run/sandbox-entered", F_OK), 0) << "not in a sandbox";
    stop_strays();
    for (const int id : object_ids("msg")) {
        msgctl(id, IPC_RMID, nullptr);
    }
    for (const int id : object_ids("shm")) {
        shmctl(id, IPC_RMID, nullptr);
    }
    for (const int id : object_ids("sem")) {
        semctl(id, 0, IPC_RMID);
    }
    for (const auto& name : entries(state_dir())) {
        const std::string path = state_dir() + "/" + name;
        struct stat st;
        if (std::find(sandbox_made.begin(), sandbox_made.end(), name) == sandbox_made.end() &&
            lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            unlink(path.c_str());
        }
    }
}

int sim_control_connect()
{
    const UnixAddress a(state_dir() + "/usbio_sim.sock");
    if (!a.ok()) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, a.get(), a.size()) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string sim_control(const std::string& line)
{
    const int fd = sim_control_connect();
    std::string reply;
    if (fd >= 0 && write(fd, (line + "\n").data(), line.size() + 1) > 0) {
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n')
            reply += c;
    }
    if (fd >= 0)
        close(fd);
    return reply;
}

}  // namespace process_support
