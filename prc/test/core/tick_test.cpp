// The 16 ms tick: periods of the jobs, the eye settling timer, the composite
// decoder reset sequence, and the remote-panel connection watch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "c_core_act0_ctl_led.h"
#include "c_core_act4_cs.h"
#include "core_fixture.h"
#include "usbkey.h"

namespace {

class CoreState : public CoreMemory {
protected:
    void SetUp() override
    {
        CoreMemory::SetUp();
        for (int s = 0; s < 4; s++) {
            manage.adv7180reset[s] = ADV7180_RESET_IDLE;
            wk_adv7180rst[s] = {0, 0};
        }
        c_core_tick_counters_init();
        ctConnect = 2500;
        count_eye_4sec = 0;
    }
    void reset()
    {
        TearDown();
        SetUp();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; i++)
            c_core_tick();
    }
};

// Counts the runs of each job of the real table, with the real counters and thresholds.
int runs[16];
template <int N>
void count_run() { runs[N]++; }
void (*const counters[16])() = {count_run<0>, count_run<1>, count_run<2>, count_run<3>, count_run<4>,
                                 count_run<5>, count_run<6>, count_run<7>, count_run<8>, count_run<9>,
                                 count_run<10>, count_run<11>, count_run<12>, count_run<13>,
                                 count_run<14>, count_run<15>};

TEST_F(CoreState, EachPeriodicJobRunsAsOftenAsItsPeriodGives)
{
    ASSERT_LE(c_core_tick_job_count, 16);
    std::vector<TICK_JOB> jobs(c_core_tick_jobs, c_core_tick_jobs + c_core_tick_job_count);
    for (int i = 0; i < c_core_tick_job_count; i++)
        jobs[i].run = counters[i];

    // Expected runs after n ticks, by period in ticks; the 180 s job also runs on tick 1.
    auto expected = [](const TICK_JOB &job, int n) {
        if (!job.counter)
            return n;
        int period = job.threshold + 1;
        return job.counter == &count_180000ms ? 1 + (n - 1) / period : n / period;
    };
    for (int n : {1, 2, 3, 61, 62, 1874, 1875, 11250, 11251, 22500, 22501}) {
        c_core_tick_counters_init();
        memset(runs, 0, sizeof(runs));
        for (int t = 0; t < n; t++)
            c_core_tick_run(jobs.data(), (int)jobs.size());
        for (int i = 0; i < c_core_tick_job_count; i++)
            EXPECT_EQ(runs[i], expected(c_core_tick_jobs[i], n)) << "job " << i << " after " << n << " ticks";
    }
}

TEST_F(CoreState, PeriodsInTicksAreTheInstrumentsOnes)
{
    // 48, 112, 304 and 992 ms, 30 s and 180 s at 16 ms a tick.
    std::vector<uint32_t> periods;
    for (int i = 0; i < c_core_tick_job_count; i++)
        if (c_core_tick_jobs[i].counter)
            periods.push_back(c_core_tick_jobs[i].threshold + 1);
    EXPECT_EQ(periods, (std::vector<uint32_t>{3, 7, 19, 62, 1875, 11250}));
}

// The instrument's own list of the tick's jobs, in their order, with their
// periods in ticks (1: every tick).
TEST_F(CoreState, TheTickRunsTheInstrumentsJobsInTheirOrderAndPeriods)
{
    const struct {
        void (*run)(void);
        uint32_t *counter;
        uint32_t period;
    } list[] = {
        {tick_eye_timer, nullptr, 1},           {tick_48ms, &count_48ms, 3},
        {tick_112ms, &count_112ms, 7},          {tick_chart, nullptr, 1},
        {tick_304ms, &count_304ms, 19},         {tick_992ms, &count_992ms, 62},
        {tick_30s, &count_30000ms, 1875},       {tick_180s, &count_180000ms, 11250},
        {tick_para_remote, nullptr, 1},         {tick_adv7180_reset, nullptr, 1},
    };
    ASSERT_EQ(c_core_tick_job_count, (int)(sizeof(list) / sizeof(list[0])));
    for (int i = 0; i < c_core_tick_job_count; i++) {
        const TICK_JOB &job = c_core_tick_jobs[i];
        EXPECT_EQ(job.run, list[i].run) << "job " << i;
        EXPECT_EQ(job.counter, list[i].counter) << "job " << i;
        EXPECT_EQ(job.counter ? job.threshold + 1 : 1, list[i].period) << "job " << i;
    }
}

TEST_F(CoreState, EyeFlagRisesOnThe377thTickAfterAClearOnNewerEyeUnits)
{
    for (int type : {BOARD_EYE2, BOARD_3G_EYE}) {
        reset();
        last_mem->lstRealBoadId.idSlot[2] = type;
        manage.comm->eye_4sec_clear = 1;
        ticks(376);
        EXPECT_EQ(manage.comm->eye_4sec_flag, 0) << type;
        EXPECT_EQ(manage.comm->eye_4sec_clear, 0) << type;
        ticks(1);
        EXPECT_EQ(manage.comm->eye_4sec_flag, 1) << type;
    }
}

TEST_F(CoreState, FirstGenerationEyeUnitIsAlwaysSettledAndNoEyeUnitLeavesTheFlag)
{
    last_mem->lstRealBoadId.idSlot[0] = BOARD_EYE;
    ticks(1);
    EXPECT_EQ(manage.comm->eye_4sec_flag, 1);

    reset();
    ticks(500);
    EXPECT_EQ(manage.comm->eye_4sec_flag, 0);
}

TEST_F(CoreState, CompositeDecoderResetEndsAbout1_6SecondsAfterItsRequest)
{
    last_mem->lstBoadId.idSlot[1] = BOARD_CS;
    last_mem->lstBoadId.idSlot[3] = BOARD_SDI;
    manage.adv7180reset[1] = ADV7180_RESET_REQUEST;
    manage.adv7180reset[3] = ADV7180_RESET_REQUEST;  // not a composite unit: never served

    ticks(1);
    EXPECT_EQ(wk_adv7180rst[1].flag, 1);
    ticks(100);
    EXPECT_EQ(manage.adv7180reset[1], ADV7180_RESET_REQUEST);
    ticks(1);
    EXPECT_EQ(manage.adv7180reset[1], ADV7180_RESET_IDLE);
    EXPECT_EQ(wk_adv7180rst[1].flag, 0);
    EXPECT_EQ(csInitMode, 0);
    EXPECT_EQ(manage.adv7180reset[3], ADV7180_RESET_REQUEST);
}

TEST_F(CoreState, TheLoudnessChartHeldBitIsClearedOnlyWithALoudnessUnit)
{
    AUDIO_DATA_ST *audio = reinterpret_cast<AUDIO_DATA_ST *>(aud.data());
    audio->chart.flag.all = 0x09;  // measuring, chart held
    ticks(7);
    EXPECT_EQ(audio->chart.flag.all, 0x09);

    reset();
    audio = reinterpret_cast<AUDIO_DATA_ST *>(aud.data());
    audio->chart.flag.all = 0x09;
    last_mem->lstBoadId.idSlot[2] = BOARD_AUDIO_LOUD;
    ticks(6);
    EXPECT_EQ(audio->chart.flag.all, 0x09);
    ticks(1);
    EXPECT_EQ(audio->chart.flag.all, 0x01);
}

MSG_BUF message(uint16_t id, uint16_t command = 0)
{
    MSG_BUF m;
    memset(&m, 0, sizeof(m));
    m.my_msg_type = 1;
    memcpy(m.body, &id, 2);
    memcpy(m.body + 2, &command, 2);
    return m;
}

TEST_F(CoreState, MessagesNoReceiverKnowsChangeNothingButTheConnectionWatch)
{
    for (uint16_t id : {0, 1, 3, 4, 8, 13, 14, 100, 0xFFFF}) {
        reset();
        manage.comm->r01ConnectionFlag = 1;
        ctConnect = 10;
        std::vector<uint8_t> store_before = last_preset, aud_before = aud, comm_before = comm;
        std::vector<uint8_t> manage_before(sizeof(manage));
        memcpy(manage_before.data(), &manage, sizeof(manage));

        c_core_dispatch(message(id, 7));

        EXPECT_EQ(ctConnect, 11) << id;
        EXPECT_EQ(memcmp(manage_before.data(), &manage, sizeof(manage)), 0) << id;
        EXPECT_EQ(store_before, last_preset) << id;
        EXPECT_EQ(comm_before, comm) << id;
        EXPECT_EQ(aud_before, aud) << id;
    }
}

TEST_F(CoreState, RemotePanelCountsAsConnectedFor2500MessagesAfterItWasSeen)
{
    c_core_dispatch(message(MSGID_RMTPNL));
    EXPECT_EQ(manage.comm->r01ConnectionFlag, 1);
    for (int i = 0; i < 2499; i++)
        c_core_dispatch(message(i % 2 ? MSGID_RMTPNL : 100));
    EXPECT_EQ(manage.comm->r01ConnectionFlag, 1);
    c_core_dispatch(message(MSGID_RMTPNL));  // 2500 messages later the flag drops...
    EXPECT_EQ(manage.comm->r01ConnectionFlag, 0);
    c_core_dispatch(message(MSGID_RMTPNL));  // ...and the next one raises it again
    EXPECT_EQ(manage.comm->r01ConnectionFlag, 1);
    EXPECT_EQ(ctConnect, 1);
}

// After a shortcut key on the second model, four records 304 ms apart light,
// darken, light and darken the shortcut LED (byte 0, bit 0x10); then the
// blink ends without a record. The first model never blinks.
TEST_F(CoreState, TheShortcutLedBlinksInFourRecordsOnTheSecondModelOnly)
{
    auto record = [](USBKEY_MSG_ST &k) { return msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0; };
    auto step = [] {
        testing::internal::CaptureStdout();
        tick_304ms();
        testing::internal::GetCapturedStdout();
    };
    USBKEY_MSG_ST k;
    manage.comm->model = 1;
    init_usbkey();
    ASSERT_TRUE(record(k));
    manage.shortcut_led_count = 1;
    const bool lit[4] = {true, false, true, false};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        step();
        ASSERT_TRUE(record(k)) << "a record on every step";
        EXPECT_EQ((k.brt[0] & 0x10) != 0, lit[i]);
        EXPECT_EQ(k.command, 255) << "no key";
        EXPECT_FALSE(record(k)) << "one record a step";
        EXPECT_EQ(manage.shortcut_led_count, i + 2);
    }
    step();
    EXPECT_EQ(manage.shortcut_led_count, 0);
    EXPECT_FALSE(record(k)) << "the blink ends without a record";
    step();
    EXPECT_FALSE(record(k));

    manage.shortcut_led_count = 7;  // no step of the blink
    step();
    EXPECT_EQ(manage.shortcut_led_count, 0);
    EXPECT_FALSE(record(k));

    manage.comm->model = 0;
    manage.shortcut_led_count = 1;
    step();
    EXPECT_EQ(manage.shortcut_led_count, 1);
    EXPECT_FALSE(record(k));
}

TEST_F(CoreState, OnlyIntervalEventsAreTicks)
{
    c_core_dispatch(message(MSGID_USBIO_REPLY, 13));
    EXPECT_EQ(count_48ms, 0u);
    c_core_dispatch(message(MSGID_USBIO_EVENT, 3));
    EXPECT_EQ(count_48ms, 1u);
}

} // namespace

namespace {

// A message of `id` for the inbox, numbered `n`.
MSG_BUF numbered(uint16_t id, uint32_t n)
{
    MSG_BUF m = {};
    m.my_msg_type = 1;
    memcpy(m.body, &id, sizeof id);
    memcpy(m.body + 8, &n, sizeof n);
    return m;
}

uint32_t number_of(const MSG_BUF &m)
{
    uint32_t n;
    memcpy(&n, m.body + 8, sizeof n);
    return n;
}

// The numbers of `sent`, sent in order to a fresh queue, in the order the
// inbox hands them out.
std::vector<uint32_t> taken_order(const std::vector<MSG_BUF> &sent)
{
    std::vector<uint32_t> got;
    const int q = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    EXPECT_GE(q, 0);
    for (const MSG_BUF &m : sent)
        if (msgsnd(q, &m, sizeof m.body, 0) != 0)
            ADD_FAILURE() << "send " << number_of(m);
    for (size_t i = 0; i < sent.size(); i++) {
        MSG_BUF m;
        if (c_core_inbox_next(q, m) != 0)
            break;
        got.push_back(number_of(m));
    }
    msgctl(q, IPC_RMID, nullptr);
    return got;
}

} // namespace

// A few display messages and the requests keep the order they came in; the
// USB I/O side's events (ticks) go first.
TEST(Inbox, AFewDisplayMessagesKeepTheirPlaceAmongTheRequestsAndTicksGoFirst)
{
    c_core_reset();
    const uint16_t order[] = {MSGID_GUI, MSGID_GUI, MSGID_REMOTE, MSGID_GUI, MSGID_USBIO_EVENT, MSGID_GUI};
    std::vector<MSG_BUF> sent;
    for (uint32_t n = 0; n < 6; n++)
        sent.push_back(numbered(order[n], n));
    EXPECT_EQ(taken_order(sent), (std::vector<uint32_t>{4, 0, 1, 2, 3, 5}));
}

// The display side floods the inbox, ten messages for every one c_core
// handles; among them come remote and SNMP requests and interval ticks. At
// most 64 display messages are handled between the arrival of any other
// message and its handling, and the display messages keep their order, none
// lost.
TEST(Inbox, RequestsAndTicksNeverWaitBehindAFloodOfDisplayMessages)
{
    c_core_reset();
    const int q = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    ASSERT_GE(q, 0);
    uint32_t sent = 0, handled = 0, display_handled = 0, display_next = 0;
    std::vector<uint32_t> display_before(100000, 0);  // display messages handled when each came
    std::vector<uint16_t> others;
    auto send = [&](uint16_t id) {
        const MSG_BUF m = numbered(id, sent);
        display_before[sent++] = display_handled;
        ASSERT_EQ(msgsnd(q, &m, sizeof m.body, 0), 0);
    };
    auto handle = [&] {
        MSG_BUF m;
        ASSERT_EQ(c_core_inbox_next(q, m), 0);
        handled++;
        uint16_t id;
        memcpy(&id, m.body, sizeof id);
        const uint32_t n = number_of(m);
        if (id == MSGID_GUI) {
            EXPECT_GE(n, display_next) << "display messages out of order";
            display_next = n + 1;
            display_handled++;
        } else {
            EXPECT_LE(display_handled - display_before[n], 64u) << "message " << n << " (id " << id << ") waited";
            others.push_back(id);
        }
    };
    for (int round = 0; round < 1000; round++) {
        for (int i = 0; i < 10; i++)
            send(MSGID_GUI);
        if (round % 100 == 50)
            for (uint16_t id : {MSGID_REMOTE, MSGID_SNMP, MSGID_USBIO_EVENT})
                send(id);
        handle();
    }
    while (handled < sent)
        handle();
    EXPECT_EQ(display_handled, 10000u);
    EXPECT_EQ(others.size(), 30u);
    msgctl(q, IPC_RMID, nullptr);
}

// While a remote reply waits for the display program's answer, the sets the
// answer is made of (25, 114, 26) go ahead of a flood of other display
// messages, in their own order; while none waits, they keep their place.
// Every other display message keeps its order, none lost.
TEST(Inbox, TheDisplayAnswerToARemoteChangeGoesAheadOfAFloodOnlyWhileAReplyWaits)
{
    struct Case {
        uint32_t awaited;
        std::vector<uint32_t> first;  // numbers of the messages handled first
    };
    // The flood is messages 0..299 of parameter 11; 100, 200 and 250 are the answer.
    const Case cases[] = {
        {REMOTE_NO_REPLY, {0, 1, 2}},
        {26, {100, 200, 250}},
    };
    for (const Case &c : cases) {
        c_core_reset();
        manage.remote_return_check_enum = c.awaited;
        std::vector<MSG_BUF> sent;
        for (uint32_t n = 0; n < 300; n++) {
            sent.push_back(numbered(MSGID_GUI, n));
            const uint16_t action = n == 100 ? 25 : n == 200 ? 114 : n == 250 ? 26 : 11;
            memcpy(sent.back().body + 2, &action, sizeof action);
        }
        const std::vector<uint32_t> got = taken_order(sent);
        ASSERT_EQ(got.size(), 300u);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + 3), c.first) << c.awaited;
        std::vector<uint32_t> rest;
        for (uint32_t n : got)
            if (std::find(c.first.begin(), c.first.end(), n) == c.first.end())
                rest.push_back(n);
        EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end(), std::greater_equal<uint32_t>()), rest.end())
            << c.awaited;
        EXPECT_EQ(rest.size(), 297u) << c.awaited;
    }
}
