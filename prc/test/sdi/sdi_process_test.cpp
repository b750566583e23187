// The unit start of an SDI unit through the whole chain in the sandbox: the
// bridge simulator with the unit in slot 0, c_core and the two USB I/O
// helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board_images.h"
#include "process_support.h"
#include "record_log.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

// Runs the simulator, c_core and both USB helpers as child processes and checks the unit start
// from two sides: the lines c_core printed and the writes in the record log. Each test calls
// start() first, which returns once c_core has reported the end of its initialisation, so the
// output and the log can then be examined without further waiting. TearDown() ends the helpers
// before c_core, and the simulator last.
class SdiChain : public process_support::SandboxTest {
protected:
    void start(bool edition_4)
    {
        make_board_images("/mnt/cfg");
        // The presence of this file selects the edition, so it is settled before c_core starts;
        // the other branch removes one left by an earlier test.
        if (edition_4)
            std::ofstream("/mnt/pst/.only");
        else
            unlink("/mnt/pst/.only");
        const std::string path = state_dir() + "/sdi.scn";
        std::ofstream(path) << "slot 0 sdi\n";
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
        core = std::make_unique<Child>(std::vector<std::string>{"env", "C_CORE_SECOND_MS=10", C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s));
        // The helpers start only after c_core has entered its main loop, and INIT END is awaited
        // with both running.
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    }
    void TearDown() override
    {
        out.reset();
        in.reset();
        // core is still null if start() gave up while waiting for the simulator.
        if (core)
            core->terminate();
        core.reset();
        sim.reset();
    }
    std::unique_ptr<Child> sim, core, out, in;
};

TEST_F(SdiChain, UnitStartWritesTheControlRegisterAndTheGamutLimitsOfBothLinks)
{
    start(false);
    for (const char *line : {"c_core_act_sdi_init_sdi():get:dt=0000", "c_core_act_sdi_init_sdi():put:dt=0012",
                             "c_core_act_sdi_init_sdi():get:dt=0012"})
        EXPECT_TRUE(core->has_line(line)) << line << "\n" << core->output();
    EXPECT_FALSE(core->has_line("ERROR!")) << core->output();

    // The default limits, link A first and then its twin at +0x8000.
    const std::vector<std::string> log = record_log();
    const struct {
        uint32_t offset;
        uint16_t value;
    } limits[] = {{0x10046, 0x03BE}, {0x10048, 0x0FC1}, {0x1004A, 0x049F}, {0x1004C, 0x0EA2}};
    for (const auto &l : limits) {
        // For offset 0x10046 this gives 0x890046 for link A and 0x898046 for link B.
        const uint32_t bus = 0x800000 + 0x80000 + l.offset;
        const auto a = std::find(log.begin(), log.end(), write_record(bus, l.value));
        const auto b = std::find(log.begin(), log.end(), write_record(bus + 0x8000, l.value));
        EXPECT_NE(a, log.end()) << std::hex << l.offset;
        EXPECT_NE(b, log.end()) << std::hex << l.offset;
        // Both iterators point at the first matching record, so a smaller one means an earlier
        // write.
        EXPECT_LT(a, b) << std::hex << l.offset;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), write_record(0x880002, 0x0012)), 1);
}

TEST_F(SdiChain, EditionFourStartsTheUnitWithBit5)
{
    start(true);
    // 0x0032 is the usual 0x0012 with bit 5 (0x0020) added.
    EXPECT_TRUE(core->has_line("c_core_act_sdi_init_sdi():put:dt=0032")) << core->output();
    EXPECT_TRUE(core->has_line("c_core_act_sdi_init_sdi():get:dt=0032")) << core->output();
}

}  // namespace
