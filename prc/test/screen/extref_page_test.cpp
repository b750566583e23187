// The external-reference phase page on the offscreen main window: the phase
// of a fixture register image of slot 0 against the reference, the memory
// and user-reference actions, as the texts and circles drawn.

#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "overlay_fixture.h"

namespace {

const short FMT_1080I_5994 = 2;
// Byte offsets of the reference state and the H and V phase registers.
const uint32_t REF_STATE = 28, REF_H = 30, REF_V = 32;

class ExtRefPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        show(0, ID_SDI, MODE_STATUS, FMT_1080I_5994);
        status().statusMode = 2;
        win(0).pstWfm.extRef = 1;
        reg(REF_STATE) = 1;  // reference locked, tri-level (HD)
        for (int i = 0; i < 8; i++)
            status().vDiffHd[i] = 999, status().hDiffHd[i] = 9999;
        sets_since(*core, seen);
    }
    T_STATUS_SDI &status() { return win(0).pstStatSdi; }
    void phase(uint16_t lines, uint16_t samples) { reg(REF_V) = lines, reg(REF_H) = samples; }
    // One refresh of the page: the texts as "x,y,code:text".
    std::vector<std::string> refresh()
    {
        window->circleLog.clear();
        return texts([&] { window->SetExtRefDisp_Data(0); });
    }
    // The circles of the last refresh as "x,y,code", in drawing order.
    std::vector<std::string> circles()
    {
        std::vector<std::string> out;
        for (const MainWindow::CircleCall &c : window->circleLog) {
            EXPECT_EQ(c.r, 9);
            out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.code));
        }
        return out;
    }

    // The sets sent since the last call, less the page's data requests (1176).
    std::vector<SentSet> actions()
    {
        std::vector<SentSet> out;
        for (const SentSet &s : sets_since(*core, seen))
            if (std::get<0>(s) != 1176)
                out.push_back(s);
        return out;
    }

    size_t seen = 0;
};

TEST_F(ExtRefPage, PhaseAgainstTheReferenceInLinesSamplesAndMicroseconds)
{
    phase(10, 100);
    const std::vector<std::string> drawn = refresh();
    EXPECT_EQ(sets_since(*core, seen), (std::vector<SentSet>{{1176, 0, 0}}));  // the next reading
    EXPECT_EQ(cell(drawn, 16, 87), "15:  -10");
    EXPECT_EQ(cell(drawn, 224, 87), "15: -1.348");
    EXPECT_EQ(cell(drawn, 208, 116), "15: -100");
    EXPECT_EQ(cell(drawn, 80, 174), "15: -297.930");
    EXPECT_EQ(cell(drawn, 96, 551), "15: EXT HD : ");
    EXPECT_EQ(cell(drawn, 256, 551), "18:DEFAULT ");
    // Off the line: the horizontal circle first, the vertical one on top.
    EXPECT_EQ(circles(), (std::vector<std::string>{"693,294,15", "704,290,15"}));
    // Empty memories show dashes.
    EXPECT_EQ(cell(drawn, 112, 319), "15: ----");
    EXPECT_EQ(cell(drawn, 240, 319 + 29 * 7), "15:  ----");
}

TEST_F(ExtRefPage, AtTheUserReferenceThePhaseIsZeroWithGreenCircles)
{
    status().userRefV_Hd = 10, status().userRefH_Hd = 100;
    phase(10, 100);
    const std::vector<std::string> drawn = refresh();
    EXPECT_EQ(cell(drawn, 16, 87), "15:    0");
    EXPECT_EQ(cell(drawn, 208, 116), "15:    0");
    EXPECT_EQ(cell(drawn, 256, 551), "17:USER REF");
    EXPECT_EQ(circles(), (std::vector<std::string>{"704,294,17", "704,294,17"}));
}

TEST_F(ExtRefPage, MemoryActionsStoreSendAndShow)
{
    phase(10, 100);
    refresh();
    actions();
    status().extRefPhaseSdi = 3;
    last_mem->lstPanel.displayNo = 0;
    window->ExtRefMemorySet(0);
    EXPECT_EQ(actions(), (std::vector<SentSet>{{1087 + 3, 0, -100}, {1079 + 3, 0, -10}}));
    EXPECT_EQ(tStatusD.hDiffHd[3], -100);
    std::vector<std::string> drawn = refresh();
    const short row = 319 + 29 * 3;
    EXPECT_EQ(cell(drawn, 112, row), "15:  -10");
    EXPECT_EQ(cell(drawn, 256, row), "15: -1.348");

    window->ExtRefMemoeyClear(0);
    EXPECT_EQ(actions(), (std::vector<SentSet>{{1090, 0, 9999}, {1082, 0, 999}}));
    drawn = refresh();
    EXPECT_EQ(cell(drawn, 112, row), "15: ----");
    EXPECT_EQ(cell(drawn, 240, row), "15:  ----");

    // No memory selected: nothing happens.
    status().extRefPhaseSdi = 8;
    window->ExtRefMemoeyClear(0);
    EXPECT_TRUE(actions().empty());
}

TEST_F(ExtRefPage, UserSetMakesTheCurrentPhaseTheZero)
{
    phase(10, 100);
    refresh();
    actions();
    window->ExtRefUserSet(0);
    EXPECT_EQ(actions(), (std::vector<SentSet>{{1116, 0, 100}, {1115, 0, 10}}));
    std::vector<std::string> drawn = refresh();
    EXPECT_EQ(cell(drawn, 256, 551), "17:USER REF");
    EXPECT_EQ(cell(drawn, 16, 87), "15:    0");

    window->ExtRefUserDefault(0);
    EXPECT_EQ(actions(), (std::vector<SentSet>{{1116, 0, 0}, {1115, 0, 0}}));
    drawn = refresh();
    EXPECT_EQ(cell(drawn, 256, 551), "18:DEFAULT ");
}

TEST_F(ExtRefPage, UnusablePhaseStates)
{
    phase(10, 100);
    // Without a format: an empty page.
    win(0).pstSdiCommon.fmtScanning = 7;
    set_format(0, 0);
    EXPECT_TRUE(refresh().empty());
    EXPECT_TRUE(circles().empty());

    // Reference lost: the label and zeros, no circles.
    set_format(0, FMT_1080I_5994);
    reg(REF_STATE) = 0;
    std::vector<std::string> drawn = refresh();
    EXPECT_EQ(cell(drawn, 96, 551), "16: NO SIGNAL");
    EXPECT_EQ(cell(drawn, 16, 87), "15:    0");
    EXPECT_TRUE(circles().empty());

    // Internal reference.
    reg(REF_STATE) = 1;
    win(0).pstWfm.extRef = 0;
    drawn = refresh();
    EXPECT_EQ(cell(drawn, 96, 551), "15: INT      ");
    EXPECT_TRUE(circles().empty());
}

TEST_F(ExtRefPage, DualLinkShowsLinkBAgainstLinkA)
{
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    status().extRefDualLink = 1;
    status().userRefV_Hd = 10, status().userRefH_Hd = 100;  // not used against link A
    reg(118) = 100, reg(120) = 10;
    std::vector<std::string> drawn = refresh();
    EXPECT_EQ(cell(drawn, 96, 551), "18: DUAL   : ");
    EXPECT_EQ(cell(drawn, 256, 551), "18:DEFAULT ");
    EXPECT_EQ(cell(drawn, 112, 319), "");
    EXPECT_EQ(cell(drawn, 16, 87), "15:  -10");
    // Link B lost.
    pErrorDetect1s[0][1].error.bit.sdiSignal = 1;
    drawn = refresh();
    EXPECT_EQ(cell(drawn, 96, 551), "16: BCH NO SIGNAL");
    EXPECT_EQ(cell(drawn, 16, 87), "15:    0");
}

} // namespace
