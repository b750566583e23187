// CEA-608 captions end to end: SCC files played by the bridge simulator
// into the caption area of slot 0 link A, taken into window 0's ring by the
// interval reader and decoded on the window's refreshes, in a test process
// that is c_core itself. libzvbi decodes the same byte pairs; each caption's
// display plane must equal its CC1 page cell by cell.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "c_core_act.h"
#include "caption_live.h"
#include "cea608_reference.h"

namespace {

using namespace std::chrono_literals;
using process_support::sim_control;

class CaptionLive : public RefreshedCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void SetUp() override
    {
        RefreshedCore::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(zvbi.ok());
    }
    // Plays the caption through the simulator and libzvbi; true once c_core
    // has taken and decoded all of it.
    bool play(const Caption &c)
    {
        const std::string path = process_support::state_dir() + "/caption" + std::to_string(played_bytes) + ".scc";
        std::ofstream(path) << c.scc();
        if (sim_control("cc 0 A 0 scc " + path) != "ok")
            return false;
        zvbi.decode(c);
        played_bytes += c.ring_bytes();
        return refreshing_until(
            [&] {
                return manage.ccRingBuffWriteCounter[0] == played_bytes &&
                       manage.ccRingBuffReadCounter[0] == manage.ccRingBuffWriteCounter[0];
            },
            60s);
    }
    void expect_same_page(const char *what)
    {
        const T_MAIN_PARAM &p = *reinterpret_cast<const T_MAIN_PARAM *>(manage.shmaddr_w00);
        EXPECT_GT(::expect_same_page(p.CcDisplayMemory[0], p.CcDisplayMemory_Attrib[0], zvbi, 1, what), 10) << what;
    }

    Zvbi608 zvbi;
    int played_bytes = 0;
};

TEST_F(CaptionLive, PopOnAndRollUpCaptionsEqualLibzvbisPage)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    win.pstDisplay.mode = 2;
    win.pstPicture.mode = 1;
    win.pstPicture.ccStd = 1;
    win.pstPicture.ccFmt_Smpte = 1;
    win.pstPicture.ccDisp_Smpte = 0;
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal == 0 && win.pstSdiCommon.fmtFt == 0x0001; }, 120s));
    // The decoder set up and the state settled before any caption comes.
    ASSERT_TRUE(refreshing_until([&] { return refreshes >= 3; }, 60s));
    EXPECT_EQ(sim_control("get 0x890080 2"), "ok 0x0108") << "window 0, link A: system 1, CC1";

    // Pop-on: an indented row, a white row and a cyan underlined one, each
    // ending in a mid-row colour code.
    Caption pop_on;
    pop_on.code(0x1420)
        .code(0x1352).text("Hi there")
        .code(0x1440).text("Hello world").code(0x1128)
        .code(0x1467).text("under line").code(0x1122)
        .code(0x142F).pad(30);
    ASSERT_TRUE(play(pop_on));
    expect_same_page("pop-on");

    // Roll-up of two rows at row 15, after the pop-on caption is erased.
    Caption roll_up;
    roll_up.code(0x142C).code(0x1425).code(0x1470)
        .text("first line").code(0x142D)
        .text("second line").code(0x142D)
        .text("third line").pad(30);
    ASSERT_TRUE(play(roll_up));
    expect_same_page("roll-up");
}

}  // namespace
