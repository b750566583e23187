// A display-protocol client floods c_core's inbox while remote clients set and
// ask: the whole instrument in the sandbox (the bridge simulator with an SDI
// unit, c_core, the USB I/O helpers and the remote transport stand-in), the
// test playing the display program's answer to each remote change.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "board_images.h"
#include "comm.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"
#include "usb_mng.h"
#include "usbkey.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const int PORT = 10005;

// A display-protocol set of parameter `id`.
GUI_MSG_ST display_set(uint16_t id, int16_t index, int16_t value)
{
    GUI_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.my_msg_type = 1;
    m.id = MSGID_GUI;
    m.action = id;
    m.slot_disp = index;
    m.param.sht_par = value;
    return m;
}

class Flood : public process_support::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        make_board_images("/mnt/cfg");
        // Link A of the SDI unit locked; its data word 10 carries each block's number.
        const std::string path = state_dir() + "/flood.scn";
        std::ofstream(path) << "slot 0 sdi\nivl 0 1 0x0011\ncount 0 12\n";
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s)) << sim->output();
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s)) << core->output();
        inbox = msgget(ipc_key(MSGKEY_MAIN), 0);
        display = std::thread([this] { play_display(); });
        // The helpers print a line per record; nobody reads them here.
        out = std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", "exec " C_USBIO_O_PATH " >/dev/null"});
        in = std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", "exec " C_USBIO_I_PATH " >/dev/null"});
        ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s)) << core->output();
        image = static_cast<uint8_t *>(shmat(shmget(ipc_key(SHMKEY_BASE_MEM_IMAGE), 0, 0), nullptr, 0));
        ASSERT_NE(image, (uint8_t *)-1);
        remote = std::make_unique<Child>(std::vector<std::string>{REMOTE_SIM_PATH, "--port", std::to_string(PORT)});
        ASSERT_TRUE(remote->wait_for_line("remote_sim: remote panel on", 10s)) << remote->output();
    }
    void TearDown() override
    {
        if (HasFailure())
            for (Child *c : {core.get(), remote.get()})
                if (c) {
                    const std::string o = c->output();
                    printf("--- the end of its output:\n%s\n", o.substr(o.size() > 3000 ? o.size() - 3000 : 0).c_str());
                }
        playing = false;
        if (display.joinable()) {
            // A record that is no remote change wakes the display's receive.
            USBKEY_MSG_ST wake;
            memset(&wake, 0, sizeof(wake));
            msg_send(msgget(ipc_key(MSGKEY_USBKEY), 0), wake, IPC_NOWAIT);
            display.join();
        }
        for (int fd : clients)
            close(fd);
    }

    // The display program's part: it takes the key program's records from the
    // key queue and answers each remote change (key 8) as it does for an
    // ordinary parameter: a key operation (25 ... 26 with the key's code)
    // holding the recall of the changed window, the change list's entry
    // freed before its end.
    // It waits in the receive (TearDown wakes it) rather than looking a
    // thousand times a second.
    void play_display()
    {
        const int keys = msgget(ipc_key(MSGKEY_USBKEY), 0);
        auto *comm = static_cast<COMM_ST *>(shmat(shmget(ipc_key(SHMKEY_COMM), 0, 0), nullptr, 0));
        USBKEY_MSG_ST k;
        while (playing) {
            if (msg_receive(keys, k) < 0) {
                if (errno != EINTR)
                    std::this_thread::sleep_for(1ms);  // no queue (yet): as before, look again
                continue;
            }
            if (k.command != PANEL_KEY_REMOTE_CHANGE)
                continue;
            msg_send(inbox, display_set(25, 0, 0));
            msg_send(inbox, display_set(114, comm->param[0].slot_disp, 0));
            comm->param[0].action = PARM_CHG_FREE;
            msg_send(inbox, display_set(26, 0, PANEL_KEY_REMOTE_CHANGE));  // the end carries its key's code
        }
        shmdt(comm);
    }

    int connect_client()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons((uint16_t)PORT);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(s, (sockaddr *)&addr, sizeof(addr)), 0);
        clients.push_back(s);
        return s;
    }
    // Sends one line and returns the reply line without its CR LF, or what
    // came within `bound`.
    static std::string ask(int fd, const std::string &line, std::chrono::steady_clock::duration bound)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), (ssize_t)text.size());
        std::string got;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (got.find("\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            char c;
            if (recv(fd, &c, 1, 0) != 1)
                break;
            got += c;
        }
        return got.substr(0, got.find("\r\n"));
    }

    // The number of the last interval block c_core took (link A's data word 10).
    uint16_t block_taken() const
    {
        uint16_t v;
        memcpy(&v, image + 10 + 0x80000 + 0x1100 + 2 * 10, 2);
        return v;
    }
    // The simulator's count of blocks sent, or skipped because nobody read them.
    static uint32_t sim_count(const std::string &name)
    {
        const std::string status = sim_control("status");
        const size_t at = status.find(" " + name + "=");
        return at == std::string::npos ? UINT_MAX : (uint32_t)std::stoul(status.substr(at + name.size() + 2));
    }

    std::unique_ptr<Child> sim, core, out, in, remote;
    int inbox = -1;
    uint8_t *image = nullptr;
    std::atomic<bool> playing{true};
    std::thread display;
    std::vector<int> clients;
};

// A client sends a thousand display-protocol sets a second (the window
// layout, over and over) for a minute, more than c_core handles on a busy
// machine. Meanwhile three remote clients in turn set a waveform intensity
// and ask it back: each reply comes within 10 s (times the load factor) and
// is the answer to its own request. A set's reply waits for the display
// program's recall, a whole hardware reset of hundreds of register accesses
// through the bridge, which a machine whose cores run other tests stretches
// from a third of a second to seconds; a reply queued behind the flood is
// later with every request, and lost once the remote transport's 30 s pass. The interval blocks keep reaching
// c_core: the simulator never has to skip one for want of a reader, and
// c_core's ticks go on once the flood is over.
TEST_F(Flood, RemoteRepliesAndIntervalBlocksHoldThroughAMinuteOfDisplaySets)
{
    int fd[3];
    for (int &f : fd)
        f = connect_client();
    ASSERT_EQ(ask(fd[0], "REMOTE:REPLY ON", 60s), "OK");
    ASSERT_EQ(msg_send(inbox, display_set(666, -1, 0)), 0);  // the active window shows the waveform
    ASSERT_EQ(ask(fd[0], "WFM:INTEN:WFM 5", 60s), "OK");

    std::atomic<bool> on{true};
    std::atomic<uint32_t> sets{0};
    std::thread flood([&] {
        auto next = std::chrono::steady_clock::now();
        for (int16_t v = 0; on; v ^= 1) {
            if (msg_send(inbox, display_set(11, -1, v), IPC_NOWAIT) == 0)
                sets++;
            next += 1ms;
            std::this_thread::sleep_until(next);
        }
    });
    // c_core's output is taken, so that it never waits to print.
    std::thread output([&] {
        while (on) {
            core->lines();
            std::this_thread::sleep_for(20ms);
        }
    });

    const auto bound = test_wait::scaled(10s);
    const auto until = std::chrono::steady_clock::now() + 60s;
    int asked = 0;
    for (int n = 0; std::chrono::steady_clock::now() < until; n++) {
        const int c = n % 3;
        const std::string value = std::to_string(1 + (n % 100));
        for (const auto &[line, reply] : {std::pair<std::string, std::string>{"WFM:INTEN:WFM " + value, "OK"},
                                           {"WFM:INTEN:WFM ?", value}}) {
            const auto at = std::chrono::steady_clock::now();
            EXPECT_EQ(ask(fd[c], line, bound), reply) << "request " << asked << " on client " << c << ": " << line;
            EXPECT_LT(std::chrono::steady_clock::now() - at, bound) << "request " << asked << ": " << line;
            asked++;
        }
        if (HasFailure())
            break;
        std::this_thread::sleep_for(200ms);
    }
    on = false;
    flood.join();
    output.join();

    EXPECT_GE(sets.load(), 50000u) << "the flood did not reach c_core's inbox";
    EXPECT_GE(asked, 30) << "too few remote requests in the minute";
    // A tick may wait for a long handler (a recall resets the hardware), and
    // a c_core that fell a ring behind stays about that late, one block a
    // tick (the input helper places a waiting block as each notice comes): the
    // ticks go on after the flood, the blocks c_core takes moving on with
    // the device's.
    const uint16_t at_end = block_taken();
    EXPECT_TRUE(test_wait::until(
        [&] {
            core->lines();
            return (uint16_t)(block_taken() - at_end) >= 100;
        },
        60s))
        << "c_core's ticks stopped after the flood: block " << block_taken() << ", " << at_end << " at its end";
    EXPECT_EQ(sim_count("skipped"), 0u) << "blocks waited unread at the device";
}

} // namespace
