// The whole register path as processes in the sandbox: the bridge simulator,
// c_core and the two USB I/O helpers, started in the instrument's order.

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

using namespace process_support;
using namespace std::chrono_literals;

namespace {

class Chain : public ::testing::Test {
protected:
    void start(const std::string &scenario)
    {
        std::string path = state_dir() + "/chain.scn";
        std::ofstream(path) << scenario;
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 10s)) << sim->output();
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 20s)) << core->output();
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 10s)) << out->output();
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
    std::unique_ptr<Child> sim, core, out, in;
    uint8_t *image = nullptr;
};

TEST_F(Chain, IntervalBlocksReachCoreOneTickAtATime)
{
    // Slot 0 holds an SDI unit whose link A record is full and locked; its
    // data word 10 (record word 12) carries the number of each block sent.
    start("slot 0 sdi\nivl 0 1 0x0011\ncount 0 12\n");
    command(USBIO_IVL_START);

    // c_core distributes every block and answers it with command 31, so new
    // blocks keep arriving; about 62 come each second.
    std::this_thread::sleep_for(300ms);
    uint16_t first = link_word(0, 10);
    std::this_thread::sleep_for(1s);
    uint16_t second = link_word(0, 10);
    EXPECT_GT(second - first, 20) << "blocks " << first << " then " << second;
    EXPECT_LT(second - first, 100) << "blocks " << first << " then " << second;

    // The first block was also c_core's first tick: the clock job ran.
    bool clock_job = false;
    for (const std::string &line : command_log())
        clock_job |= line == "hwclock --hctosys --localtime";
    EXPECT_TRUE(clock_job);

    // Stopping the transfers stops the ticks.
    command(USBIO_IVL_STOP);
    std::this_thread::sleep_for(200ms);
    uint16_t stopped = link_word(0, 10);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(link_word(0, 10), stopped);
}

} // namespace
