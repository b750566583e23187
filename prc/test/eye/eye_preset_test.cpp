// The eye unit's EEPROM presets and its A/D gain and offset words.

#include "eye_fixture.h"

namespace {

using EyePresets = EyeUnits;

// With nothing stored, the gains and positions come back as the raw -1 of an erased word. The
// jitter words must not: an A factor becomes 100 and a B offset 0, although -1 itself lies within
// the B range.
TEST_F(EyePresets, ErasedEepromOnA3gUnitLoadsDefaultJitterFactors)
{
    eye(THREE_G);
    plug(SDI, BOARD_SDI, BOARD_3G_SDI);
    EyeCalInit();
    EXPECT_EQ(cal.calJitAxB_3Gx12_A, 100);
    EXPECT_EQ(cal.calJitAxB_SDx8__A, 100);
    EXPECT_EQ(cal.calJitAxB_HDx12_B, 0);
    EXPECT_EQ(cal.calJitAxB_SDx8__B, 0);
    EXPECT_EQ(cal.eye3g3gAGain, -1);
    EXPECT_EQ(cal.eye3gSdBGain, -1);
    EXPECT_EQ(cal.eye3gSdVposi, -1);
}

TEST_F(EyePresets, JitterFactorsInRangeAreKept)
{
    eye(THREE_G);
    plug(SDI, BOARD_SDI, BOARD_3G_SDI);
    set(rom(120), 90);
    set(rom(121), (uint16_t)-100);
    set(rom(122), 121);
    set(rom(123), 101);
    set(rom(100), 55);
    // The load copies the stored words into cal, so they have to be set before it. Word 122 holds
    // 121, one above the A limit, and comes back as 100, while word 100 is a gain and keeps its
    // 55.
    EyeCalInit();
    EXPECT_EQ(cal.calJitAxB_3Gx12_A, 90);
    EXPECT_EQ(cal.calJitAxB_3Gx12_B, -100);
    EXPECT_EQ(cal.calJitAxB_3Gx8__A, 100) << "above 120";
    EXPECT_EQ(cal.calJitAxB_3Gx8__B, 0) << "above 100";
    EXPECT_EQ(cal.eye3g3gAGain, 55);
}

// Each of the twelve jitter words at its limits and one past them: the A
// factors (even words) keep 90..120, the B offsets (odd words) -100..100,
// and a value outside goes to 100 or 0.
TEST_F(EyePresets, EveryJitterWordIsHeldToItsOwnLimits)
{
    // The first two rows sit on the limits, the next two one step outside, and the last in the
    // middle. In {89, -101, 100, 0} both values are just too low, so the defaults 100 and 0 are
    // wanted.
    const struct {
        int16_t a, b;          // stored in every A word and every B word
        int16_t want_a, want_b;
    } cases[] = {
        {90, -100, 90, -100},
        {120, 100, 120, 100},
        {89, -101, 100, 0},
        {121, 101, 100, 0},
        {105, -55, 105, -55},
    };
    eye(THREE_G);
    plug(SDI, BOARD_SDI, BOARD_3G_SDI);
    for (const auto &c : cases) {
        // All twelve words are rewritten on each pass, so no value of the previous case survives
        // into the next load.
        for (int k = 0; k < 12; k++)
            set(rom(120 + k), (uint16_t)(k % 2 ? c.b : c.a));
        EyeCalInit();
        // The order must follow the EEPROM words from 120 up, since the index k serves as word
        // number and, by its parity, as the choice between A and B.
        const int16_t got[12] = {cal.calJitAxB_3Gx12_A, cal.calJitAxB_3Gx12_B, cal.calJitAxB_3Gx8__A,
                                 cal.calJitAxB_3Gx8__B, cal.calJitAxB_HDx12_A, cal.calJitAxB_HDx12_B,
                                 cal.calJitAxB_HDx8__A, cal.calJitAxB_HDx8__B, cal.calJitAxB_SDx12_A,
                                 cal.calJitAxB_SDx12_B, cal.calJitAxB_SDx8__A, cal.calJitAxB_SDx8__B};
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(got[k], k % 2 ? c.want_b : c.want_a) << "word " << 120 + k << " holding " << (k % 2 ? c.b : c.a);
    }
}

// Words 0 and 4 are each stored once but turn up in both amplitude sets, [0] and [1], of the SDI
// slot.
TEST_F(EyePresets, StartUpWithoutA3gUnitReadsTheSameWordsForEverySlot)
{
    set(rom(0), 11);
    set(rom(4), 44);
    EyeCalInit();
    EXPECT_EQ(cal.eyeAmpData[SDI][0][0], 11);
    EXPECT_EQ(cal.eyeAmpData[SDI][1][4], 44);
    EXPECT_EQ(cal.eyeAmpData[1][0][0], -1) << "a slot without an SDI or MPEG unit";
}

TEST_F(EyePresets, AmplitudeWriteLeavesTheSecondSetInBoth)
{
    // The two sets get different values, 10..14 and 20..24, so that the check after the write can
    // tell which one survived.
    for (int k = 0; k < 5; k++) {
        cal.eyeAmpData[SDI][0][k] = (int16_t)(10 + k);
        cal.eyeAmpData[SDI][1][k] = (int16_t)(20 + k);
    }
    take_writes();
    EyePresetWrite02(SDI);
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(cal.eyeAmpData[SDI][0][k], 20 + k);
        EXPECT_EQ(cal.eyeAmpData[SDI][1][k], 20 + k);
    }
    const auto c = commands(take_writes());
    // A fatal check, because c[11] below would be out of bounds on a shorter list. Twelve is one
    // enable (3), ten words and one disable (0).
    ASSERT_GE(c.size(), 12u);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(c[11], 0) << "write disabled after the ten words";
}

TEST_F(EyePresets, BlockWritesEndWriteDisabled)
{
    eye(THREE_G);
    take_writes();
    EyePresetWrite07_2(SDI);
    auto c = commands(take_writes());
    // Enable, one write command for each of the twelve jitter words, then disable.
    EXPECT_EQ(c, (std::vector<int>{3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0}));
    cal.eye3gHdAGain = 321;
    EyePresetWrite07(SDI);
    c = commands(take_writes());
    EXPECT_EQ(c.size(), 11u);
    EXPECT_EQ(c.back(), 0);
    EXPECT_EQ(stored(rom(101)), 321);
}

TEST_F(EyePresets, ACommandThatNeverCompletesStopsTheWrite)
{
    eye(THREE_G);
    // Holding register 320 keeps the command from completing, so the enable (3) is sent and the
    // writer gives up before any data word.
    stuck(320);
    take_writes();
    const std::string out = printed([] { EyePresetWrite07(SDI); });
    EXPECT_EQ(commands(take_writes()), (std::vector<int>{3})) << "nothing after the stuck enable";
    EXPECT_NE(out.find("ERROR!:"), std::string::npos) << out;
    EXPECT_NE(out.find("EEPROM:WRITE ERROR!!!"), std::string::npos);
    EXPECT_EQ(EyeCommandSend(SDI, 8), -1);
    EXPECT_EQ(EyeCommandSend(1, 8), -1) << "a slot without an SDI unit is refused";
}

TEST_F(EyePresets, AdWordsOfFirstAndSecondGenerationUnits)
{
    cal.sdiEyeGain[SDI][0][0] = 333;
    manage.ft_slot_ch[SDI][0] = 0x000;  // HD
    take_writes();
    c_core_eye_ad_set(0);
    // The whole sequence is compared, so the order counts too: gain and offset must fall between
    // the clock going on and off.
    const auto w = port_words(take_writes());
    EXPECT_EQ(w, (Pairs{{256, 0x0800}, {0x8000, 3675}, {0x8001, 1574}, {256, 0}}))
        << "the serial clock on as a whole word, gain, offset, the clock off";
    // SD with no amplitude correction: the same words.
    manage.ft_slot_ch[SDI][0] = 0x201;
    // The SD gain sits under its own index; giving it the same 333 lets the HD result w serve as
    // the expected value.
    cal.sdiEyeGain[SDI][1][0] = 333;
    c_core_eye_ad_set(0);
    EXPECT_EQ(port_words(take_writes()), w);
}

TEST_F(EyePresets, AdWordsOfThe3gUnitOnLinkB)
{
    eye(THREE_G);
    cfg(SDI).linkFormat = 3;  // 3G
    win(0).pstWfm.inputCh = 1;
    // The links get different gains, 0 and 50, so that taking link A's by mistake would change the
    // words sent.
    cal.eye3g3gBGain = 0;
    cal.eye3g3gAGain = 50;
    take_writes();
    c_core_eye_ad_set(0);
    EXPECT_EQ(port_words(take_writes()), (Pairs{{256, 0x0800}, {0x8000, 3676}, {0x8001, 1575}, {256, 0}}));
}

TEST_F(EyePresets, AdBusyThatNeverClearsSwitchesTheClockOff)
{
    set(eye_reg(502), 0x8000);
    // Bit 15 of register 502 is the busy flag and nothing clears it here. The clock is already on
    // when the wait fails, so the failing path has to switch it off again; no data word goes out.
    take_writes();
    EXPECT_EQ(c_core_act_eye_send_ad(0, 1, 2), -1);
    EXPECT_EQ(port_words(take_writes()), (Pairs{{256, 0x0800}, {256, 0}}));
    eye(FIRST);
    plug(EYE, 0x0104, 0x0004);  // version 1: no A/D
    // Both failures return -1; the empty write list is what shows that this unit is refused before
    // the clock is touched.
    EXPECT_EQ(c_core_act_eye_send_ad(0, 1, 2), -1);
    EXPECT_TRUE(take_writes().empty());
}

}  // namespace
