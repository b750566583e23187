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
#include <memory>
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
        ASSERT_TRUE(zvbi->ok());
    }
    // Window 0 shows slot 0's link A in the CEA-608 caption display of
    // channel `disp`; whether the link locked on 1080i/59.94.
    bool caption_window(int16_t disp)
    {
        PRESET_DATA_ST &win = last_mem->lstPresetData[0];
        win.pstDisplay.inputNo = 0;
        win.pstWfm.inputCh = 0;
        win.pstDisplay.mode = 2;
        win.pstPicture.mode = 1;
        win.pstPicture.ccStd = 1;
        win.pstPicture.ccFmt_Smpte = 1;
        win.pstPicture.ccDisp_Smpte = disp;
        return sim_control("link 0 A 0xA900") == "ok" &&
               run_loop([&] { return win.pstSdiCommon.fmtSignal == 0 && win.pstSdiCommon.fmtFt == 0x0001; }, 120s);
    }
    // Plays the caption through the simulator and libzvbi; true once c_core
    // has taken and decoded all of it.
    bool play(const Caption &c)
    {
        const std::string path = process_support::state_dir() + "/caption" + std::to_string(played_bytes) + ".scc";
        std::ofstream(path) << c.scc();
        if (sim_control("cc 0 A 0 scc " + path) != "ok")
            return false;
        zvbi->decode(c);
        played_bytes += c.ring_bytes();
        return refreshing_until(
            [&] {
                return manage.ccRingBuffWriteCounter[0] == played_bytes &&
                       manage.ccRingBuffReadCounter[0] == manage.ccRingBuffWriteCounter[0];
            },
            60s);
    }
    // Where window 0's display plane differs from libzvbi's page of channel
    // `ch`; empty when they are the same and more than 10 cells show.
    std::string page_difference(int ch)
    {
        const T_MAIN_PARAM &p = *reinterpret_cast<const T_MAIN_PARAM *>(manage.shmaddr_w00);
        const PageComparison r = compare_page(p.CcDisplayMemory[0], p.CcDisplayMemory_Attrib[0], *zvbi, ch);
        return r.shown > 10 ? r.differences : "only " + std::to_string(r.shown) + " cells shown;" + r.differences;
    }
    void expect_same_page(const char *what, int ch = 1) { EXPECT_EQ(page_difference(ch), "") << what; }

    std::unique_ptr<Zvbi608> zvbi = std::make_unique<Zvbi608>();
    int played_bytes = 0;
};

TEST_F(CaptionLive, PopOnAndRollUpCaptionsEqualLibzvbisPage)
{
    ASSERT_TRUE(caption_window(0)) << "no lock";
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

// Line 21 carries a CC1 caption and then a CC2 one: the board's decoder
// delivers the channel its select register chooses, and window 0 shows that
// channel's caption alone, cell by cell as libzvbi shows the pairs of that
// caption (libzvbi's own CC1 page takes in the CC2 characters as well).
TEST_F(CaptionLive, TheSelectedDataChannelShowsAlone)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    ASSERT_TRUE(caption_window(1)) << "no lock";
    Caption cc1, cc2;
    cc1.code(0x1420).code(0x1440).text("channel one").code(0x142F);
    cc2.code(0x1C20).code(0x1C40).text("second channel").code(0x1C2F).pad(30);
    Caption both = cc1;
    both.pairs.insert(both.pairs.end(), cc2.pairs.begin(), cc2.pairs.end());
    struct Case {
        int16_t disp;
        const char *what;
        const Caption &shown;
        uint16_t select;
    };
    for (const Case &c : {Case{1, "CC2", cc2, 0x0109}, Case{0, "CC1", cc1, 0x0108}}) {
        SCOPED_TRACE(c.what);
        win.pstPicture.ccDisp_Smpte = c.disp;
        const int from = refreshes;
        ASSERT_TRUE(refreshing_until([&] { return refreshes >= from + 3; }, 60s));
        char want[32];
        snprintf(want, sizeof want, "ok 0x%04X", c.select);
        EXPECT_EQ(sim_control("get 0x890080 2"), want) << "the decoder select of window 0";
        zvbi = std::make_unique<Zvbi608>();
        ASSERT_TRUE(zvbi->ok());
        const std::string path = process_support::state_dir() + "/both" + c.what + ".scc";
        std::ofstream(path) << both.scc();
        ASSERT_EQ(sim_control("cc 0 A 0 scc " + path), "ok");
        zvbi->decode(c.shown);
        const int ch = c.disp + 1;
        EXPECT_TRUE(refreshing_until([&] { return page_difference(ch).empty(); }, 60s)) << page_difference(ch);
    }
}

}  // namespace
