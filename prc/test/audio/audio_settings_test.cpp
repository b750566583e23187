// What an audio setting makes happen: the handlers of the action table, the
// configuration switch of the loudness unit, the headphone, BNC and bus
// outputs, the hardware level meters and the interval error event.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "audio_fixture.h"
#include "c_core_act.h"
#include "c_core_act2_aud_sub1_dolby.h"

namespace {

using AudioHandlers = AudioUnit;

// The unit's registers [from, to] as written, in order.
struct LoudnessCase {
    const char *what;
    std::function<void(T_AUDIO_CONFIG &)> setup;
    uint16_t id;
    std::vector<std::pair<uint32_t, int>> registers;  // -1: not written
};

TEST_F(AudioHandlers, LoudnessSettingsReachTheirRegisters)
{
    // Averages are stored in tenths of a second and block sizes in milliseconds, while the unit
    // takes 48000 counts per second. 30 becomes 3 s or 144000, split into 12928 in 0x540 and 2 in
    // 0x542; 4 tenths and 400 ms both become 19200, which fits the low word. The short-term
    // average is written with response 0 and not with 1; the momentary one is written with
    // response 1.
    const LoudnessCase cases[] = {
        {"short-term average 3 s, response 0", [](T_AUDIO_CONFIG &c) { c.audLoudShorttermAve = 30, c.audLoudResponse = 0; },
         513, {{0x540, 144000 & 0xFFFF}, {0x542, 144000 >> 16}}},
        {"short-term average, response 1", [](T_AUDIO_CONFIG &c) { c.audLoudShorttermAve = 30, c.audLoudResponse = 1; },
         513, {{0x540, -1}, {0x542, -1}}},
        {"momentary average 0.4 s, response 1", [](T_AUDIO_CONFIG &c) { c.audLoudMomentaryAve = 4, c.audLoudResponse = 1; },
         514, {{0x540, 19200}, {0x542, 0}}},
        {"block size 400 ms", [](T_AUDIO_CONFIG &c) { c.audLoudBlockSize = 400; }, 507, {{0x544, 19200}, {0x546, 0}}},
        {"absolute gate -70", [](T_AUDIO_CONFIG &c) { c.audLoudAbsGatingLevel = -70; }, 510,
         {{0x54A, (uint16_t)-70}, {0x54C, -1}}},
        {"LFE gain switch alone", [](T_AUDIO_CONFIG &c) { c.audLoudLfeGain = 1, c.audLoudLfeGainValue = 3; }, 505,
         {{0x54E, -1}}},
        {"LFE gain value, switch on", [](T_AUDIO_CONFIG &c) { c.audLoudLfeGain = 1, c.audLoudLfeGainValue = 3; }, 506,
         {{0x54E, 3}}},
        {"LFE gain value, switch off", [](T_AUDIO_CONFIG &c) { c.audLoudLfeGain = 0, c.audLoudLfeGainValue = 3; }, 506,
         {{0x54E, 0}}},
    };
    for (const LoudnessCase &c : cases) {
        // The configuration is not restored between rows, so a row has to set each field its
        // result depends on, as the averages do with the response.
        c.setup(config(SLOT));
        take_writes();
        act(c.id, SLOT);
        const std::vector<Write> w = take_writes();
        for (const auto &r : c.registers)
            EXPECT_EQ(last_value(w, r.first), r.second) << c.what << ": register 0x" << std::hex << r.first;
    }
    // A slot without an audio unit: nothing.
    take_writes();
    config(2).audLoudBlockSize = 400;
    act(507, 2);
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(AudioHandlers, PushIfChangedWritesOnlyForANewValue)
{
    // Relies on the fixture having pushed the current settings already; nothing has changed since,
    // so the action must stay silent.
    act(1184, 0);
    EXPECT_TRUE(take_writes().empty()) << "the value last pushed";
    config(SLOT).audLoudResponse = 1;
    act(500, SLOT);
    EXPECT_TRUE(take_writes().empty()) << "the loudness response is no slot setting of the push";
    // Picks a value sure to differ from the stored one: 3 becomes 4, anything else becomes 3.
    // Writing a fixed 3 could equal the old value and would then push nothing.
    audio(0).audImgC = (int16_t)(audio(0).audImgC == 3 ? 4 : 3);
    act(1184, 0);
    EXPECT_FALSE(take_writes().empty());
    act(1184, 0);
    EXPECT_TRUE(take_writes().empty()) << "pushed once";
    // Adding one gives a change whatever the fixture stored. Slot settings are pushed through
    // action 500 with the slot, window settings through 1184 with the window.
    config(SLOT).audClipData = (int16_t)(config(SLOT).audClipData + 1);
    act(500, SLOT);
    EXPECT_EQ(last_value(take_writes(), 0x3C6), config(SLOT).audClipData) << "clip samples";
    act(500, SLOT);
    EXPECT_TRUE(take_writes().empty()) << "slot settings pushed once";
}

TEST_F(AudioHandlers, ErrorResetOnAnAudioWindowOnly)
{
    act(1283, 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(last_value(w, 0x4C0), 127);
    EXPECT_EQ(data(SLOT).count_reset, 1);

    // Cleared by hand, because the reset above left it at 1 and a second reset would otherwise go
    // unnoticed.
    data(SLOT).count_reset = 0;
    plug(2, BOARD_EYE, BOARD_EYE);
    show(1, 2);
    act(1283, 1);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(data(SLOT).count_reset, 0);
}

TEST_F(AudioHandlers, LoudnessFileRequestAlwaysEndsTheWait)
{
    // 0 is set before each request so that the 2 must come from the handler. A request that fails
    // has to report an end too, whether the files cannot be written or the window has no audio
    // unit.
    manage.comm->loudDone = 0;
    act(479, 0);
    EXPECT_EQ(manage.comm->loudDone, 2) << "no file names: files not written";
    manage.comm->loudDone = 0;
    plug(2, BOARD_EYE, BOARD_EYE);
    show(1, 2);
    act(479, 1);
    EXPECT_EQ(manage.comm->loudDone, 2) << "no audio unit";
}

TEST_F(AudioHandlers, ChartResetAndActive)
{
    auto &mute = segment().chart.mute.trigger.bit;
    // Five trigger bits are set; the reset has to leave the word at 1, which is the bit of active.
    mute.active = mute.mute1 = mute.wave1kHz = mute.mute2 = mute.original = 1;
    act(478, SLOT);
    EXPECT_EQ(segment().chart.mute.trigger.all, 1) << "only active kept";

    // Two opposite cases: trigger 0 with the chart active starts the measurement and enables peak
    // hold, trigger 3 with the chart inactive clears both the measure flag and the active bit.
    config(SLOT).audLoudTrigger = 0;
    config(SLOT).chartActive = 1;
    take_writes();
    act(544, SLOT);
    EXPECT_EQ(segment().chart.flag.bit.measure, 1);
    EXPECT_EQ(last_value(take_writes(), 0x5D0) & 0xFF, 0xFF) << "peak hold enabled";
    config(SLOT).audLoudTrigger = 3;
    config(SLOT).chartActive = 0;
    act(544, SLOT);
    EXPECT_EQ(segment().chart.flag.bit.measure, 0);
    EXPECT_EQ(segment().chart.mute.trigger.bit.active, 0);
}

// The type 7 unit in slot 1 runs the loudness program for 8 channels
// without the Dolby mix, the normal one otherwise.
TEST_F(AudioHandlers, ChannelCountSwitchesTheLoudnessUnitsProgram)
{
    config(SLOT).relSlot_Window = 0;
    COMM_ST &comm = *manage.comm;
    // Puts the unit into a known state first: 16 channels with the decoder off belong to the
    // normal program, recorded as mode 0. The log is emptied after this so that the push seen
    // later comes from action 1211.
    audio(0).noCh = 1;
    audio(0).audDolby = 1;
    comm.audio_cfg_mode = 0;
    chg_cfg_aud_manage();
    take_writes();

    audio(0).noCh = 0;
    std::string out = printed([] { act(1211, 0); });
    const size_t load = out.find("ALTERA CONFIG START[16780032]");  // 0x1000B00
    ASSERT_NE(load, std::string::npos) << out;
    EXPECT_NE(out.find("FAST INIT", load), std::string::npos) << out;
    EXPECT_FALSE(take_writes().empty()) << "window not pushed";

    comm.audio_cfg_mode = 1;  // as the loader records it
    // The mode is now 1 and the channel count goes back to 16, so a load is due in the other
    // direction. The message carries the same number both ways; mode and channel count decide
    // which program is loaded.
    audio(0).noCh = 1;
    out = printed([] { act(1211, 0); });
    EXPECT_NE(out.find("ALTERA CONFIG START[16780032]"), std::string::npos) << "back to the normal program";

    comm.audio_cfg_mode = 0;
    audio(0).noCh = 0;
    // 8 channels alone would call for the loudness program. With the decoder on and mix 1 the unit
    // stays where it is, so neither a load nor a fast init may be printed.
    audio(0).audDolby = 0;
    audio(0).mixMode = 1;
    out = printed([] { act(1211, 0); });
    EXPECT_EQ(out.find("ALTERA"), std::string::npos) << "the Dolby mix keeps the normal program";
    EXPECT_EQ(out.find("FAST INIT"), std::string::npos);
}

// ---- outputs ----

using AudioOutputs = AudioUnit;

TEST_F(AudioOutputs, HeadphonePairOfTheShownGroup)
{
    plug(SLOT, BOARD_AUDIO, BOARD_AUDIO);
    config(SLOT).relSlot = -1;  // its own AES inputs
    audio(0).noCh = 0;
    audio(0).dispCh = 1;
    // Pair 2 of the upper group is pair 2 + 4 = 6, which goes into the high byte as 0x600. The low
    // byte is the source, the unit's slot + 1.
    audio(0).phonesLCh8 = 2;
    act(1232, 0);
    EXPECT_EQ(values(take_writes(), PHONE_SELECT), (std::vector<uint16_t>{0x600 | (SLOT + 1)}));

    audio(0).noCh = 1;
    audio(0).audDolby = 0;
    // The chosen pair equals the decoder's input group, so the source byte becomes 0 while the
    // pair number 1 stays in the high byte: 0x100.
    audio(0).audDolbyGroup = 1;
    audio(0).phonesLCh16 = 1;
    act(1233, 0);
    EXPECT_EQ(values(take_writes(), PHONE_SELECT), (std::vector<uint16_t>{0x100})) << "the bitstream pair: no source";
}

TEST_F(AudioOutputs, HeadphoneLevelRisesWithTheStoredValue)
{
    const struct {
        int16_t phones;
        uint16_t level;
    } cases[] = {{-128, 0x80}, {-1, 0xFF}, {0, 0x00}, {127, 0x7F}};
    // The low byte of the DAC word is the setting in two's complement, with 0x100 set above it. -1
    // gives 0x1FF and 127 gives 0x17F.
    for (const auto &c : cases) {
        audio(0).phones = c.phones;
        act(1236, 0);
        EXPECT_EQ(dac_words(values(take_writes(), PHONE_DAC)), (std::vector<uint16_t>{(uint16_t)(0x100 | c.level)}))
            << "phones " << c.phones;
    }
    // Switching the pair mutes first with the lowest level, -128 or 0x180, and then restores 100
    // as 0x164. The list is compared in order, so a level sent before the mute fails.
    audio(0).phones = 100;
    c_core_act_aud_sub_phone_set_channel_group(0);
    const std::vector<uint16_t> levels = dac_words(values(take_writes(), PHONE_DAC));
    EXPECT_EQ(levels, (std::vector<uint16_t>{0x180, 0x164})) << "muted, then the level";
}

TEST_F(AudioOutputs, BncAndBusPairs)
{
    auto pairs = [](const std::vector<Write> &w, uint32_t first) {
        std::vector<int> v;
        for (uint32_t n = 0; n < 8; n++)
            v.push_back(last_value(w, first + 2 * n));
        return v;
    };
    segment().info[SLOT].is_exp_board_exists = 1;
    // With the expansion board, the decoder on and mix 1, the first four pairs carry inputs 0 to 7
    // and the last four the decoded channels 0x10 to 0x17.
    audio(0).noCh = 0;
    audio(0).audDolby = 0;
    audio(0).mixMode = 1;
    c_core_act_aud_sub_set_ext_bnc_out(0);
    EXPECT_EQ(pairs(take_writes(), 0x080),
              (std::vector<int>{0x0100, 0x0302, 0x0504, 0x0706, 0x1110, 0x1312, 0x1514, 0x1716}));

    audio(0).audDolby = 1;
    audio(0).mixMode = 0;
    // The analog input is the pair 0x19/0x18. It takes the first place of both halves, and 0x1A
    // fills the other places.
    audio(0).inputSelect_A = 1;
    c_core_act_aud_sub_set_board_output(0);
    EXPECT_EQ(pairs(take_writes(), 0x090),
              (std::vector<int>{0x1918, 0x1A1A, 0x1A1A, 0x1A1A, 0x1918, 0x1A1A, 0x1A1A, 0x1A1A}));

    audio(0).inputSelect_A = 0;
    audio(0).noCh = 1;
    c_core_act_aud_sub_set_board_output(0);
    EXPECT_EQ(pairs(take_writes(), 0x090),
              (std::vector<int>{0x0100, 0x0302, 0x0504, 0x0706, 0x0908, 0x0B0A, 0x0D0C, 0x0F0E}));
}

// The eight pair words of an output (bus addresses `first` + 2n), -1 where unwritten.
template <class Write>
std::vector<int> output_pairs(const std::vector<Write> &w, uint32_t first)
{
    std::vector<int> v(8, -1);
    for (const Write &x : w)
        for (uint32_t n = 0; n < 8; n++)
            if (x.addr == first + 2 * n)
                v[n] = x.value;
    return v;
}

// A window's channel mode: 8 channels of the lower or upper group, or 16.
enum Channels { LOWER, UPPER, SIXTEEN };
void set_channels(T_AUDIO &a, Channels c)
{
    a.noCh = c == SIXTEEN ? 1 : 0;
    a.dispCh = c == UPPER ? 1 : 0;
}

// Whether the headphones are fed for each pair setting: the source byte of
// the headphone selection is the unit's slot + 1, or 0 for none.
TEST_F(AudioOutputs, HeadphonesLeaveOutTheDolbyBitstreamPair)
{
    config(SLOT).relSlot = -1;
    struct Case {
        const char *what;
        int16_t board;
        Channels ch;
        int16_t dolby, mix, group, pair;  // pair: phonesLCh8(_A) or phonesLCh16(_A)
        bool fed;
    };
    const int16_t T7 = BOARD_AUDIO_LOUD, T3 = BOARD_AUDIO;
    // Type 7 in 8-channel mode takes pairs up to 9 and leaves one out when the decoder is on with
    // mix 1 and the pair is its input group; group 4 excludes nothing. In 16-channel mode pairs 0
    // to 7 count, and the group is excluded whenever the decoder is on. Type 3 adds 4 for the
    // upper group, so upper pair 4 becomes 8 and is out of range, while lower pair 4 is still fed.
    const Case cases[] = {
        {"type 7, 8 ch, decoder off, first pair", T7, LOWER, 1, 0, 0, 0, true},
        {"type 7, 8 ch, decoder off, pair 9", T7, LOWER, 1, 0, 0, 9, true},
        {"type 7, 8 ch, decoder off, pair 10", T7, UPPER, 1, 0, 0, 10, false},
        {"type 7, 8 ch, decoder on without mix, the bitstream pair", T7, LOWER, 0, 0, 2, 2, true},
        {"type 7, 8 ch, decoder on, mix 2 is no mix", T7, LOWER, 0, 2, 2, 2, true},
        {"type 7, 8 ch, decoder on without mix, pair 10", T7, LOWER, 2, 0, 2, 10, false},
        {"type 7, 8 ch mix, the bitstream pair 0", T7, LOWER, 2, 1, 0, 0, false},
        {"type 7, 8 ch mix, the bitstream pair 3", T7, UPPER, 0, 1, 3, 3, false},
        {"type 7, 8 ch mix, beside the bitstream pair", T7, LOWER, 0, 1, 2, 1, true},
        {"type 7, 8 ch mix, pair 3 with the bitstream on 2", T7, LOWER, 0, 1, 2, 3, true},
        {"type 7, 8 ch mix, pair 4 with the bitstream on 4", T7, LOWER, 0, 1, 4, 4, true},
        {"type 7, 8 ch mix, pair 9", T7, LOWER, 0, 1, 1, 9, true},
        {"type 7, 8 ch mix, pair 10", T7, LOWER, 0, 1, 1, 10, false},
        {"type 7, 16 ch, decoder off, pair 7 = the group", T7, SIXTEEN, 1, 0, 7, 7, true},
        {"type 7, 16 ch, decoder off, pair 8", T7, SIXTEEN, 1, 0, 0, 8, false},
        {"type 7, 16 ch, decoder on, the bitstream pair 7", T7, SIXTEEN, 2, 0, 7, 7, false},
        {"type 7, 16 ch, decoder on, the bitstream pair 0", T7, SIXTEEN, 0, 0, 0, 0, false},
        {"type 7, 16 ch, decoder on, another pair", T7, SIXTEEN, 0, 0, 7, 6, true},
        {"type 3, 8 ch lower, pair 3", T3, LOWER, 1, 0, 0, 3, true},
        {"type 3, 8 ch upper, pair 3 (7)", T3, UPPER, 1, 0, 0, 3, true},
        {"type 3, 8 ch upper, pair 4 (8)", T3, UPPER, 1, 0, 0, 4, false},
        {"type 3, 8 ch lower, pair 4", T3, LOWER, 1, 0, 0, 4, true},
        {"type 3, 8 ch, decoder on: no exclusion", T3, LOWER, 0, 1, 2, 2, true},
        {"type 3, 16 ch, decoder on, the bitstream pair", T3, SIXTEEN, 0, 0, 5, 5, false},
        {"type 3, 16 ch, decoder on, another pair", T3, SIXTEEN, 0, 0, 5, 4, true},
        {"type 3, 16 ch, decoder off, pair 5", T3, SIXTEEN, 1, 0, 5, 5, true},
        {"type 3, 16 ch, pair 8", T3, SIXTEEN, 1, 0, 5, 8, false},
    };
    for (const Case &c : cases) {
        plug(SLOT, c.board, c.board);
        T_AUDIO &a = audio(0);
        set_channels(a, c.ch);
        a.audDolby = c.dolby, a.mixMode = c.mix, a.audDolbyGroup = c.group;
        // The pair goes into all four fields, so a case does not depend on which of them the board
        // type and channel count select.
        a.phonesLCh8 = a.phonesLCh8_A = a.phonesLCh16 = a.phonesLCh16_A = c.pair;
        take_writes();
        c_core_act_aud_sub_phone_set_channel_group(0);
        const std::vector<uint16_t> select = values(take_writes(), PHONE_SELECT);
        ASSERT_EQ(select.size(), 1u) << c.what;
        EXPECT_EQ(select[0] & 0xFF, c.fed ? SLOT + 1 : 0) << c.what;
    }
}

// The bus outputs of a type 7 unit: the first case of the table that applies.
TEST_F(AudioOutputs, BusPairsInEveryDecoderAndMixMode)
{
    const int S = 0x1A1A;
    // An output has eight pair words. An 8-channel group is given twice, once for each half, while
    // all16 spreads the two groups over the halves.
    const std::vector<int> lower = {0x0100, 0x0302, 0x0504, 0x0706, 0x0100, 0x0302, 0x0504, 0x0706},
                           upper = {0x0908, 0x0B0A, 0x0D0C, 0x0F0E, 0x0908, 0x0B0A, 0x0D0C, 0x0F0E},
                           all16 = {0x0100, 0x0302, 0x0504, 0x0706, 0x0908, 0x0B0A, 0x0D0C, 0x0F0E},
                           decoded = {0x1110, 0x1312, 0x1514, 0x1716, 0x1110, 0x1312, 0x1514, 0x1716},
                           analog = {0x1918, S, S, S, 0x1918, S, S, S}, st28 = {0x1D1C, S, S, S, 0x1D1C, S, S, S},
                           st30 = {0x1F1E, S, S, S, 0x1F1E, S, S, S};
    struct Case {
        const char *what;
        Channels ch;
        int16_t dolby, mix, pair, analog;  // pair: phonesLCh8_A
        const std::vector<int> &want;
    };
    // The choices rank in this order: analog input, decoder off, decoder on without mix 1, then
    // the mix. In the mix, pairs 0 to 3 give the input group, 4 the pair 0x1F/0x1E, 9 the pair
    // 0x1D/0x1C, and 5 to 8 as well as 10 the decoded channels. The internal pair 4 changes its
    // source: 0x1D/0x1C when the decoder runs without the mix, 0x1F/0x1E otherwise.
    const Case cases[] = {
        {"analog input over the Dolby mix", LOWER, 0, 1, 2, 1, analog},
        {"analog input, decoder off", SIXTEEN, 1, 0, 4, 1, analog},
        {"decoder off, internal pair", LOWER, 1, 0, 4, 0, st30},
        {"decoder off, 16 ch, internal pair", SIXTEEN, 1, 0, 4, 0, st30},
        {"decoder off, lower group", LOWER, 1, 1, 9, 0, lower},
        {"decoder off, upper group", UPPER, 1, 0, 0, 0, upper},
        {"decoder off, 16 ch", SIXTEEN, 1, 0, 3, 0, all16},
        {"decoder on, no mix, internal pair", LOWER, 0, 0, 4, 0, st28},
        {"decoder on, mix 2, internal pair", UPPER, 2, 2, 4, 0, st28},
        {"decoder on, no mix", LOWER, 2, 0, 0, 0, decoded},
        {"decoder on, mix 2, PCM pair", LOWER, 0, 2, 3, 0, decoded},
        {"decoder on, 16 ch, no mix", SIXTEEN, 0, 0, 9, 0, decoded},
        {"mix, internal pair", LOWER, 0, 1, 4, 0, st30},
        {"mix, first PCM pair, lower group", LOWER, 0, 1, 0, 0, lower},
        {"mix, last PCM pair, upper group", UPPER, 2, 1, 3, 0, upper},
        {"mix, PCM pair in 16 ch: the upper group", SIXTEEN, 0, 1, 1, 0, upper},
        {"mix, pair 9", UPPER, 0, 1, 9, 0, st28},
        {"mix, first decoded pair", LOWER, 0, 1, 5, 0, decoded},
        {"mix, last decoded pair", UPPER, 0, 1, 8, 0, decoded},
        {"mix, pair 10", LOWER, 0, 1, 10, 0, decoded},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        set_channels(a, c.ch);
        a.audDolby = c.dolby, a.mixMode = c.mix, a.phonesLCh8_A = c.pair, a.inputSelect_A = c.analog;
        take_writes();
        c_core_act_aud_sub_set_board_output(0);
        EXPECT_EQ(output_pairs(take_writes(), reg(SLOT, 0x090)), c.want) << c.what;
    }
}

TEST_F(AudioOutputs, BncPairsByChannelsDecoderAndExpansionBoard)
{
    const int S = 0x1A1A;
    const std::vector<int> lower = {0x0100, 0x0302, 0x0504, 0x0706}, upper = {0x0908, 0x0B0A, 0x0D0C, 0x0F0E},
                           decoded = {0x1110, 0x1312, 0x1514, 0x1716}, silent = {S, S, S, S};
    struct Case {
        const char *what;
        Channels ch;
        int16_t dolby, mix, expansion;
        const std::vector<int> &first, &second;
    };
    // Without the expansion board the second half is silent in both 8-channel rows. With it and
    // the decoder on, the decoded channels move to the second half as soon as a mix is set, and
    // mix 2 counts as one here, whereas the bus outputs treat 2 as no mix. Without a mix the
    // decoded channels take the first half.
    const Case cases[] = {
        {"16 ch, decoder off", SIXTEEN, 1, 1, 1, lower, upper},
        {"16 ch, decoder on", SIXTEEN, 0, 1, 1, decoded, silent},
        {"8 ch, no expansion, decoder on, mix", LOWER, 2, 1, 0, decoded, silent},
        {"8 ch, no expansion, decoder off", UPPER, 1, 1, 0, upper, silent},
        {"8 ch, expansion, decoder off, mix", UPPER, 1, 1, 1, upper, silent},
        {"8 ch, expansion, decoder on, no mix", LOWER, 0, 0, 1, decoded, silent},
        {"8 ch, expansion, decoder on, mix", UPPER, 0, 1, 1, upper, decoded},
        {"8 ch, expansion, decoder on, mix 2", LOWER, 2, 2, 1, lower, decoded},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        set_channels(a, c.ch);
        a.audDolby = c.dolby, a.mixMode = c.mix;
        segment().info[SLOT].is_exp_board_exists = c.expansion;
        take_writes();
        c_core_act_aud_sub_set_ext_bnc_out(0);
        std::vector<int> want = c.first;
        want.insert(want.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(output_pairs(take_writes(), reg(SLOT, 0x080)), want) << c.what;
    }
}

TEST_F(AudioOutputs, TheSameRelatedSlotIsNotRoutedAgain)
{
    plug_sdi(2);
    last_mem->lstSystem.sourceMode = 0;
    // -1 matches no slot, so the first action has to route. The second finds slot 2 already set
    // and may write neither the router nor the headphone selection.
    prev_audio_setting.audio_source[SLOT] = -1;
    config(SLOT).relSlot = 2;
    config(SLOT).relSlot_Window = 0;
    act(496, SLOT);
    std::vector<Write> w = take_writes();
    EXPECT_FALSE(values(w, AES_ROUTER).empty()) << "routed";
    EXPECT_FALSE(values(w, PHONE_SELECT).empty()) << "headphones routed";
    act(496, SLOT);
    w = take_writes();
    EXPECT_TRUE(values(w, AES_ROUTER).empty());
    EXPECT_TRUE(values(w, PHONE_SELECT).empty());
}

// ---- hardware meters ----

using HwMeter = AudioUnit;

// The last value written to a display-board register, -1 for none.
template <class Write>
int last_board(const std::vector<Write> &w, uint32_t addr)
{
    int v = -1;
    for (const auto &x : w)
        if (x.addr == addr)
            v = x.value;
    return v;
}

// The image register of window w's bank, by its window-0 name.
uint32_t bank(int w, uint32_t address)
{
    // Bit 0 of the window sets 0x8000 and bit 1 clears 0x10000. For 0x70404 that gives 0x78404 in
    // window 1, 0x60404 in window 2 and 0x68404 in window 3.
    if (w & 1)
        address |= 0x8000;
    if (w & 2)
        address &= ~0x10000u;
    return address;
}

TEST_F(HwMeter, BarsPlacedByLayoutAndWindow)
{
    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 1;  // quad
    show(3, SLOT);
    last_mem->lstPresetData[3].pstDisplay.mode = 3;
    audio(3).noCh = 0;
    audio(3).dispMode8 = 0;
    audio(3).audDolby = 1;
    take_writes();
    c_core_act_aud_sub_set_hwmeter_mode(3);
    const std::vector<Write> w = board_only(take_writes());
    // The first bar sits at 298 in the quad layout, and window 3 adds 512: 810. The row is 33 + 89
    // = 122.
    EXPECT_EQ(last_board(w, bank(3, 0x70414)), 810);
    EXPECT_EQ(last_board(w, bank(3, 0x70416)), 122);
    EXPECT_EQ(last_board(w, bank(3, 0x70408)), 17);
    EXPECT_EQ(last_board(w, bank(3, 0x70404)), 0x00FF);
    EXPECT_EQ(last_board(w, bank(3, 0x70410)), 503);
    EXPECT_EQ(last_board(w, bank(3, 0x70412)), 800);
}

// Every bar set in every layout and window: the bar positions written (and
// no other bar's), the row, width, height factors and enable masks.
TEST_F(HwMeter, BarSetsPlacedInEveryLayoutAndWindow)
{
    // Bar positions by layout (single, quad, dual) before the window offset.
    const int m8[8][3] = {{592, 298, 80},  {642, 323, 130}, {692, 348, 180}, {742, 373, 230},
                          {808, 406, 296}, {858, 431, 346}, {908, 456, 396}, {958, 481, 446}};
    const int m16[16][3] = {{80, 42, 80},    {130, 67, 130},  {180, 92, 180},  {230, 117, 230},
                            {296, 150, 296}, {346, 175, 346}, {396, 200, 396}, {446, 225, 446},
                            {592, 298, 592}, {642, 323, 642}, {692, 348, 692}, {742, 373, 742},
                            {808, 406, 808}, {858, 431, 858}, {908, 456, 908}, {958, 481, 958}};
    const int loud[10][3] = {{80, 42, 80},    {130, 67, 130},  {180, 92, 180},  {230, 117, 230}, {296, 150, 296},
                             {346, 175, 346}, {396, 200, 396}, {446, 225, 446}, {592, 298, 80},  {642, 323, 130}};
    // Indexed by layout, then window. In the quad and dual layouts windows 1 and 3 sit 512 further
    // along; only the quad layout has two different rows, with 415 for windows 0 and 1 and 89 for
    // 2 and 3.
    const int h_offs[3][4] = {{0, 0, 0, 0}, {0, 512, 0, 512}, {0, 512, 0, 512}};
    const int v_offs[3][4] = {{88, 88, 88, 88}, {415, 415, 89, 89}, {88, 88, 88, 88}};
    const int width_m[3] = {35, 17, 35}, width_s[3] = {60, 30, 60}, width_loud[3] = {35, 17, 35};
    const int v_pos[3] = {70, 33, 70}, v_loud[3] = {30, 13, 30};
    const int pair_left[3] = {687, 344, 174}, pair_right[3] = {763, 382, 250};

    enum Set { BARS8, BARS16, PAIR, LOUD, LOUD_SUB };
    for (int l = 0; l < 3; l++) {
        last_mem->lstPanel.displayMultiSel = l == 0 ? 1 : 0;
        last_mem->lstPanel.displayMultiMode = l == 1 ? 1 : 0;
        for (int w = 0; w < 4; w++) {
            show(w, SLOT);
            last_mem->lstPresetData[w].pstDisplay.mode = 3;
            for (Set set : {BARS8, BARS16, PAIR, LOUD, LOUD_SUB}) {
                T_AUDIO &a = audio(w);
                a.audDolby = 1, a.mixMode = 0, a.meterRes_A = 3;  // peak markers follow the meter mask
                a.noCh = set == BARS16 || set == PAIR ? 1 : 0;
                a.dispMode16 = set == PAIR ? 1 : 0;
                a.lissaDisp = 0;
                a.audLisSglL = 5, a.audLisSglR = 16;  // bars 5 and 1
                a.dispMode8 = set == BARS8 ? 2 : 4;
                a.displayMode = 0;
                // Setting 2 brings in the sub group and cuts the mask from nine bars (0x01FF) to
                // eight (0x00FF).
                config(SLOT).audLoudChModeSub = set == LOUD_SUB ? 2 : 0;

                // Expected positions, keyed by bar. The map starts empty and stays so where no bar
                // may be placed, together with a mask of 0.
                std::map<int, int> pos;  // bar: horizontal position
                // 0x8000 is 1.0 and 0x4000 is 0.5 with 15 fraction bits, so the loudness sets ask
                // for half the height factor.
                int row = 0, width = 0, mask = 0, factor = 0x8000;
                if (set == BARS8 || set == BARS16) {
                    const int n = set == BARS8 ? 8 : 16;
                    for (int b = 0; b < n; b++)
                        pos[b] = (set == BARS8 ? m8[b][l] : m16[b][l]) + h_offs[l][w];
                    row = v_pos[l] + v_offs[l][w], width = width_m[l], mask = set == BARS8 ? 0x00FF : 0xFFFF;
                } else if (set == PAIR) {
                    pos[5] = pair_left[l] + h_offs[l][w], pos[1] = pair_right[l] + h_offs[l][w];
                    row = v_pos[l] + v_offs[l][w], width = width_s[l], mask = 0x0022;
                } else if (l != 2) {
                    for (int b = 0; b < 10; b++)
                        pos[b] = loud[b][l] + h_offs[l][w];
                    row = v_loud[l] + v_offs[l][w], width = width_loud[l], mask = set == LOUD_SUB ? 0x00FF : 0x01FF;
                    factor = 0x4000;
                } else if (set == LOUD) {
                    // In the dual layout only bar 8 remains, and it stands at 80 instead of 592;
                    // the mask 0x0100 is bit 8.
                    pos[8] = loud[8][2] + h_offs[l][w];
                    row = v_loud[l] + v_offs[l][w], width = width_loud[l], mask = 0x0100, factor = 0x4000;
                } else {
                    factor = 0x4000;  // the dual loudness display with the sub group: no bars
                }

                take_writes();
                c_core_act_aud_sub_set_hwmeter_mode((short)w);
                const std::vector<Write> wr = board_only(take_writes());
                // Looks at all sixteen position registers, four bytes apart, so comparing the map
                // with pos also catches a bar that should not have been placed.
                std::map<int, int> written;
                for (int b = 0; b < 16; b++)
                    if (last_board(wr, bank(w, 0x70414 + 4 * b)) >= 0)
                        written[b] = last_board(wr, bank(w, 0x70414 + 4 * b));
                const std::string at = "layout " + std::to_string(l) + ", window " + std::to_string(w) + ", set " +
                                       std::to_string(set);
                EXPECT_EQ(written, pos) << at;
                EXPECT_EQ(last_board(wr, bank(w, 0x70404)), mask) << at;
                EXPECT_EQ(last_board(wr, bank(w, 0x70406)), mask) << at;
                EXPECT_EQ(last_board(wr, bank(w, 0x70460)), factor) << at;
                EXPECT_EQ(last_board(wr, bank(w, 0x70462)), factor) << at;
                // Without bars neither row nor width is required. The row is read at 0x70416 even
                // for the pair set, which places bars 5 and 1 and not bar 0.
                if (!pos.empty()) {
                    EXPECT_EQ(last_board(wr, bank(w, 0x70416)), row) << at;
                    EXPECT_EQ(last_board(wr, bank(w, 0x70408)), width) << at;
                }
            }
        }
    }
}

// The bar set each audio display selects, by its meter enable mask: none 0,
// the single pair (channels 1 and 2) 0x0003, 8 bars 0x00FF, 16 bars 0xFFFF,
// the loudness bars 0x01FF (dual: 0x0100); -1 where no set is written.
TEST_F(HwMeter, BarSetOfEveryAudioDisplay)
{
    enum Layout { SINGLE, QUAD, DUAL };
    const int16_t T7 = BOARD_AUDIO_LOUD, T3 = BOARD_AUDIO;
    struct Case {
        const char *what;
        Layout layout;
        // The two types can differ: a unit configured as type 3 but detected as 7 follows the type
        // 7 rules in the analog row below; type 3 in the multiple display would give 0x00FF there
        // instead of 0x0003.
        int16_t board, detected;  // configured and detected type of the unit
        int16_t noCh, dispMode, lissaDisp, displayMode, dolby, mix, analog;
        int mask;
    };
    // In 8-channel mode the dual layout empties the Lissajous and surround displays but not the
    // meter. Mix 2 again counts as no mix. On a type 7 unit the Lissajous display drops its bars
    // with the decoder on and mix 1, while the meter display then shows sixteen, or eight in the
    // dual layout. Page 3 in 16 channels and page 5 in 8 channels write no set at all, which
    // differs from a written mask of 0.
    const Case cases[] = {
        {"16 ch meter", DUAL, T7, T7, 1, 0, 1, 0, 1, 0, 0, 0xFFFF},
        {"16 ch single Lissajous", QUAD, T3, T3, 1, 1, 0, 0, 1, 0, 0, 0x0003},
        {"16 ch multi Lissajous", SINGLE, T7, T7, 1, 1, 1, 0, 1, 0, 0, 0},
        {"16 ch status", SINGLE, T7, T7, 1, 2, 0, 0, 1, 0, 0, 0},
        {"16 ch page 3", SINGLE, T7, T7, 1, 3, 0, 0, 1, 0, 0, -1},
        {"Lissajous, dual", DUAL, T7, T7, 0, 0, 1, 0, 1, 0, 1, 0},
        {"Lissajous, analog", SINGLE, T7, T7, 0, 0, 1, 0, 1, 0, 1, 0x0003},
        {"Lissajous, type 7, Dolby mix", QUAD, T7, T7, 0, 0, 1, 0, 0, 1, 0, 0},
        {"Lissajous, type 7, mix 2 is no mix", SINGLE, T7, T7, 0, 0, 0, 0, 0, 2, 0, 0x00FF},
        {"Lissajous, type 7, decoder off", SINGLE, T7, T7, 0, 0, 0, 0, 1, 1, 0, 0x00FF},
        {"Lissajous, type 3, multi", SINGLE, T3, T3, 0, 0, 1, 0, 0, 1, 0, 0x00FF},
        {"Lissajous, type 3, single", QUAD, T3, T3, 0, 0, 0, 0, 1, 0, 0, 0x0003},
        {"surround, dual", DUAL, T3, T3, 0, 1, 0, 0, 1, 0, 0, 0},
        {"surround, quad", QUAD, T7, T7, 0, 1, 0, 0, 1, 0, 0, 0x00FF},
        {"status, channel status", SINGLE, T3, T3, 0, 2, 0, 1, 1, 0, 0, 0},
        {"status, event log", SINGLE, T3, T3, 0, 2, 0, 7, 1, 0, 0, 0},
        {"status, table, type 7, Dolby mix", SINGLE, T7, T7, 0, 2, 0, 0, 2, 1, 0, 0},
        {"status, table, type 3, Dolby mix", SINGLE, T3, T3, 0, 2, 0, 0, 2, 1, 0, 0x00FF},
        {"status, page 8", DUAL, T7, T7, 0, 2, 0, 8, 1, 0, 0, 0x00FF},
        {"meter, type 7, dual, analog", DUAL, T7, T7, 0, 3, 1, 0, 1, 0, 1, 0x0003},
        {"meter, type 7, dual", DUAL, T7, T7, 0, 3, 0, 0, 0, 1, 0, 0x00FF},
        {"meter, type 7, Dolby mix", QUAD, T7, T7, 0, 3, 0, 0, 0, 1, 0, 0xFFFF},
        {"meter, type 7, no mix", SINGLE, T7, T7, 0, 3, 1, 0, 0, 0, 0, 0},
        {"meter, type 3 detected as 7, analog", SINGLE, T3, T7, 0, 3, 1, 0, 1, 0, 1, 0x0003},
        {"meter, type 3, single", DUAL, T3, T3, 0, 3, 0, 0, 1, 0, 0, 0x0003},
        {"meter, type 3, multi", SINGLE, T3, T3, 0, 3, 1, 0, 1, 0, 0, 0x00FF},
        {"loudness", QUAD, T7, T7, 0, 4, 0, 0, 1, 0, 0, 0x01FF},
        {"loudness, dual", DUAL, T7, T7, 0, 4, 0, 0, 1, 0, 0, 0x0100},
        {"page 5", SINGLE, T7, T7, 0, 5, 0, 0, 1, 0, 0, -1},
    };
    config(SLOT).audLoudChModeSub = 0;
    for (const Case &c : cases) {
        last_mem->lstPanel.displayMultiSel = c.layout == SINGLE ? 1 : 0;
        last_mem->lstPanel.displayMultiMode = c.layout == QUAD ? 1 : 0;
        plug(SLOT, c.board, c.detected);
        T_AUDIO &a = audio(0);
        // Both mode fields get the same value, as noCh decides which of them is read.
        a.noCh = c.noCh, a.dispMode16 = a.dispMode8 = c.dispMode, a.lissaDisp = c.lissaDisp;
        a.displayMode = c.displayMode, a.audDolby = c.dolby, a.mixMode = c.mix, a.inputSelect_A = c.analog;
        a.audLisSglL = 0, a.audLisSglR = 1;
        take_writes();
        c_core_act_aud_sub_set_hwmeter_mode(0);
        EXPECT_EQ(last_board(board_only(take_writes()), 0x70404), c.mask) << c.what;
    }
}

TEST_F(HwMeter, SingleLissajousPairAndPeakMarkers)
{
    audio(0).noCh = 1;
    audio(0).dispMode16 = 1;
    audio(0).lissaDisp = 0;
    // 11 and 16 land on bars 3 and 1, so the mask is 0x0008 | 0x0002 = 0x000A. Stored numbers
    // above 7 are not bar numbers themselves.
    audio(0).audLisSglL = 11;
    audio(0).audLisSglR = 16;
    audio(0).meterRes_A = 3;
    take_writes();
    c_core_act_aud_sub_set_hwmeter_mode(0);
    std::vector<Write> w = board_only(take_writes());
    EXPECT_EQ(last_board(w, 0x70404), 0x000A);
    EXPECT_EQ(last_board(w, 0x70406), 0x000A) << "peaks shown";
    EXPECT_EQ(last_board(w, 0x70408), 60);

    // From here the type 3 unit is used. meterRes_A still holds 3, yet value 1 must hide the
    // peaks, which shows that this type goes by meterRes. 2 and 3 show the markers for the enabled
    // bars, 0 and 1 hide them.
    plug(SLOT, BOARD_AUDIO, BOARD_AUDIO);
    const struct {
        int16_t meterRes;
        uint16_t peaks;
    } cases[] = {{1, 0}, {2, 0x000A}, {3, 0x000A}, {0, 0}};
    for (const auto &c : cases) {
        audio(0).meterRes = c.meterRes;
        c_core_act_aud_sub_set_hwmeter_mode(0);
        w = board_only(take_writes());
        EXPECT_EQ(last_board(w, 0x70406), c.peaks) << "meterRes " << c.meterRes;
    }
}

TEST_F(HwMeter, ThresholdHeightsOnTheLevelScales)
{
    // The same reference of -200 lands at another height on each scale. The warning is 200 steps
    // higher in the first row and 240 pixels up, 100 steps and 80 pixels in the second, 10 steps
    // and 80 pixels in the third.
    const struct {
        int16_t meterDyna, ref, warn;
        uint16_t ref_px, warn_px;
    } cases[] = {{0, -200, 0, 241, 481}, {1, -200, -100, 321, 401}, {2, -200, -190, 240, 320}};
    audio(0).dispMode8 = 3;
    for (const auto &c : cases) {
        audio(0).meterDyna = c.meterDyna;
        audio(0).audLevRefLevel = c.ref;
        audio(0).audLevWarningLevel = c.warn;
        c_core_act_aud_sub_set_hwmeter_mode(0);
        const std::vector<Write> w = board_only(take_writes());
        EXPECT_EQ(last_board(w, 0x7040C), c.ref_px) << "meterDyna " << c.meterDyna;
        EXPECT_EQ(last_board(w, 0x70466), c.ref_px) << "meterDyna " << c.meterDyna;
        EXPECT_EQ(last_board(w, 0x7040A), c.warn_px) << "meterDyna " << c.meterDyna;
    }
    EXPECT_EQ(get60dBtoPixel(-60), 13);
    // With 15 fraction bits, 0.5 times 32768 is 0x4000. 1.0 gives 0x8000, which fits an unsigned
    // 16-bit register but not a signed one.
    EXPECT_EQ(make_q_format(0.5f, 15), 0x4000);
    EXPECT_EQ(make_q_format(1.0f, 15), 0x8000);
}

TEST_F(HwMeter, StatusPagesAndWindowsWithoutAUnitShowNoBars)
{
    audio(0).dispMode8 = 2;
    // Page 1 of the 8-channel status display has to switch the bars off with one explicit write of
    // 0. A window without an audio unit gets no display-board write at all.
    audio(0).displayMode = 1;
    c_core_act_aud_sub_set_hwmeter_mode(0);
    EXPECT_EQ(values(board_only(take_writes()), 0x70404), (std::vector<uint16_t>{0}));
    plug(2, BOARD_EYE, BOARD_EYE);
    show(0, 2);
    c_core_act_aud_sub_set_hwmeter_mode(0);
    EXPECT_TRUE(board_only(take_writes()).empty());
}

// ---- error events ----

using AudioEvents = AudioUnit;

TEST_F(AudioEvents, MasksOfTheCountedChannelsAndSwitchedOnErrors)
{
    config(SLOT).relSlot = -1;
    config(SLOT).relSlot_Window = 0;
    // Every error word starts full, so the words returned show the mask that was applied. Mute
    // gets 0x0F0F to tell the masked word from the raw one: 0x0F0F & 0x00FF = 0x000F. The words
    // are set once and the later calls still expect their bits, so reading an event must not clear
    // them.
    for (uint16_t &r : data(SLOT).event.reg)
        r = 0xFFFF;
    data(SLOT).event.elem.mute = 0x0F0F;
    audio(0).noCh = 0;
    audio(0).dispCh = 0;
    audio(0).dispMode8 = 3;
    audio(0).lissaDisp = 0;
    ASSERT_EQ(c_core_act_aud_sub_current_disp_mode(0), 3);
    T_EVENT_AUDIO e = c_core_act_aud_get_event(SLOT);
    EXPECT_EQ(e.chmask, 0x00FF) << "single Lissajous";
    EXPECT_EQ(e.error.elem.crc, 0x00FF);
    EXPECT_EQ(e.error.elem.mute, 0x000F);
    EXPECT_EQ(segment().chart.mute.err, 0x0F0F) << "raw mute word for the mute trigger";
    EXPECT_EQ(e.relslot, -1);
    EXPECT_EQ(e.unlock, 0);

    audio(0).lissaDisp = 1;
    audio(0).dispCh = 1;
    // 1 switches the error type off; its word must come back as 0 while the others keep the
    // channel mask.
    config(SLOT).errCodeViolation = 1;
    e = c_core_act_aud_get_event(SLOT);
    EXPECT_EQ((uint16_t)e.chmask, 0xFF00) << "upper group";
    EXPECT_EQ(e.error.elem.codevio, 0) << "switched off";
    EXPECT_EQ(e.error.elem.over, 0xFF00);

    audio(0).inputSelect_A = 1;
    EXPECT_EQ(c_core_act_aud_get_event(SLOT).chmask, 0) << "analog input";
    audio(0).inputSelect_A = 0;

    plug(2, BOARD_MPEG, BOARD_MPEG);
    config(SLOT).relSlot = 2;
    e = c_core_act_aud_get_event(SLOT);
    EXPECT_EQ(e.relslot, 2);
    EXPECT_EQ(e.error.elem.mute, 0) << "an MPEG source has no mute errors";
    EXPECT_EQ(e.error.elem.valid, 0xFF00);

    config(SLOT).relSlot_Window = 7;
    EXPECT_EQ(c_core_act_aud_get_event(SLOT).chmask, 0) << "no window: no channels";
}

// ---- Dolby module without an answer ----

using AudioDolby = AudioUnit;

TEST_F(AudioDolby, AModuleThatDoesNotAnswerKeepsTheLastCountsAndText)
{
    auto &y = segment().yametadata[SLOT];
    // The count shown is the raw one minus the reference: 5 - 2 = 3. With no answer the raw count
    // stays 5.
    y.dolby_crc_raw = 5;
    y.dolby_crc_ref = 2;
    audio(0).audDolby = 0;
    c_core_act_aud_sub_get_status_dolby_stream(0);
    EXPECT_EQ(y.dolby_crc_raw, 5);
    EXPECT_EQ(y.dolby_crc, 3);
    char text[50] = "KEPT";
    c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(SLOT, 1, text);
    EXPECT_STREQ(text, "KEPT");
    EXPECT_EQ(c_core_act_aud_sub_dolby_e_check_existence(SLOT), 0);
}

// ---- Dolby metadata subset ----

// A bit field of the subset: bits hi..lo of byte `byte` (programme i: byte + 2i).
struct SubsetField {
    const char *name;
    int byte, hi, lo;
};
// Shifts the field down to bit 0 and masks it to hi - lo + 1 bits. For bsid, bits 7 to 3 of byte
// 4, that is a shift by 3 and the mask 0x1F. For programme fields i = 7 reaches 14 bytes further,
// so drate ends in byte 45.
int subset_bits(const uint8_t *b, const SubsetField &f, int i)
{
    return (b[f.byte + 2 * i] >> f.lo) & ((1 << (f.hi - f.lo + 1)) - 1);
}

// Every field of the record taken from its place in the subset, on subsets
// where every byte differs from its neighbours.
TEST(DolbyMetadata, FieldsFromTheirBitsOfTheSubset)
{
    using M = DOLBY_METADATA_ST;
    const struct {
        SubsetField f;
        int16_t M::*field;
    } single[] = {
        {{"bsfmt", 2, 6, 4}, &M::bsfmt},   {{"frmrate", 2, 3, 0}, &M::frmrate}, {{"frmcnt", 3, 7, 0}, &M::frmcnt},
        {{"bsid", 4, 7, 3}, &M::bsid},     {{"stream", 4, 2, 0}, &M::stream},   {{"fscod", 5, 7, 6}, &M::fscod},
        {{"pgmcfg", 5, 5, 0}, &M::pgmcfg}, {{"dropfrm", 129, 6, 6}, &M::dropfrm}, {{"majrev", 132, 7, 4}, &M::majrev},
        {{"minrev", 132, 3, 0}, &M::minrev}, {{"intrev", 133, 7, 4}, &M::intrev}, {{"patch", 133, 3, 0}, &M::patch},
        {{"errcnte", 134, 7, 0}, &M::errcnte}, {{"errcntd", 135, 7, 0}, &M::errcntd},
    };
    const struct {
        SubsetField f;
        // Pointer to a member that is an array of eight, one value per programme; the plain table
        // above points at single values.
        int16_t (M::*field)[8];
    } programme[] = {
        {{"lfeon", 14, 7, 7}, &M::lfeon},       {{"bsmod", 14, 6, 4}, &M::bsmod},     {{"cmxlev", 14, 3, 2}, &M::cmxlev},
        {{"smxlev", 14, 1, 0}, &M::smxlev},     {{"acmod", 15, 7, 5}, &M::acmod},     {{"dlnrm", 15, 4, 0}, &M::dlnrm},
        {{"rmtype", 30, 7, 6}, &M::rmtype},     {{"mixlev", 30, 5, 1}, &M::mixlev},   {{"adprodie", 30, 0, 0}, &M::adprodie},
        {{"rfpremph", 31, 7, 7}, &M::rfpremph}, {{"dsmod", 31, 6, 5}, &M::dsmod},     {{"drate", 31, 4, 0}, &M::drate},
        {{"xbsile", 46, 7, 7}, &M::xbsile},     {{"ltrtsm", 46, 5, 3}, &M::ltrtsm},   {{"ltrtcm", 46, 2, 0}, &M::ltrtcm},
        {{"dmxm", 47, 7, 6}, &M::dmxm},         {{"lorosm", 47, 5, 3}, &M::lorosm},   {{"lorocm", 47, 2, 0}, &M::lorocm},
        {{"xbsi2e", 62, 7, 7}, &M::xbsi2e},     {{"dsrxm", 62, 6, 5}, &M::dsrxm},     {{"dhphm", 62, 4, 3}, &M::dhphm},
        {{"adctyp", 62, 2, 2}, &M::adctyp},     {{"dynrnge", 62, 1, 1}, &M::dynrnge}, {{"compre", 62, 0, 0}, &M::compre},
        {{"origbs", 63, 6, 6}, &M::origbs},     {{"copyrtb", 63, 5, 5}, &M::copyrtb}, {{"hpfon", 63, 4, 4}, &M::hpfon},
        {{"bwlpfon", 63, 3, 3}, &M::bwlpfon},   {{"lfelpfon", 63, 2, 2}, &M::lfelpfon}, {{"suratton", 63, 1, 1}, &M::suratton},
        {{"sur90on", 63, 0, 0}, &M::sur90on},   {{"compr", 78, 7, 0}, &M::compr},     {{"dynrng", 79, 7, 0}, &M::dynrng},
    };
    for (int pattern = 0; pattern < 4; pattern++) {
        uint8_t b[138];
        for (int n = 0; n < 138; n++) {
            // The step of 37 is odd, so all 138 bytes of a pattern have different values. The
            // offset of 64 and the inversion in odd patterns vary the bits of each byte between
            // runs.
            const uint8_t v = (uint8_t)(n * 37 + 11 + 64 * pattern);
            b[n] = pattern & 1 ? (uint8_t)~v : v;
        }
        M md;
        // Fills the record with a marker, so members the parser leaves alone read 0x5A5A, or 0x5A
        // for a single byte.
        memset(&md, 0x5A, sizeof md);
        c_core_act_aud_sub_dolby_parse_metadata(b, &md);
        for (const auto &s : single)
            EXPECT_EQ(md.*s.field, subset_bits(b, s.f, 0)) << s.f.name << ", pattern " << pattern;
        for (const auto &p : programme)
            for (int i = 0; i < 8; i++)
                EXPECT_EQ((md.*p.field)[i], subset_bits(b, p.f, i)) << p.f.name << "[" << i << "], pattern " << pattern;
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(md.pdtext[i], b[6 + i]) << "pdtext[" << i << "]";
        // Two-byte values have the high byte first. The cast keeps a value of 0x8000 or more from
        // comparing as negative.
        EXPECT_EQ((uint16_t)md.tcdly, b[130] << 8 | b[131]);
        EXPECT_EQ((uint16_t)md.chksm, b[136] << 8 | b[137]);
        EXPECT_EQ(md.is_valid, 0x5A5A) << "the readout sets it";
        EXPECT_EQ(md.pdtext_ascii[7][49], 0x5A) << "the text is read apart";

        // Bytes 0, 1 and 94-125 are not parsed.
        M again;
        // The copy carries the padding bytes along, so the memcmp over the whole record holds as
        // long as the parser changes nothing. Inverting the ignored bytes must leave the result
        // the same.
        memcpy(&again, &md, sizeof again);
        for (int n : {0, 1})
            b[n] = (uint8_t)~b[n];
        for (int n = 94; n <= 125; n++)
            b[n] = (uint8_t)~b[n];
        c_core_act_aud_sub_dolby_parse_metadata(b, &again);
        EXPECT_EQ(memcmp(&again, &md, sizeof md), 0) << "pattern " << pattern;
    }
}

// The timecode bytes as BCD: tens in the bits above the units, which stand in 3-0.
TEST(DolbyMetadata, TimecodeFromItsBcdBytes)
{
    // Bytes 126 to 129 are hours, minutes, seconds and frames. Bit 6 of the last one is the drop
    // flag and not part of the tens: 0x65 gives tens 2, units 5 and the flag, so frame 25.
    // Out-of-range digits are taken as they come and not rejected.
    const struct {
        uint8_t bytes[4];
        int16_t hrs, min, sec, frm, drop;
    } cases[] = {
        {{0x23, 0x59, 0x59, 0x29}, 23, 59, 59, 29, 0},
        {{0x00, 0x00, 0x00, 0x40}, 0, 0, 0, 0, 1},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 45, 85, 85, 45, 1},  // tens 3, 7, 7, 3; units 15
        {{0xC0, 0x80, 0x80, 0x80}, 0, 0, 0, 0, 0},      // bits above the tens
        {{0x17, 0x08, 0x36, 0x65}, 17, 8, 36, 25, 1},
    };
    for (const auto &c : cases) {
        uint8_t b[138] = {};
        memcpy(b + 126, c.bytes, 4);
        DOLBY_METADATA_ST md{};
        c_core_act_aud_sub_dolby_parse_metadata(b, &md);
        const std::string at = std::to_string(c.hrs) + ":" + std::to_string(c.min);
        EXPECT_EQ(md.tchrs, c.hrs) << at;
        EXPECT_EQ(md.tcmin, c.min) << at;
        EXPECT_EQ(md.tcsec, c.sec) << at;
        EXPECT_EQ(md.tcfrm, c.frm) << at;
        EXPECT_EQ(md.dropfrm, c.drop) << at;
    }
}

}  // namespace
