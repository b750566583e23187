// What an audio setting makes happen: the handlers of the action table, the
// configuration switch of the loudness unit, the headphone, BNC and bus
// outputs, the hardware level meters and the interval error event.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio_fixture.h"
#include "c_core_act.h"

namespace {

using AudioHandlers = AudioUnit;

GUI_MSG_UNI message{};
void act(uint16_t id, short index) { interpret_act(id, index, &message); }

// The unit's registers [from, to] as written, in order.
struct LoudnessCase {
    const char *what;
    std::function<void(T_AUDIO_CONFIG &)> setup;
    uint16_t id;
    std::vector<std::pair<uint32_t, int>> registers;  // -1: not written
};

TEST_F(AudioHandlers, LoudnessSettingsReachTheirRegisters)
{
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
    act(1184, 0);
    EXPECT_TRUE(take_writes().empty()) << "the value last pushed";
    config(SLOT).audLoudResponse = 1;
    act(500, SLOT);
    EXPECT_TRUE(take_writes().empty()) << "the loudness response is no slot setting of the push";
    audio(0).audImgC = (int16_t)(audio(0).audImgC == 3 ? 4 : 3);
    act(1184, 0);
    EXPECT_FALSE(take_writes().empty());
    act(1184, 0);
    EXPECT_TRUE(take_writes().empty()) << "pushed once";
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

    data(SLOT).count_reset = 0;
    plug(2, BOARD_EYE, BOARD_EYE);
    show(1, 2);
    act(1283, 1);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(data(SLOT).count_reset, 0);
}

TEST_F(AudioHandlers, LoudnessFileRequestAlwaysEndsTheWait)
{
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
    mute.active = mute.mute1 = mute.wave1kHz = mute.mute2 = mute.original = 1;
    act(478, SLOT);
    EXPECT_EQ(segment().chart.mute.trigger.all, 1) << "only active kept";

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
    audio(0).noCh = 1;
    out = printed([] { act(1211, 0); });
    EXPECT_NE(out.find("ALTERA CONFIG START[16780032]"), std::string::npos) << "back to the normal program";

    comm.audio_cfg_mode = 0;
    audio(0).noCh = 0;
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
    audio(0).phonesLCh8 = 2;
    act(1232, 0);
    EXPECT_EQ(values(take_writes(), PHONE_SELECT), (std::vector<uint16_t>{0x600 | (SLOT + 1)}));

    audio(0).noCh = 1;
    audio(0).audDolby = 0;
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
    for (const auto &c : cases) {
        audio(0).phones = c.phones;
        act(1236, 0);
        EXPECT_EQ(dac_words(values(take_writes(), PHONE_DAC)), (std::vector<uint16_t>{(uint16_t)(0x100 | c.level)}))
            << "phones " << c.phones;
    }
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
    audio(0).noCh = 0;
    audio(0).audDolby = 0;
    audio(0).mixMode = 1;
    c_core_act_aud_sub_set_ext_bnc_out(0);
    EXPECT_EQ(pairs(take_writes(), 0x080),
              (std::vector<int>{0x0100, 0x0302, 0x0504, 0x0706, 0x1110, 0x1312, 0x1514, 0x1716}));

    audio(0).audDolby = 1;
    audio(0).mixMode = 0;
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

TEST_F(AudioOutputs, TheSameRelatedSlotIsNotRoutedAgain)
{
    plug_sdi(2);
    last_mem->lstSystem.sourceMode = 0;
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
    EXPECT_EQ(last_board(w, bank(3, 0x70414)), 810);
    EXPECT_EQ(last_board(w, bank(3, 0x70416)), 122);
    EXPECT_EQ(last_board(w, bank(3, 0x70408)), 17);
    EXPECT_EQ(last_board(w, bank(3, 0x70404)), 0x00FF);
    EXPECT_EQ(last_board(w, bank(3, 0x70410)), 503);
    EXPECT_EQ(last_board(w, bank(3, 0x70412)), 800);
}

TEST_F(HwMeter, SingleLissajousPairAndPeakMarkers)
{
    audio(0).noCh = 1;
    audio(0).dispMode16 = 1;
    audio(0).lissaDisp = 0;
    audio(0).audLisSglL = 11;
    audio(0).audLisSglR = 16;
    audio(0).meterRes_A = 3;
    take_writes();
    c_core_act_aud_sub_set_hwmeter_mode(0);
    std::vector<Write> w = board_only(take_writes());
    EXPECT_EQ(last_board(w, 0x70404), 0x000A);
    EXPECT_EQ(last_board(w, 0x70406), 0x000A) << "peaks shown";
    EXPECT_EQ(last_board(w, 0x70408), 60);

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
    EXPECT_EQ(make_q_format(0.5f, 15), 0x4000);
    EXPECT_EQ(make_q_format(1.0f, 15), 0x8000);
}

TEST_F(HwMeter, StatusPagesAndWindowsWithoutAUnitShowNoBars)
{
    audio(0).dispMode8 = 2;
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

}  // namespace
