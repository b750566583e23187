// The MPEG unit's event record in the interval error check: the no-signal
// rule, the check items, the logs and the one-second status, on a
// generation-2 board whose event words the test writes as the interval
// reader does; the audio unit's record beside it; and the start-up recovery
// of the PID-select layout.

#include <gtest/gtest.h>

#include <sys/msg.h>

#include "QD_Error.h"
#include "mpeg_fixture.h"

namespace {

// The time lives as long as the process and is not set back between tests; each set-up moves it on
// by 1000 seconds, so no test starts within a second an earlier one used.
time_t fakeNow = 1750000000;
time_t fake_clock() { return fakeNow; }

const uint32_t DETECT_NO_SIGNAL = 0x1001, SYNC_LOSS = 0x8;

// Runs the error check against a zeroed error table, a private trap queue and a clock the tests
// move by hand. Slot S starts with a generation-2 board whose format is 0xDB00, but its signal
// does not count as present until signal_present() has run.
class MpegEvents : public MpegUnits {
protected:
    void SetUp() override
    {
        MpegUnits::SetUp();
        // The fixture's vector owns the table and manage holds only its address. It must be in
        // place before StatusErrorInit() runs below.
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        // A System V queue outlives the process that made it, so TearDown has to remove it
        // explicitly.
        manage.msgid_snmptrap = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_snmptrap, 0);
        // The clock is a global function pointer, kept here so that TearDown can put it back for
        // whatever runs next in this process.
        savedClock = StatusErrorClock;
        StatusErrorClock = fake_clock;
        fakeNow += 1000;
        StatusErrorInit();
        plug(S, BOARD_MPEG, BOARD_MPEG);
        seg().dat[S].device_version = 2;
        // 0xDB00 does not fit a signed 16-bit value, hence the cast; the tests compare it as the
        // unsigned word in the record.
        m_param[S].videoFormat.format = (int16_t)0xDB00;
    }
    void TearDown() override
    {
        StatusErrorClock = savedClock;
        msgctl(manage.msgid_snmptrap, IPC_RMID, nullptr);
        // The address is cleared before the second StatusErrorInit(), so that initialisation no
        // longer sees a table that goes away with the fixture.
        manage.shmaddr_err = nullptr;
        StatusErrorInit();
        MpegUnits::TearDown();
    }
    void level12(uint16_t w) { seg().dat[S].event.elem.level12 = w; }
    // One StatusErrorCheck() handles one record for every slot, so n passes stand for n records
    // with the event words unchanged.
    void pass(int n = 1)
    {
        for (int i = 0; i < n; i++)
            StatusErrorCheck();
    }
    uint32_t event() { return pErrorDetectCheck[S][0].event_mpeg.error.all; }
    // Passes until the signal counts as present.
    void signal_present() { pass(30); }

    std::vector<uint8_t> err;
    time_t (*savedClock)(void) = nullptr;
};

TEST_F(MpegEvents, TheSignalCountsOnlyAfterThirtyRecordsWithoutTheNoSignalBit)
{
    // Bit 0x0400 of level12 is the no-signal bit.
    level12(0x0400);
    pass();
    EXPECT_EQ(event(), DETECT_NO_SIGNAL);
    EXPECT_EQ(get_err_nosignal(S), 1);
    // This is a reference into the live table, so the format check further down sees the state
    // after later passes.
    const T_ERROR_DETECT &c = pErrorDetectCheck[S][0];
    EXPECT_EQ(c.error.bit.sdiSignal, 1);
    EXPECT_EQ(c.input.bit.ref, S);
    EXPECT_EQ(pErrorDetectLog[pErrorCount->logCount - 1].event_mpeg.error.all, DETECT_NO_SIGNAL);

    level12(0x0000);
    // Recovery is slow on purpose of the rule, loss is not: 29 records without the bit still leave
    // the slot without a signal and the 30th restores it, while a single record with the bit takes
    // it away again.
    pass(29);
    EXPECT_EQ(event(), DETECT_NO_SIGNAL) << "29 records without the bit";
    pass();
    EXPECT_EQ(event(), 0u) << "the 30th";
    EXPECT_EQ(get_err_nosignal(S), 0);
    EXPECT_EQ(c.videoFormat, 0xDB00);
    EXPECT_EQ(pErrorDetectLog[pErrorCount->logCount - 1].event_mpeg.error.all, 0u);

    level12(0x0400);
    pass();
    EXPECT_EQ(event(), DETECT_NO_SIGNAL) << "one record with the bit is enough";
}

// level12 bits -> the record's error word, with the check items on.
TEST_F(MpegEvents, EventBitsFollowTheLevel12WordAndTheCheckItems)
{
    // Without this the no-signal state would hide the bits under test.
    signal_present();
    const struct {
        uint16_t level12;
        uint32_t error;
    } cases[] = {
        {0x0003, SYNC_LOSS},   // sync loss masks the sync-byte error
        {0x0001, 1u << 2},     // sync byte
        {0x0004, 1u << 4},     // continuity
        {0x0040, 1u << 5},     // PAT
        {0x0800, 1u << 13},    // PCR
        {0x1000, 1u << 14},    // PCR accuracy
        {0x0300, 1u << 10 | 1u << 11},  // PTS, CAT
    };
    // The cases follow each other without a reset, and the whole word is compared, so a bit left
    // over from the case before fails too.
    for (const auto &c : cases) {
        level12(c.level12);
        pass();
        EXPECT_EQ(event(), c.error) << std::hex << c.level12;
    }
    // The check items count as on when 0. With the PAT item at 1, the word 0x0044 (PAT 0x0040 and
    // continuity 0x0004) yields only the continuity bit.
    mpeg_cfg(S).patError = 1;  // off
    level12(0x0044);
    pass();
    EXPECT_EQ(event(), 1u << 4) << "no PAT bit";
    seg().control[S].unknownFormat = 1;
    pass();
    EXPECT_EQ(event(), 1u << 4 | 2u);
    EXPECT_EQ(pErrorDetectCheck[S][0].videoFormat, 0x7C00);
    // level12 still holds 0x0044 here, without its own sync-loss bit. The loss reported by the
    // error read is enough, and it masks both the continuity and the unknown-format bit.
    m_param[S].error.level12.curr.sync_loss = 1;  // the last error read's sync loss
    pass();
    EXPECT_EQ(event(), SYNC_LOSS);
}

// While the unit cannot name the stream's video format, the entries of both
// logs carry the unknown code 0x7C00 in place of the format the unit last
// decoded; once it names it again, that format.
TEST_F(MpegEvents, AnUnknownFormatIsLoggedAsTheUnknownCode)
{
    signal_present();
    // The order matters: the format is known after signal_present(), so each step is a change and
    // therefore makes a log entry.
    const struct {
        uint16_t unknown, format;
    } steps[] = {{1, 0x7C00}, {0, 0xDB00}};
    for (const auto &s : steps) {
        // The count before the pass is the index of the entry the pass adds. The asserts on the
        // counts keep the reads below from looking at an entry that was not written.
        const uint16_t log0 = pErrorCount->logCount, snmp0 = pErrorCountSnmp->logCount;
        seg().control[S].unknownFormat = s.unknown;
        pass();
        ASSERT_EQ(pErrorCount->logCount, log0 + 1) << s.unknown;
        ASSERT_EQ(pErrorCountSnmp->logCount, snmp0 + 1) << s.unknown;
        EXPECT_EQ(pErrorDetectLog[log0].videoFormat, s.format) << s.unknown;
        EXPECT_EQ(pErrorDetectLogSnmp[snmp0].videoFormat, s.format) << s.unknown;
        EXPECT_EQ(pErrorDetectLog[log0].event_mpeg.error.bit.unknown, s.unknown);
    }
}

TEST_F(MpegEvents, LosingTheStreamLogsTheEventButNotTheFormatChange)
{
    signal_present();
    const uint16_t log0 = pErrorCount->logCount, snmp0 = pErrorCountSnmp->logCount;
    level12(0x0400);
    pass();
    EXPECT_EQ(pErrorCount->logCount, log0 + 1);
    EXPECT_EQ(pErrorCountSnmp->logCount, snmp0 + 1);
    // With the signal already gone, the format falling to 0 adds nothing to the event log, while
    // the SNMP ring gets a second entry.
    m_param[S].videoFormat.format = 0;  // the slot reset that follows
    pass();
    EXPECT_EQ(pErrorCount->logCount, log0 + 1) << "no format change in the event log";
    EXPECT_EQ(pErrorCountSnmp->logCount, snmp0 + 2) << "the SNMP ring takes it";
    EXPECT_EQ(pErrorDetectLogSnmp[snmp0 + 1].videoFormat, 0);
}

TEST_F(MpegEvents, TheSecondsStatusIsAnEventOtherThanTheUnknownFormat)
{
    // Window 2 shows slot S, which is why the status page is looked up at index 2 at the end.
    last_mem->lstPresetData[2].pstDisplay.inputNo = S;
    signal_present();
    seg().control[S].unknownFormat = 1;
    // A second's status is read only after the clock has moved on and another pass has run; the
    // flag then tells what happened in the second just ended.
    fakeNow++;
    pass(2);
    fakeNow++;
    pass();
    EXPECT_EQ(pErrorDetect1s[S][0].statusFlag, 0) << "the unknown format alone";
    // The continuity error comes up within the current second, so its flag is expected after the
    // next step of the clock.
    level12(0x0004);
    pass();
    fakeNow++;
    pass();
    EXPECT_EQ(pErrorDetect1s[S][0].statusFlag, 1);
    EXPECT_EQ(pErrorDetectPrint[2].statusFlag, 1) << "the status page of the window showing the slot";
}

TEST_F(MpegEvents, OneBoardLosingItsStreamLeavesTheOtherAlone)
{
    const int T = 3;
    plug(T, BOARD_MPEG, BOARD_MPEG);
    seg().dat[T].device_version = 2;
    // These passes bring up both boards. Only S gets the no-signal bit afterwards, so a count
    // shared between slots would show up on T.
    signal_present();
    level12(0x0400);
    pass();
    EXPECT_EQ(get_err_nosignal(S), 1);
    EXPECT_EQ(get_err_nosignal(T), 0);
    EXPECT_EQ(pErrorDetectCheck[T][0].event_mpeg.error.all, 0u);
}

TEST_F(MpegEvents, AnOlderBoardHasNoRecord)
{
    // The no-signal bit below would start a record on a generation-2 board; with version 1 the
    // event words are not taken into account.
    seg().dat[S].device_version = 1;
    level12(0x0400);
    pass(3);
    EXPECT_EQ(pErrorCount->logCount, 0);
    EXPECT_EQ(get_err_nosignal(S), 0) << "its signal counts as present";
}

TEST_F(MpegEvents, AnAudioUnitOnItsOwnInputHasNoVideo)
{
    const int A = 2;
    plug(A, BOARD_AUDIO_LOUD, BOARD_AUDIO_LOUD);
    // A relSlot of -1 leaves the audio unit on its own input instead of another slot's.
    last_mem->lstConfigInput[A].pstAudConfig.relSlot = -1;
    pass();
    const T_ERROR_DETECT &c = pErrorDetectCheck[A][0];
    EXPECT_EQ(c.videoFormat, 0);
    EXPECT_EQ(c.error.bit.sdiSignal, 1);
    EXPECT_EQ(c.error.bit.sdiFormat, 1);
    EXPECT_EQ(c.input.bit.ref, A);
    // The MPEG board is still plugged in slot S and may log in the same pass, so the audio unit's
    // entry is searched for rather than expected at a fixed index.
    bool logged = false;
    for (int i = 0; i < pErrorCount->logCount; i++)
        logged = logged || pErrorDetectLog[i].input.bit.ref == A;
    EXPECT_TRUE(logged);
}

// ---- the start-up recovery of the PID-select layout -------------------------

TEST_F(MpegEvents, AnUnfinishedPidSelectModeGetsItsLayoutBack)
{
    T_MPEG_CONFIG &c = mpeg_cfg(0);
    // An errFreeze of 1 marks the mode as finished. The 7 is an arbitrary layout value that must
    // survive the call.
    c.errFreeze = 1;
    last_mem->lstPanel.displayMultiSel = 7;
    EXPECT_EQ(printed([] { c_core_act_mpeg_recovoery_param(); }), "");
    EXPECT_EQ(last_mem->lstPanel.displayMultiSel, 7) << "a finished mode changes nothing";

    c = {};
    c.errFreeze = 0;
    // Four different values show where each one ends up: up goes to displayMultiSel, lower to
    // displayMultiMode, left to the input of preset 3 and right to its mode. The 7 still in
    // displayMultiSel makes the restored 0 visible.
    c.errFreezeAreaUp = 0;
    c.errFreezeAreaLo = 1;
    c.errFreezeAreaLeft = 2;
    c.errFreezeAreaRight = 3;
    EXPECT_EQ(printed([] { c_core_act_mpeg_recovoery_param(); }),
              "[MPEG::SUB] c_core_act_mpeg_recovoery_param: !! MPEG RECOVERY.\n");
    // The recovery sets the flag back to finished itself, which is why the second call below
    // prints nothing.
    EXPECT_EQ(c.errFreeze, 1);
    EXPECT_EQ(last_mem->lstPanel.displayMultiSel, 0);
    EXPECT_EQ(last_mem->lstPanel.displayMultiMode, 1);
    EXPECT_EQ(last_mem->lstPresetData[3].pstDisplay.inputNo, 2);
    EXPECT_EQ(last_mem->lstPresetData[3].pstDisplay.mode, 3);
    EXPECT_EQ(printed([] { c_core_act_mpeg_recovoery_param(); }), "") << "once";
}

}  // namespace
