// The lip-sync detector set-up of an SDI unit: levels, detection line and
// sample window by format and settings, and the format words' frame rates
// and line counts.

#include "fake_units.h"

namespace {

using LipSync = FakeUnits;

TEST_F(LipSync, DetectorSetUpFollowsTheFormatAndTheSettings)
{
    plug_sdi(0);
    manage.ft_slot_ch[0][0] = 0x00B;  // 1080p/29.97
    manage.ft_slot_ch[0][1] = 0x001;  // 1080i/59.94
    T_SDI_CONFIG &c = cfg(0);
    c.avPhase_select = 1;
    c.avPhase_audio = -9;
    c.avPhase_video = 50;
    setLipSyncAll(0);
    const auto w = take_writes();
    const uint32_t a = reg(0, 0x4C00), b = reg(0, 0x5C00);
    EXPECT_EQ(values(w, a + 0x06), std::vector<uint16_t>{5739});
    EXPECT_EQ(values(w, a + 0x0A), std::vector<uint16_t>{2008});
    EXPECT_EQ(values(w, a + 0x10), std::vector<uint16_t>{906}) << "the test pattern's line of a 1080p row";
    EXPECT_EQ(values(w, a + 0x1A), std::vector<uint16_t>{384});
    EXPECT_EQ(values(w, a + 0x1C), std::vector<uint16_t>{1536});
    EXPECT_EQ(values(w, b + 0x10), std::vector<uint16_t>{1016}) << "field 2 of an interlaced row";
    EXPECT_EQ(values(w, a), (std::vector<uint16_t>{0x8000, 0x8002})) << "clear, then the test-pattern mode";
    EXPECT_EQ(manage.comm->lipSync[0][0][0].detect_line, 906);
    EXPECT_EQ(manage.comm->lipSync[0][1][0].detect_line, 1016);

    // The user's line and window; the attenuation is kept to the table.
    c.avPhase_select = 0;
    c.avPhase_line = 50;
    c.avPhase_left = 10;
    c.avPhase_right = 89;
    const struct {
        int16_t audio;
        uint16_t level;
    } levels[] = {{0, 16384}, {-31, 461}, {-40, 461}, {3, 16384}};
    for (const auto &l : levels) {
        c.avPhase_audio = l.audio;
        setLipSyncAll(0);
        const auto v = take_writes();
        EXPECT_EQ(values(v, a + 0x06), std::vector<uint16_t>{l.level}) << l.audio;
        EXPECT_EQ(values(v, a + 0x10), std::vector<uint16_t>{582});
        EXPECT_EQ(values(v, a + 0x1A), std::vector<uint16_t>{192});
        EXPECT_EQ(values(v, a + 0x1C), std::vector<uint16_t>{1728});
        EXPECT_EQ(values(v, a).back(), 0x8000) << "the test-pattern mode off";
    }
}

// The readout takes each link's sixteen channel records in one block read
// into the register image, and reads none of their words one by one.
TEST_F(LipSync, TheReadoutTakesTheChannelRecordsInOneBlockPerLink)
{
    plug_sdi(0);
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x001;  // 1080i/59.94
    const uint32_t block[2] = {reg(0, 0x4C00), reg(0, 0x5C00)};
    for (int link = 0; link < 2; link++) {
        set(block[link] + 0x04, 1);  // results ready
        set(block[link] + 0x40, 4);  // a cycle of 4 frames
        for (int n = 0; n < 16; n++)
            for (int word = 0; word < 3; word++)
                set(block[link] + 0x80 + 8 * n + 2 * word, 0x7777);  // what a word read would see
    }
    // What the block read brings: link A channel 0 and link B channel 15.
    uint16_t *image = manage.inputSlotTop[0];
    const uint16_t a0[3] = {0, 562, 1}, b15[3] = {(uint16_t)-1, 100, 3};
    memcpy(image + (0x4C00 + 0x80) / 2, a0, sizeof a0);
    memcpy(image + (0x5C00 + 0x80 + 8 * 15) / 2, b15, sizeof b15);
    complete_blocks();
    take_blocks();

    c_core_act_sdi_check_lipsync(0);
    const std::vector<Block> b = take_blocks();
    ASSERT_EQ(b.size(), 2u);
    for (int link = 0; link < 2; link++) {
        EXPECT_EQ(b[link].code, USBIO_BLK_READ_IMAGE) << link;
        EXPECT_EQ(b[link].addr, block[link] + 0x80) << link;
        EXPECT_EQ(b[link].len, 8u * 15 + 6) << "up to the last record's flag word";
    }
    const LIPSYNC_DATA_ST &a = manage.comm->lipSync[0][0][0], &z = manage.comm->lipSync[0][1][15];
    EXPECT_EQ(a.line, 562);
    EXPECT_EQ(a.detect, 1);
    EXPECT_DOUBLE_EQ(a.Rlip, 562.0 / 1125);
    EXPECT_EQ(z.frame, -1);
    EXPECT_EQ(z.detect, 1);
    EXPECT_EQ(z.refresh, 2);
    EXPECT_DOUBLE_EQ(z.Rlip, 100.0 / 1125 - 1);
    EXPECT_EQ(values(take_writes(), block[1]).back() & 1, 0) << "link B's request cleared";

    // A block read that does not complete ends the readout: link B is not
    // read and link A keeps its request.
    set(block[0], 0);
    complete_blocks(block[0] + 0x80);
    c_core_act_sdi_check_lipsync(0);
    EXPECT_EQ(take_blocks().size(), 1u);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, block[0]), std::vector<uint16_t>{1}) << "the request, never cleared";
    EXPECT_TRUE(values(w, block[1]).empty());
}

TEST_F(LipSync, FrameRatesAndLineCountsOfFormatWords)
{
    const struct {
        uint16_t ft;
        double fps, lines;
    } cases[] = {
        {0x001, 29.97, 1125}, {0x000, 30, 1125},  {0x10F, 23.98, 750}, {0x107, 59.94, 750}, {0x201, 29.97, 525},
        {0x202, 25, 625},     {0xA08, 50, 1125},  {0xC8E, 24, 1125},   {0xFFFF, 0, 1125},   {0x1A06, 0, 1125},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((double)c_core_act_sdi_get_frame_rate(c.ft), c.fps) << std::hex << c.ft;
        EXPECT_EQ((double)c_core_act_sdi_get_line_count(c.ft), c.lines) << std::hex << c.ft;
    }
}

}  // namespace
