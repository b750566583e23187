// usbio_sim: the bridge device behind a pseudo-terminal whose slave is
// linked at the device node, with a control socket and the 16 ms rhythm of
// the interval transfers. See README.md.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "unix_address.h"
#include "usbio_sim.h"
#include "usbio_sim_update.h"

namespace {

const char *USAGE =
    "usage: usbio_sim [--node PATH|none] [--usb2-node PATH|none] [--update-node PATH|none] [--panel-node PATH|none]\n"
    "                 [--scenario FILE]\n"
    "                 [--control PATH] [--sram FILE] [--record-log FILE]\n"
    "The USB I/O bridge simulator: the device nodes of the bridge, the simulated\n"
    "units of the scenario and the control socket (README.md beside its source).\n";

#define SIM_PERIOD_NS 16000000L  // one interval block every 16 ms
#define SIM_MAX_CATCH_UP 8       // blocks sent at once after the simulator was held up

struct options {
    std::string node = USBIO_NODE;
    std::string usb2_node = "/work/usb2io_Control";
    std::string update_node = "none";
    std::string panel_node = "/work/usbrmtpnl_Control";
    std::string scenario;
    std::string control;
    std::string sram;
    std::string record_log;
};

void parse(int argc, char **argv, options &o)
{
    const char *state_env = getenv("SANDBOX_STATE");
    const std::string state = state_env && *state_env ? state_env : "/tmp";
    o.control = state + "/usbio_sim.sock";
    o.sram = state + "/sram.bin";
    o.record_log = state + "/usbio_records.log";
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        std::string *dest = a == "--node"         ? &o.node
                            : a == "--usb2-node"  ? &o.usb2_node
                            : a == "--update-node" ? &o.update_node
                            : a == "--panel-node" ? &o.panel_node
                            : a == "--scenario"   ? &o.scenario
                            : a == "--control"    ? &o.control
                            : a == "--sram"       ? &o.sram
                            : a == "--record-log" ? &o.record_log
                                                  : nullptr;
        if (!dest || i + 1 == argc)
            refuse_argument("usbio_sim", dest ? "no value after" : "unknown argument", argv[i], USAGE);
        *dest = argv[++i];
    }
}

void die(const std::string &what)
{
    fprintf(stderr, "usbio_sim: %s: %s\n", what.c_str(), strerror(errno));
    exit(1);
}

// A device node: a pseudo-terminal in raw mode whose slave is linked at the
// node's path. Reads of the slave return only once `vmin` bytes are there:
// for the bridge a whole packet, so each read of 64 bytes by the input
// helper returns one packet. The simulator keeps the slave open, so the
// terminal and its settings live while helpers come and go. The path
// "none" makes no node.
struct pty_node {
    std::string path, slave_name;
    int slave = -1, master = -1;
};

pty_node open_node(const std::string &path, cc_t vmin)
{
    pty_node d;
    d.path = path;
    if (path == "none")
        return d;
    d.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d.master < 0 || grantpt(d.master) < 0 || unlockpt(d.master) < 0)
        die("pseudo-terminal");
    d.slave_name = ptsname(d.master);
    d.slave = open(d.slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t;
    if (d.slave < 0 || tcgetattr(d.slave, &t) < 0)
        die(d.slave_name);
    cfmakeraw(&t);
    t.c_cc[VMIN] = vmin;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(d.slave, TCSANOW, &t) < 0)
        die(d.slave_name);
    unlink(path.c_str());
    if (symlink(d.slave_name.c_str(), path.c_str()) < 0)
        die(path);
    return d;
}

// The node goes with the simulator, unless another simulator took it over.
void close_node(pty_node &d)
{
    if (d.master < 0)
        return;
    char target[256];
    const ssize_t n = readlink(d.path.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, (size_t)n) == d.slave_name)
        unlink(d.path.c_str());
    close(d.slave);
    close(d.master);
}

int open_control(const std::string &path)
{
    const UnixAddress a(path);
    if (!a.ok())
        die(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(path.c_str());
    if (fd < 0 || bind(fd, a.get(), a.size()) < 0 || listen(fd, 8) < 0)
        die(path);
    return fd;
}

int open_timer()
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    itimerspec t{{0, SIM_PERIOD_NS}, {0, SIM_PERIOD_NS}};
    if (fd < 0 || timerfd_settime(fd, 0, &t, nullptr) < 0)
        die("timer");
    return fd;
}

int open_signals()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    sigprocmask(SIG_BLOCK, &s, nullptr);
    signal(SIGPIPE, SIG_IGN);
    const int fd = signalfd(-1, &s, SFD_CLOEXEC);
    if (fd < 0)
        die("signals");
    return fd;
}

// A control client. Its replies wait in a bounded buffer: while they are
// over the bound, no more of its lines are run and no more of its input is
// read, so that a client that reads slowly gets every reply. One that takes
// none of its waiting replies for SIM_CLIENT_STALL_S is dropped, so that no
// client can hold up the 16 ms rhythm for long. A line longer than the limit
// gets an error, and the rest of it is skipped.
#define SIM_LINE_MAX 4096         // bytes of a command line
#define SIM_REPLIES_MAX 65536     // bytes of replies waiting for a client
#define SIM_CLIENT_STALL_S 10     // seconds a client may leave its replies waiting

using sim_clock = std::chrono::steady_clock;

struct client {
    int fd = -1;
    std::string in, out;          // input not yet run, replies not yet sent
    bool skipping = false;        // the rest of an over-long line
    bool ended = false;           // its input ended: it goes once its lines are run and replies out
    sim_clock::time_point taken;  // when it last took replies, or had none waiting
    bool reading() const { return !ended && out.size() <= SIM_REPLIES_MAX; }
};

// Runs the client's complete lines (and, once its input ended, its last
// line) while its replies stay within the bound.
void run_lines(sim_dev &dev, client &c)
{
    while (c.out.size() <= SIM_REPLIES_MAX) {
        const size_t nl = c.in.find('\n');
        if (c.skipping) {
            c.in.erase(0, nl == std::string::npos ? c.in.size() : nl + 1);
            c.skipping = nl == std::string::npos;
            if (c.skipping)
                return;
            continue;
        }
        const size_t len = nl == std::string::npos ? c.in.size() : nl;
        if (len > SIM_LINE_MAX) {
            c.out += "error line longer than " + std::to_string(SIM_LINE_MAX) + " bytes\n";
            c.skipping = true;
            continue;
        }
        if (nl == std::string::npos && !(c.ended && !c.in.empty()))
            return;
        c.out += sim_command(dev, c.in.substr(0, len)) + "\n";
        c.in.erase(0, nl == std::string::npos ? len : nl + 1);
    }
}

// Takes what the client sent; false when it is gone.
bool take_input(client &c)
{
    char buf[4096];
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    if (n == 0)
        c.ended = true;
    c.in.append(buf, (size_t)n);
    return true;
}

// Sends what the client takes of its replies, running its further lines
// as room comes; false when it is gone, has stopped taking replies for too
// long, or is done.
bool serve(sim_dev &dev, client &c, bool readable)
{
    if (readable && c.reading() && !take_input(c))
        return false;
    const sim_clock::time_point now = sim_clock::now();
    for (;;) {
        run_lines(dev, c);
        while (!c.out.empty()) {
            const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno != EAGAIN)
                    return false;
                return now - c.taken < std::chrono::seconds(SIM_CLIENT_STALL_S);
            }
            c.out.erase(0, (size_t)n);
            c.taken = now;
        }
        c.taken = now;
        // All replies are out: further lines may be waiting for room.
        if (c.in.find('\n') == std::string::npos && !(c.ended && !c.in.empty()))
            return !c.ended;
    }
}

// Packets taken for the terminal and how much of them it took. Up to a
// block's worth go in one write, so that an interval block reaches the
// helper as one burst, as the device sends it.
#define SIM_BURST (USBIO_IVL_PACKETS * USBIO_PKT_SIZE)
struct outgoing {
    uint8_t bytes[SIM_BURST];
    size_t len = 0, done = 0;
};

// Sends packets until the terminal takes no more; whether some are left.
bool flush(sim_dev &dev, int master, outgoing &out)
{
    for (;;) {
        if (out.done == out.len) {
            out.len = out.done = 0;
            sim_packet pkt;
            while (out.len < SIM_BURST && sim_next_packet(dev, pkt)) {
                memcpy(out.bytes + out.len, pkt.data(), USBIO_PKT_SIZE);
                out.len += USBIO_PKT_SIZE;
            }
            if (out.len == 0)
                return false;
        }
        const ssize_t n = write(master, out.bytes + out.done, out.len - out.done);
        if (n <= 0)
            return true;
        out.done += (size_t)n;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    answer_help(argc, argv, USAGE);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    options opt;
    parse(argc, argv, opt);

    static sim_dev dev;
    if (!sim_sram_open(dev.bus, opt.sram))
        die(opt.sram);
    dev.log = fopen(opt.record_log.c_str(), "a");
    if (!dev.log)
        die(opt.record_log);
    sim_reset_units(dev);
    if (!opt.scenario.empty()) {
        const std::string r = sim_scenario(dev, opt.scenario);
        if (r != "ok") {
            fprintf(stderr, "usbio_sim: %s\n", r.c_str());
            return 1;
        }
    }

    // Without the bridge node the bridge did not enumerate: its sub-CPU
    // waits for its firmware on the update node.
    pty_node bridge = open_node(opt.node, USBIO_PKT_SIZE);
    const int master = bridge.master;
    // The USB 2 bridge node, which c_core only opens and keeps open to know
    // the bridge's drivers are loaded: a terminal of its own that stays idle.
    pty_node usb2 = open_node(opt.usb2_node, USBIO_PKT_SIZE);
    // The sub-CPU's update node; its replies are read one at a time, so
    // each goes out once c_core has read the one before.
    pty_node update_node = open_node(opt.update_node, 1);
    sim_update update;
    update.log = dev.log;
    // The USB remote panel's node: what the panel helper writes is recorded.
    pty_node panel = open_node(opt.panel_node, 1);
    const int control = open_control(opt.control);
    const int timer = open_timer();
    const int signals = open_signals();
    printf("usbio_sim: ready, %s -> %s, control %s\n", opt.node.c_str(), bridge.slave_name.c_str(),
           opt.control.c_str());

    std::vector<client> clients;
    outgoing out;
    bool pending = false;
    for (bool running = true; running;) {
        std::vector<pollfd> p = {{master, (short)(POLLIN | (pending ? POLLOUT : 0)), 0},
                                 {timer, POLLIN, 0},
                                 {signals, POLLIN, 0},
                                 {control, POLLIN, 0},
                                 {update_node.master, POLLIN, 0},
                                 {panel.master, POLLIN, 0}};
        for (const client &c : clients)
            p.push_back({c.fd, (short)((c.reading() ? POLLIN : 0) | (c.out.empty() ? 0 : POLLOUT)), 0});
        const size_t first_client = 6;
        if (poll(p.data(), p.size(), -1) < 0 && errno != EINTR)
            die("poll");

        if (p[0].revents & POLLIN) {
            uint8_t buf[65536];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0)
                sim_feed(dev, buf, (size_t)n);
        }
        if (p[1].revents & POLLIN) {
            uint64_t periods = 0;
            if (read(timer, &periods, sizeof periods) == sizeof periods)
                for (uint64_t i = 0; i < periods && i < SIM_MAX_CATCH_UP; i++)
                    sim_tick(dev);
        }
        if (p[2].revents & POLLIN)
            running = false;
        for (size_t i = clients.size(); i-- > 0;) {
            client &c = clients[i];
            const bool readable = p[first_client + i].revents & (POLLIN | POLLHUP | POLLERR);
            if (!serve(dev, c, readable)) {
                close(c.fd);
                clients.erase(clients.begin() + (long)i);
            }
        }
        if (p[3].revents & POLLIN) {
            const int fd = accept4(control, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                clients.emplace_back();
                clients.back().fd = fd;
                clients.back().taken = sim_clock::now();
            }
        }
        if (p[4].revents & POLLIN) {
            uint8_t buf[4096];
            const ssize_t n = read(update_node.master, buf, sizeof buf);
            if (n > 0)
                sim_update_feed(update, buf, (size_t)n);
        }
        if (p[5].revents & POLLIN) {
            uint8_t buf[4096];
            const ssize_t n = read(panel.master, buf, sizeof buf);
            if (n > 0) {
                fputs("rmtpnl", dev.log);
                for (ssize_t i = 0; i < n; i++)
                    fprintf(dev.log, " %02X", buf[i]);
                fputc('\n', dev.log);
                fflush(dev.log);
            }
        }
        int unread = 0;
        if (!update.replies.empty() && ioctl(update_node.slave, FIONREAD, &unread) == 0 && unread == 0) {
            const std::vector<uint8_t> &r = update.replies.front();
            if (write(update_node.master, r.data(), r.size()) == (ssize_t)r.size())
                update.replies.pop_front();
        }
        if (master >= 0)
            pending = flush(dev, master, out);
    }

    close_node(bridge);
    close_node(usb2);
    close_node(update_node);
    close_node(panel);
    unlink(opt.control.c_str());
    sim_sram_close(dev.bus);
    fclose(dev.log);
    printf("usbio_sim: stopped\n");
    return 0;
}
