// Register access of the SDI units: which slots are reached, the bus
// addresses, the failure messages and the strobe sequence.

#include "fake_units.h"

namespace {

using Access = FakeUnits;

TEST_F(Access, OnlySlotsHoldingAnSdiUnitAreReached)
{
    plug_sdi(0);
    plug_3g(1);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    plug(3, BOARD_EYE, BOARD_EYE);
    set(reg(0, 0x082), 0x0001);
    set(reg(1, 0x082), 0x0005);
    set(reg(2, 0x082), 0x7777);
    // Window 0 shows slot 1, window 1 no slot and window 2 the audio unit in slot 2, so the calls
    // by window below must go through the window's inputNo to find their unit.
    show(0, 1);
    show(1, -1);
    show(2, 2);
    struct Case {
        short slot;
        uint16_t read;
        bool written;
    };
    // Slot 2's register holds 0x7777, so a read that wrongly got through would show that value
    // instead of 0. Slots -1 and 7 were never plugged.
    const Case cases[] = {{0, 0x0001, true}, {1, 0x0005, true}, {2, 0, false}, {3, 0, false}, {-1, 0, false}, {7, 0, false}};
    const std::string out = printed([&] {
        for (const Case &c : cases) {
            EXPECT_EQ(SdiDataReadInput(0x082, c.slot), c.read) << c.slot;
            EXPECT_EQ(SdiDataWriteInput(0x004, 0x011C, c.slot), 0) << c.slot;
            // Taking the writes also empties the list, so each case counts its own write only.
            const auto w = take_writes();
            EXPECT_EQ(w.size(), c.written ? 1u : 0u) << c.slot;
            if (c.written) {
                EXPECT_EQ(w[0], (Write{reg(c.slot, 0x004), 0x011C}));
            }
        }
        // By window: window 0 shows the 3G unit, window 1 nothing, window 2 an audio unit.
        EXPECT_EQ(SdiDataRead(0x082, 0), 0x0005);
        EXPECT_EQ(SdiDataRead(0x082, 1), 0);
        EXPECT_EQ(SdiDataRead(0x082, 2), 0);
        EXPECT_EQ(SdiDataRead(0x082, 9), 0);
        SdiDataWrite(0x014, 0x4321, 0);
        SdiDataWrite(0x014, 0x4321, 1);
        SdiDataWrite(0x014, 0x4321, 2);
        EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(1, 0x014), 0x4321}}));
    });
    EXPECT_EQ(out, "") << "a skipped slot prints nothing";
    // The three are slot 0, slot 1 and window 0, which leads to slot 1 again.
    EXPECT_EQ(reads(), 3) << "only the SDI units were read";
}

TEST_F(Access, FailedTransfersPrintTheirMessageAndReadZero)
{
    plug_sdi(1);
    set(reg(1, 0x004), 0x0ABC);
    set(reg(1, 0x10046), 0x03BE);
    // Only one read is dropped: the fake erases the entry as it meets it, so the repeat further
    // down is answered.
    leave_unanswered(reg(1, 0x004));
    // The register holds 0x0ABC, so the 0 comes from the failure and not from the unit.
    std::string out = printed([&] { EXPECT_EQ(SdiDataReadInput(0x004, 1), 0); });
    EXPECT_NE(out.find("ERROR!:SDI READ 0x4\n"), std::string::npos) << out;
    // The next read gets its own value.
    EXPECT_EQ(SdiDataReadInput(0x004, 1), 0x0ABC);

    leave_unanswered(reg(1, 0x10046));
    out = printed([&] { EXPECT_EQ(GetGamutRead(0x10046, 1), 0); });
    // This message gives the bus address, 0xC0000 + 0x10046 = 0xD0046, where the one above gives
    // the bare offset 0x4.
    EXPECT_NE(out.find("ERROR!:SDI READ 0xd0046\n"), std::string::npos) << out;
    EXPECT_EQ(GetGamutRead(0x10046, 1), 0x03BE);

    leave_unanswered(reg(1, 0x7004));
    out = printed([&] { EXPECT_EQ(p_cal_recive(1, 0x7004, 0), 0); });
    EXPECT_EQ(out.find("ERROR!"), std::string::npos) << "the calibration read prints nothing: " << out;

    // A write that cannot be sent.
    const int q = manage.msgid_usbio;
    // With no valid queue id the send itself fails, so no time-out is involved. The id must be
    // back before tear-down, which wakes the fake through this queue.
    manage.msgid_usbio = -1;
    out = printed([&] {
        EXPECT_EQ(SdiDataWriteInput(0x004, 1, 1), -1);
        EXPECT_EQ(PutGamutWrite(0x10046, 1, 1), -1);
        EXPECT_EQ(p_cal_send(1, 0x7000, 1), -1);
    });
    manage.msgid_usbio = q;
    EXPECT_NE(out.find("ERROR!:SDI2 WRITE 0xc0004\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR!:SDI WRITE 0xd0046\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("0x7000"), std::string::npos) << out;
}

TEST_F(Access, SlotBasesAndTheStrobeSequence)
{
    // Slots 0 to 3 step by 0x40000 from 0x80000; 4 and -1 get slot 3's base.
    const int bases[][2] = {{0, 0x80000}, {1, 0xC0000}, {2, 0x100000}, {3, 0x140000}, {4, 0x140000}, {-1, 0x140000}};
    for (const auto &b : bases)
        EXPECT_EQ(GetSlotInputNo((short)b[0]), b[1]) << b[0];

    plug_3g(2);
    // Strobe bits already in the code are cleared first.
    EXPECT_EQ(SdiDataWriteStrobe(0x092, 0x3B, 2), 0);
    // 0x3B loses bits 0x30 and leaves 0x0B; then 0x20 is raised and dropped, and 0x10 after it,
    // with the code bits held throughout.
    EXPECT_EQ(values(take_writes(), reg(2, 0x092)), (std::vector<uint16_t>{0x0B, 0x2B, 0x0B, 0x1B, 0x0B}));
    const int q = manage.msgid_usbio;
    manage.msgid_usbio = -1;
    // A failed strobe returns 1, not the -1 of the single writes; the capture here just keeps its
    // messages out of the test output.
    printed([&] { EXPECT_EQ(SdiDataWriteStrobe(0x092, 0x0B, 2), 1); });
    manage.msgid_usbio = q;
}

}  // namespace
