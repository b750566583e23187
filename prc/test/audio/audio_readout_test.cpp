// The readout of an audio window into the audio segment, the error reset
// and the settling of a window's channel layout.

#include <gtest/gtest.h>

#include <functional>

#include "audio_fixture.h"

namespace {

using AudioReadout = AudioUnit;

TEST_F(AudioReadout, LockMasksByTheWindowsInput)
{
    struct Case {
        const char *what;
        std::function<void()> setup;
        uint16_t lock, srclock;
    };
    // The loop seeds register 0x05C with 0xF0FF, where a cleared bit means locked; its complement
    // 0x0F00 is the mask expected from the inputs.
    const Case cases[] = {
        {"audio unit, decoder off: the locked inputs", [] {}, 0x0F00, 0x0F00},
        {"decoder on, 16 channels: the decoded eight",
         [this] {
             audio(0).audDolby = 0;
             audio(0).noCh = 1;
         },
         0x00FF, 0x0F00},
        {"decoder on, 8 channels with the mix: the inputs",
         [this] {
             audio(0).audDolby = 2;
             audio(0).mixMode = 1;
         },
         0x0F00, 0x0F00},
        {"loudness unit measuring its analog input", [this] { audio(0).inputSelect_A = 1; }, 0xFFFF,
         0xFFFF},
        {"MPEG window",
         [this] {
             plug(2, BOARD_MPEG, BOARD_MPEG);
             show(0, 2);
         },
         0xFFFF, 0xFFFF},
        {"SDI window: the embedded audio the error check keeps",
         [this] {
             plug(0, BOARD_SDI, BOARD_SDI);
             show(0, 0);
             // err is a raw buffer read as the error table; entry 0 belongs to slot 0, the slot
             // plugged just above.
             reinterpret_cast<T_ERROR_TABLE *>(err.data())->tErrorDetectPrint[0].audio.all = 0x0033;
         },
         0x0033, 0x0033},
    };
    for (const Case &c : cases) {
        // Boards, windows and settings changed by one case would leak into the next, so the
        // fixture is rebuilt by hand. The register is seeded after that and before setup.
        TearDown();
        SetUp();
        set(reg(SLOT, 0x05C), 0xF0FF);
        c.setup();
        c_core_act_aud_sub_get_meas_value(0);
        EXPECT_EQ(data(SLOT).lock, c.lock) << c.what;
        EXPECT_EQ(data(SLOT).srclock, c.srclock) << c.what;
    }
}

// The decoded eight channels take the display mask whenever the decoder is
// on (either detect mode) and the window shows 16 channels, or 8 without the mix.
TEST_F(AudioReadout, TheDecoderMaskForEveryDecoderModeChannelCountAndMix)
{
    set(reg(SLOT, 0x05C), 0xF0FF);
    for (int16_t dolby : {0, 1, 2})
        for (int16_t noCh : {0, 1})
            for (int16_t mix : {0, 1}) {
                audio(0).audDolby = dolby;
                audio(0).noCh = noCh;
                audio(0).mixMode = mix;
                c_core_act_aud_sub_get_meas_value(0);
                // 1 is decoder off; 0 and 2 are both on. Six of the twelve combinations end with
                // the decoded mask: for either on value, 16 channels with both mixes and 8
                // channels without the mix.
                const bool decoded = dolby != 1 && (noCh == 1 || mix == 0);
                EXPECT_EQ(data(SLOT).lock, decoded ? 0x00FF : 0x0F00)
                    << "decoder " << dolby << ", " << (noCh ? 16 : 8) << " channels, mix " << mix;
                EXPECT_EQ(data(SLOT).srclock, 0x0F00);
            }
}

TEST_F(AudioReadout, ErrorCountersInTwoHalvesAndNoMuteCountsFromAnMpegSource)
{
    audio(0).dispMode8 = 2;  // 8-channel status page
    // Each channel has its own counter word, two bytes apart, so channel 15 sits at 0x2FE for the
    // level count. Values that grow with the channel reveal a swapped or shifted channel.
    for (int ch = 0; ch < 16; ch++) {
        set(reg(SLOT, 0x2E0 + 2 * ch), (uint16_t)(100 + ch));  // level over
        set(reg(SLOT, 0x2C0 + 2 * ch), 7);                      // mute
        set(reg(SLOT, 0x320 + 2 * ch), (uint16_t)(200 + ch));  // code violation
    }
    c_core_act_aud_sub_get_meas_value(0);
    // One refresh reads eight channels, so exactly one of the two halves may hold new counts.
    // Which half comes first is left open; the second refresh completes the set.
    EXPECT_NE(data(SLOT).err_level_over[0] == 100, data(SLOT).err_level_over[8] == 108) << "one half per refresh";
    c_core_act_aud_sub_get_meas_value(0);
    for (int ch = 0; ch < 16; ch++) {
        EXPECT_EQ(data(SLOT).err_level_over[ch], 100 + ch) << ch;
        EXPECT_EQ(data(SLOT).err_code_vio[ch], 200 + ch) << ch;
        EXPECT_EQ(data(SLOT).err_mute[ch], 7) << ch;
    }

    plug(2, BOARD_MPEG, BOARD_MPEG);
    config(SLOT).relSlot = 2;
    // Two refreshes again, one per half. The mute registers still hold 7, so the zeros come from
    // the source being an MPEG board.
    c_core_act_aud_sub_get_meas_value(0);
    c_core_act_aud_sub_get_meas_value(0);
    for (int ch = 0; ch < 16; ch++) {
        EXPECT_EQ(data(SLOT).err_mute[ch], 0) << ch;
        EXPECT_EQ(data(SLOT).err_level_over[ch], 100 + ch) << ch;
    }
}

TEST_F(AudioReadout, ErrorResetClearsTheUnitsCountersAndTellsTheDisplayProgram)
{
    c_core_act_aud_sub_reset_error(0);
    EXPECT_EQ(values(take_writes(), reg(SLOT, 0x4C0)), std::vector<uint16_t>{127});
    EXPECT_EQ(data(SLOT).count_reset, 1);
    show(1, -1);
    c_core_act_aud_sub_reset_error(1);
    EXPECT_TRUE(take_writes().empty()) << "a window without an audio unit";
}

TEST_F(AudioReadout, ClearedSlotStartsFromTwentyFourBitsAndUnreadBlocks)
{
    AUDIO_MEAS_DATA_ST &d = data(SLOT);
    // Spoils a few fields first, since a freshly built fixture could already hold the cleared
    // values.
    d.resolution[0] = 16;
    d.err_crc[3] = 9;
    d.count_reset = 1;
    tstbyte[SLOT][5][0] = 1;
    clear_meas_data(SLOT, &segment());
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(d.resolution[i], 24);
        EXPECT_EQ(tstbyte[SLOT][i][0], 2);
    }
    EXPECT_EQ(d.err_crc[3], 0);
    EXPECT_EQ(d.count_reset, 0);
    EXPECT_EQ(chstate[SLOT].state, 1);
}

TEST_F(AudioReadout, RoutingSettlesNineChecksAfterALayoutChange)
{
    config(SLOT).relSlot_Window = 0;
    const int16_t(&pcm)[16] = data(SLOT).is_pcm[0];
    // Runs the check until the layout has settled, at most 20 times. pcm is a reference into the
    // live segment, so each pass sees the current entries.
    for (int n = 0; n < 20 && !(chstate[SLOT].state == 0 && pcm[0] == 1); n++)
        c_core_act_aud_check_status(SLOT);
    ASSERT_EQ(chstate[SLOT].state, 0) << "settled at the start";
    ASSERT_EQ(pcm[0], 1);

    take_writes();
    audio(0).noCh = 1;
    std::vector<int> seen;
    for (int n = 0; n < 11; n++) {
        c_core_act_aud_check_status(SLOT);
        for (int i = 1; i < 16; i++)
            ASSERT_EQ(pcm[i], pcm[0]) << "check " << n + 1 << " channel " << i;
        seen.push_back(pcm[0]);
    }
    // The first nine checks show 0 and the tenth shows 1 again. The eleventh confirms that it
    // stays.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // Muted at the change; the channel group set again when the entries
    // fall to 0 and when they come back.
    const std::vector<uint16_t> phones = values(take_writes(), PHONE_SELECT);
    ASSERT_EQ(phones.size(), 3u);
    EXPECT_EQ(phones[0] & 0xFF, 0) << "headphones not off at the change";
    EXPECT_EQ(phones[1] & 0xFF, SLOT + 1);
    EXPECT_EQ(phones[2] & 0xFF, SLOT + 1);
}

TEST_F(AudioReadout, WordLengthFollowsTheFirstLockedChannelsStatusBlock)
{
    // The low three bits of the byte and the three above them are read together. 0x2C has 4 and 5
    // and gives 24 bits; 0x14 has 4 and 2 and gives 22. With 0 in the upper three the lower ones
    // decide alone: 3 gives 24, 0 gives 20.
    const struct {
        uint8_t byte2;
        uint16_t bits;
    } cases[] = {{0x2C, 24}, {0x08, 16}, {0x03, 24}, {0x00, 20}, {0x20, 19}, {0x14, 22}};
    set(reg(SLOT, 0x05C), 0xFFF7);  // channel 3 locked
    for (const auto &c : cases) {
        tstbyte[SLOT][3][2] = c.byte2;
        c_core_act_aud_sub_get_meas_value(0);
        EXPECT_EQ(data(SLOT).resolution[0], c.bits) << std::hex << (int)c.byte2;
    }
    // Without a locked channel the word length stays.
    set(reg(SLOT, 0x05C), 0xFFFF);
    tstbyte[SLOT][3][2] = 0x08;
    take_writes();
    c_core_act_aud_sub_get_meas_value(0);
    // 22 is left from the last row of the table. The byte 0x08 would have given 16 had channel 3
    // been locked.
    EXPECT_EQ(data(SLOT).resolution[0], 22);
    const std::vector<Write> w = take_writes();
    EXPECT_FALSE(wrote_between(w, 0x3C0, 0x3C2)) << "reference left as it is";
    EXPECT_FALSE(wrote_between(w, 0x3CC, 0x3CE)) << "clip level left as it is";
}

}  // namespace
