// Stand-in for the outside remote-control and remote-panel transports: TCP
// line servers on the loopback address. Each line is one command of up to
// four words; it goes to c_core's inbox as one message, id 5 from the remote
// port and id 12 from the panel port, and the text of c_core's reply on the
// remote reply queue (key id 5) or the remote-panel reply queue (key id 12)
// goes back to the client, followed by CR LF. One command is at c_core at a
// time; the clients that ask take turns, one command each, and every client
// is read and written without waiting, so that one that does not read its
// replies loses only those (it is dropped) and holds up no other.
//
//   remote_sim [--port N] [--panel-port N] [--reply-timeout S]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "command_line.h"
#include "ipc_keys.h"
#include "ipc_msg.h"

namespace {

const int DEFAULT_PORT = 10005, DEFAULT_PANEL_PORT = 10012;
const size_t LINE_MAX = 1024;    // a longer line (without its CR LF) is refused whole
const size_t WORD_MAX = sizeof(((REM_MSG_UNI *)0)->multi[0]) - 1;
const size_t WORDS_MAX = 4;

// Splits a line at blanks; double quotes keep blanks inside a word. Returns
// the refusal text, or an empty text when the words fit the message.
std::string split(const std::string &line, std::vector<std::string> &words)
{
    words.clear();
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    if (quoted)
        return "remote_sim: refused: unclosed quote";
    if (words.size() > WORDS_MAX)
        return "remote_sim: refused: more than four words";
    for (const std::string &w : words)
        if (w.size() > WORD_MAX || w.find('\0') != std::string::npos)
            return "remote_sim: refused: a word of more than 63 characters";
    return "";
}

int queue(int key_id) { return msgget(ftok(IPC_KEY_FILE, key_id), 0); }

// Its requests go with type 1, so the replies of type 1 are its own; other
// clients of the reply queue (the update program) send their process id.
const long REPLY_TYPE = 1;

// Where the lines of a port go: the message id and the reply queue.
struct Port {
    uint16_t msg_id;
    int reply_key;
};
const Port REMOTE_PORT = {MSGID_REMOTE, MSGKEY_REMOTE}, PANEL_PORT = {MSGID_RMTPNL, MSGKEY_RMTPNL};

// Replies a client has not read yet, beyond what its socket holds; a client
// that lets more pile up is dropped.
const size_t OUTPUT_MAX = 64 * 1024;

// A connected client: the part of its input not taken yet, its replies not
// yet written, and its command while that waits for its turn or its reply.
struct Client {
    Client(int fd_, const Port *port_, unsigned serial_) : fd(fd_), port(port_), serial(serial_) {}
    int fd;
    const Port *port;
    unsigned serial;  // clients take their turns in the order they connected
    std::string in, out;
    bool overlong = false;  // the rest of the current line is refused with it
    bool ended = false;     // the client has shut its sending side
    bool gone = false;      // closed, or dropped
    bool asking = false;    // `words` wait for their turn, or for their reply
    std::vector<std::string> words;
};

// The one command at c_core: whose it is, where its reply comes, and until when.
struct Flight {
    bool busy = false;
    unsigned serial = 0;
    int replies = -1;
    std::chrono::steady_clock::time_point end;
};

void answer(Client &c, const std::string &text)
{
    if (c.gone)
        return;
    if (c.out.size() + text.size() + 2 > OUTPUT_MAX) {
        printf("remote_sim: client %u dropped: it does not read its replies\n", c.serial);
        c.gone = true;
        return;
    }
    c.out += text + "\r\n";
}

// Takes the client's complete lines: a refused one is answered at once, the
// first command stops the taking until it is answered. After the client has
// shut its sending side, what is left is its last line.
void take_lines(Client &c)
{
    while (!c.asking && !c.gone) {
        size_t eol = c.in.find('\n');
        if (eol == std::string::npos) {
            if (!c.ended || (c.in.empty() && !c.overlong))
                break;
            eol = c.in.size();
        }
        std::string line = c.in.substr(0, eol);
        c.in.erase(0, std::min(eol + 1, c.in.size()));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string refusal;
        if (c.overlong || line.size() > LINE_MAX)
            refusal = "remote_sim: refused: line too long";
        else if ((refusal = split(line, c.words)).empty())
            c.asking = true;
        c.overlong = false;
        if (!c.asking)
            answer(c, refusal);
    }
    // The line so far, without the CR of its CR LF when the LF is yet to come.
    const size_t pending = c.in.size() - (!c.in.empty() && c.in.back() == '\r' ? 1 : 0);
    if (!c.ended && pending > LINE_MAX && c.in.find('\n') == std::string::npos) {
        c.overlong = true;
        c.in.clear();
    }
}

// Sends a client's command to c_core; false with the client answered when
// it cannot go.
bool send_command(Client &c, Flight &flight, int timeout_s)
{
    const int inbox = queue(MSGKEY_MAIN), replies = queue(c.port->reply_key);
    if (inbox < 0 || replies < 0) {
        answer(c, "remote_sim: c_core is not running");
        return false;
    }
    // A reply left over from a command that timed out is not this one's.
    MSG_ST stale;
    while (msg_receive(replies, stale, IPC_NOWAIT, REPLY_TYPE) >= 0)
        printf("remote_sim: late reply dropped: %s\n", stale.temp);

    REM_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = c.port->msg_id;
    for (size_t k = 0; k < c.words.size(); k++)
        memcpy(m.string.multi[k], c.words[k].data(), c.words[k].size());
    if (c.words.size() < WORDS_MAX)
        strcpy(m.string.multi[c.words.size()], REM_MSG_END);
    if (msg_send(inbox, m) < 0) {
        answer(c, std::string("remote_sim: not sent: ") + strerror(errno));
        return false;
    }
    flight = {true, c.serial, replies, std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s)};
    return true;
}

// Gives the next client that asks, after the one that asked last, its turn.
void dispatch(std::vector<Client> &clients, Flight &flight, unsigned &last, int timeout_s)
{
    while (!flight.busy) {
        Client *next = nullptr;
        for (Client &c : clients)
            if (c.asking && !c.gone && (!next || (c.serial > last && next->serial <= last)))
                next = &c;
        if (!next)
            return;
        last = next->serial;
        if (!send_command(*next, flight, timeout_s)) {
            next->asking = false;
            take_lines(*next);
        }
    }
}

// The reply of the command at c_core, or its refusal once the wait is over;
// false while it is still awaited.
bool reply_of(const Flight &flight, std::string &text)
{
    MSG_ST r;
    if (msg_receive(flight.replies, r, IPC_NOWAIT, REPLY_TYPE) >= 0) {
        r.temp[sizeof(r.temp) - 1] = 0;
        text = r.temp;
    } else if (errno != ENOMSG)
        text = std::string("remote_sim: reply queue: ") + strerror(errno);
    else if (std::chrono::steady_clock::now() >= flight.end)
        text = "remote_sim: no reply";
    else
        return false;
    return true;
}

// Moves what the client sent into its input and its replies out, as far as
// the socket takes them without waiting.
void exchange(Client &c, short revents)
{
    if (revents & (POLLERR | POLLHUP))
        c.gone = true;
    while (!c.gone && !c.out.empty()) {
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            c.gone = errno != EAGAIN && errno != EINTR;
            break;
        }
        c.out.erase(0, (size_t)n);
    }
    if (c.gone || c.asking || c.ended || !(revents & POLLIN))
        return;
    char buf[4096];
    const ssize_t n = recv(c.fd, buf, sizeof(buf), 0);
    if (n > 0)
        c.in.append(buf, (size_t)n);
    else if (n == 0)
        c.ended = true;
    else
        c.gone = errno != EAGAIN && errno != EINTR;
}

int listen_on(int port)
{
    const int srv = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (srv < 0 || bind(srv, (sockaddr *)&addr, sizeof(addr)) < 0 || listen(srv, SOMAXCONN) < 0) {
        perror("remote_sim: listen");
        return -1;
    }
    return srv;
}

} // namespace

const char USAGE[] = "usage: remote_sim [--port N] [--panel-port N] [--reply-timeout S]\n"
                     "The remote command port's stand-in: one remote command a line on 127.0.0.1:N\n"
                     "(10005), the remote panel's keys on the panel port (10012).\n";

int main(int argc, char **argv)
{
    answer_help(argc, argv, USAGE);
    long port = DEFAULT_PORT, panel_port = DEFAULT_PANEL_PORT, timeout_s = 30;
    const struct {
        const char *name;
        long *value, low, high;
    } options[] = {{"--port", &port, 1, 65535}, {"--panel-port", &panel_port, 1, 65535},
                   {"--reply-timeout", &timeout_s, 1, 3600}};
    for (int i = 1; i < argc; i++) {
        const auto *o = std::find_if(std::begin(options), std::end(options),
                                     [&](const auto &o) { return !strcmp(argv[i], o.name); });
        if (o == std::end(options) || i + 1 == argc) {
            fprintf(stderr, "remote_sim: %s \"%s\"\n%s", o == std::end(options) ? "unknown argument" : "no value after",
                    argv[i], USAGE);
            return 2;
        }
        if (!number_in(argv[++i], o->low, o->high, *o->value)) {
            fprintf(stderr, "remote_sim: %s takes a number from %ld to %ld, not \"%s\"\n%s", o->name, o->low, o->high,
                    argv[i], USAGE);
            return 2;
        }
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int remote = listen_on((int)port), panel = listen_on((int)panel_port);
    if (remote < 0 || panel < 0)
        return 1;
    printf("remote_sim: listening on 127.0.0.1:%ld\n", port);
    printf("remote_sim: remote panel on 127.0.0.1:%ld\n", panel_port);
    std::vector<Client> clients;
    Flight flight;
    unsigned serial = 0, last = 0;
    for (;;) {
        dispatch(clients, flight, last, (int)timeout_s);
        std::vector<pollfd> fds = {{remote, POLLIN, 0}, {panel, POLLIN, 0}};
        for (const Client &c : clients)
            fds.push_back({c.fd, (short)((c.asking || c.ended ? 0 : POLLIN) | (c.out.empty() ? 0 : POLLOUT)), 0});
        // The reply queue has no descriptor: it is looked at every 2 ms while a reply is awaited.
        if (poll(fds.data(), fds.size(), flight.busy ? 2 : -1) < 0)
            continue;
        for (int k = 0; k < 2; k++)
            for (int fd; (fds[k].revents & POLLIN) && (fd = accept4(fds[k].fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
                clients.emplace_back(fd, k == 0 ? &REMOTE_PORT : &PANEL_PORT, ++serial);
        std::string text;
        if (flight.busy && reply_of(flight, text)) {
            flight.busy = false;
            for (Client &c : clients)
                if (c.serial == flight.serial) {
                    c.asking = false;
                    answer(c, text);
                }
        }
        for (size_t i = 0; i < clients.size(); i++) {
            Client &c = clients[i];
            exchange(c, i + 2 < fds.size() ? fds[i + 2].revents : 0);
            take_lines(c);
            exchange(c, 0);
        }
        // A client is closed once it is gone, or has ended and has every reply.
        // The command of a closed client still at c_core is awaited all the same.
        for (size_t i = 0; i < clients.size();) {
            Client &c = clients[i];
            if (c.gone || (c.ended && !c.asking && c.in.empty() && !c.overlong && c.out.empty())) {
                close(c.fd);
                clients.erase(clients.begin() + (long)i);
            } else
                i++;
        }
    }
}
