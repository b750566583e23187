// Which unit sits in a slot, which slot a window shows and which digital
// audio unit serves a window.

#include <gtest/gtest.h>

#include "c_core_act2_aud.h"
#include "c_core_act3_eye_sub1.h"
#include "core_fixture.h"

namespace {

// Works on the shared memory tables alone: the tests fill in slots and windows and then ask the
// lookup functions.
class BoardIdentity : public CoreMemory {
protected:
    // The configured and the detected id live in separate tables, so a test can make them differ.
    // A second call for the same slot replaces the unit.
    void plug(int s, int16_t configured, int16_t detected)
    {
        last_mem->lstBoadId.idSlot[s] = configured;
        last_mem->lstRealBoadId.idSlot[s] = detected;
    }
    // An input of -1 means that the window shows no slot.
    void show(int w, int16_t s) { last_mem->lstPresetData[w].pstDisplay.inputNo = s; }
};

TEST_F(BoardIdentity, InputQueriesSeeOnlyTheInputSlotsAndTheConfiguredType)
{
    // The low byte of a configured id is the type and the high byte the version, so 0x0204 must
    // answer as BOARD_EYE.
    plug(4, 0x0102, 0x0102);              // DVI-I output unit, version 1
    plug(0, 0x0101, BOARD_3G_SDI);        // 3G-SDI unit
    plug(1, 0x0204, BOARD_3G_EYE);        // 3G eye unit
    plug(2, BOARD_CS, BOARD_CS2);         // later composite unit
    // Slot 4 is occupied, yet this query answers 0 there because it covers the input slots; the
    // _all variant below finds the unit.
    EXPECT_EQ(c_core_act_aud_get_id(4), 0);
    EXPECT_EQ(c_core_act_aud_get_id(5), 0);
    EXPECT_EQ(c_core_act_aud_get_id_all(4), BOARD_DVI);
    EXPECT_EQ(GetGeneralIdSub(4), BOARD_DVI);
    EXPECT_EQ(c_core_act_aud_get_id(-1), BOARD_NONE);
    EXPECT_EQ(c_core_act_aud_get_id(7), 0);
    const struct {
        int slot;
        short configured, detected;
    } units[] = {{0, BOARD_SDI, BOARD_3G_SDI}, {1, BOARD_EYE, BOARD_3G_EYE}, {2, BOARD_CS, BOARD_CS2}};
    for (const auto &u : units) {
        EXPECT_EQ(c_core_act_aud_get_id(u.slot), u.configured) << u.slot;
        EXPECT_EQ(GetIdSub(u.slot), u.detected) << u.slot;
    }
    EXPECT_EQ(GetIdSub(-1), BOARD_NONE);
    EXPECT_EQ(GetIdSub(6), 0);
    EXPECT_EQ(GetRealIdSearchInputSlot(BOARD_3G_EYE), 1);
    // No slot has this type detected, and the miss is answered with 0, which is also the number of
    // slot 0. GetGeneralIdSlot searches the configured types and answers a miss with -1.
    EXPECT_EQ(GetRealIdSearchInputSlot(BOARD_EYE), 0);
    EXPECT_EQ(GetGeneralIdSlot(BOARD_EYE), 1);
    EXPECT_EQ(GetGeneralIdSlot(BOARD_MPEG), -1);
}

// The window's own slot decides whether it is served at all, then the lowest audio unit is taken:
// a window showing the audio unit in slot 2 still gets slot 1.
TEST_F(BoardIdentity, TheLowestAudioUnitServesEverySdiMpegAndAudioWindow)
{
    plug(0, BOARD_SDI, BOARD_SDI);
    plug(1, BOARD_AUDIO, BOARD_AUDIO);
    plug(2, BOARD_AUDIO_LOUD, BOARD_AUDIO_LOUD);
    plug(3, BOARD_CS, BOARD_CS);
    const struct {
        int16_t shown;
        short unit;
    } cases[] = {{2, 1}, {1, 1}, {0, 1}, {3, -1}, {-1, -1}};
    for (const auto &c : cases) {
        show(0, c.shown);
        EXPECT_EQ(c_core_act_aud_conv_window_to_slot(0), c.unit) << "window showing slot " << c.shown;
    }
    // The unit in slot 2 remains as an audio unit, so the -1 comes from what the window shows.
    plug(1, BOARD_EYE, BOARD_EYE);
    show(0, 1);
    EXPECT_EQ(c_core_act_aud_conv_window_to_slot(0), -1) << "an eye window has no audio unit";
    plug(2, BOARD_MPEG, BOARD_MPEG);
    show(0, 0);
    EXPECT_EQ(c_core_act_aud_conv_window_to_slot(0), -1) << "no audio unit fitted";
}

// Window 1 is not set here and counts as having no input. The answer 4 is one past the last
// window, 3, and means that none shows the slot.
TEST_F(BoardIdentity, SlotToWindowFindsTheFirstWindowShowingIt)
{
    show(0, 2);
    show(2, 1);
    show(3, 1);
    EXPECT_EQ(c_core_act_aud_conv_slot_to_window(1), 2);
    EXPECT_EQ(c_core_act_aud_conv_slot_to_window(-1), 1) << "the first window without input";
    EXPECT_EQ(c_core_act_aud_conv_slot_to_window(3), 4);
}

TEST_F(BoardIdentity, ThreeGSignalClassOfAWindowsLink)
{
    plug(0, BOARD_SDI, BOARD_3G_SDI);
    show(0, 0);
    // Selects the second channel, which is why the loop fills index 1 of the format and lock
    // tables.
    last_mem->lstPresetData[0].pstWfm.inputCh = 1;
    const struct {
        int16_t linkFormat;
        uint16_t ft, lock;
        short cls;
    } cases[] = {
        {0, 0x201, 0, 1}, {0, 0x202, 0, 1}, {0, 0x001, 0, 2}, {1, 0x001, 0, 2}, {2, 0x201, 0, 2},
        {3, 0x001, 0, 3}, {4, 0x201, 0, 3}, {5, 0x001, 0, 0}, {3, 0x001, 1, 0}, {0, 0x201, 1, 0},
    };
    // With linkFormat 0 the detected format decides: 0x201 gives class 1 and 0x001 gives class 2.
    // Settings 1 to 4 override it, so 0x201 under setting 2 gives class 2. A nonzero lock entry
    // gives 0 in both rows that set it.
    for (const auto &c : cases) {
        last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = c.linkFormat;
        manage.ft_slot_ch[0][1] = c.ft;
        manage.lk_slot_ch[0][1] = c.lock;
        EXPECT_EQ(chk_3g_sdi_fmt(0), c.cls) << c.linkFormat << " " << std::hex << c.ft << " lock " << c.lock;
    }
    show(0, -1);
    EXPECT_EQ(chk_3g_sdi_fmt(0), 0);
}

}  // namespace
