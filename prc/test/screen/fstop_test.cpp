// The STOPLUX f-stop conversions on the offscreen main window: the
// standard curve, the user and loaded tables, the sample numbering, the
// 8-bit texts, the bar graph and R'G'B' against the BT.601 and BT.709
// equations.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "QD_Fstop.h"
#include "QD_Stoplux.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "menu_layer.h"
#include "overlay_fixture.h"
#include "rgb_reference.h"

namespace {

class Fstop : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, ID_SDI, MODE_PICTURE, 2);  // 1080i/59.94: 2200 samples a line
        last_mem->lstPanel.displayNo = 0;
        memset(&tSlog.loaded, 0, sizeof(tSlog.loaded));
        memset(tSlog.tableOfWindow, -1, sizeof(tSlog.tableOfWindow));
    }
    float fstop(short level, short type) { return window->calcCalFValue(0, level, type, 0, points); }

    int16_t points[8][2] = {};
};

TEST_F(Fstop, StandardCurveAndClamps)
{
    EXPECT_NEAR(fstop(940, 0), 0, 1e-6);
    EXPECT_NEAR(fstop(64, 0), std::log2(0.000001), 1e-4);  // no light
    EXPECT_EQ(fstopClamp(123.4f), 100);
    EXPECT_EQ(fstopClamp(-123.4f), -100);
    EXPECT_EQ(fstopClamp(0.04f), 0);
    EXPECT_FLOAT_EQ(fstopClamp(0.06f), 0.06f);
    EXPECT_EQ(window->calcCalFValue(0, 500, 9, 0, points), 0);
    // The reference shifts the result; setFZero makes the level read 0.
    float zero = 0;
    window->setFZero(0, 500, 0, &zero, points);
    EXPECT_NEAR(window->calcCalFValue(0, 500, 0, zero, points), 0, 1e-6);
}

TEST_F(Fstop, UserTableSegments)
{
    for (int i = 0; i < 8; i++)
        points[i][0] = (int16_t)i, points[i][1] = (int16_t)(64 + 100 * i);
    ASSERT_EQ(window->getTyokusenAB(0, 2, points), 1);
    EXPECT_NEAR(fstop(264, 2), 2, 1e-5);
    EXPECT_NEAR(fstop(314, 2), 2.5, 1e-5);
    EXPECT_NEAR(fstop(1000, 2), 9.36, 1e-5);  // past the last point: the last segment
    // Two points with the same f-stop: the fit stops, the earlier segments stay.
    points[4][0] = 3;
    points[1][1] = 80;
    EXPECT_EQ(window->getTyokusenAB(0, 2, points), 0);
    EXPECT_NEAR(fstop(80, 2), 1, 1e-5);
}

TEST_F(Fstop, LoadedTablesStayInsideTheTable)
{
    tSlog.loaded[0] = 1;
    tSlog.entry[0][4 * 1023] = 8;
    tSlog.entry[0][4 * 940] = 1;
    EXPECT_NEAR(fstop(940, 4), 0, 1e-6);
    EXPECT_NEAR(fstop(30000, 4), 3, 1e-6);  // beyond 10 bits: the last level's entry
    EXPECT_NEAR(fstop(-5, 4), std::log2(0.000001), 1e-4);
    // A file table choice without a loaded table has no gamma type.
    win(0).pstPicture.slSelGamma = 4;
    EXPECT_EQ(window->fstopGammaType(0), -1);
    tSlog.tableOfWindow[0] = 0;
    EXPECT_EQ(window->fstopGammaType(0), 4);
    win(0).pstPicture.slSelGamma = 2;
    EXPECT_EQ(window->fstopGammaType(0), 2);
}

TEST_F(Fstop, SampleNumbersAndKnobSteps)
{
    EXPECT_EQ(window->fstopGetDataSampleNo(0, 0), 1920);
    EXPECT_EQ(window->fstopGetDataSampleNo(0, 300), 20);
    EXPECT_EQ(window->fstopGetDataSampleNo(0, -5), 1920);
    struct Case {
        int16_t from;
        short step;
        int16_t to;
    } cases[] = {{2199, 3, 2}, {0, -1, 2199}, {10, -3, 7}, {0, 0, 0}};
    for (const Case &c : cases) {
        win(0).pstPicture.slSampleVal = c.from;
        size_t seen = sets_sent(*core).size();
        window->fstopCalcDataSampleNo(c.step, 0);
        EXPECT_EQ(win(0).pstPicture.slSampleVal, c.to) << c.from << " " << c.step;
        EXPECT_EQ(tPictureD.slSampleVal, c.to);
        EXPECT_EQ(sets_since(*core, seen), (std::vector<SentSet>{{851, 0, c.to}}));
    }
}

TEST_F(Fstop, EightBitTextsAndBarGraph)
{
    char text[8];
    const struct {
        float percent;
        const char *text;
    } cases[] = {{100, " 255"}, {120, " 255"}, {0, "   0"}, {-3, "   0"}, {50, " 127"}};
    for (const auto &c : cases) {
        setChar3_RGB_8Bits(text, c.percent);
        EXPECT_STREQ(text, c.text) << c.percent;
    }
    window->lineLog.clear();
    window->disp_Picture_Bar(0, 120, 0, -20);
    std::vector<std::vector<int>> bars;
    for (const MainWindow::LineCall &l : window->lineLog)
        if (l.code == 16 || l.code == 17 || l.code == 22)
            bars.push_back({l.x1, l.y1, l.x2, l.y2, l.code});
    EXPECT_EQ(bars, (std::vector<std::vector<int>>{{5, 73, 7, 185, 16}, {10, 185, 12, 185, 17}, {15, 185, 17, 196, 22}}));
}

TEST_F(Fstop, RgbOfColourBarsAgreesWithTheMatrixEquations)
{
    for (const RgbReference &ref : RGB_REFERENCE) {
        win(0).pstSdiCommon.fmtScanning = ref.sd ? 4 : 0;
        RGB_PCT c{(float)ref.y, (float)ref.cb, (float)ref.cr, 0, 0, 0, 0};
        calcRGB_Pct(c, 0);
        EXPECT_NEAR(c.R, ref.r, 1e-3) << ref.y << " " << ref.cb << " " << ref.cr << (ref.sd ? " SD" : " HD");
        EXPECT_NEAR(c.G, ref.g, 1e-3) << ref.y << " " << ref.cb << " " << ref.cr << (ref.sd ? " SD" : " HD");
        EXPECT_NEAR(c.B, ref.b, 1e-3) << ref.y << " " << ref.cb << " " << ref.cr << (ref.sd ? " SD" : " HD");
    }
}

} // namespace

namespace {

// The printers through the readout refresh of window 0 in a STOPLUX mode.
class FstopPrinters : public Fstop {
protected:
    void SetUp() override
    {
        Fstop::SetUp();
        win(0).pstPicture.lineValue = 100;
        win(0).pstPicture.slSampleVal = 1240;  // sample 960, mid-picture
        win(0).pstPicture.slRefPosDisplay = 1;
        comm->F_Stop_Main_Ena[0] = 1;
    }
    // The texts of one refresh as "code:text", without their places.
    std::vector<std::string> refresh(short mode)
    {
        win(0).pstPicture.mode = mode;
        std::vector<std::string> out;
        for (const std::string &t : texts([&] { window->WriteParam(0); }))
            out.push_back(t.substr(t.find(',', t.find(',') + 1) + 1));
        return out;
    }
    static bool has(const std::vector<std::string> &drawn, const std::string &text)
    {
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    }
};

TEST_F(FstopPrinters, SampleReadoutByLevel)
{
    struct Case {
        short level, mode;
        const char *text;
    } cases[] = {
        // White only between 64 and 765.
        {940, 2, "19:  0.0"}, {64, 2, "19:****"}, {64, 3, "19:****"}, {765, 2, "19: -0.6"}, {764, 4, "15: 79.9%"},
        {500, 4, "15: 49.8%"},
    };
    for (const Case &c : cases) {
        comm->F_Stop_Main[0] = c.level;
        const std::vector<std::string> drawn = refresh(c.mode);
        EXPECT_TRUE(has(drawn, c.text)) << c.level << " mode " << c.mode << ": " << ::testing::PrintToString(drawn);
    }
    EXPECT_EQ(tDispQt.fstopLevel[0], 500);  // the last shown level, for the calibration keys
    // A loaded-table choice without a table reads no f-stop.
    win(0).pstPicture.slSelGamma = 4;
    comm->F_Stop_Main[0] = 500;
    EXPECT_TRUE(has(refresh(2), "15:****"));
    EXPECT_TRUE(has(refresh(3), "19:Lv  500"));
}

TEST_F(FstopPrinters, SampleNumberText)
{
    for (const auto &c : {std::make_pair(0, "15:  SAMPLE_No:1920"), std::make_pair(300, "15:  SAMPLE_No:  20")}) {
        win(0).pstPicture.slSampleVal = (int16_t)c.first;
        EXPECT_TRUE(has(refresh(2), c.second)) << c.first;
    }
    EXPECT_EQ(only_ids(sent(), {1176}).back(), SentSet(1176, 0, 0));  // fresh values asked for
}

} // namespace
