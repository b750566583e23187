// Remote commands over the TCP line port: the transport stand-in in front of
// c_core, which runs against the bridge simulator with its two helpers.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "process_support.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const int PORT = 10005;

class RemoteLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = state_dir() + "/remote.scn";
        std::ofstream(path) << "slot 0 sdi\n";
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 10s)) << sim->output();
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s)) << core->output();
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 10s)) << out->output();
        remote = std::make_unique<Child>(std::vector<std::string>{REMOTE_SIM_PATH, "--port", std::to_string(PORT)});
        ASSERT_TRUE(remote->wait_for_line("remote_sim: listening on 127.0.0.1:" + std::to_string(PORT), 10s))
            << remote->output();
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(PORT);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, (sockaddr *)&addr, sizeof(addr)), 0);
    }
    void TearDown() override
    {
        if (fd >= 0)
            close(fd);
    }
    // Sends one line and returns the reply line with its CR LF, or what came
    // before the bound ran out.
    std::string ask(const std::string &line)
    {
        std::string text = line + "\n";
        EXPECT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), (ssize_t)text.size());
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
    // The same command from the remote side (queue key 5) is pressed.
    auto key = client({"5", "KT3470:KEY", "40"});
    EXPECT_TRUE(key->wait_for_line("reply: ok", 60s)) << key->output();
}

} // namespace
