// The whole register path as processes in the sandbox: the bridge simulator,
// c_core, the two USB I/O helpers and the trap sender, started in the
// instrument's order.

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

class Chain : public process_support::SandboxTest {
protected:
    void start(const std::string &scenario)
    {
        std::string path = state_dir() + "/chain.scn";
        std::ofstream(path) << scenario;
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s)) << sim->output();
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core->output();
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        traps = std::make_unique<Child>(std::vector<std::string>{SNMP_TRAP_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 60s)) << out->output();
        ASSERT_TRUE(traps->wait_for_line("snmp_trap: ready", 60s)) << traps->output();
        image = static_cast<uint8_t *>(shmat(shmget(ftok(IPC_KEY_FILE, SHMKEY_BASE_MEM_IMAGE), 0, 0), nullptr, 0));
        ASSERT_NE(image, (uint8_t *)-1);
    }
    // Sends a command to the output helper as c_core's hardware start-up does.
    void command(uint16_t code)
    {
        IO_SND_MSG_ST m = {};
        m.id = MSGID_TEXT_OR_IO;
        m.usbio_message = code;
        m.offset[0] = USBIO_ADDR_END;
        ASSERT_EQ(msg_send(msgget(ftok(IPC_KEY_FILE, MSGKEY_USBIO), 0), m), 0);
    }
    // Data word j of link A of input slot s, as c_core keeps it in the register image.
    uint16_t link_word(int s, int j)
    {
        uint16_t v;
        memcpy(&v, image + 10 + 0x80000 + 0x40000 * s + 0x1100 + 2 * j, 2);
        return v;
    }
    // The number of interval blocks the simulator has sent, from its status.
    static uint32_t blocks_sent()
    {
        const std::string status = sim_control("status");
        const size_t at = status.find(" blocks=");
        return at == std::string::npos ? 0 : uint32_t(std::stoul(status.substr(at + 8)));
    }
    std::unique_ptr<Child> sim, core, out, in, traps;
    uint8_t *image = nullptr;
};

TEST_F(Chain, IntervalBlocksReachCoreOneTickAtATime)
{
    // Slot 0 holds an SDI unit whose link A record is full and locked; its
    // data word 10 (record word 12) carries the number of each block sent.
    start("slot 0 sdi\nivl 0 1 0x0011\ncount 0 12\n");
    command(USBIO_IVL_START);

    // c_core distributes every block and answers it with command 31, so new
    // blocks keep arriving, each numbered one more than the last; c_core
    // takes them one after another, never more than the simulator sent.
    ASSERT_TRUE(test_wait::until([&] { return link_word(0, 10) > 0; }, 60s)) << "no block reached c_core";
    const uint16_t first = link_word(0, 10);
    ASSERT_TRUE(test_wait::until([&] { return uint16_t(link_word(0, 10) - first) >= 30; }, 120s))
        << "blocks stopped at " << link_word(0, 10);
    EXPECT_LT(link_word(0, 10), blocks_sent()) << "c_core holds a block that was not sent";

    // The first block was also c_core's first tick: the clock job ran.
    bool clock_job = false;
    for (const std::string &line : command_log())
        clock_job |= line == "hwclock --hctosys --localtime";
    EXPECT_TRUE(clock_job);

    // Stopping the transfers stops the ticks: once the simulator has sent
    // its last block, c_core's word comes to rest (no change for half a
    // second) at a block that was sent, and stays there.
    command(USBIO_IVL_STOP);
    ASSERT_TRUE(test_wait::until([] { return sim_control("status").find("interval=off") != std::string::npos; }, 60s));
    const uint32_t sent = blocks_sent();
    uint16_t rest = link_word(0, 10);
    EXPECT_TRUE(test_wait::until(
        [&] {
            const uint16_t before = link_word(0, 10);
            std::this_thread::sleep_for(500ms);
            rest = link_word(0, 10);
            return rest == before;
        },
        60s, 0ms))
        << "the ticks go on after the stop";
    EXPECT_LT(rest, sent);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(link_word(0, 10), rest);
}

} // namespace
