// Stand-in for the outside remote-control transport: a TCP line server on
// the loopback address. Each line is one command of up to four words; it
// goes to c_core's inbox as one remote command message (id 5), and the text
// of c_core's reply on the remote reply queue (key id 5) goes back to the
// client, followed by CR LF. One command is in flight at a time: the next
// line (of this client or another) is read only after the reply.
//
//   remote_sim [--port N] [--reply-timeout S]
#include <arpa/inet.h>
#include <netinet/in.h>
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

const int DEFAULT_PORT = 10005;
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

// Sends one command and waits for its reply; returns the reply text.
std::string execute(const std::vector<std::string> &words, int timeout_s)
{
    const int inbox = queue(MSGKEY_MAIN), replies = queue(MSGKEY_REMOTE);
    if (inbox < 0 || replies < 0)
        return "remote_sim: c_core is not running";
    // A reply left over from a command that timed out is not this one's.
    MSG_ST stale;
    while (msg_receive(replies, stale, IPC_NOWAIT, REPLY_TYPE) >= 0)
        printf("remote_sim: late reply dropped: %s\n", stale.temp);

    REM_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = MSGID_REMOTE;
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

// Serves one client until it closes the connection.
void serve(int fd, int timeout_s)
{
    std::string pending;
    bool overlong = false;
    char buf[512];
    for (;;) {
        const ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            return;
        pending.append(buf, (size_t)n);
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string answer;
            std::vector<std::string> words;
            if (overlong || line.size() > LINE_MAX)
                answer = "remote_sim: refused: line too long";
            else if ((answer = split(line, words)).empty())
                answer = execute(words, timeout_s);
            overlong = false;
            if (!write_all(fd, answer + "\r\n"))
                return;
        }
        if (pending.size() > LINE_MAX) {
            overlong = true;  // the rest of this line is refused with it
            pending.clear();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    int port = DEFAULT_PORT, timeout_s = 30;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--port") && i + 1 < argc)
            port = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--reply-timeout") && i + 1 < argc)
            timeout_s = atoi(argv[++i]);
        else {
            fprintf(stderr, "usage: remote_sim [--port N] [--reply-timeout S]\n");
            return 2;
        }
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int srv = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (srv < 0 || bind(srv, (sockaddr *)&addr, sizeof(addr)) < 0 || listen(srv, 8) < 0) {
        perror("remote_sim: listen");
        return 1;
    }
    printf("remote_sim: listening on 127.0.0.1:%d\n", port);
    for (;;) {
        const int fd = accept(srv, nullptr, nullptr);
        if (fd < 0)
            continue;
        serve(fd, timeout_s);
        close(fd);
    }
}
