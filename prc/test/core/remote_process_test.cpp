// Remote commands over the TCP line port: the transport stand-in in front of
// c_core, which runs against the bridge simulator with its two helpers.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <thread>

#include "board_images.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "param_dictionary.h"
#include "process_support.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const int PORT = 10005, PANEL_PORT = 10012;

class RemoteLine : public process_support::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        std::string path = state_dir() + "/remote.scn";
        std::ofstream(path) << scenario();
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 10s)) << sim->output();
        if (hardware_start())
            make_board_images("/mnt/cfg");
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s)) << core->output();
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 10s)) << out->output();
        remote = std::make_unique<Child>(std::vector<std::string>{REMOTE_SIM_PATH, "--port", std::to_string(PORT),
                                                                  "--panel-port", std::to_string(PANEL_PORT)});
        ASSERT_TRUE(remote->wait_for_line("remote_sim: remote panel on 127.0.0.1:" + std::to_string(PANEL_PORT), 10s))
            << remote->output();
        fd = connect_to(PORT);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override
    {
        if (fd >= 0)
            close(fd);
    }
    virtual std::string scenario() { return "slot 0 sdi\n"; }
    // Whether c_core's hardware start-up runs to its end (the board images are there).
    virtual bool hardware_start() { return false; }
    // A client; `receive_buffer` bytes of socket buffer for the replies, when given.
    static int connect_to(int port, int receive_buffer = 0)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        if (receive_buffer)
            setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons((uint16_t)port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(s, (sockaddr *)&addr, sizeof(addr)) == 0 ? s : -1;
    }
    // Sends one line and returns the reply line with its CR LF, or what came
    // before the bound ran out.
    std::string ask(const std::string &line) { return ask_on(fd, line); }
    std::string ask_on(int fd, const std::string &line)
    {
        send_line(fd, line);
        return answer(fd);
    }
    static void send_line(int fd, const std::string &line)
    {
        std::string text = line + "\n";
        EXPECT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), (ssize_t)text.size());
    }
    static std::string answer(int fd)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (got.find("\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char c;
            if (recv(fd, &c, 1, 0) != 1)
                break;
            got += c;
        }
        return got;
    }
    std::unique_ptr<Child> sim, core, out, in, remote;
    int fd = -1;
};

TEST_F(RemoteLine, TheReplySettingDecidesWhatEachCommandAnswers)
{
    EXPECT_EQ(ask("REMOTE:REPLY OFF"), "ok\r\n");
    EXPECT_EQ(ask("FOO"), "ok\r\n");
    EXPECT_EQ(ask("REMOTE:REPLY ?"), "OFF\r\n");
    EXPECT_EQ(ask("remote:reply on"), "OK\r\n");
    EXPECT_EQ(ask("FOO"), "ERR 3\r\n");
    EXPECT_EQ(ask("REMOTE:HELP X"), "ERR 1\r\n");
    EXPECT_EQ(ask("KT3470_REM_END"), "ERR 3\r\n");
    EXPECT_EQ(ask("REMOTE:HELP"), "help\r\n");
}

TEST_F(RemoteLine, WordsTheMessageCannotCarryAreRefusedWhole)
{
    ASSERT_EQ(ask("REMOTE:REPLY ON"), "OK\r\n");
    EXPECT_EQ(ask("REMOTE:REPLY ? A B C"), "remote_sim: refused: more than four words\r\n");
    EXPECT_EQ(ask("REMOTE:REPLY " + std::string(64, '1')),
              "remote_sim: refused: a word of more than 63 characters\r\n");
    EXPECT_EQ(ask("REMOTE:REPLY \"ON"), "remote_sim: refused: unclosed quote\r\n");
    // Quotes keep blanks: one word that names no command.
    EXPECT_EQ(ask("\"REMOTE:HELP X\""), "ERR 3\r\n");
    // Four words reach c_core: REMOTE:REPLY takes two or three.
    EXPECT_EQ(ask("REMOTE:REPLY ? A B"), "ERR 1\r\n");
    EXPECT_EQ(ask("REMOTE:HELP\r"), "help\r\n");
}

// The SNMP agent's path: a python3-sysv-ipc client on c_core's queues.
TEST_F(RemoteLine, AnSnmpRequestIsAnsweredOnItsOwnQueue)
{
    auto client = [](std::vector<std::string> words) {
        words.insert(words.begin(), {"/usr/bin/python3", REMOTE_QUEUE_CLIENT});
        return std::make_unique<Child>(words);
    };
    // Maintenance commands are not SNMP's.
    auto snmp = client({"11", "KT3470:KEY", "40"});
    EXPECT_TRUE(snmp->wait_for_line("reply: ERR 3", 60s)) << snmp->output();
    // SNMP gets the real answer whatever the reply setting.
    ASSERT_EQ(ask("REMOTE:REPLY OFF"), "ok\r\n");
    auto help = client({"11", "REMOTE:HELP", "X"});
    EXPECT_TRUE(help->wait_for_line("reply: ERR 1", 60s)) << help->output();
    // The same command from the remote side (queue key 5) is answered there:
    // refused, as no display program has started to carry the key out.
    auto key = client({"5", "KT3470:KEY", "40"});
    EXPECT_TRUE(key->wait_for_line("reply: Error!! Can't remote control.", 60s)) << key->output();
}

namespace {

// Whether the line server has read every byte the client's socket `fd` sent:
// its end of the connection holds none unread (/proc/net/tcp's rx_queue).
bool server_read_all(int fd)
{
    sockaddr_in own = {};
    socklen_t n = sizeof own;
    if (getsockname(fd, (sockaddr *)&own, &n) != 0)
        return false;
    char local[16], remote[16];
    snprintf(local, sizeof local, ":%04X", PORT);
    snprintf(remote, sizeof remote, ":%04X", ntohs(own.sin_port));
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line);  // the heading
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues;
        fields >> slot >> from >> to >> state >> queues;
        if (from.size() > 5 && to.size() > 5 && from.substr(from.size() - 5) == local &&
            to.substr(to.size() - 5) == remote)
            return queues.substr(queues.find(':') + 1) == "00000000";
    }
    return false;
}

} // namespace

// The longest line (1024 bytes before its CR LF) is answered however its
// bytes come, each part read by the server before the next is sent; one
// byte more is refused.
TEST_F(RemoteLine, TheLongestLineIsAnsweredHoweverItsBytesAreSplit)
{
    const std::string longest = "REMOTE:HELP" + std::string(1024 - 11, ' ');
    const struct {
        std::vector<std::string> parts;
        std::string reply;
    } cases[] = {
        {{longest + "\r", "\n"}, "help\r\n"},
        {{longest, "\r\n"}, "help\r\n"},
        {{longest.substr(0, 600), longest.substr(600) + "\r", "\n"}, "help\r\n"},
        {{longest + "\r\n"}, "help\r\n"},
        {{longest + " \r", "\n"}, "remote_sim: refused: line too long\r\n"},
        {{longest + " ", "\r\n"}, "remote_sim: refused: line too long\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.parts.size()) + " parts, the last " +
                     testing::PrintToString(c.parts.back()));
        for (const std::string &part : c.parts) {
            ASSERT_EQ(send(fd, part.data(), part.size(), MSG_NOSIGNAL), (ssize_t)part.size());
            ASSERT_TRUE(test_wait::until([&] { return server_read_all(fd); }, 30s));
        }
        EXPECT_EQ(answer(fd), c.reply);
    }
}

// Everything that comes on the connection until the client is closed, reset
// or the bound runs out; `closed` tells whether it ended so.
static std::string until_closed(int fd, bool &closed)
{
    std::string got;
    closed = test_wait::until([&] {
        char buf[4096];
        for (;;) {
            const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                got.append(buf, (size_t)n);
            else
                return n == 0 || errno != EAGAIN;
        }
    }, 60s);
    return got;
}

// A client that shuts its sending side after its lines gets every reply,
// its last line too when no line end follows it, and then the end.
TEST_F(RemoteLine, AClientThatShutsItsSendingSideGetsEveryReply)
{
    ASSERT_EQ(ask("REMOTE:REPLY ON"), "OK\r\n");
    const struct {
        std::string sent, replies;
    } cases[] = {
        {"REMOTE:HELP\nFOO\n", "help\r\nERR 3\r\n"},
        {"REMOTE:HELP\nREMOTE:HELP X", "help\r\nERR 1\r\n"},
        {std::string(1025, 'A'), // longer than a line may be
         "remote_sim: refused: line too long\r\n"},
        {"A B C D E\nREMOTE:HELP", "remote_sim: refused: more than four words\r\nhelp\r\n"},
    };
    for (const auto &c : cases) {
        const int s = connect_to(PORT);
        ASSERT_GE(s, 0);
        ASSERT_EQ(send(s, c.sent.data(), c.sent.size(), MSG_NOSIGNAL), (ssize_t)c.sent.size());
        ASSERT_EQ(shutdown(s, SHUT_WR), 0);
        bool closed;
        EXPECT_EQ(until_closed(s, closed), c.replies) << c.sent.substr(0, 40);
        EXPECT_TRUE(closed) << c.sent.substr(0, 40);
        close(s);
    }
}

// A client that sends without end and never reads is dropped once its
// replies pile up; the client beside it gets each of its replies meanwhile.
TEST_F(RemoteLine, AClientThatDoesNotReadLosesOnlyItsOwnReplies)
{
    ASSERT_EQ(ask("REMOTE:REPLY ON"), "OK\r\n");
    const int mute = connect_to(PORT, 4096);
    ASSERT_GE(mute, 0);
    std::string block = "REMOTE:HELP\n";
    for (int i = 0; i < 50; i++)
        block += "A B C D E\n";  // refused at once, without c_core
    std::atomic<size_t> sent{0};
    std::atomic<bool> dropped{false}, over{false};
    std::thread flood([&] {
        test_wait::until([&] {
            const ssize_t n = send(mute, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += (size_t)n;
            dropped = n < 0 && errno != EAGAIN;
            return dropped.load();
        }, 120s, 1ms);
        over = true;
    });
    EXPECT_TRUE(test_wait::until([&] { return sent.load() > 0; }, 30s));
    // Asked again and again for as long as the flood goes on.
    int asked = 0;
    do {
        const bool help = asked++ % 2;
        const std::string expected = help ? "help\r\n" : "ERR 3\r\n", got = ask(help ? "REMOTE:HELP" : "FOO");
        EXPECT_EQ(got, expected) << "reply " << asked;
        if (got != expected)
            break;
    } while (!over);
    flood.join();
    EXPECT_TRUE(dropped) << sent << " bytes sent, and the client is still served";
    EXPECT_TRUE(remote->wait_for_line("dropped: it does not read its replies", 30s))
        << remote->output();
    EXPECT_EQ(ask("REMOTE:HELP"), "help\r\n");
    close(mute);
}

// 500 clients connect at once and each sends one command: every one is
// answered.
TEST_F(RemoteLine, ABurstOf500ConnectionsIsAnsweredEach)
{
    ASSERT_EQ(ask("REMOTE:REPLY ON"), "OK\r\n");
    struct Burst {
        int fd;
        bool sent;
        std::string got;
    };
    std::vector<Burst> burst;
    for (int i = 0; i < 500; i++) {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(s, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons((uint16_t)PORT);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_TRUE(connect(s, (sockaddr *)&addr, sizeof(addr)) == 0 || errno == EINPROGRESS) << strerror(errno);
        burst.push_back({s, false, ""});
    }
    const std::string line = "REMOTE:HELP\n";
    const auto answered = [&] {
        return (size_t)std::count_if(burst.begin(), burst.end(), [](const Burst &b) { return b.got == "help\r\n"; });
    };
    test_wait::until([&] {
        std::vector<pollfd> fds;
        for (const Burst &b : burst)
            fds.push_back({b.fd, (short)(b.sent ? POLLIN : POLLOUT), 0});
        poll(fds.data(), fds.size(), 100);
        for (size_t i = 0; i < burst.size(); i++) {
            Burst &b = burst[i];
            if (!b.sent && (fds[i].revents & POLLOUT))
                b.sent = send(b.fd, line.data(), line.size(), MSG_NOSIGNAL) == (ssize_t)line.size();
            char buf[64];
            ssize_t n;
            if (b.sent && (fds[i].revents & POLLIN) && (n = recv(b.fd, buf, sizeof buf, 0)) > 0)
                b.got.append(buf, (size_t)n);
        }
        return answered() == burst.size();
    }, 120s, 1ms);
    EXPECT_EQ(answered(), burst.size());
    for (const Burst &b : burst)
        close(b.fd);
}

} // namespace

namespace {

// An SDI unit in slot 0, a 3G-SDI unit in slot 1, the key program logging the
// keys c_core presses, and the display program's messages sent by the test.
class RemoteUnits : public RemoteLine {
protected:
    void SetUp() override
    {
        RemoteLine::SetUp();
        if (HasFatalFailure())
            return;
        keys = std::make_unique<Child>(std::vector<std::string>{USBKEY_SIM_PATH});
        ASSERT_TRUE(keys->wait_for_line("keys are logged only", 10s)) << keys->output();
        panel = connect_to(PANEL_PORT);
        ASSERT_GE(panel, 0);
        ASSERT_EQ(ask("REMOTE:REPLY ON"), "OK\r\n");
        // The display program's start, played: once the hardware start-up
        // has ended, the last parameter is read and a next message follows;
        // from then on c_core presses keys for remote commands.
        ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s)) << core->output();
        get_parameter(PARAM_ID_COUNT - 1, 3);
        set_parameter(26, 0);
    }
    void TearDown() override
    {
        if (panel >= 0)
            close(panel);
        RemoteLine::TearDown();
    }
    std::string scenario() override { return "slot 0 sdi\nslot 1 3g-sdi\n"; }
    bool hardware_start() override { return true; }
    // The display program's set of a parameter of the current window.
    static void set_parameter(uint16_t id, int16_t value)
    {
        GUI_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.my_msg_type = 1;
        m.id = MSGID_GUI;
        m.action = id;
        m.slot_disp = -1;
        m.param.sht_par = value;
        ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), m), 0);
    }
    // A stored value, asked as the display program asks.
    static int get_parameter(uint16_t id, int16_t index = 0)
    {
        const int replies = msgget(ipc_key(MSGKEY_GUI), 0);
        GUI_MSG_ST m;
        while (msg_receive(replies, m, IPC_NOWAIT) >= 0) {
        }
        memset(&m, 0, sizeof(m));
        m.my_msg_type = 1;
        m.id = MSGID_GUI;
        m.action = id;
        m.getf = 1;
        m.slot_disp = index;
        EXPECT_EQ(msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), m), 0);
        GUI_MSG_ST r;
        const bool got = test_wait::until([&] { return msg_receive(replies, r, IPC_NOWAIT) >= 0 && r.action == id; }, 30s);
        EXPECT_TRUE(got) << "no answer for parameter " << id;
        return got ? r.param.sht_par : -99999;
    }
    // The keys logged so far, as "key N" texts; not the code 0 of the LED
    // record that c_core sends first, when it sets up the front panel.
    static std::vector<std::string> logged_keys()
    {
        std::ifstream f(state_dir() + "/panel_keys.log");
        std::vector<std::string> k;
        for (std::string line; std::getline(f, line);)
            if (line.rfind("key 0 ", 0) != 0)
                k.push_back(line.substr(0, line.find(" x")));
        return k;
    }
    static bool logged(const std::string &key)
    {
        return test_wait::until([&] {
            const auto k = logged_keys();
            return std::find(k.begin(), k.end(), key) != k.end();
        }, 30s);
    }
    // Nothing has come on the connection yet.
    static bool silent(int fd)
    {
        pollfd p = {fd, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }
    std::unique_ptr<Child> keys;
    int panel = -1;
};

} // namespace

TEST_F(RemoteUnits, KeyCommandsPressTheirKeysAndAnswerAfterTheDisplay)
{
    EXPECT_EQ(ask("INPUT:UNIT 3"), "ERR 3\r\n");
    EXPECT_EQ(ask("INPUT:UNIT 0"), "ERR 2\r\n");
    EXPECT_EQ(ask("INPUT:UNIT X"), "ERR 2\r\n");
    EXPECT_EQ(ask("MODE EYE"), "ERR 3\r\n");
    EXPECT_EQ(ask("WFM X"), "ERR 1\r\n");
    set_parameter(11, 1);  // a single window
    EXPECT_EQ(ask("MULTI ?"), "OFF\r\n");
    EXPECT_EQ(ask("MULTI OFF"), "OK\r\n");  // at once, no key
    EXPECT_TRUE(logged_keys().empty());

    send_line(fd, "DISPLAY 2");
    ASSERT_TRUE(logged("key 10"));
    EXPECT_TRUE(silent(fd));
    set_parameter(26, 10);  // the end of key 10's operation
    EXPECT_EQ(answer(fd), "OK\r\n");
}

// The display program stopped: a key command's reply waits out its hold and
// is its error; nothing changed, and the display's late end of a key
// operation releases nothing.
TEST_F(RemoteUnits, AKeyCommandTheDisplayDoesNotCarryOutAnswersTheErrorAfterItsHold)
{
    const int window = get_parameter(10);
    send_line(fd, "DISPLAY 2");
    ASSERT_TRUE(logged("key 10"));
    EXPECT_TRUE(silent(fd));
    EXPECT_EQ(answer(fd), "ERR 2\r\n");
    EXPECT_TRUE(core->wait_for_line("REMOTE:key not carried out by the display program in time", 10s))
        << core->output();
    EXPECT_EQ(get_parameter(10), window);
    EXPECT_EQ(ask("DISPLAY ?"), std::to_string(window + 1) + "\r\n");
    set_parameter(26, 10);
    EXPECT_EQ(ask("REMOTE:HELP"), "help\r\n");
}

TEST_F(RemoteUnits, WaveformChannelsFollowTheChannelSelection)
{
    set_parameter(666, 0);  // waveform mode
    set_parameter(708, 1);  // displayCh: CH2 only
    EXPECT_EQ(ask("WFM:CH2 OFF"), "ERR 3\r\n");
    set_parameter(708, 5);
    send_line(fd, "WFM:CH1 ON");
    ASSERT_TRUE(logged("key 23"));
    set_parameter(26, 23);
    EXPECT_EQ(answer(fd), "OK\r\n");
}

TEST_F(RemoteUnits, AManualFormatStoresBothWordsWithOneReply)
{
    send_line(fd, "SYS:UNIT:MANUAL_FORMAT 2 720P/59.94");
    ASSERT_TRUE(logged("key 8"));
    set_parameter(26, 8);
    EXPECT_EQ(answer(fd), "OK\r\n");
    EXPECT_EQ(ask("SYS:UNIT:MANUAL_FMT 2 ?"), "720P\r\n");  // no second reply came before it
    EXPECT_EQ(ask("SYS:UNIT:MANUAL_FREQ 2 ?"), "FREQ_5994\r\n");
    EXPECT_EQ(ask("SYS:UNIT:MANUAL_FORMAT 2 24"), "ERR 2\r\n");
    EXPECT_EQ(ask("SYS:UNIT:MANUAL_FORMAT 5 1"), "ERR 2\r\n");
    EXPECT_EQ(ask("SYS:UNIT:MANUAL_FORMAT 2 ?"), "720P/59.94\r\n");
}

TEST_F(RemoteUnits, TheDateIsSetThroughTheClockCommands)
{
    const int before[6] = {get_parameter(44), get_parameter(45), get_parameter(46),
                           get_parameter(47), get_parameter(48), get_parameter(49)};
    EXPECT_EQ(ask("SYS:DATE 2010/13/01,00:00:00"), "ERR 2\r\n");
    EXPECT_EQ(ask("SYS:DATE 2010/08/09"), "ERR 2\r\n");
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(get_parameter((uint16_t)(44 + i)), before[i]) << 44 + i;

    EXPECT_EQ(ask("SYS:DATE 2010/08/09,13:05:07"), "OK\r\n");
    EXPECT_TRUE(test_wait::until([] {
        const auto log = command_log();
        const bool date = std::find(log.begin(), log.end(), "date -s 08/09 13:05:07 2010") != log.end();
        const bool hwclock = std::any_of(log.begin(), log.end(), [](const std::string &l) {
            return l.find("hwclock --systohc --localtime") != std::string::npos;
        });
        return date && hwclock;
    }, 30s));
    EXPECT_EQ(get_parameter(44), 2010);
    EXPECT_EQ(get_parameter(49), 7);

    // The clock itself is the sandbox's: the query tells the machine's time.
    const time_t from = time(nullptr);
    const std::string now = ask("SYS:DATE ?");
    const time_t to = time(nullptr);
    struct tm t = {};
    ASSERT_NE(strptime(now.c_str(), "%Y/%m/%d,%H:%M:%S\r\n", &t), nullptr) << now;
    EXPECT_EQ(now.size(), 21u) << now;
    t.tm_isdst = -1;
    const time_t said = mktime(&t);
    EXPECT_GE(said, from - 1);
    EXPECT_LE(said, to + 1);
}

TEST_F(RemoteUnits, UnitsAndStatusPages)
{
    EXPECT_EQ(ask("SYS:UNIT2_INFO"), "3G-SDI\r\n");
    EXPECT_EQ(ask("SYS:UNIT3_INFO ?"), "NONE\r\n");
    send_line(fd, "STATUS:DUMP 1");
    ASSERT_TRUE(logged("key 1"));
    auto k = logged_keys();
    const auto at = std::find(k.begin(), k.end(), "key 61");
    ASSERT_NE(at, k.end());
    EXPECT_EQ(std::vector<std::string>(at, k.end()), (std::vector<std::string>{"key 61", "key 3", "key 1"}));
    // The reply waits for the end of the last key's operation; another
    // sender (one with a message type of its own, as the update program) is
    // answered meanwhile.
    set_parameter(26, 61);
    set_parameter(26, 3);
    REM_MSG_ST other = {};
    other.id = MSGID_REMOTE;
    snprintf(other.string.multi[0], sizeof other.string.multi[0], "SYS:UNIT3_INFO");
    snprintf(other.string.multi[1], sizeof other.string.multi[1], "?");
    strcpy(other.string.multi[2], REM_MSG_END);
    ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), other, 0, getpid()), 0);
    MSG_ST r;
    EXPECT_TRUE(test_wait::until(
        [&] { return msg_receive(msgget(ipc_key(MSGKEY_REMOTE), 0), r, IPC_NOWAIT, getpid()) >= 0; }, 30s));
    EXPECT_STREQ(r.temp, "NONE");
    EXPECT_TRUE(silent(fd));
    set_parameter(26, 1);
    EXPECT_EQ(answer(fd), "OK\r\n");
}

TEST_F(RemoteUnits, MaintenanceCommandsAnswerTheirTexts)
{
    const std::string word = sim_control("get 0x400000 2");
    ASSERT_EQ(word.rfind("ok 0x", 0), 0u) << word;
    char expected[16];
    snprintf(expected, sizeof expected, "%04lx\n\r\n", strtoul(word.c_str() + 3, nullptr, 16));
    EXPECT_EQ(ask("MR 400000"), expected);
    EXPECT_EQ(ask("mr 400001"), "Error!! Not WORD alignment.\n\r\n");
    EXPECT_EQ(ask("MW 400002 L 12345678"), "Error!! Not LONG WORD alignment.\n\r\n");
    EXPECT_EQ(ask("MW 400000 B 123"), "Error!! data too big.\n\r\n");
    EXPECT_EQ(ask("IVL 2"), "Error!! Invalid data.\n\r\n");
    EXPECT_EQ(ask("TAC 7"), "OUT OF ORDER !!\n\r\n");
    EXPECT_EQ(ask("H_INIT 12"), "Error!! number too big.\n\r\n");
    EXPECT_EQ(ask("TRD"), "TEST RD COMPLETED.\n\r\n");
}

// "LED " and 15 two-digit groups, then CR LF when `ended`.
static bool led_line(const std::string &text, bool ended = true)
{
    if (text.size() != 4 + 15 * 3 - 1 + (ended ? 2u : 0u) || text.rfind("LED ", 0) != 0)
        return false;
    for (int i = 0; i < 15; i++)
        if (!isxdigit((unsigned char)text[4 + 3 * i]) || !isxdigit((unsigned char)text[5 + 3 * i]) ||
            (i < 14 && text[6 + 3 * i] != ','))
            return false;
    return !ended || text.substr(text.size() - 2) == "\r\n";
}

TEST_F(RemoteUnits, TheRemotePanelPressesKeysAndLearnsItsAddresses)
{
    EXPECT_TRUE(led_line(ask_on(panel, "KEY 0")));
    EXPECT_EQ(ask_on(panel, "KEY 1234"), "ERR Number too long.\r\n");
    EXPECT_EQ(ask_on(panel, "FOO"), "Error!!\n\r\n");
    EXPECT_TRUE(led_line(ask_on(panel, "KEY 84")));
    EXPECT_TRUE(led_line(ask_on(panel, "key 9")));
    ASSERT_TRUE(logged("key 9"));
    EXPECT_EQ(logged_keys(), std::vector<std::string>{"key 9"});  // 84 was not pressed

    set_parameter(196, 0);  // the panel's own addresses are set
    const std::string with = ask_on(panel, "KEY 0");
    std::istringstream lines(with);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);)
        got.push_back(l);
    ASSERT_EQ(got.size(), 5u) << with;
    EXPECT_TRUE(led_line(got[0], false)) << with;
    const char *labels[] = {"SRC ", "SUB ", "WAY "};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(got[1 + i].rfind(labels[i], 0), 0u) << with;
        int a, b, c, d;
        EXPECT_EQ(sscanf(got[1 + i].c_str() + 4, "%3d.%3d.%3d.%3d", &a, &b, &c, &d), 4) << with;
        EXPECT_EQ(got[1 + i].size(), 4u + 15u) << with;
    }
    EXPECT_EQ(got[4], "RBT \r") << with;
    EXPECT_TRUE(led_line(ask_on(panel, "KEY 0")));
}
