// The Net-Q cue detector's set-up from a slot's settings: parameter 450
// writes the twelve registers in order, each field from its setting; a log
// clear forgets the remembered state and the alarms of every slot. The
// reader: one read per slot and refresh cycle, the status-Q log in its two
// modes, the check settings and the alarms.

#include <cstring>

#include "QD_Error.h"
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

// Slot 1 holds an SDI unit, window 0 shows it; the log was just cleared,
// the ring is empty and logs in overwrite mode.
class QvbReader : public Qvb {
protected:
    void SetUp() override
    {
        Qvb::SetUp();
        // The same window twice starts the refresh cycle afresh.
        GetQvbDataRead(0);
        GetQvbDataRead(0);
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        memset(flagAncPkt1_B39, 0, sizeof flagAncPkt1_B39);
        for (int s = 0; s < 4; s++)
            for (int l = 0; l < 2; l++)
                snprintf(t().tErrorDetectCheck[s][l].time, 32, "12:00:0%d %c", s, "AB"[l]);
        QvbLogClear();
        show(0, 1);
        take_writes();
    }
    void TearDown() override
    {
        manage.shmaddr_err = nullptr;
        Qvb::TearDown();
    }
    T_ERROR_TABLE &t() { return *reinterpret_cast<T_ERROR_TABLE *>(err.data()); }
    T_ERROR_COUNT &count() { return t().tErrorCount[0]; }
    T_STATUS_SDI &window0() { return last_mem->lstPresetData[0].pstStatSdi; }
    // One refresh of window w; the register reads it made.
    int pass(short w)
    {
        const int before = reads();
        GetQvbDataRead(w);
        return reads() - before;
    }
    // The detector's error words of slot 1.
    void results(uint16_t a1, uint16_t a2, uint16_t b1, uint16_t b2, uint16_t c)
    {
        for (auto [addr, v] : {std::pair{0xC028, a1}, {0xC02A, a2}, {0xC038, b1}, {0xC03A, b2}, {0xC040, c}})
            set(reg(1, addr), v);
    }
    void packets(uint16_t a, uint16_t b)
    {
        flagAncPkt1_B39[1][0] = a;
        flagAncPkt1_B39[1][1] = b;
    }
    // The channels of the records logged since `from`.
    std::vector<int> logged(unsigned from = 0)
    {
        std::vector<int> ch;
        for (unsigned i = from; i < count().netStatusQ_Count; i++)
            ch.push_back(t().tQvbErrorLog[i].ch);
        return ch;
    }
    std::vector<uint8_t> err;
};

TEST_F(QvbReader, EachChangeOfALinkOrTheComparisonIsLoggedOnce)
{
    // The first pass after the clear: one record per monitored link; without
    // packets the comparison sees no change.
    t().tQvbErrorLog[0].logSignalB = 5;
    EXPECT_EQ(pass(0), 19);
    EXPECT_EQ(logged(), (std::vector<int>{0, 1}));
    EXPECT_EQ(count().netStatusQ_Pt, 2);
    const T_QVB_ERROR_DETECT &a = t().tQvbErrorLog[0];
    EXPECT_EQ(a.slot, 1);
    EXPECT_STREQ(a.time, "12:00:01 A") << "the time of the window's link";
    EXPECT_EQ(a.logSignalA, 0);
    EXPECT_EQ(a.logPacketA, 0);
    EXPECT_EQ(a.logSignalB, 5) << "fields of the other channels keep the entry's old content";

    const struct {
        const char *what;
        uint16_t packetA, packetB, errorA2, errorC;
        bool noSignalB;
        std::vector<int> channels;
    } passes[] = {
        {"nothing changed", 0, 0, 0, 0, false, {}},
        {"an error word without a packet is not compared", 0, 0, 0x2000, 0x0400, false, {}},
        {"packets on both links: the comparison starts", 0x40, 0x40, 0x2000, 0x0400, false, {0, 1, 2}},
        {"an error word of link A", 0x40, 0x40, 0x2001, 0x0400, false, {0}},
        {"a comparison error", 0x40, 0x40, 0x2001, 0x0401, false, {2}},
        {"link B loses its signal", 0x40, 0x40, 0x2001, 0x0401, true, {1, 2}},
        {"no signal: its comparison error is not compared", 0x40, 0x40, 0x2001, 0x0000, true, {}},
    };
    for (const auto &p : passes) {
        const unsigned from = count().netStatusQ_Count;
        packets(p.packetA, p.packetB);
        results(0, p.errorA2, 0, 0, p.errorC);
        t().tErrorDetect1s[1][1].error.bit.sdiSignal = p.noSignalB;
        pass(0);
        EXPECT_EQ(logged(from), p.channels) << p.what;
    }
    const T_QVB_ERROR_DETECT &c = t().tQvbErrorLog[count().netStatusQ_Count - 1];
    EXPECT_EQ(c.ch, 2);
    EXPECT_EQ(c.logSignalC, 1);
    EXPECT_EQ(t().tBakQvbErrorLog[1].qvbErrorA_2, 0x2001);
    EXPECT_EQ(t().tBakQvbErrorLog[1].logSignalB, 1);

    // Link A not monitored: neither link A nor the comparison is logged.
    QvbLogClear();
    cfg(1).netQ_ChkChannel[0] = 1;
    const unsigned from = count().netStatusQ_Count;
    pass(0);
    EXPECT_EQ(logged(from), std::vector<int>{1});
}

TEST_F(QvbReader, ASlotShownInSeveralWindowsIsReadByItsLowestWindowOnly)
{
    plug_sdi(2);
    show(1, 2);
    show(2, 1);  // window 0's slot
    show(3, -1); // no input
    // Two cycles, then window 0 alone refreshed twice in a row.
    const int expect[][2] = {{0, 19}, {1, 19}, {2, 0}, {3, 0}, {0, 19}, {1, 19}, {2, 0}, {3, 0}, {0, 19}, {0, 19}};
    for (const auto &e : expect)
        EXPECT_EQ(pass((short)e[0]), e[1]) << "window " << e[0];
    EXPECT_EQ(logged(), (std::vector<int>{0, 1, 0, 1})) << "slots 1 and 2, once each";
    EXPECT_EQ(t().tQvbErrorLog[2].slot, 2);

    // Window 0 no longer shows slot 1: window 2 reads it.
    show(0, 2);
    EXPECT_EQ(pass(0), 19);
    EXPECT_EQ(pass(2), 19);
}

// Only link A is monitored: every first pass after a clear appends one record.
TEST_F(QvbReader, TheLogStopsOrOverwritesWhenFull)
{
    cfg(1).netQ_ChkChannel[1] = cfg(1).netQ_ChkChannel[2] = 1;
    const int NONE = -1;
    const struct {
        const char *what;
        int16_t log, mode;
        uint16_t count, pt;
        int written;  // index of the record, or NONE
        uint16_t countAfter, ptAfter;
    } cases[] = {
        {"stop: the last free entry", 0, 1, 4999, 4999, 4999, 5000, 5000},
        {"stop: full", 0, 1, 5000, 5000, NONE, 5000, 5000},
        {"overwrite: the last entry, then back to 0", 0, 0, 4999, 4999, 4999, 0, 5000},
        {"overwrite: the 5001st record", 0, 0, 0, 5000, 0, 1, 5000},
        {"filled in stop mode, then overwrite", 0, 0, 5000, 5000, 0, 1, 5000},
        {"another mode logs nothing", 0, 2, 10, 10, NONE, 10, 10},
        {"the log stopped", 1, 0, 10, 10, NONE, 10, 10},
    };
    for (const auto &c : cases) {
        QvbLogClear();
        window0().qlogLog = c.log;
        window0().qlogMode = c.mode;
        count().netStatusQ_Count = c.count;
        count().netStatusQ_Pt = c.pt;
        for (T_QVB_ERROR_DETECT &e : t().tQvbErrorLog)
            e.slot = 7;
        pass(0);
        EXPECT_EQ(count().netStatusQ_Count, c.countAfter) << c.what;
        EXPECT_EQ(count().netStatusQ_Pt, c.ptAfter) << c.what;
        if (c.written != NONE) {
            EXPECT_EQ(t().tQvbErrorLog[c.written].slot, 1) << c.what;
        }
        int written = 0;
        for (const T_QVB_ERROR_DETECT &e : t().tQvbErrorLog)
            written += e.slot != 7;
        EXPECT_EQ(written, c.written == NONE ? 0 : 1) << c.what;
        EXPECT_EQ(t().tBakQvbErrorLog[1].logSignalA, c.written == NONE ? 0x7FFF : 0)
            << c.what << ": the remembered state follows the log";
        EXPECT_EQ(t().tBakQvbErrorLog[0].logSignalA, 0x7FFF) << c.what << ": nothing past the ring";
    }
}

TEST_F(QvbReader, ACheckSetToOffClearsItsErrorBits)
{
    int16_t(T_SDI_CONFIG::*const checks[])[3] = {
        &T_SDI_CONFIG::netQ_ErrorChkDc,       &T_SDI_CONFIG::netQ_ErrorChkLine,     &T_SDI_CONFIG::netQ_ErrorChkError,
        &T_SDI_CONFIG::netQ_ErrorChkContinuity, &T_SDI_CONFIG::netQ_ErrorChkStation, &T_SDI_CONFIG::netQ_ErrorChkDateTime,
        &T_SDI_CONFIG::netQ_ErrorChkVideo,    &T_SDI_CONFIG::netQ_ErrorChkAudio,    &T_SDI_CONFIG::netQ_ErrorChkQ,
        &T_SDI_CONFIG::netQ_ErrorChkStatus,   &T_SDI_CONFIG::netQ_ErrorChkEcc,      &T_SDI_CONFIG::netQ_ErrorChkCs,
    };
    const struct {
        int check, entry;
        uint16_t a1, a2, b1, b2, c;  // logged from all bits set
    } cases[] = {
        {-1, 0, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x7FF},  // every check on
        {0, 0, 0x1, 0xFFFF, 0x3, 0xFFFF, 0x7FF},   // DC, link A
        {1, 1, 0x3, 0xFFFF, 0x2, 0xFFFF, 0x7FF},   // line, link B
        {2, 0, 0x3, 0x7FFF, 0x3, 0xFFFF, 0x7FF},   // correction
        {3, 1, 0x3, 0xFFFF, 0x3, 0xBFFF, 0x7FF},   // continuity
        {4, 2, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x3FF},   // station code
        {5, 2, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x5FF},   // date and time
        {6, 0, 0x3, 0xC1FF, 0x3, 0xFFFF, 0x7FF},   // video
        {7, 1, 0x3, 0xFFFF, 0x3, 0xFE0F, 0x7FF},   // audio, link B
        {7, 2, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x61F},   // audio, comparison
        {8, 0, 0x3, 0xFFF3, 0x3, 0xFFFF, 0x7FF},   // Q, link A
        {8, 2, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x7E7},   // Q, comparison
        {9, 2, 0x3, 0xFFFF, 0x3, 0xFFFF, 0x7F8},   // status signals
        {10, 0, 0x3, 0xFFFD, 0x3, 0xFFFF, 0x7FF},  // ECC
        {11, 1, 0x3, 0xFFFF, 0x3, 0xFFFE, 0x7FF},  // CS
    };
    packets(0x40, 0x40);
    results(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    for (const auto &c : cases) {
        for (auto m : checks)
            for (int k = 0; k < 3; k++)
                (cfg(1).*m)[k] = 0;
        if (c.check >= 0)
            (cfg(1).*checks[c.check])[c.entry] = 1;
        QvbLogClear();
        count().netStatusQ_Count = count().netStatusQ_Pt = 0;
        pass(0);
        ASSERT_EQ(logged(), (std::vector<int>{0, 1, 2})) << c.check;
        const T_QVB_ERROR_DETECT *r = t().tQvbErrorLog;
        EXPECT_EQ(r[0].qvbErrorA_1, c.a1) << c.check;
        EXPECT_EQ(r[0].qvbErrorA_2, c.a2) << c.check;
        EXPECT_EQ(r[1].qvbErrorB_1, c.b1) << c.check;
        EXPECT_EQ(r[1].qvbErrorB_2, c.b2) << c.check;
        EXPECT_EQ(r[2].qvbErrorC, c.c) << c.check;
    }
}

TEST_F(QvbReader, AlarmsHoldUntilTheAlarmOutputTakesThem)
{
    const struct {
        const char *what;
        uint16_t packetA, packetB, errorB2, errorC;
        bool noSignalA;
        int16_t checkA;
        unsigned char alarm[3];
        bool taken;  // the alarm output takes the latched alarms after the pass
    } passes[] = {
        {"signal without packets: both links", 0, 0, 0, 0, false, 0, {1, 1, 0}, false},
        {"packets, no errors: latched", 0x40, 0x40, 0, 0, false, 0, {1, 1, 0}, true},
        {"packets, no errors: taken", 0x40, 0x40, 0, 0, false, 0, {0, 0, 0}, true},
        {"a comparison error", 0x40, 0x40, 0, 1, false, 0, {0, 0, 1}, true},
        {"a link B error", 0x40, 0x40, 4, 0, false, 0, {0, 1, 0}, true},
        {"no signal on A: neither link A nor the comparison", 0x40, 0x40, 0, 1, true, 0, {0, 0, 0}, true},
        {"link A not monitored: neither", 0, 0x40, 0, 1, false, 1, {0, 0, 0}, true},
    };
    for (const auto &p : passes) {
        packets(p.packetA, p.packetB);
        results(0, 0, 0, p.errorB2, p.errorC);
        t().tErrorDetect1s[1][0].error.bit.sdiSignal = p.noSignalA;
        cfg(1).netQ_ChkChannel[0] = p.checkA;
        pass(0);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(qvbAlarm[1][k], p.alarm[k]) << p.what << ", cue " << k;
            EXPECT_EQ(qvbAlarmFlag[1][k], p.alarm[k] ? 255 : 0) << p.what << ", cue " << k;
        }
        if (p.taken)
            for (auto &f : qvbAlarmFlag[1])
                f = 0;
    }
    // A skipped refresh changes no alarm.
    show(2, 1);
    qvbAlarm[1][0] = 7;
    EXPECT_EQ(pass(2), 0);
    EXPECT_EQ(qvbAlarm[1][0], 7);
}

} // namespace
