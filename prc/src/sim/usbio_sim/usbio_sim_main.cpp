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
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "usbio_sim.h"
#include "usbio_sim_update.h"

namespace {

const char *USAGE =
    "usage: usbio_sim [--node PATH|none] [--usb2-node PATH|none] [--update-node PATH|none] [--panel-node PATH|none]\n"
    "                 [--scenario FILE]\n"
    "                 [--control PATH] [--sram FILE] [--record-log FILE]\n";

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

bool parse(int argc, char **argv, options &o)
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
            return false;
        *dest = argv[++i];
    }
    return true;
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
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path) {
        errno = ENAMETOOLONG;
        die(path);
    }
    strcpy(a.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(path.c_str());
    if (fd < 0 || bind(fd, (sockaddr *)&a, sizeof a) < 0 || listen(fd, 8) < 0)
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

// A control client. Its replies wait in a bounded buffer while it does not
// read them; one that falls that far behind is dropped, so that no client can
// hold up the 16 ms rhythm. A line longer than the limit gets an error, and
// the rest of it is skipped.
#define SIM_LINE_MAX 4096         // bytes of a command line
#define SIM_REPLIES_MAX 65536     // bytes of replies waiting for a client

struct client {
    int fd = -1;
    std::string in, out;
    bool skipping = false;  // the rest of an over-long line
    bool ended = false;     // its input ended: it goes once its replies are out
};

void answer(sim_dev &dev, client &c, const std::string &line)
{
    c.out += sim_command(dev, line) + "\n";
}

// Sends what the client takes of its replies; false when it is gone or has
// fallen behind.
bool send_replies(client &c)
{
    while (!c.out.empty()) {
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN && c.out.size() <= SIM_REPLIES_MAX;
        c.out.erase(0, (size_t)n);
    }
    return !c.ended;
}

// Runs the complete lines a control client sent (and its last line when its
// input ends); false when it is gone.
bool serve(sim_dev &dev, client &c)
{
    char buf[4096];
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    if (n == 0) {
        if (!c.in.empty() && !c.skipping)
            answer(dev, c, c.in);
        c.in.clear();
        c.ended = true;
        return true;
    }
    for (const char *p = buf, *end = buf + n; p < end;) {
        const char *nl = static_cast<const char *>(memchr(p, '\n', (size_t)(end - p)));
        const char *stop = nl ? nl : end;
        if (!c.skipping)
            c.in.append(p, (size_t)(stop - p));
        if (c.in.size() > SIM_LINE_MAX) {
            c.out += "error line longer than " + std::to_string(SIM_LINE_MAX) + " bytes\n";
            c.in.clear();
            c.skipping = true;
        }
        if (nl) {
            if (!c.skipping)
                answer(dev, c, c.in);
            c.in.clear();
            c.skipping = false;
        }
        p = nl ? nl + 1 : end;
    }
    return true;
}

// The packet being sent and how much of it the terminal took.
struct outgoing {
    sim_packet pkt;
    size_t done = USBIO_PKT_SIZE;
};

// Sends packets until the terminal takes no more; whether some are left.
bool flush(sim_dev &dev, int master, outgoing &out)
{
    for (;;) {
        if (out.done == USBIO_PKT_SIZE) {
            if (!sim_next_packet(dev, out.pkt))
                return false;
            out.done = 0;
        }
        const ssize_t n = write(master, out.pkt.data() + out.done, USBIO_PKT_SIZE - out.done);
        if (n <= 0)
            return true;
        out.done += (size_t)n;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    options opt;
    if (!parse(argc, argv, opt)) {
        fputs(USAGE, stderr);
        return 2;
    }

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
            p.push_back({c.fd, (short)((c.ended ? 0 : POLLIN) | (c.out.empty() ? 0 : POLLOUT)), 0});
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
            const bool readable = !c.ended && (p[first_client + i].revents & (POLLIN | POLLHUP | POLLERR));
            if ((readable && !serve(dev, c)) || !send_replies(c)) {
                close(c.fd);
                clients.erase(clients.begin() + (long)i);
            }
        }
        if (p[3].revents & POLLIN) {
            const int fd = accept4(control, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                clients.emplace_back();
                clients.back().fd = fd;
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
