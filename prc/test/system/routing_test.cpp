// The AES/EBU output router and the headphone stage, against a fake register
// space.

#include <gtest/gtest.h>

#include <vector>

#include "c_core_act.h"
#include "c_core_act0_ctl_phone.h"
#include "c_core_act2_aud.h"
#include "fake_units.h"

namespace {

const uint32_t SELECT = 0x5F004, DAC = 0x5F006, START = 0x5F008, ROUTER = 0x5F010;

class Routing : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        for (int s = 0; s < 4; s++)
            cfg_audio(s).relSlot = -1;
    }
    T_AUDIO_CONFIG &cfg_audio(int s) { return last_mem->lstConfigInput[s].pstAudConfig; }
    // The 24 router words as written, in the order of their registers.
    std::vector<uint16_t> router(const std::vector<Write> &w)
    {
        std::vector<uint16_t> words;
        for (const Write &x : w)
            if (x.addr >= ROUTER && x.addr < ROUTER + 48) {
                EXPECT_EQ(x.addr, ROUTER + 2 * words.size());
                words.push_back(x.value);
            }
        return words;
    }
    static std::vector<uint16_t> groups(std::initializer_list<std::pair<int, int>> routed)
    {
        std::vector<uint16_t> words(24, 0);
        for (const auto &r : routed)
            for (int k = 0; k < 4; k++)
                words[4 * r.first + k] = (uint16_t)(((r.second + 1) << 12) | ((2 * k + 2) << 8) | ((r.second + 1) << 4) | (2 * k + 1));
        return words;
    }
};

TEST_F(Routing, RouterTakesTheSourceOfTheFirstShownAudioUnit)
{
    plug_sdi(0);
    set(reg(0, 24), 0x55);
    struct Case {
        int slot;
        int16_t type, rel;
        bool pos4, pos5;
        std::vector<uint16_t> words;
    } cases[] = {
        // Type 3 in slot 1 taking slot 0: its own group and the output's.
        {1, BOARD_AUDIO, 0, true, false, groups({{1, 0}, {4, 0}})},
        // A type-7 unit taking itself routes only the outputs, from itself.
        {2, BOARD_AUDIO_LOUD, 2, true, true, groups({{4, 2}, {5, 2}})},
        // Type 3 without a source routes nothing.
        {1, BOARD_AUDIO, -1, true, true, groups({})},
    };
    for (const Case &c : cases) {
        for (int s = 1; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = BOARD_ID_EMPTY;
        plug(c.slot, c.type, c.type);
        if (c.pos4)
            last_mem->lstBoadId.idSlot[4] = BOARD_AUDIO;
        if (c.pos5)
            last_mem->lstBoadId.idSlot[5] = BOARD_AUDIO_LOUD;
        cfg_audio(c.slot).relSlot = c.rel;
        show(c.slot, (int16_t)c.slot);
        prev_audio_setting.audio_source[c.slot] = 77;
        EXPECT_EQ(c_core_sel_aes_ebu(c.slot), 0);
        const auto w = take_writes();
        EXPECT_EQ(router(w), c.words) << c.slot;
        // The SDI unit's audio output is silenced for the change and restored.
        EXPECT_EQ(values(w, reg(0, 24)), (std::vector<uint16_t>{0, 0x55}));
        EXPECT_EQ(prev_audio_setting.audio_source[c.slot], c.rel);
        show(c.slot, -1);
    }
    // No window shows an audio unit: every word is 0.
    c_core_sel_aes_ebu(0);
    EXPECT_EQ(router(take_writes()), groups({}));
}

// A window set to AUDIO routes the AES/EBU outputs again only when its
// audio unit's source slot changed since they were last routed, and keeps
// the source it routed; the headphone stage is set every time.
TEST_F(Routing, AudioModeReroutesTheOutputsOnlyForANewSource)
{
    plug_sdi(0);
    plug(1, BOARD_AUDIO, BOARD_AUDIO);
    show(1, 1);
    last_mem->lstPresetData[1].pstDisplay.mode = 3;
    const struct {
        int16_t routed, source;
        bool reroutes;
    } cases[] = {{-1, 0, true}, {0, 0, false}, {0, 2, true}, {2, 2, false}, {2, -1, true}, {-1, -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "routed from " << c.routed << ", source " << c.source);
        prev_audio_setting.audio_source[1] = c.routed;
        cfg_audio(1).relSlot = c.source;
        take_writes();
        GUI_MSG_UNI v{};
        interpret_act(666, 1, &v);
        const auto w = take_writes();
        EXPECT_EQ(router(w).empty(), !c.reroutes);
        EXPECT_FALSE(values(w, SELECT).empty()) << "the headphones";
        EXPECT_EQ(prev_audio_setting.audio_source[1], c.source);
    }
}

TEST_F(Routing, HeadphoneSelectionTestsTheOffSlotBeforeItsSource)
{
    cfg_audio(1).relSlot = 0;
    // Window 0: eight channels, upper group, decoder off.
    T_AUDIO &a = last_mem->lstPresetData[0].pstAudio;
    a.audDolby = 1;
    a.noCh = 0;
    a.dispCh = 1;
    const struct {
        bool type7;
        short slot, group;
        uint16_t value;
    } cases[] = {
        {false, 99, 3, 0x300}, {false, 1, 2, 0x201}, {false, 2, 7, 0x703}, {false, 2, 8, 0x003},
        {false, 5, 0, 0x006},  {false, -1, 1, 0x100},
        // Type-7 units are their own source; eight channels, upper group.
        {true, 2, 0, 0x403},   {true, 2, 4, 0x003},  {true, 99, 0, 0x400},  {true, 1, 9, 0x402},
    };
    for (const auto &c : cases) {
        if (c.type7)
            c_core_phone_set_output_select_a_body(0, c.slot, c.group);
        else
            c_core_phone_set_output_select_body(0, c.slot, c.group);
        EXPECT_EQ(values(take_writes(), SELECT), std::vector<uint16_t>{c.value}) << c.slot << " " << c.group;
    }
}

TEST_F(Routing, MainModelDacWordsGoOutMostSignificantBitFirst)
{
    set(DAC, 0x10);
    c_core_phone_set_volume(128);
    const auto w = take_writes();
    EXPECT_EQ(w.size(), 39u);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(dac_words(values(w, DAC)), std::vector<uint16_t>{0x180});

    c_core_phone_init(0);
    const auto init = take_writes();
    EXPECT_EQ(values(init, START), (std::vector<uint16_t>{0, 0x84, 0x85}));
    const auto port = values(init, DAC);
    EXPECT_EQ(dac_words(port), (std::vector<uint16_t>{0x408, 0x647, 0x100}));
    EXPECT_EQ(port.front(), 0);
    EXPECT_EQ(port.back() & 0x10, 0x10);
}

TEST_F(Routing, SecondModelStageHasItsOwnSequenceAndABoundedWait)
{
    manage.comm->model = 1;
    c_core_phone_set_volume(128);
    EXPECT_TRUE(take_writes().empty());

    c_core_phone_init(0);
    std::vector<std::pair<uint32_t, uint16_t>> seq;
    for (const Write &x : take_writes())
        seq.push_back({x.addr, x.value});
    const std::vector<std::pair<uint32_t, uint16_t>> expected = {
        {START, 0},      {START, 0x84},   {START, 0x85},   {0x5F108, 0},    {0x5F10A, 0},    {0x5F100, 15},
        {0x5F100, 0},    {0x5F100, 0},    {0x5F100, 3},    {0x5F10C, 3},    {0x5F100, 31},   {0x5F102, 76},
        {0x5F104, 1},    {0x5F106, 0},    {0x5F108, 255},  {0x5F10A, 255},
    };
    EXPECT_EQ(seq, expected);

    set(0x5F110, 1);
    EXPECT_EQ(printed([] { EXPECT_EQ(kt6210_write_phone(0x5F100, 7), -1); }), "ERROR!:kt6210_write_phone() busy 0x5f100\n");
    EXPECT_TRUE(values(take_writes(), 0x5F100).empty());
}

} // namespace
