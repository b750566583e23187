// A display window on an MPEG input: the SDI setters with the MPEG records,
// the MPEG channel's format word, the MPEG copies of the tables and its own
// offset record, and the few rules of its own, against a fake register
// space behind c_core's queues.

#include <string>

#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_gain.h"
#include "c_core_act5_mpeg_sub_plt_img.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"
#include "c_core_act6_output.h"
#include "display_fixture.h"

namespace {

// Puts an MPEG unit in each of the four slots, with window w showing input w in a single-window
// layout. Cases change the stored settings of a window, call one setter, and check the writes that
// arrive in the fake register space.
class Mpeg : public DisplayRegs {
protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        // The sweep tables are staged in the configuration segment.
        staging.assign(SHMSIZE_ALTERA_CONF, 0);
        // The pointer goes straight into the vector's buffer, so staging must not grow after this
        // line or the pointer would dangle.
        manage.shmaddr_altera_conf = staging.data();
        for (int w = 0; w < 4; w++) {
            plug(w, BOARD_MPEG, BOARD_MPEG);
            show(w, (int16_t)w);
            manage.ft_slot_ch[w][0] = 0x0001;
        }
        single(0);
        // Both records change when an offset setter runs, so each case starts them from zero.
        offset = OFFSET_LIMIT_ST{};
        mpeg_offset = OFFSET_LIMIT_ST{};
    }
    T_MPEG_WFM &wfm(int w = 0) { return p(w).pstMpegWfm; }
    std::vector<uint8_t> staging;
    // An analog output unit in slot 4 that follows the active window.
    void analog_output()
    {
        plug(4, BOARD_ALO, BOARD_ALO);
        last_mem->lstConfigOutput[0].pstAloConfig.opeMode = 1;
    }
    // The register r is an offset inside the window's bank, so the same r can be checked for any
    // window.
    std::vector<uint16_t> bank(const std::vector<Write> &w, int window, uint32_t r) { return values(w, BANK[window] + r); }
};

TEST_F(Mpeg, VectorLineSelectIgnoresThe5BarDisplay)
{
    p(0).pstDisplay.mode = 1;
    p(0).pstMpegVector.modeVec5bar = 2;
    // Line select is on at 0. The SDI record below holds the opposite value, so reading the wrong
    // record would fail the case.
    p(0).pstMpegVector.lineSelect = 0;
    p(0).pstVector.lineSelect = 1;  // the SDI record is not read
    set(0x70012, 0x0020);
    analog_output();
    take_writes();
    c_core_act_mpeg_img_line_sel(0);
    ASSERT_EQ(c_core_act_mpeg_mem_cfg2_line_sel(0), 0);
    const std::vector<Write> w = take_writes();
    // Guards back() below, which is undefined on an empty vector.
    ASSERT_FALSE(values(w, 0x70012).empty());
    EXPECT_EQ(values(w, 0x70012).back() & 0x20, 0) << "one line drawn";
    ASSERT_FALSE(bank(w, 0, 0x204).empty());
    EXPECT_EQ(bank(w, 0, 0x204).back() & 0x1000, 0x1000);
    EXPECT_EQ(values(w, 0x180102), std::vector<uint16_t>{0x100}) << "line select on at the analog output";
}

TEST_F(Mpeg, PictureLineSelectGoesToTheOutputsOnly)
{
    p(0).pstDisplay.mode = 2;
    p(0).pstMpegPicture.lineSelect = 0;
    take_writes();
    act_sdi_img_multi_mode_change_sub(0);
    EXPECT_EQ(values(take_writes(), 0x70326), (std::vector<uint16_t>{0x303})) << "no gamut display, no HUEMAP";
    analog_output();
    ASSERT_EQ(c_core_act_mpeg_mem_cfg2_line_sel(0), 0);
    const std::vector<Write> w = take_writes();
    // The SDI setter differs here: for a picture window it writes this word with bit 12 at 0.
    EXPECT_TRUE(bank(w, 0, 0x204).empty());
    EXPECT_EQ(values(w, 0x180102), std::vector<uint16_t>{0x100}) << "line select on at the analog output";
}

TEST_F(Mpeg, CompositeMatrixAndFilterOfTheMpegRecord)
{
    wfm().clrMatrix = 3;
    wfm().filterComposit = 1;
    wfm().filterNormal = 1;
    take_writes();
    ASSERT_EQ(c_core_act_mpeg_mem_cfg3_mtx(0), 0);
    ASSERT_EQ(c_core_act_mpeg_mem_cfg2_filter(0), 0);
    std::vector<Write> w = take_writes();
    // Each word holds two trace sources, the first in the low byte. Filter 1 gives 9, 6, 9, 0 over
    // the two words, and filter 2 below gives 6, 10, 0, 0.
    EXPECT_EQ(bank(w, 0, 0x206), (std::vector<uint16_t>{9 + 6 * 256}));
    EXPECT_EQ(bank(w, 0, 0x208), (std::vector<uint16_t>{9}));
    EXPECT_EQ(bank(w, 0, 0x204), (std::vector<uint16_t>{0x10})) << "the composite matrix keeps the filter";

    wfm().filterComposit = 2;
    ASSERT_EQ(c_core_act_mpeg_mem_cfg3_mtx(0), 0);
    w = take_writes();
    EXPECT_EQ(bank(w, 0, 0x206), (std::vector<uint16_t>{6 + 10 * 256}));
    EXPECT_EQ(bank(w, 0, 0x208), (std::vector<uint16_t>{0}));

    // The composite matrix is still set, so it does not excuse filterNormal from its range check.
    wfm().filterNormal = 2;
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_mpeg_mem_cfg2_filter(0), -1); }), "ERROR!!:\n");
}

TEST_F(Mpeg, FormatWordOfTheMpegChannelOnAnMpegUnitOnly)
{
    manage.ft_slot_ch[0][1] = 0x0002;
    // Selects the second channel, whose word 0x0002 differs from the first channel's 0x0001.
    wfm().inputCh = 1;
    take_writes();
    ASSERT_EQ(c_core_act_mpeg_mem_ft(0), 0);
    EXPECT_EQ(bank(take_writes(), 0, 0x200), (std::vector<uint16_t>{0x0002}));
    plug(0, BOARD_SDI, BOARD_SDI);
    ASSERT_EQ(c_core_act_mpeg_mem_ft(0), 0);
    EXPECT_EQ(bank(take_writes(), 0, 0x200), (std::vector<uint16_t>{0}));
}

TEST_F(Mpeg, BlankingMagnificationFromTheFirst23RowsOfTheSdiTable)
{
    EXPECT_EQ(mpeg_blank_mag_tbl, blank_mag_tbl) << "one table";
    EXPECT_EQ(&mpeg_vec_gain_tbl[0], &vec_gain_tbl[0]) << "one table";
    // The row count passed in is the bound: row 30 lies past it and gives the neutral factor 1.
    EXPECT_EQ(disp_blank_mag(mpeg_blank_mag_tbl, MPEG_BLANK_MAG_ROWS, 30), 1.0f);
    EXPECT_NE(disp_blank_mag(blank_mag_tbl, BLANK_MAG_ROWS, 30), 1.0f) << "the SDI table goes on";
    EXPECT_EQ(disp_blank_mag(mpeg_blank_mag_tbl, MPEG_BLANK_MAG_ROWS, 13), 3300.0f / 444.0f);
}

TEST_F(Mpeg, AFailingSweepTableEndsTheChangeWithoutALine)
{
    complete_blocks(0x3000000);
    // The failure shows in the return value alone, and the 0x240 write made earlier still stands.
    const std::string out = printed([] { EXPECT_EQ(c_core_act_mpeg_chg_dep_os(0), -1); });
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_FALSE(bank(take_writes(), 0, 0x240).empty()) << "the step came before";
}

TEST_F(Mpeg, MpegAndSdiOffsetsEachKeepTheirOwnRecord)
{
    four();
    plug(1, BOARD_SDI, BOARD_SDI);
    p(0).pstDisplay.mode = 1;
    p(1).pstDisplay.mode = 1;
    mpeg_offset = {1, 2, 3, 4, 5, 6, 7, 8};
    offset = {11, 12, 13, 14, 15, 16, 17, 18};
    take_writes();
    // The second round would show a shared record: 0x288 must again get 3 from the MPEG record and
    // 13 from the SDI one.
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(c_core_act_mpeg_mem_offset(0), 0);
        ASSERT_EQ(c_core_act_sdi_mem_offset(1), 0);
    }
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(bank(w, 0, 0x288), (std::vector<uint16_t>{3, 3}));
    EXPECT_EQ(bank(w, 1, 0x288), (std::vector<uint16_t>{13, 13}));
    // None of the starting values 1 to 8 is 519, so the setter itself updates the record.
    EXPECT_EQ(mpeg_offset.x_offset00, 519);
}

TEST_F(Mpeg, WaveformGainAndOffsetFollowTheMpegRecord)
{
    wfm().gainVar = 1;
    wfm().gainVarVal = 0.5f;
    p(0).pstWfm.gainMag = 1;  // the SDI record is not read
    // The gain setter accepts this magnification, while the offset setter refuses it and prints an
    // error.
    wfm().sweepMagH = 5;
    take_writes();
    ASSERT_EQ(c_core_act_mpeg_mem_gain(0), 0);
    EXPECT_EQ(bank(take_writes(), 0, 0x222), (std::vector<uint16_t>{491}));
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_mpeg_mem_offset(0), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_mpeg_mem_offset()\n");
}

}  // namespace
