// The hardware reset and the SDI link change, run by this test process as
// c_core itself after a real start-up: the bridge simulator and the two USB
// I/O helpers run beside it in the sandbox.

#include <gtest/gtest.h>

#include <string>

#include "c_core_init.h"
#include "live_core.h"

using process_support::sim_control;

namespace {

const char *const slot1_reload = "ALTERA CONFIG START[16780288]";  // slot 1's configuration number
const char *const slot2_reload = "ALTERA CONFIG START[16780032]";

// SDI unit in slot 1, 3G-SDI unit in slot 2.
class Reset : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 3g-sdi\n"; }
    // Runs `f` and returns what c_core printed meanwhile.
    template <class F>
    static std::string printed(F f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    static bool has(const std::string &text, const char *line) { return text.find(line) != std::string::npos; }
    T_SDI_CONFIG &sdi(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
};

TEST_F(Reset, HardResetRescansAndKeepsImagesThatStillFit)
{
    int rc = -1;
    const std::string text = printed([&] { rc = c_core_hard_reset(); });
    EXPECT_EQ(rc, 0) << text;
    EXPECT_TRUE(has(text, "c_core_init:HARDWARE RESET START")) << text;
    EXPECT_TRUE(has(text, "c_core_get_id_ver : Slot-1 detect. [ID=1] [VER=0]")) << text;
    EXPECT_TRUE(has(text, "c_core_get_id_ver : Slot-2 detect. [ID=10] [VER=0]")) << text;
    EXPECT_TRUE(has(text, "c_core_init:HARDWARE RESET END")) << text;
    EXPECT_FALSE(has(text, "ALTERA CONFIG START")) << text;
    EXPECT_EQ(manage.act_boot_io_phase, 1);  // the display program's start is not disturbed
}

TEST_F(Reset, SdiLinkFormatChangeReloadsTheUnitOnce)
{
    ASSERT_EQ(manage.sdi_link_system_stat[0], 0);
    sdi(0).linkFormat = 1;  // dual link: the single-link image no longer fits
    int rc = -1;
    std::string text = printed([&] { rc = c_core_hard_reset(); });
    EXPECT_EQ(rc, 0) << text;
    EXPECT_TRUE(has(text, slot1_reload)) << text;
    EXPECT_TRUE(has(text, "[INIT:sdi]")) << text;
    EXPECT_FALSE(has(text, "c_core_init:ERR:c_core_sdi_link_change()")) << text;
    EXPECT_EQ(manage.sdi_link_system_stat[0], 1);

    // The loaded image fits now: the next reset leaves the unit alone.
    text = printed([&] { rc = c_core_hard_reset(); });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(has(text, slot1_reload)) << text;
}

TEST_F(Reset, ThreeGigLinkTypeChangeIsLeftToTheLinkChangeItself)
{
    ASSERT_EQ(manage.bak3gLinkType[1], 0);
    sdi(1).linkType = 1;  // single HD/SD instead of level B
    // The hardware reset does not reload 3G-SDI units.
    std::string text = printed([] { EXPECT_EQ(c_core_hard_reset(), 0); });
    EXPECT_FALSE(has(text, slot2_reload)) << text;
    EXPECT_EQ(manage.bak3gLinkType[1], 0);

    int rc = -1;
    text = printed([&] {
        c_core_sdi_link_change_pre(1);
        rc = c_core_sdi_link_change(1);
    });
    EXPECT_EQ(rc, 0) << text;
    EXPECT_TRUE(has(text, slot2_reload)) << text;
    EXPECT_TRUE(has(text, "== KT34SER06 : SINGLE (HD/SD) == ")) << text;
    EXPECT_EQ(manage.bak3gLinkType[1], 1);
    EXPECT_EQ(manage.comm->cfg3gLevel[1], 0);
    // Without a mismatch the link change does nothing.
    text = printed([&] { rc = c_core_sdi_link_change(1); });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(has(text, "ALTERA CONFIG START")) << text;
}

TEST_F(Reset, HardResetStopsAtAFailedIdScan)
{
    // A platform id other than 0 fails the scan: no unit is touched after it.
    sdi(0).linkFormat = 1;
    ASSERT_EQ(sim_control("reg 0x800002 2 1"), "ok");
    int rc = 0;
    const std::string text = printed([&] { rc = c_core_hard_reset(); });
    EXPECT_EQ(rc, -1) << text;
    EXPECT_TRUE(has(text, "c_core_init:ERR:GET_ID/VER.")) << text;
    EXPECT_FALSE(has(text, slot1_reload)) << text;
    EXPECT_FALSE(has(text, "HARDWARE RESET END")) << text;
}

} // namespace
