// The STOPLUX sample readout: the samples taken from the data-dump lines by
// format and link, the dual-link conversions, the measuring and reference
// turns, against the fake units (which leave every block read incomplete,
// so the results come from the register image as it was filled).

#include <algorithm>
#include <cstring>

#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_stoplux.h"
#include "fake_units.h"

namespace {

struct Yc {
    int16_t y, cb, cr;
    bool operator==(const Yc &o) const { return y == o.y && cb == o.cb && cr == o.cr; }
    bool operator!=(const Yc &o) const { return !(*this == o); }
};
std::ostream &operator<<(std::ostream &os, const Yc &v) { return os << v.y << "/" << v.cb << "/" << v.cr; }

class StopluxReadout : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        wait_for_nothing();  // the block reads stay incomplete
        plug_sdi(0);
        show(0, 0);
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x0001;  // 1080i/59.94
        pic().mode = 2;
        start_on_measuring_turn();
        pic().slRefPosDisplay = 1;
        pic().lineValue = 21;
        // Every word names its line and index (bits 10-15 are not sample bits).
        for (int i = 0; i < 6144; i++) {
            manage.dumpY_Top[0][i] = (uint16_t)(0xFC00 | (i % 1000));
            manage.dumpC_Top[0][i] = (uint16_t)(0xFC00 | ((i + 500) % 1000));
        }
    }
    // The turn of measuring and reference point is the readout's own and
    // outlives a test (an earlier refresh of the window may have left the
    // reference point next): refresh until a reference turn has been read,
    // which is the one that enables the reference result.
    void start_on_measuring_turn()
    {
        pic().slRefPosDisplay = 0;
        for (int i = 0; i < 2 && manage.comm->F_Stop_REF_Ena[0] == 0; i++)
            printed([] { FstopPicture(0); });
        ASSERT_EQ(manage.comm->F_Stop_REF_Ena[0], 1);
        std::fill(comm.begin(), comm.end(), 0);
        manage.slux_dual_422_ab[0] = 0;
        take_writes();
    }
    T_PICTURE &pic() { return last_mem->lstPresetData[0].pstPicture; }
    static int16_t Y(int i) { return (int16_t)(i % 1000); }
    static int16_t C(int i) { return (int16_t)((i + 500) % 1000); }
    Yc main_result() const
    {
        return {manage.comm->F_Stop_Main[0], manage.comm->F_Stop_Main_Cb[0], manage.comm->F_Stop_Main_Cr[0]};
    }
    Yc refresh()
    {
        printed([] { FstopPicture(0); });
        return main_result();
    }
    void dual(int16_t system, int16_t pix, uint16_t ft)
    {
        cfg(0).linkFormat = 1;
        cfg(0).dualLinkSystem = system;
        cfg(0).dualLinkPix = pix;
        manage.ft_slot_ch[0][0] = ft;
    }
};

// Single link: the words of the sample by format.
TEST_F(StopluxReadout, SingleLinkSamplesByFormat)
{
    pic().slSampleVal = 101;  // HD, odd
    EXPECT_EQ(refresh(), (Yc{Y(101), C(100), C(101)}));
    pic().slSampleVal = 100;  // HD, even
    EXPECT_EQ(refresh(), (Yc{Y(100), C(100), C(101)}));

    manage.ft_slot_ch[0][0] = 0x10E;  // 720p/24: Cr comes first
    EXPECT_EQ(refresh(), (Yc{Y(100), C(101), C(100)}));

    manage.ft_slot_ch[0][0] = 0x0001;
    last_mem->lstPresetData[0].pstSdiCommon.fmtScanning = 4;  // 525i: two words a sample
    pic().slSampleVal = 10;
    EXPECT_EQ(refresh(), (Yc{Y(21), C(20), C(22)}));
    pic().slSampleVal = 11;
    EXPECT_EQ(refresh(), (Yc{Y(23), C(20), C(22)}));
    EXPECT_EQ(manage.comm->F_Stop_Main_Ena[0], 1);
    EXPECT_EQ(manage.comm->F_Stop_REF_Ena[0], 0);
    EXPECT_EQ(manage.comm->F_Stop_DIFF_Ena[0], 0);
}

// Dual link: link B's words lie 2750 further on.
TEST_F(StopluxReadout, DualLinkConversions)
{
    const int B = 2750;
    pic().slSampleVal = 100;
    // 12-bit 4:2:2: each word extended by two bits of link B's luminance.
    dual(1, 1, 0x0001);
    const Yc twelve = refresh();
    EXPECT_EQ(twelve.y, (int16_t)(((Y(100) << 2) & 0xFFC) | ((Y(100 + B) >> 6) & 3)));
    EXPECT_EQ(twelve.cb, (int16_t)(((C(100) << 2) & 0xFFC) | ((Y(100 + B) >> 4) & 3)));
    EXPECT_EQ(twelve.cr, (int16_t)(((C(101) << 2) & 0xFFC) | ((Y(100 + B) >> 2) & 3)));

    // 4:2:2 10-bit rows: the links take turns from refresh to refresh.
    dual(1, 0, 0xA06);
    cfg(0).dualLinkScan = 2;
    ASSERT_EQ(GetFt2Fmt(0, 0xA06), 51);
    const Yc first = refresh(), second = refresh();
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == Yc{Y(100), C(100), C(101)} && second == Yc{Y(100 + B), C(100 + B), C(101 + B)}) ||
                (second == Yc{Y(100), C(100), C(101)} && first == Yc{Y(100 + B), C(100 + B), C(101 + B)}));

    // GBR 10-bit, white: Y 940, colour differences at their middle.
    dual(0, 0, 0x0001);
    pic().mode = 2;
    for (int i : {100, 101}) {
        manage.dumpY_Top[0][i] = manage.dumpC_Top[0][i] = 940;
        manage.dumpY_Top[0][i + B] = manage.dumpC_Top[0][i + B] = 940;
    }
    EXPECT_EQ(refresh(), (Yc{940, 512, 512}));
    // Sub-mode 5 shows G, B, R as they are; odd samples take B and R from link B.
    manage.dumpC_Top[0][100 + B] = 300, manage.dumpC_Top[0][101 + B] = 200;
    pic().mode = 5;
    pic().slSampleVal = 101;
    EXPECT_EQ(refresh(), (Yc{940, 300, 200}));
}

// With the reference point shown, measuring and reference take turns, each
// leaving the dump on the line the next one reads.
TEST_F(StopluxReadout, MeasuringAndReferenceTakeTurns)
{
    pic().slRefPosDisplay = 0;
    pic().slSampleVal = 100;
    pic().lineValue = 21;
    pic().slRefPosXSampleVal = 200;
    pic().slRefPosYLineVal = 300;
    const uint32_t line_reg = 0x40020;
    EXPECT_EQ(refresh(), (Yc{Y(100), C(100), C(101)}));
    EXPECT_EQ(manage.comm->F_Stop_REF_Ena[0], 0);
    EXPECT_EQ(values(take_writes(), line_reg), (std::vector<uint16_t>{0x8000 | 21}));  // the read fails
    printed([] { FstopPicture(0); });
    EXPECT_EQ((Yc{manage.comm->F_Stop_REF[0], manage.comm->F_Stop_REF_Cb[0], manage.comm->F_Stop_REF_Cr[0]}),
              (Yc{Y(200), C(200), C(201)}));
    EXPECT_EQ(manage.comm->F_Stop_REF_Ena[0], 1);
    EXPECT_EQ(manage.comm->F_Stop_DIFF[0], -4);
    EXPECT_EQ(manage.comm->F_Stop_DIFF_Ena[0], 1);
    EXPECT_EQ(values(take_writes(), line_reg), (std::vector<uint16_t>{0x8000 | 300}));
    EXPECT_EQ(refresh(), (Yc{Y(100), C(100), C(101)}));  // measuring again
}

// A sample outside the line reads and stores nothing; the dump file's flag
// is cleared only for the window whose dump it waits for.
TEST_F(StopluxReadout, SampleOutsideTheLineAndTheDumpFileFlag)
{
    pic().slSampleVal = 100;
    manage.comm->tDumpFileStatus.window = 1;
    manage.comm->tDumpFileStatus.dumpFileFlag = 1;
    refresh();
    EXPECT_EQ(manage.comm->tDumpFileStatus.dumpFileFlag, 1);
    manage.comm->tDumpFileStatus.window = 0;
    refresh();
    EXPECT_EQ(manage.comm->tDumpFileStatus.dumpFileFlag, 0);

    for (short n : {-1, 2750, 30000}) {
        manage.comm->F_Stop_Main[0] = 77;
        pic().slSampleVal = n;
        const std::string out = printed([] { FstopPicture(0); });
        EXPECT_NE(out.find("lies outside the line"), std::string::npos) << n << out;
        EXPECT_EQ(manage.comm->F_Stop_Main[0], 77) << n;
    }
}

} // namespace
