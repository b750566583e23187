// The vector display's measured readouts: the 5-bar gamut graph from the
// result block in the register image, as pixels on the parameter layer, and
// the SC-H phase text, with the requests for the next measurement.

#include <QImage>

#include <cstring>
#include <initializer_list>

#include "overlay_fixture.h"
#include "pure_colours.h"
#include "sch_meas.h"

namespace {

const QRgb BAR = qRgb(0, 255, 255), MARK = qRgb(255, 255, 0);

class BarGraph : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        registers.assign(0x80000, 0);
        savedTop = mainTopPos;
        mainTopPos = registers.data();
        memset(&sch, 0, sizeof(sch));
        pMeansSch = &sch;
    }
    void TearDown() override
    {
        OverlayTest::TearDown();
        mainTopPos = savedTop;
        pMeansSch = nullptr;
    }
    // Word i of window w's 5-bar result block.
    void result(short w, int i, uint16_t v) { memcpy(&registers[0x40300 + 0x200 * w + 2 * i], &v, 2); }
    // The graph of window 0 on its parameter layer; rows of the graph lie
    // 28 above the layer's (readout origin 0).
    QImage graph()
    {
        window->readoutY[0] = 0;
        window->GetLayer(0, 1)->fill(Qt::black);
        window->DispBegin(0, 1);
        window->SetBarG_Data(0);
        window->DispEnd();
        return window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    struct Probe {
        int x, row;  // row of the graph
        QRgb want;
    };
    void expect(const QImage &img, std::initializer_list<Probe> probes)
    {
        for (const Probe &p : probes)
            EXPECT_EQ(img.pixel(p.x, p.row - 28), p.want) << "(" << p.x << ", row " << p.row << ")";
    }

    std::vector<uint8_t> registers;
    uint8_t *savedTop = nullptr;
    T_SCH_MEAS sch;
};

TEST_F(BarGraph, ValuesBecomeRows)
{
    show(0, 1, 1, 1);
    struct Case {
        uint16_t word;
        uint16_t row;
    };
    for (const Case &c : {Case{0x372, 273}, Case{0xFFF, 501}, Case{0x800, 616}, Case{0x000, 501}, Case{0xF372, 273},
                          Case{0x7FF, 501 - 341}}) {
        const uint16_t values[10] = {c.word, c.word, c.word, c.word, c.word, c.word, c.word, c.word, c.word, c.word};
        window->BarDisp(0, values);
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(Comp_GamutPosition_Y[i], c.row) << std::hex << c.word << " " << i;
    }
}

TEST_F(BarGraph, YBarShowsItsExcessInRed)
{
    PRESET_DATA_ST &p = show(0, 1, 1, 1);
    p.pstVector.modeVec5bar = 1;
    result(0, 0, 0x372);  // Y maximum: row 273, above the 100 % row 274
    expect(graph(), {{120, 273, RED}, {101, 273, RED}, {139, 273, RED}, {100, 273, BLACK}, {140, 273, BLACK},
                     {120, 274, BAR}, {120, 500, BAR}, {120, 501, BLACK}, {120, 272, BLACK}});
    result(0, 1, 0x800);  // Y minimum below 0 %: row 616
    expect(graph(), {{120, 500, BAR}, {120, 501, RED}, {120, 615, RED}, {120, 616, BLACK}});
    // Scale marks every 10 % beside the bars, over everything.
    expect(graph(), {{99, 478, MARK}, {110, 478, MARK}, {111, 478, BAR}, {905, 546, MARK}});
    // With a signal every graph asks for the next measurement.
    EXPECT_EQ(sent(), (std::vector<SentSet>{{1176, 0, 0}, {1176, 0, 0}, {1176, 0, 0}}));
}

TEST_F(BarGraph, ColourBarsAgainstTheGamutLimits)
{
    PRESET_DATA_ST &p = show(0, 1, 1, 1);
    p.pstVector.modeVec5bar = 1;
    T_SDI_CONFIG &c = last_mem->lstConfigInput[0].pstSdiConfig;
    c.errGamutUp = 1050, c.errGamutLo = -10;  // rows 263 and 503
    result(0, 2, 0x3C0);                      // G maximum: row 253
    result(0, 3, 0xFF0);                      // G minimum -16: row 505
    expect(graph(), {{320, 253, RED}, {320, 261, RED}, {320, 262, BAR}, {320, 502, BAR}, {320, 503, RED},
                     {320, 504, RED}, {320, 505, BLACK}});
    // In the RGB order the bar at x 301 shows R.
    result(0, 6, 0x200);  // R maximum: row 368
    expect(graph(), {{320, 400, BAR}});
    p.pstVector.v5barMatrix = 1;
    expect(graph(), {{320, 253, BLACK}, {320, 368, BAR}, {320, 367, BLACK}, {520, 253, RED}});
}

TEST_F(BarGraph, NoSignalCollapsesTheGraphAndAsksNothing)
{
    PRESET_DATA_ST &p = show(0, 1, 1, 1);
    p.pstVector.modeVec5bar = 1;
    p.pstSdiCommon.fmtSignal = 1;
    for (int i = 0; i < 10; i++)
        result(0, i, 0x372);
    graph();
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(Comp_GamutPosition_Y[i], 501) << i;
    EXPECT_TRUE(sent().empty());
}

TEST_F(BarGraph, ScHPhaseRoundedOnceAndKeptOutsideTheCircle)
{
    show(0, 5, 1, 22);
    struct Case {
        double value;
        const char *want;
    };
    for (const Case &c : {Case{10.3, "  SCH   10 deg"}, Case{-179.6, "  SCH -180 deg"}, Case{-0.3, "  SCH    0 deg"},
                          Case{180.0, "  SCH  180 deg"}, Case{-180.0, "  SCH  180 deg"},
                          Case{-1183.0, "  SCH  180 deg"}, Case{10.5, "  SCH   10 deg"}}) {
        sch.Data[0].SchValue = c.value;
        EXPECT_EQ(texts([&] { window->AnalogDispPrint(0); }), std::vector<std::string>{std::string("0,602,15:") + c.want})
            << c.value;
    }
    EXPECT_EQ(sent().size(), 7u);
    // No signal: the dash form and no request; the readout switched off: nothing.
    win(0).pstSdiCommon.fmtSignal = 1;
    EXPECT_EQ(texts([&] { window->AnalogDispPrint(0); }), std::vector<std::string>{"0,602,15:  SCH    - deg"});
    EXPECT_EQ(sent().size(), 7u);
    win(0).pstAnalogVector.sch = 1;
    EXPECT_TRUE(texts([&] { window->AnalogDispPrint(0); }).empty());
}

} // namespace
