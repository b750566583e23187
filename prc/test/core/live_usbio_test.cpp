// Register waits and the interval hand-over against the bridge simulator and
// the real USB I/O helpers: this test process is c_core itself after a real
// start-up, and it drives c_core's main loop.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "c_core_init_lastmem.h"
#include "usbkey.h"
#include "c_core_usbio.h"
#include "live_core.h"
#include "usbio_dev.h"
#include "test_wait.h"

using namespace std::chrono_literals;
using process_support::sim_control;

namespace {

class LiveUsbio : public LiveCore {
protected:
    std::string scenario() const override { return ""; }
    void TearDown() override
    {
        usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
        LiveCore::TearDown();
    }
};

TEST_F(LiveUsbio, AReplyAfterItsTimeOutAnswersNoLaterWait)
{
    usbio_reply_timeout_ms = 500;
    ASSERT_EQ(sim_control("reg 0x400006 2 0x0001"), "ok");
    // The status register's answer comes between the first wait's end and
    // the end of the next one.
    ASSERT_EQ(sim_control("hold 0x400000 2 " + std::to_string(usbio_reply_bound_ms(0) * 3 / 2)), "ok");
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), -1);
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400006, 2, &value, 0), 0);
    const int save = c_core_last_memory_write();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(value, 0x0001u) << out;
    EXPECT_EQ(save, USBIO_FIN_OK) << out;
    EXPECT_NE(out.find("usbio_read msg receive timeout."), std::string::npos) << out;
    // The input helper knew the late answer for the ended request's.
    EXPECT_TRUE(in->has_line("USBIO_I:late answer to an ended request dropped, 1 so far")) << in->output();
}

// The device loses, damages or sends unasked an answer packet, or loses or
// damages a packet of an interval block, at moments a fixed seed picks
// among c_core's register reads and ticks; each fault twenty times alone,
// then in mixed runs. Only the read whose answer the device lost waits out
// its bound; the read whose answer came damaged fails at once; every other
// read returns exactly its register's value within the bound.
TEST_F(LiveUsbio, ALostDamagedOrStrayAnswerCostsOneReadOnly)
{
    // Each lost answer waits the bound out, some thirty in all: a bound far
    // above an answer's way through the helpers and the simulator (a few
    // ms), as the display board's live reads have.
    usbio_reply_timeout_ms = 300;
    std::mt19937 rng(117);
    struct Register {
        uint32_t addr;
        int size;
        uint32_t value;
    };
    std::vector<Register> regs;
    for (int i = 0; i < 8; i++) {
        const int size = 1 << (i % 3);
        const uint32_t value = (uint32_t)rng() & (size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1);
        regs.push_back({0xFF0000u + 8u * i, size, value});
        char line[64];
        snprintf(line, sizeof line, "reg 0x%x %d 0x%x", regs.back().addr, size, value);
        ASSERT_EQ(sim_control(line), "ok");
    }
    int lost = 0, damaged = 0, reads = 0;
    bool lost_pending = false;  // the last read lost its answer
    // One read of a register the seed picks: whether it returned its value.
    auto read = [&](bool fails) {
        const Register &r = regs[rng() % regs.size()];
        uint32_t value = 0;
        const int rc = io_read(IO_AREA_DIRECT_RD, r.addr, r.size, &value, 0);
        reads++;
        lost_pending = false;
        EXPECT_EQ(rc, fails ? -1 : 0) << "read " << reads << " of " << std::hex << r.addr;
        if (!fails) {
            EXPECT_EQ(value, r.value) << "read " << reads << " of " << std::hex << r.addr;
        }
    };
    // c_core's main loop for `n` ticks (or until `done`).
    auto ticks = [&](int n, const std::function<bool()> &done = nullptr) {
        int seen = 0;
        ASSERT_TRUE(run_loop([&] { return done ? done() : seen >= n; }, 60s, [&](const MSG_BUF &m) {
            IO_SND_MSG_ST e;
            msg_decode(m, e);
            seen += e.id == MSGID_USBIO_EVENT && e.usbio_message == USBIO_IVL_READY;
        })) << "no tick";
    };
    auto helper_lines = [&](const char *text) {
        const std::vector<std::string> &all = in->lines();
        return std::count_if(all.begin(), all.end(), [&](const std::string &l) { return l.find(text) != std::string::npos; });
    };
    enum Fault { DROP_ANSWER, DAMAGE_ANSWER, INJECT, DROP_IVL, DAMAGE_IVL, FAULTS };
    auto fault = [&](int f) {
        // A moment the seed picks: after some reads and some ticks.
        for (int k = rng() % 3; k > 0; k--)
            read(false);
        ticks(rng() % 4);
        switch (f) {
        case DROP_ANSWER:
        case DAMAGE_ANSWER:
            ASSERT_EQ(sim_control(f == DROP_ANSWER ? "fault drop answer" : "fault damage answer"), "ok");
            read(true);
            (f == DROP_ANSWER ? lost : damaged)++;
            lost_pending = f == DROP_ANSWER;
            break;
        case INJECT: {
            // Dropped as the stray it is before the next read is handed over:
            // an unasked answer that comes after a request was handed over
            // passes for its answer (docs/usbio.md). A request that lost its
            // answer has ended by then (the read after it).
            if (lost_pending)
                read(false);
            const long before = helper_lines("stray answer dropped");
            ASSERT_EQ(sim_control("fault inject"), "ok");
            ASSERT_TRUE(test_wait::until([&] { return helper_lines("stray answer dropped") > before; }, 60s))
                << in->output();
            break;
        }
        default: {
            // A damaged packet of a block, its first too, is the block's.
            const bool drop = f == DROP_IVL;
            auto seen = [&] {
                return drop ? helper_lines("interval block cut short")
                            : helper_lines("in interval data") + helper_lines("the first of an interval block");
            };
            const long before = seen();
            ASSERT_EQ(sim_control(std::string(drop ? "fault drop ivl " : "fault damage ivl ") +
                                  std::to_string(rng() % USBIO_IVL_PACKETS)),
                      "ok");
            damaged += !drop;
            ticks(0, [&] { return seen() > before; });
        }
        }
    };

    testing::internal::CaptureStdout();
    for (int f = 0; f < FAULTS; f++) {
        for (int i = 0; i < 20 && !HasFailure(); i++) {
            SCOPED_TRACE("fault " + std::to_string(f) + " #" + std::to_string(i));
            fault(f);
            for (int k = 0; k < 3; k++)
                read(false);
        }
    }
    // A round that failed is shown; the rounds after it would only repeat it.
    for (int run = 0; run < 20 && !HasFailure(); run++) {
        SCOPED_TRACE("mixed run " + std::to_string(run));
        for (int k = 2 + rng() % 3; k > 0; k--)
            fault(rng() % FAULTS);
        for (int k = 0; k < 3; k++)
            read(false);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure())
        printf("%s", out.c_str());  // the failures while c_core's output was taken
    size_t timeouts = 0;
    for (size_t at = 0; (at = out.find("usbio_read msg receive timeout.", at)) != std::string::npos; at++)
        timeouts++;
    EXPECT_EQ(timeouts, (size_t)lost) << "a read waited out its bound whose answer was not lost";
    // Each fault is logged with its count; a request that lost its answer
    // ends when the next one is handed over.
    auto last_line = [&](const char *text) {
        const std::vector<std::string> &all = in->lines();
        const auto l = std::find_if(all.rbegin(), all.rend(), [&](const std::string &x) { return x.find(text) == 0; });
        return l == all.rend() ? std::string() : *l;
    };
    EXPECT_EQ(helper_lines("USBIO_I:damaged packet"), damaged);
    const std::string count = ", " + std::to_string(damaged) + " so far";
    EXPECT_TRUE(last_line("USBIO_I:damaged packet").find(count) != std::string::npos) << last_line("USBIO_I:damaged");
    const long ended = helper_lines("ended unanswered, ");
    EXPECT_EQ(ended, lost);
    EXPECT_TRUE(last_line("USBIO_I:request ").find(", " + std::to_string(ended) + " so far") != std::string::npos);
    EXPECT_TRUE(in->has_line("USBIO_I:stray answer dropped, ")) << in->output();
}

// The store writes of a setting get no acknowledgement, though their data
// reach the battery-backed memory: what the instrument answered is the
// value in force, also after a restart on the same state folder. One lost
// acknowledgement is made good by writing again; when the second is lost
// too, the setting is refused and the store as put back is written.
TEST_F(LiveUsbio, AStoreWriteWhoseAcknowledgementIsLostKeepsTheAnsweredValueAfterARestart)
{
    auto snmp = [](const char *word, const char *value) { return remote_command(MSGID_SNMP, {word, value}); };
    ASSERT_EQ(last_mem->lstSnmp.snmpTrapIp1Act, 0);
    ASSERT_EQ(snmp("SNMP:TRAP:ACT:1", "?"), "ENABLE");
    const struct {
        const char *fail, *value;
        bool taken;
        const char *in_force;
    } cases[] = {
        {"fail 0x200000 16", "DISABLE", true, "DISABLE"},
        {"fail 0x200000 16 2", "ENABLE", false, "DISABLE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fail);
        ASSERT_EQ(sim_control(c.fail), "ok");
        testing::internal::CaptureStdout();
        const std::string set = snmp("SNMP:TRAP:ACT:1", c.value);
        const std::string answered = snmp("SNMP:TRAP:ACT:1", "?");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(set == "OK", c.taken) << set << "\n" << out;
        EXPECT_EQ(answered, c.in_force) << out;

        stop();
        start();
        EXPECT_EQ(snmp("SNMP:TRAP:ACT:1", "?"), answered) << "the value in force after the restart";
    }
}

// The start's read of the store whose completion comes late or not at all
// is asked again: a late answer spoils the read behind it (it answers no
// later wait), and the third read brings the store. Only a read lost three
// times fails.
TEST_F(LiveUsbio, AStoreReadWhoseCompletionIsLateOrLostIsAskedAgain)
{
    usbio_reply_timeout_ms = 300;
    const long bound = usbio_reply_bound_ms(sizeof(LAST_MEMORY_ST));
    const struct {
        std::string fault;
        int rc;
        const char *line;
    } cases[] = {
        {"hold 0x200000 16 " + std::to_string(bound * 3 / 2), USBIO_FIN_OK, "USBIO FIN = NG (answer damaged)"},
        {"fail 0x200000 16 2", USBIO_FIN_OK, "store read not confirmed, read again"},
        {"fail 0x200000 16 3", USBIO_FIN_NG, "usbio_i_fin read msg receive timeout."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        last_mem->lstSnmp.snmpTrapIp1Act = 1;
        ASSERT_EQ(c_core_last_memory_write(), USBIO_FIN_OK);
        last_mem->lstSnmp.snmpTrapIp1Act = 0;
        ASSERT_EQ(sim_control(c.fault), "ok");
        testing::internal::CaptureStdout();
        const int rc = c_core_last_memory_read();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, c.rc) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        if (c.rc == USBIO_FIN_OK)
            EXPECT_EQ(last_mem->lstSnmp.snmpTrapIp1Act, 1) << "the store as the memory holds it";
    }
}

// Unasked answers, each passing for the answer of a connector poll's read
// at a moment a fixed seed picks: each makes at most one read wrong, and
// the helper drops one packet for it as a stray (the real answer behind
// it, as a rule; on a busy host an unasked answer now and then reaches a
// later poll than the next one, or none). No wrong word recalls a preset
// or presses a key, since a poll acts only on a word two reads in a row
// gave. The lines held for two polls are still acted on.
TEST_F(LiveUsbio, UnaskedAnswersInTheConnectorPollRecallNothingAndPressNoKey)
{
    const int INJECTS = 150;
    ASSERT_EQ(sim_control("reg 0x400000 2 0x0EFF"), "ok");
    // Unit select: a stray word (0xEEEE: lines 0 and 4) would recall
    // preset 0 and press the unit 1 key, window 0 showing unit 2.
    last_mem->lstSystem.interfaceBitSelect = 1;
    last_mem->lstSystem.interfaceRemote = 0;
    last_mem->lstPanel.displayNo = 0;
    last_mem->lstPresetData[0].pstDisplay.inputNo = 1;
    auto keys = [] {
        std::vector<int> codes;
        USBKEY_MSG_ST k;
        while (msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0)
            if (k.id == MSGID_USBKEY)
                codes.push_back(k.command);
        return codes;
    };
    keys();
    std::mt19937 rng(124);
    int wrong = 0, released = -1;
    bool counting = false;
    // c_core's loop until `done` (after `n` ticks when none is given).
    auto ticks = [&](int n, const std::function<bool()> &done = nullptr) {
        int seen = 0;
        ASSERT_TRUE(run_loop([&] { return done ? done() : seen >= n; }, 60s, [&](const MSG_BUF &m) {
            IO_SND_MSG_ST e;
            msg_decode(m, e);
            if (e.id == MSGID_USBIO_EVENT && e.usbio_message == USBIO_IVL_READY) {
                seen++;
                // The word the poll of the tick before read.
                wrong += counting && manage.iio_00_last_read != released;
            }
        })) << "no tick";
    };
    // The packets the input helper has dropped as strays so far.
    size_t scanned = 0, strays = 0;
    auto strays_dropped = [&] {
        const std::vector<std::string> &lines = in->lines();
        for (; scanned < lines.size(); scanned++)
            strays += lines[scanned].find("USBIO_I:stray answer dropped") == 0;
        return strays;
    };
    // Every line released, as the word reads with the unit's other bits.
    manage.rmt_start_up = 1;
    ticks(3);
    released = manage.iio_00_last_read;
    ASSERT_EQ(released & 0x0CFF, 0x0CFF);
    ASSERT_EQ(manage.iio_00_bak, released);
    ASSERT_EQ(keys(), std::vector<int>{});
    manage.iio_00_rem_bak = manage.iio_00_ch_a_bak = manage.iio_00_ch_b_bak = released;
    manage.iio_00_unit_1_bak = manage.iio_00_unit_2_bak = released;
    manage.iio_00_unit_3_bak = manage.iio_00_unit_4_bak = released;
    counting = true;
    testing::internal::CaptureStdout();
    for (int i = 0; i < INJECTS && !HasFailure(); i++) {
        ticks(1 + rng() % 4);
        const size_t before = strays_dropped();
        ASSERT_EQ(sim_control("fault inject 0x400000"), "ok");
        // Until the helper has dropped the packet in excess (the real answer
        // behind the unasked one, or the unasked one), then a poll more, so
        // that no two unasked answers can reach polls in a row.
        ticks(0, [&] { return strays_dropped() > before; });
        ticks(2);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    counting = false;
    EXPECT_EQ(strays_dropped(), (size_t)INJECTS) << "one packet dropped for each unasked answer";
    EXPECT_LE(wrong, INJECTS) << "a read is wrong that no unasked answer explains";
    EXPECT_GE(wrong, INJECTS * 9 / 10) << "the unasked answers seldom reached the polls";
    EXPECT_EQ(out.find("pstName="), std::string::npos) << out;
    EXPECT_EQ(out.find("BAD REMOTE"), std::string::npos) << out;
    EXPECT_EQ(keys(), std::vector<int>{});
    EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE);

    // A line held is taken: the unit 1 key.
    ASSERT_EQ(sim_control("reg 0x400000 2 0x0EEF"), "ok");
    ticks(4);
    EXPECT_EQ(keys(), std::vector<int>{17});
}

// Whether a copy of the interval block is one stamped block (the
// simulator's "stamp"): one number in every slot area, every sum right.
bool stamped_whole(const uint8_t *block, uint16_t &number)
{
    auto word = [](const uint8_t *area, int w) { return (uint16_t)(area[2 * w] << 8 | area[2 * w + 1]); };
    number = word(block, 1);
    for (int slot = 0; slot < 4; slot++) {
        const uint8_t *area = block + 248 * slot;
        uint32_t sum = 0;
        for (int w = 1; w < 123; w++) {
            if (word(area, w) != (uint16_t)(w == 1 ? number : number + w))
                return false;
            sum += word(area, w);
        }
        if (word(area, 123) != (sum & 0xFFFF))
            return false;
    }
    return true;
}

// c_core reads each block slowly and now and then stops for a long handler,
// so that blocks pile up in the input helper: every tick still sees a block
// of its own, whole, and the blocks come in order.
TEST_F(LiveUsbio, EveryTickReadsAWholeBlockOfItsOwnBehindASlowHandler)
{
    ASSERT_EQ(sim_control("stamp on"), "ok");
    int ticks = 0, checked = 0, torn = 0, repeated = 0;
    bool started = false;
    uint16_t last = 0;
    const bool done = run_loop([&] { return checked >= 120; }, 120s, [&](const MSG_BUF &m) {
        IO_SND_MSG_ST e;
        msg_decode(m, e);
        if (e.id != MSGID_USBIO_EVENT || e.usbio_message != USBIO_IVL_READY)
            return;
        ticks++;
        uint8_t copy[USBIO_IVL_BLOCK];
        memcpy(copy, manage.shmaddr_interval_read, USBIO_IVL_BLOCK / 2);
        usleep(2000);
        memcpy(copy + USBIO_IVL_BLOCK / 2, manage.shmaddr_interval_read + USBIO_IVL_BLOCK / 2, USBIO_IVL_BLOCK / 2);
        uint16_t number;
        const bool whole = stamped_whole(copy, number);
        if (!started) {
            // The blocks from before the stamp went on are plain.
            started = whole;
        } else {
            checked++;
            if (!whole)
                torn++;
            else if ((uint16_t)(number - last) == 0 || (uint16_t)(number - last) > 200)
                repeated++;
        }
        if (whole)
            last = number;
        if (ticks % 10 == 0)
            usleep(120000);  // a long handler: about seven blocks wait behind it
    });
    ASSERT_TRUE(done) << "ticks " << ticks << ", checked " << checked;
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(repeated, 0) << "a tick saw a block that an earlier tick had seen, or one out of order";
}

}  // namespace
