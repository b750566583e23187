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
