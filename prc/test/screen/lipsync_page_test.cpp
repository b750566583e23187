// The lip-sync page on the offscreen main window, from fixture lip-sync
// records of slot 0 in the shared control area.

#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "overlay_fixture.h"

namespace {

// Checks what the lip-sync page draws for window 0. Set-up opens the page and marks the channel
// records of slot 0 as present and detected, so a test changes only the fields it is about. Each
// test then edits the shared records or the link format, redraws through refresh(), and compares
// the returned texts column by column. Bars are read from the window's line log instead.
class LipSyncPage : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, ID_SDI, MODE_STATUS, 2).pstStatSdi.statusMode = 23;
        for (LIPSYNC_DATA_ST &d : comm->lipSync[0][0])
            d.exist = d.detect = 1;
    }
    // The texts of one refresh of window 0 through the readout refresh.
    std::vector<std::string> refresh()
    {
        // The log would otherwise keep the bars of earlier refreshes, and a case expecting one bar
        // or none would fail.
        window->lineLog.clear();
        return texts([&] { window->WriteParam(0); });
    }
};

// Dual link, 2K, 3G and 3G with 2048 samples (link formats 1-4).
TEST_F(LipSyncPage, DualLink2kAnd3gAreUnsupported)
{
    for (short link : {1, 2, 3, 4}) {
        last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = link;
        const std::vector<std::string> drawn = refresh();
        EXPECT_EQ(column(drawn, 144), std::vector<std::string>(16, "31:UNSUPPORTED")) << "link format " << link;
        EXPECT_TRUE(column(drawn, 112).empty());
        // Stops the test here if rows are missing, since the next line indexes the sixteenth.
        ASSERT_EQ(column(drawn, 32).size(), 16u);
        EXPECT_EQ(column(drawn, 32)[15], "35:16");
    }
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 0;
    EXPECT_EQ(column(refresh(), 112).size(), 16u) << "a single link shows its offsets";
}

TEST_F(LipSyncPage, OffsetTextsAndBar)
{
    struct Case {
        double tlip;
        int16_t scale;
        const char *text;
        // A positive bar runs right from 658, a negative one left from 657 minus its length to
        // 654. The length is cut to a whole number and capped at 320: 12.5 ms rounds to 13, and 13
        // / 50 x 320 = 83.2 gives 83. For -12.7 the text rounds to -13 but the bar uses 12, giving
        // 76.
        short barLeft, barRight;  // 0, 0: no bar
    } cases[] = {
        {12.5, 0, "15: +13", 658, 656 + 83},
        {-12.7, 0, "15: -13", 657 - 76, 654},  // the bar from -12
        {400, 0, "15:+400", 658, 656 + 320},
        {-400, 0, "15:-400", 657 - 320, 654},
        {12000, 4, "15:+9999", 658, 656 + 320},
        {12.5, 7, "15: +13", 658, 656 + 83},    // any other scale is 50 ms
        {12.5, 1, "15: +13", 658, 656 + 41},    // 100 ms
        {0.4, 0, "15:  +0", 0, 0},              // bars of 2 units or less are not drawn
        // Every full scale: 40 ms is 40 / scale x 320 units, -40 ms counts as -39.
        {40, 0, "15: +40", 658, 656 + 256},      {40, 1, "15: +40", 658, 656 + 128},
        {40, 2, "15: +40", 658, 656 + 25},       {40, 3, "15: +40", 658, 656 + 12},
        {40, 4, "15: +40", 658, 656 + 5},        {-40, 0, "15: -40", 657 - 249, 654},
        {-40, 1, "15: -40", 657 - 124, 654},     {-40, 2, "15: -40", 657 - 24, 654},
        {-40, 3, "15: -40", 657 - 12, 654},      {-40, 4, "15: -40", 657 - 4, 654},
        {2000, 4, "15:+2000", 658, 656 + 256},   {-1, 4, "15:  -1", 0, 0},
    };
    for (const Case &c : cases) {
        win(0).pstStatSdi.lipSyncScale = c.scale;
        comm->lipSync[0][0][1].Tlip = c.tlip;
        // Rlip has its own text, held at -999, and must add no bar.
        comm->lipSync[0][0][1].Rlip = -1000;
        const std::vector<std::string> drawn = refresh();
        EXPECT_EQ(column(drawn, 112)[1], c.text) << c.tlip << " ms, scale " << c.scale;
        EXPECT_EQ(column(drawn, 224)[1], "15:(-999) ") << c.tlip << " ms, scale " << c.scale;
        std::vector<std::string> bars;
        // Other lines may be logged too; only code 17 entries count as bars.
        for (const MainWindow::LineCall &l : window->lineLog)
            if (l.code == 17)
                bars.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1) + "-" + std::to_string(l.x2) + "," +
                               std::to_string(l.y2));
        const std::vector<std::string> want =
            c.barLeft ? std::vector<std::string>{std::to_string(c.barLeft) + ",92-" + std::to_string(c.barRight) + ",76"}
                      : std::vector<std::string>{};
        EXPECT_EQ(bars, want) << c.tlip << " ms, scale " << c.scale;
    }
}

TEST_F(LipSyncPage, ChannelStatesAndFreshness)
{
    LIPSYNC_DATA_ST *d = comm->lipSync[0][0];
    d[0].exist = 0;
    d[1].detect = 0;
    d[2].refresh = 1;
    // Only refresh without dispGreen changes the mark's prefix: this channel must match channel 4,
    // which is left untouched.
    d[3].refresh = 1, d[3].dispGreen = 1;
    std::vector<std::string> drawn = refresh();
    const std::vector<std::string> marks = column(drawn, 8);
    ASSERT_EQ(marks.size(), 16u);
    // The index counts texts drawn in that column, not channels.
    EXPECT_EQ(column(drawn, 144)[0], "31:UNLOCK");
    EXPECT_EQ(column(drawn, 128)[0], "16:MISSING");
    EXPECT_EQ(marks[2], "23:*");
    EXPECT_EQ(marks[3], "10:*");
    EXPECT_EQ(marks[4], "10:*");
    // Takes precedence over the channel states: the records changed above stay as they are, yet
    // all 16 rows read the same.
    win(0).pstSdiCommon.fmtSignal = 1;
    drawn = refresh();
    EXPECT_EQ(column(drawn, 144), std::vector<std::string>(16, "31:NO SIGNAL"));
}

} // namespace
