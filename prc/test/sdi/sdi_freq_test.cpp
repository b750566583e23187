// Field-frequency measurement: the conversion of a count with its format
// row, and a pass over the windows that reads each shown SDI unit once and
// publishes per slot and link into COMM_ST.

#include "QD_SoSelect.h"
#include "c_core_act1_sdi_freq.h"
#include "fake_units.h"

namespace {

TEST(FieldFrequency, CountOfARowGivesFrequencyPpmAndLimits)
{
    struct Case {
        short row;
        uint32_t count;
        double hz, ppm, upper, lower;
    } cases[] = {
        // 1080i/59.94: the count of a pixel clock 0.005 ppm fast.
        {2, 46091253, 59.94006, 0.005, 59.94305694, 59.93706294},
        {2, 0, 0, -1000000, 59.94305694, 59.93706294},
        // The nominal pixel clock in the gate gives the nominal rate, 0 ppm.
        {0, 46137344, 60, 0, 60.003, 59.997},
        {22, 16777216, 50, 0, 50.0025, 49.9975},
        {13, 46137344, 60, 0, 60.003, 59.997},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(fieldFreqCalc(c.count, c.row), c.hz, 5e-6) << c.row << " " << c.count;
        EXPECT_NEAR(ppmCalc(c.count, c.row), c.ppm, 1e-3) << c.row << " " << c.count;
        double upper = 0, lower = 0;
        upperLowerCalc(c.row, &upper, &lower);
        EXPECT_NEAR(upper, c.upper, 5e-9) << c.row;
        EXPECT_NEAR(lower, c.lower, 5e-9) << c.row;
    }
}

class FreqPass : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        soSelectNo = 15;
        for (int w = 0; w < 4; w++)
            show(w, -1);
        SoMirelFreqDetectInit();
        complete_blocks();
    }
    void TearDown() override
    {
        soSelectNo = 0;
        FakeUnits::TearDown();
    }
    // The unit's counters of a link in the register image.
    void counts(int s, int link, uint32_t count)
    {
        uint16_t *w = reinterpret_cast<uint16_t *>(image.data() + 10 + reg(s, 0x08A)) + 2 * link;
        w[0] = (uint16_t)count;
        w[1] = (uint16_t)(count >> 16) | 0xFC00;  // bits above the 26-bit count are not part of it
    }
    COMM_ST &comm() { return *manage.comm; }
};

TEST_F(FreqPass, EachShownUnitIsReadOnceAndPublishedPerLink)
{
    plug_sdi(0);
    plug_sdi(1);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0xFFFF;  // row 2
    ASSERT_EQ(GetFt2FmtInput(0, 0), 2);
    manage.ft_slot_ch[1][0] = 0x301;  // row 23: not in the table
    manage.ft_slot_ch[1][1] = 0x201;  // row 21
    ASSERT_EQ(GetFt2FmtInput(1, 0), 23);
    counts(0, 0, 46091253);
    counts(0, 1, 0);
    counts(1, 0, 46091253);
    counts(1, 1, 16777216);
    comm().mirelDetectFreq[1][0] = 7;
    comm().mirelDetectFreqPpm[1][0] = 8;
    comm().mirelDetectFreq[2][0] = comm().mirelDetectFreq[3][0] = 9;
    show(0, 0, 0);
    show(1, 1, 1);
    show(2, 0, 1);  // a second window on slot 0
    show(3, 2, 0);  // not an SDI unit
    take_blocks();
    const std::string out = printed([] { SoMirelFreqDetectMake(); });
    EXPECT_EQ(out, "");

    const std::vector<Block> b = take_blocks();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].addr, reg(0, 0x08A));
    EXPECT_EQ(b[1].addr, reg(1, 0x08A));
    EXPECT_EQ(b[0].len, 8u);

    EXPECT_NEAR(comm().mirelDetectFreq[0][0], 59.94006, 5e-6);
    EXPECT_NEAR(comm().mirelDetectFreqPpm[0][0], 0.005, 1e-3);
    EXPECT_NEAR(comm().mirelDetectFreqUpper[0][0], 59.94305694, 5e-9);
    EXPECT_NEAR(comm().mirelDetectFreqLower[0][0], 59.93706294, 5e-9);
    EXPECT_EQ(comm().mirelDetectFreq[0][1], 0);
    EXPECT_NEAR(comm().mirelDetectFreqPpm[0][1], -1000000, 1e-6);
    // A row above 22 publishes nothing new; its other link is measured.
    EXPECT_EQ(comm().mirelDetectFreq[1][0], 7);
    EXPECT_EQ(comm().mirelDetectFreqPpm[1][0], 8);
    EXPECT_EQ(comm().mirelDetectFreqUpper[1][0], 0);
    EXPECT_NEAR(comm().mirelDetectFreq[1][1], 59.94006, 5e-6);
    // Slots no window shows as an SDI unit keep their results.
    EXPECT_EQ(comm().mirelDetectFreq[2][0], 9);
    EXPECT_EQ(comm().mirelDetectFreq[3][0], 9);
}

TEST_F(FreqPass, Edition9MeasuresEveryLinkAs1125LinesInterlaced)
{
    soSelectNo = 9;
    plug_sdi(0);
    manage.ft_slot_ch[0][0] = 0x201;  // 525 lines
    counts(0, 0, 46091253);
    comm().mirelDetectFreqUpper[0][0] = 3;
    show(0, 0);
    printed([] { SoMirelFreqDetectMake(); });
    EXPECT_NEAR(comm().mirelDetectFreq[0][0], 59.94006, 5e-6);
    EXPECT_NEAR(comm().mirelDetectFreqPpm[0][0], 0.005, 1e-3);
    EXPECT_EQ(comm().mirelDetectFreqUpper[0][0], 3) << "limits stay as they are";
}

TEST_F(FreqPass, AFailedReadIsReportedAndThePassGoesOn)
{
    plug_sdi(0);
    plug_sdi(1);
    complete_blocks(reg(0, 0x08A));
    manage.ft_slot_ch[1][0] = 0xFFFF;
    counts(1, 0, 46091253);
    show(0, 0);
    show(1, 1);
    const std::string out = printed([] { SoMirelFreqDetectMake(); });
    EXPECT_NE(out.find("ERROR!!:SO MIREL FREQ DETECT DATA READ ERROR\n"), std::string::npos) << out;
    EXPECT_NEAR(comm().mirelDetectFreq[1][0], 59.94006, 5e-6);
}

} // namespace
