// The SDI input handlers: which ids reach the units, and the windows that
// the slot handlers act on.

#include "c_core_act.h"
#include "fake_units.h"

namespace {

class Handlers : public FakeUnits {
protected:
    void act(uint16_t id, short index, int16_t value = 0)
    {
        GUI_MSG_UNI u{};
        u.sht_par = value;
        interpret_act(id, index, &u);
    }
};

TEST_F(Handlers, FieldsAloneReachNoRegister)
{
    plug_sdi(0);
    show(0, 0, 0);
    for (uint16_t id = 257; id <= 354; id++)
        act(id, 0);
    for (uint16_t id = 451; id <= 456; id++)
        act(id, 0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(reads(), 0);
}

TEST_F(Handlers, ApplyingTheConfigurationOfA3gSlotRunsThe3gSequence)
{
    plug_3g(0);
    plug_sdi(1);
    show(0, 0, 0);
    show(1, 1, 0);
    // 476 on a slot without a 3G unit changes nothing.
    act(476, 1);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(manage.dual_link_change[1], 0);
    EXPECT_EQ(manage.display_change, 0);

    act(355, 1);
    take_writes();
    EXPECT_EQ(manage.dual_link_change[1], 1) << "the SDI slot is detected again";
    EXPECT_EQ(manage.display_change, 0) << "no 3G sequence on an SDI unit";
    EXPECT_EQ(manage.persist_reflesh, 0);

    act(355, 0);
    EXPECT_EQ(manage.display_change, 1) << "the 3G sequence masks the slot's windows";
    EXPECT_EQ(manage.persist_reflesh, 1);
    EXPECT_EQ(manage.dual_link_change[0], 1);
    EXPECT_FALSE(values(take_writes(), reg(0, 0x092)).empty()) << "the 3G crosspoints";
}

TEST_F(Handlers, SlotHandlersActOnTheWindowsShowingTheSlot)
{
    plug_sdi(0);
    plug_sdi(1);
    // Window 2 shows slot 1 on link B in eye mode; window 1 shows slot 0.
    show(1, 0, 0);
    show(2, 1, 1);
    last_mem->lstPresetData[1].pstDisplay.mode = 5;
    last_mem->lstPresetData[2].pstDisplay.mode = 5;
    cfg(1).linkType = 1;
    act(355, 1);
    const auto w = take_writes();
    // The same select that window 2's own eye select writes.
    Sdi2EyeSelSub(2, 1);
    const auto expected = values(take_writes(), reg(1, 0x004));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(values(w, reg(1, 0x004)).front(), expected.front());
    EXPECT_TRUE(values(w, reg(0, 0x004)).empty()) << "window 1's slot is not touched";
}

}  // namespace
