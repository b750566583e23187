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

// The one-second job reads an SDI unit's lip-sync results only while one of
// the windows on view shows the lip-sync status page and an audio unit is
// fitted: the windows on view are the current one alone (single layout), all
// four (quad layout), or the current pair (0-1 or 2-3).
TEST_F(LipSync, TheSecondJobReadsTheResultsOnlyWhileAWindowOnViewShowsThem)
{
    const struct {
        const char *what;
        int16_t multi_sel, multi_mode, current;
        int page_on;  // the window showing the page
        int16_t audio, sdi_real;
        bool read;
    } cases[] = {
        {"single layout, the current window", 1, 0, 2, 2, 7, 1, true},
        {"single layout, another window", 1, 0, 2, 3, 7, 1, false},
        {"single layout ignores the quad setting", 1, 1, 0, 3, 7, 1, false},
        {"quad layout, window 3 of current 0", 0, 1, 0, 3, 7, 1, true},
        {"quad layout, window 0 of current 3", 0, 2, 3, 0, 7, 1, true},
        {"pair 0-1 from window 0", 0, 0, 0, 1, 7, 1, true},
        {"pair 0-1 from window 1", 0, 0, 1, 0, 7, 1, true},
        {"pair 0-1 leaves window 2", 0, 0, 1, 2, 7, 1, false},
        {"pair 2-3 from window 2", 0, 0, 2, 3, 7, 1, true},
        {"pair 2-3 from window 3", 0, 0, 3, 2, 7, 1, true},
        {"pair 2-3 leaves window 1", 0, 0, 3, 1, 7, 1, false},
        {"a digital audio unit without loudness", 1, 0, 2, 2, 3, 1, true},
        {"no audio unit", 1, 0, 2, 2, 1, 1, false},
        {"a 3G unit is not read", 1, 0, 2, 2, 7, 10, false},
    };
    const uint32_t ready[2] = {reg(0, 0x4C04), reg(0, 0x5C04)};
    complete_blocks();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plug(0, 1, c.sdi_real);
        plug(3, c.audio, c.audio);
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x001;
        set(reg(0, 0x1118), 0x0001);  // link A, channel 0 present
        for (uint32_t r : ready)
            set(r, 1);
        T_PANEL &panel = last_mem->lstPanel;
        panel.displayMultiSel = c.multi_sel;
        panel.displayMultiMode = c.multi_mode;
        panel.displayNo = c.current;
        for (int w = 0; w < 4; w++) {
            PRESET_DATA_ST &p = last_mem->lstPresetData[w];
            p.pstDisplay.inputNo = 0;
            p.pstDisplay.mode = w == c.page_on ? 4 : 0;
            p.pstStatSdi.statusMode = 23;
        }
        memset(manage.comm->lipSync, 0, sizeof(manage.comm->lipSync));
        take_blocks();
        printed([] { tick_992ms(); });
        EXPECT_EQ(manage.comm->lipSync[0][0][0].exist, c.read ? 1 : 0);
        EXPECT_EQ(take_blocks().size(), c.read ? 2u : 0u) << "one block per link";
    }
}

// Read once a second however many windows show the page; not on another
// status page.
TEST_F(LipSync, TheSecondJobReadsAUnitOnceAndOnlyForTheLipSyncPage)
{
    plug_sdi(0);
    plug(3, 7, 7);
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x001;
    set(reg(0, 0x4C04), 1);
    set(reg(0, 0x5C04), 1);
    complete_blocks();
    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 1;
    for (int w = 0; w < 4; w++) {
        PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        p.pstDisplay.inputNo = 0;
        p.pstDisplay.mode = 4;
        p.pstStatSdi.statusMode = 23;
    }
    take_blocks();
    printed([] { tick_992ms(); });
    EXPECT_EQ(take_blocks().size(), 2u);
    for (int w = 0; w < 4; w++)
        last_mem->lstPresetData[w].pstStatSdi.statusMode = 22;
    printed([] { tick_992ms(); });
    EXPECT_EQ(take_blocks().size(), 0u);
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
