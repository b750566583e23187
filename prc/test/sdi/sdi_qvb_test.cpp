// The Net-Q cue detector's set-up from a slot's settings: parameter 450
// writes the twelve registers in order, each field from its setting; a log
// clear forgets the remembered state and the alarms of every slot.

#include <cstring>

#include "c_core_act1_sdi_qvb.h"
#include "error_table.h"
#include "fake_units.h"

int act_sdi_cfg_q_counter_margin(short s, GUI_MSG_UNI *paramp);

namespace {

class Qvb : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        plug_sdi(1);
    }
    // The registers 0xC000-0xC01A of slot 1 written by 450, in order.
    std::vector<Write> setup_writes()
    {
        take_writes();
        act_sdi_cfg_q_counter_margin(1, nullptr);
        return take_writes();
    }
};

TEST_F(Qvb, Parameter450WritesTheTwelveSetupRegistersInOrder)
{
    T_SDI_CONFIG &c = cfg(1);
    // All on (0), status signals 0: each field kept to 4 bits gives 15.
    std::vector<Write> w = setup_writes();
    const std::vector<Write> all_on = {
        {reg(1, 0xC000), 0x8181}, {reg(1, 0xC002), 0x0000}, {reg(1, 0xC004), 0xFFFF}, {reg(1, 0xC006), 0xFFE0},
        {reg(1, 0xC008), 179},    {reg(1, 0xC00A), 179},    {reg(1, 0xC00C), 0x0000}, {reg(1, 0xC00E), 0x1F1F},
        {reg(1, 0xC012), 0x0000}, {reg(1, 0xC014), 179},    {reg(1, 0xC016), 0xFFF0}, {reg(1, 0xC01A), 0x0000},
    };
    EXPECT_EQ(w, all_on);

    c.netQ_VideoPayload = c.netQ_VideoAspect = 1;
    c.netQ_VideoPayloadDuration = 3;
    c.netQ_AudioModeDuration = 5;
    c.netQ_AudioMode[0] = 1;    // M: bit 14 of the first audio register
    c.netQ_AudioMode[17] = 1;   // 5_1: bit 13 of the second
    c.netQ_AudioModeUnused = 1; // no unused bit, no duration
    c.netQ_AudioDownMix[0] = 1; // 1_r2: bits 3 and 11
    c.netQ_VideoCountdown179 = 1;
    c.netQ_VideoMargin = 0x12;
    c.netQ_Q_Bit = 5;
    c.netQ_Q_CounterMargin = 0x1234;
    c.netQ_StatusSig[0] = 1;
    c.netQ_StatusSig[1] = 2;
    c.netQ_StatusSig[2] = 3;
    c.netQ_DurationError = 0x1FF;
    w = setup_writes();
    ASSERT_EQ(w.size(), 12u);
    const uint16_t expect[12] = {0x0202, 3 << 7, 0x3FFF, 0xDFE0, 0x0200 | 119, 179,
                                 0x0000, 0x1717, 0x5034, 179,    0x0120, 0x00FF};
    for (size_t i = 0; i < 12; i++)
        EXPECT_EQ(w[i].value, expect[i]) << std::hex << w[i].addr;

    // Another board in the slot: nothing written.
    plug(1, BOARD_AUDIO, BOARD_AUDIO);
    EXPECT_TRUE(setup_writes().empty());
}

TEST_F(Qvb, LogClearForgetsTheRememberedStateAndProgramsEverySdiSlot)
{
    std::vector<uint8_t> err(sizeof(T_ERROR_TABLE), 0);
    manage.shmaddr_err = err.data();
    T_ERROR_TABLE *t = reinterpret_cast<T_ERROR_TABLE *>(err.data());
    t->tQvbErrorLog[0].qvbErrorC = 7;
    qvbAlarmFlag[2][1] = 255;
    take_writes();
    QvbLogClear();
    for (int s = 0; s < 4; s++) {
        const T_QVB_ERROR_DETECT &b = t->tBakQvbErrorLog[s];
        EXPECT_EQ(b.logSignalA, 0x7FFF);
        EXPECT_EQ(b.logPacketB, 0x7FFF);
        EXPECT_EQ(b.qvbErrorB_2, 0x7FFF);
        EXPECT_EQ(b.qvbErrorC, 0x7FFF);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(qvbAlarm[s][k], 255);
            EXPECT_EQ(qvbAlarmFlag[s][k], 0);
        }
    }
    EXPECT_EQ(t->tQvbErrorLog[0].qvbErrorC, 7) << "the ring is not touched";
    const std::vector<Write> w = take_writes();
    ASSERT_EQ(w.size(), 12u) << "slot 1 only";
    EXPECT_EQ(w.front().addr, reg(1, 0xC000));
    manage.shmaddr_err = nullptr;
}

} // namespace
