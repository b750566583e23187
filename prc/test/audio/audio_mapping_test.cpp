// The display-mode code of an audio window and what the settings push
// programs for it: display type, processor inputs, Lissajous quadrants,
// surround speakers and the meter settings in the unit's numbering.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "audio_fixture.h"

namespace {

using AudioMapping = AudioUnit;

// A register field of the unit after the call.
struct Field {
    uint32_t offset;
    // Bits outside mask are neither seeded nor compared. value must have no bit outside mask,
    // because the check is (written & mask) == value and a stray bit could not match.
    uint16_t mask, value;
};
struct MappingCase {
    const char *what;
    std::function<void(T_AUDIO &, T_AUDIO_CONFIG &)> setup;
    void (*push)(short window);
    std::vector<Field> fields;
};

TEST_F(AudioMapping, SettingsReachTheirRegisterFields)
{
    // Input numbers are packed two to a word, the even one in the low byte. With dispCh 1 the
    // numbers start at 8, so 0x028 takes 0x0908 and 0x02E takes 0x0F0E. An entry of 0x1A marks a
    // place in the loudness cases where no input is used.
    const MappingCase cases[] = {
        {"upper group, single Lissajous 3/4",
         [](T_AUDIO &a, T_AUDIO_CONFIG &) {
             a.dispCh = 1;
             a.dispMode8 = 0;
             a.lissaDisp = 0;
             a.audLisSglL = 3;
             a.audLisSglR = 4;
         },
         c_core_act_aud_sub_set_channel_mapping,
         {{0x028, 0xFFFF, 0x0908}, {0x02A, 0xFFFF, 0x0B0A}, {0x02C, 0xFFFF, 0x0D0C}, {0x02E, 0xFFFF, 0x0F0E},
          {0x040, 0x00FF, 0x34}, {0x026, 0x0010, 0x0010}}},
        {"decoder on, multiple Lissajous, L1 = 10",
         [](T_AUDIO &a, T_AUDIO_CONFIG &) {
             a.audDolby = 0;
             a.dispMode8 = 0;
             a.lissaDisp = 1;
             // 10 is written as channel 0, which makes the first pair 0x01 with right channel 1.
             // The second pair is 2/3, so the word at 0x040 is 0x2301. The pairs not set here keep
             // the fixture's settings.
             a.audLisMulL1 = 10;
             a.audLisMulR1 = 1;
         },
         c_core_act_aud_sub_set_channel_mapping,
         {{0x028, 0x1F1F, 0x1112}, {0x040, 0xFFFF, 0x2301}, {0x042, 0xFFFF, 0x6745}, {0x026, 0x0010, 0x0000}}},
        {"loudness, mono with L on input 2",
         [](T_AUDIO &a, T_AUDIO_CONFIG &c) {
             a.dispMode8 = 4;
             c.audLoudChModeMain = 0;
             c.audLoudChModeSub = 0;
             // In mono the left input serves both sides. Input 2 keeps its own number in the low
             // byte of 0x032, the other seven places take 0x1A, and the two low nibbles of 0x04C
             // both hold 2. The right input 5 shows up in none of the input words.
             c.audLoudLch = 2;
             c.audLoudRch = 5;
         },
         c_core_act_aud_sub_set_channel_mapping,
         {{0x030, 0xFFFF, 0x1A1A}, {0x032, 0xFFFF, 0x1A02}, {0x034, 0xFFFF, 0x1A1A}, {0x036, 0xFFFF, 0x1A1A},
          {0x04C, 0xFFFF, 0x0022}, {0x04E, 0xFFFF, 0x0000}, {0x558, 0xFF00, 0xC000}, {0x05A, 0x0300, 0x0200},
          {0x028, 0xFFFF, 0x0100}}},
        {"loudness, 5.1 with the sub pair, Rs not connected",
         [](T_AUDIO &a, T_AUDIO_CONFIG &c) {
             a.dispMode8 = 4;
             c.audLoudChModeMain = 2;
             c.audLoudChModeSub = 2;
             c.audLoudLch = 0;
             c.audLoudRch = 1;
             c.audLoudCch = 2;
             c.audLoudLFEch = 3;
             c.audLoudLsch = 4;
             // 8 is past the inputs 0 to 7 and stands for no connection. Nothing then uses input
             // 5, so 0x034 becomes 0x1A04. 0x04C holds left 0, right 1 and left surround 4 in its
             // low nibbles; the mask 0x0FFF leaves the top nibble unchecked.
             c.audLoudRsch = 8;
             c.audLoudRlch = 6;
             c.audLoudRrch = 7;
         },
         c_core_act_aud_sub_set_channel_mapping,
         {{0x030, 0xFFFF, 0x0100}, {0x032, 0xFFFF, 0x0302}, {0x034, 0xFFFF, 0x1A04}, {0x036, 0xFFFF, 0x0706},
          {0x04C, 0x0FFF, 0x0410}, {0x04E, 0xFFFF, 0x7632}}},
        {"dual layout, meter without the Dolby mix: level-only multiple display",
         [](T_AUDIO &a, T_AUDIO_CONFIG &) {
             last_mem->lstPanel.displayMultiSel = 0;
             last_mem->lstPanel.displayMultiMode = 0;
             a.dispMode8 = 3;
             a.lissaDisp = 1;
         },
         c_core_act_aud_sub_set_disp_mode, {{0x4C2, 0x00FF, 0}, {0x022, 0x0003, 2}, {0x022, 0x0004, 0}}},
        {"single layout, multiple Lissajous: its quadrant centres",
         [](T_AUDIO &a, T_AUDIO_CONFIG &) {
             // No panel field is set here, so this case depends on the fixture starting in the
             // single layout and on the loop restoring the panel after the dual case above.
             a.dispMode8 = 0;
             a.lissaDisp = 1;
         },
         c_core_act_aud_sub_set_disp_mode,
         {{0x4C2, 0x00FF, 15}, {0x022, 0x0003, 2}, {0x060, 0x03FF, 132}, {0x066, 0x03FF, 486}, {0x06C, 0x03FF, 386},
          {0x06E, 0x03FF, 182}}},
        {"quad layout, surround image", [](T_AUDIO &a, T_AUDIO_CONFIG &) {
             last_mem->lstPanel.displayMultiSel = 0;
             last_mem->lstPanel.displayMultiMode = 1;
             a.dispMode8 = 1;
         },
         c_core_act_aud_sub_set_disp_mode, {{0x022, 0x0003, 0}, {0x4C2, 0x00FF, 15}, {0x060, 0x03FF, 266}, {0x062, 0x03FF, 310}}},
        {"peak hold 11", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterPeak = 11; }, c_core_act_aud_sub_set_parameters,
         {{0x022, 0xF000, 0xF000}}},
        {"peak hold 12", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterPeak = 12; }, c_core_act_aud_sub_set_parameters,
         {{0x022, 0xF000, 0x1000}}},
        {"response 5 of the loudness unit", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterRes_A = 5; },
         c_core_act_aud_sub_set_parameters, {{0x022, 0x0700, 0x0300}, {0x022, 0x0060, 0x0040}}},
        {"response 4 of the loudness unit", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterRes_A = 4; },
         c_core_act_aud_sub_set_parameters, {{0x022, 0x0700, 0x0300}, {0x022, 0x0060, 0x0000}}},
        {"90 dB scale", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterDyna = 1; }, c_core_act_aud_sub_set_parameters,
         {{0x022, 0x0018, 0x0010}}},
        {"magnified scale", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.meterDyna = 2; }, c_core_act_aud_sub_set_parameters,
         {{0x022, 0x0018, 0x0008}}},
        {"gains 0: automatic gain on", [](T_AUDIO &a, T_AUDIO_CONFIG &) { a.lissaGain = a.imageGain = 0; },
         c_core_act_aud_sub_set_parameters, {{0x026, 0x0100, 0x0100}, {0x024, 0x0100, 0x0100}}},
        {"model 1, aspect 16:9: wave 2",
         [](T_AUDIO &, T_AUDIO_CONFIG &) {
             // The loop restores neither the model nor the aspect. Both cases therefore set the
             // two values themselves, and a case added below would start with model 0 and aspect
             // 2.
             manage.comm->model = 1;
             last_mem->lstSystem.aspect = 2;
         },
         c_core_act_aud_sub_set_parameters, {{0x024, 0xC000, 0x8000}}},
        {"model 0, aspect 16:9: wave 0",
         [](T_AUDIO &, T_AUDIO_CONFIG &) {
             manage.comm->model = 0;
             last_mem->lstSystem.aspect = 2;
         },
         c_core_act_aud_sub_set_parameters, {{0x024, 0xC000, 0x0000}}},
    };
    // Copies of the fixture's state, taken before the first case changes it, so that cases do not
    // inherit settings from each other through these three structures.
    const T_AUDIO start_audio = audio(0);
    const T_AUDIO_CONFIG start_config = config(SLOT);
    const T_PANEL start_panel = last_mem->lstPanel;
    for (const MappingCase &c : cases) {
        audio(0) = start_audio;
        config(SLOT) = start_config;
        last_mem->lstPanel = start_panel;
        // Every field starts from the opposite of what the case expects.
        for (const Field &f : c.fields)
            set(reg(SLOT, f.offset), (uint16_t)(~f.value & f.mask));
        c.setup(audio(0), config(SLOT));
        // Empties the write log, so that w holds what the push itself wrote.
        take_writes();
        c.push(0);
        const std::vector<Write> w = take_writes();
        for (const Field &f : c.fields) {
            const int v = last_value(w, f.offset);
            // last_value gives -1 for a register that was not written, a value no 16-bit register
            // can hold. ASSERT ends the whole test at this point, so the remaining cases do not
            // run.
            ASSERT_NE(v, -1) << c.what << ": nothing written to 0x" << std::hex << f.offset;
            EXPECT_EQ(v & f.mask, f.value) << c.what << ": register 0x" << std::hex << f.offset << " = 0x" << v;
        }
    }
}

TEST_F(AudioMapping, DisplayModeCodes)
{
    // noCh picks the mode field: 0 reads dispMode8, 1 reads dispMode16. In mode 2, displayMode
    // then chooses the page: 3 gives code 11 and 6 gives 14. Codes 15 to 17 need mixMode 1 with
    // the decoder on (audDolby 0 or 2); mixMode 2 falls back to code 0. A dispMode8 of 9 or a
    // displayMode of 9 also gives 0.
    struct {
        int16_t noCh, dispMode8, dispMode16, displayMode, lissaDisp, audDolby, mixMode;
        int code;
    } cases[] = {
        {0, 2, 0, 0, 0, 1, 0, 0},  {0, 2, 0, 7, 0, 1, 0, 0},  {0, 9, 0, 0, 0, 1, 0, 0},  {0, 0, 0, 0, 1, 1, 0, 1},
        {0, 3, 0, 0, 1, 1, 0, 1},  {0, 1, 0, 0, 0, 1, 0, 2},  {0, 0, 0, 0, 0, 1, 0, 3},  {0, 3, 0, 0, 0, 1, 0, 3},
        {1, 0, 1, 0, 0, 1, 0, 3},  {1, 0, 0, 0, 0, 1, 0, 4},  {1, 0, 1, 0, 1, 1, 0, 5},  {1, 0, 2, 0, 0, 1, 0, 6},
        {1, 0, 2, 7, 0, 1, 0, 6},  {1, 0, 5, 0, 0, 1, 0, 6},  {0, 2, 0, 1, 0, 1, 0, 7},  {1, 0, 2, 1, 0, 1, 0, 8},
        {0, 2, 0, 2, 0, 1, 0, 9},  {1, 0, 2, 2, 0, 1, 0, 10}, {0, 2, 0, 3, 0, 1, 0, 11}, {1, 0, 2, 4, 0, 1, 0, 12},
        {0, 2, 0, 5, 0, 1, 0, 13}, {0, 2, 0, 6, 0, 1, 0, 14}, {0, 0, 0, 0, 1, 0, 1, 15}, {0, 2, 0, 0, 0, 2, 1, 16},
        {0, 3, 0, 0, 1, 0, 1, 17}, {0, 4, 0, 0, 0, 1, 0, 18}, {0, 2, 0, 0, 0, 0, 2, 0},  {0, 2, 0, 9, 0, 1, 0, 0},
    };
    for (const auto &c : cases) {
        T_AUDIO &a = audio(0);
        a.noCh = c.noCh;
        a.dispMode8 = c.dispMode8;
        a.dispMode16 = c.dispMode16;
        a.displayMode = c.displayMode;
        a.lissaDisp = c.lissaDisp;
        a.audDolby = c.audDolby;
        a.mixMode = c.mixMode;
        EXPECT_EQ(c_core_act_aud_sub_current_disp_mode(0), c.code)
            << "noCh " << c.noCh << " dispMode8 " << c.dispMode8 << " dispMode16 " << c.dispMode16 << " displayMode "
            << c.displayMode << " lissaDisp " << c.lissaDisp << " audDolby " << c.audDolby << " mixMode " << c.mixMode;
    }
}

TEST_F(AudioMapping, MetadataPagesProgramTheStatusTypeAndNoChannelMapping)
{
    audio(0).dispMode8 = 2;
    for (int16_t page = 3; page <= 6; page++) {
        audio(0).displayMode = page;
        ASSERT_EQ(c_core_act_aud_sub_current_disp_mode(0), 8 + page);
        set(reg(SLOT, 0x022), 0x0000);
        take_writes();
        c_core_act_aud_sub_set_disp_mode(0);
        c_core_act_aud_sub_set_channel_mapping(0);
        const std::vector<Write> w = take_writes();
        EXPECT_EQ(last_value(w, 0x022) & 3, 3) << "page " << page;
        EXPECT_FALSE(wrote_between(w, 0x028, 0x036)) << "page " << page << ": processor inputs written";
        EXPECT_FALSE(wrote_between(w, 0x040, 0x046)) << "page " << page << ": Lissajous channels written";
        EXPECT_TRUE(wrote_between(w, 0x048, 0x04A)) << "page " << page << ": no surround speakers";
        // Comparing the whole list demands exactly one write to the meter enable register, with
        // value 0.
        EXPECT_EQ(values(w, 0x70404), (std::vector<uint16_t>{0})) << "page " << page << ": meter bars shown";
    }
}

TEST_F(AudioMapping, AWindowWithoutAnAudioUnitGetsNoPush)
{
    // Slot 2 gets a board that is not an audio unit and window 0 is switched to it. The stored
    // decoder setting must stay at 1 as well, so the calls leave the settings of such a window
    // alone.
    plug(2, BOARD_EYE, BOARD_EYE);
    show(0, 2);
    take_writes();
    act_aes_activate(0);
    act_aes_init_sub(0);
    c_core_act_aud_sub_set_parameters_dolby_d_drc(0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(audio(0).audDolby, 1);
}

TEST_F(AudioMapping, WithoutADolbyModuleTheDecoderIsSwitchedOffInTheStore)
{
    audio(0).audDolby = 0;
    audio(0).mixMode = 1;
    // A stored group of 3 must not reach the unit: with no module found, 0 is written to 0x052
    // while the decoder and mix settings are reset.
    audio(0).audDolbyGroup = 3;
    act_aes_activate(0);
    EXPECT_EQ(audio(0).audDolby, 1);
    EXPECT_EQ(audio(0).mixMode, 0);
    EXPECT_EQ(last_value(take_writes(), 0x052), 0) << "decoder input group";
}

}  // namespace
