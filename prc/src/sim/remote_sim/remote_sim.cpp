// Stand-in for the outside remote-control and remote-panel transports: TCP
// line servers on the loopback address. Each line is one command of up to
// four words; it goes to c_core's inbox as one message, id 5 from the remote
// port and id 12 from the panel port, and the text of c_core's reply on the
// remote reply queue (key id 5) or the remote-panel reply queue (key id 12)
// goes back to the client, followed by CR LF. One command is in flight at a
// time: the next line (of this client or another) is read only after the reply.
//
//   remote_sim [--port N] [--panel-port N] [--reply-timeout S]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"

namespace {

const int DEFAULT_PORT = 10005, DEFAULT_PANEL_PORT = 10012;
const size_t LINE_MAX = 1024;    // a longer line is refused whole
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

// Sends one command and waits for its reply; returns the reply text.
std::string execute(const std::vector<std::string> &words, const Port &port, int timeout_s)
{
    const int inbox = queue(MSGKEY_MAIN), replies = queue(port.reply_key);
    if (inbox < 0 || replies < 0)
        return "remote_sim: c_core is not running";
    // A reply left over from a command that timed out is not this one's.
    MSG_ST stale;
    while (msg_receive(replies, stale, IPC_NOWAIT, REPLY_TYPE) >= 0)
        printf("remote_sim: late reply dropped: %s\n", stale.temp);

    REM_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = port.msg_id;
    for (size_t k = 0; k < words.size(); k++)
        memcpy(m.string.multi[k], words[k].data(), words[k].size());
    if (words.size() < WORDS_MAX)
        strcpy(m.string.multi[words.size()], REM_MSG_END);
    if (msg_send(inbox, m) < 0)
        return std::string("remote_sim: not sent: ") + strerror(errno);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    MSG_ST r;
    while (std::chrono::steady_clock::now() < end) {
        if (msg_receive(replies, r, IPC_NOWAIT, REPLY_TYPE) >= 0) {
            r.temp[sizeof(r.temp) - 1] = 0;
            return r.temp;
        }
        if (errno != ENOMSG)
            return std::string("remote_sim: reply queue: ") + strerror(errno);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "remote_sim: no reply";
}

bool write_all(int fd, const std::string &text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

// A connected client and the part of its next line read so far.
struct Client {
    int fd;
    const Port *port;
    std::string pending;
    bool overlong = false;
};

// Reads what a client sent and answers each complete line; false when the
// connection is over.
bool serve(Client &c, int timeout_s)
{
    char buf[512];
    const ssize_t n = recv(c.fd, buf, sizeof(buf), 0);
    if (n <= 0)
        return false;
    c.pending.append(buf, (size_t)n);
    size_t eol;
    while ((eol = c.pending.find('\n')) != std::string::npos) {
        std::string line = c.pending.substr(0, eol);
        c.pending.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string answer;
        std::vector<std::string> words;
        if (c.overlong || line.size() > LINE_MAX)
            answer = "remote_sim: refused: line too long";
        else if ((answer = split(line, words)).empty())
            answer = execute(words, *c.port, timeout_s);
        c.overlong = false;
        if (!write_all(c.fd, answer + "\r\n"))
            return false;
    }
    if (c.pending.size() > LINE_MAX) {
        c.overlong = true;  // the rest of this line is refused with it
        c.pending.clear();
    }
    return true;
}

int listen_on(int port)
{
    const int srv = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (srv < 0 || bind(srv, (sockaddr *)&addr, sizeof(addr)) < 0 || listen(srv, 8) < 0) {
        perror("remote_sim: listen");
        return -1;
    }
    return srv;
}

} // namespace

int main(int argc, char **argv)
{
    int port = DEFAULT_PORT, panel_port = DEFAULT_PANEL_PORT, timeout_s = 30;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--port") && i + 1 < argc)
            port = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--panel-port") && i + 1 < argc)
            panel_port = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--reply-timeout") && i + 1 < argc)
            timeout_s = atoi(argv[++i]);
        else {
            fprintf(stderr, "usage: remote_sim [--port N] [--panel-port N] [--reply-timeout S]\n");
            return 2;
        }
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int remote = listen_on(port), panel = listen_on(panel_port);
    if (remote < 0 || panel < 0)
        return 1;
    printf("remote_sim: listening on 127.0.0.1:%d\n", port);
    printf("remote_sim: remote panel on 127.0.0.1:%d\n", panel_port);
    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> fds = {{remote, POLLIN, 0}, {panel, POLLIN, 0}};
        for (const Client &c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        for (int k = 0; k < 2; k++)
            if (fds[k].revents & POLLIN) {
                const int fd = accept(fds[k].fd, nullptr, nullptr);
                if (fd >= 0)
                    clients.push_back({fd, k == 0 ? &REMOTE_PORT : &PANEL_PORT, "", false});
            }
        // Clients in the order they connected; one line is answered before the next is read.
        for (size_t i = 0, j = 2; i < clients.size(); j++) {
            if (j < fds.size() && (fds[j].revents & (POLLIN | POLLHUP | POLLERR)) && !serve(clients[i], timeout_s)) {
                close(clients[i].fd);
                clients.erase(clients.begin() + (long)i);
                continue;
            }
            i++;
        }
    }
}
