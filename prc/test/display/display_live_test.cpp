// The reset handshake of the display board's image banks, run by this test
// process as c_core itself after a real start-up against the bridge
// simulator (its display-board model) and the two USB I/O helpers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "c_core_act1_sdi_sub_plt_img.h"
#include "live_core.h"
#include "record_log.h"

namespace {

const uint32_t UR_RESET = 0x878010;
const char *const INIT_LINE = "INIT_UL=";
const char *const FAILURE = "ERROR!!:c_core_act_plt_img:c_core_act_sdi_img_reset()\n";

// The accesses to `bus` in the record log, once it holds `n` (at most 5 s).
std::vector<RecordAccess> accesses_of(uint32_t bus, size_t n)
{
    std::vector<RecordAccess> a;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5); std::chrono::steady_clock::now() < end;
         usleep(10000)) {
        a.clear();
        for (const RecordAccess &r : record_accesses())
            if (r.bus == bus)
                a.push_back(r);
        if (a.size() >= n)
            break;
    }
    return a;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        n++;
    return n;
}

class DisplayLive : public LiveCore {
protected:
    // Bank 1 (upper right) slow to come ready; bank 3 never.
    std::string scenario() const override { return "notready 1 2\nnotready 3 never\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        last_mem->lstPanel.displayMultiSel = 0;
        last_mem->lstPanel.displayMultiMode = 1;  // four windows: each bank on its own
    }
    template <typename F>
    static std::string printed(F f)
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DisplayLive, BankResetHandshakeWaitsForReadyWithinItsBound)
{
    // A ready bank: one pulse and one read, nothing printed.
    EXPECT_EQ(printed([] { c_core_act_sdi_img_reset(0); }), "");
    EXPECT_EQ(accesses_of(0x870010, 4),
              (std::vector<RecordAccess>{{true, 0x870010, 1}, {true, 0x870010, 0}, {true, 0x870010, 1}, {false, 0x870010, 0}}));

    // Window 1 needs two more writes of 1: two rounds, each printing the four banks.
    const std::string out = printed([] { c_core_act_sdi_img_reset(1); });
    EXPECT_EQ(count(out, INIT_LINE), 2) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    const std::vector<RecordAccess> ur = accesses_of(UR_RESET, 8);
    ASSERT_GE(ur.size(), 3u);
    EXPECT_EQ((std::vector<RecordAccess>{ur.begin(), ur.begin() + 3}),
              (std::vector<RecordAccess>{{true, UR_RESET, 1}, {true, UR_RESET, 0}, {true, UR_RESET, 1}}));
    EXPECT_EQ(ur[3], (RecordAccess{false, UR_RESET, 0})) << "the own bank is read after the pulse";
    EXPECT_NE(out.find("INIT_UL=0001,INIT_UR=0001"), std::string::npos) << "bank 1 ready in the last line: " << out;

    // Window 3 never comes ready: the bound ends the handshake with the failure line.
    const std::string never = printed([] { c_core_act_sdi_img_reset(3); });
    EXPECT_NE(never.find(FAILURE), std::string::npos) << never;
    EXPECT_GE(count(never, INIT_LINE), 1);
    EXPECT_LE(count(never, INIT_LINE), 10);

    // c_core goes on serving its queues.
    EXPECT_TRUE(run_loop([] { return true; }, std::chrono::seconds(1)));
}

}  // namespace
