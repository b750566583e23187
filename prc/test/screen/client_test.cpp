// The display program's parameter client against a fake c_core: the width of
// each value on the wire, matching of replies, the bounded wait of a get,
// and the start handshake.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

#include "fake_core.h"
#include "process_support.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "message.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const uint8_t WIRE_VALUE[4] = {0xAA, 0xBB, 0xCC, 0xDD};

std::vector<GUI_MSG_ST> no_answer(const GUI_MSG_ST &, int) { return {}; }

// Answers every get with WIRE_VALUE for the index asked (window 2 for -1).
std::vector<GUI_MSG_ST> answer_pattern(const GUI_MSG_ST &request, int)
{
    if (request.getf == 0)
        return {};
    short index = request.slot_disp == -1 ? 2 : request.slot_disp;
    return {reply_of(request, index, WIRE_VALUE, 4)};
}

uint32_t bits(float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}

class Client : public ::testing::Test {
protected:
    void TearDown() override { gui_reply_timeout_ms = timeout_ms; }
    const int timeout_ms = gui_reply_timeout_ms;
};

struct Width {
    int id;
    size_t bytes;
};

void PrintTo(const Width &w, std::ostream *os) { *os << "id " << w.id; }

class ValueWidth : public Client, public ::testing::WithParamInterface<Width> {};

// Float ids travel in four bytes both ways; every other id in two, also
// through the float wrappers (the reserve floats).
TEST_P(ValueWidth, OnTheWireBothWays)
{
    const Width w = GetParam();
    FakeCore core(answer_pattern);

    float sent;
    uint32_t sent_bits = 0x11223344;
    memcpy(&sent, &sent_bits, 4);
    ASSERT_EQ(send_flt_parameter(w.id, 1, sent), 0);
    float got = 0;
    ASSERT_EQ(read_flt_parameter(w.id, 1, &got), 0);
    EXPECT_EQ(err, 0);

    std::vector<GUI_MSG_ST> req = core.requests();
    ASSERT_EQ(req.size(), 2u);
    uint8_t value[4];
    memcpy(value, &req[0].param, 4);
    EXPECT_EQ(req[0].id, MSGID_GUI);
    EXPECT_EQ(req[0].action, w.id);
    EXPECT_EQ(req[0].getf, 0);
    EXPECT_EQ(req[0].slot_disp, 1);
    const uint8_t four[4] = {0x44, 0x33, 0x22, 0x11}, two[4] = {0x44, 0x33, 0, 0};
    EXPECT_EQ(memcmp(value, w.bytes == 4 ? four : two, 4), 0) << "id " << w.id;
    EXPECT_EQ(req[1].getf, 1);
    EXPECT_EQ(bits(got), w.bytes == 4 ? 0xDDCCBBAAu : 0x0000BBAAu) << "id " << w.id;
}

INSTANTIATE_TEST_SUITE_P(Ids, ValueWidth,
                         ::testing::Values(Width{713, 4}, Width{763, 4}, Width{906, 4}, Width{914, 4},
                                           Width{1290, 4}, Width{1407, 4}, Width{1462, 4},
                                           Width{1595, 4}, Width{1645, 4}, Width{244, 2},
                                           Width{255, 2}, Width{1773, 2}, Width{1784, 2},
                                           Width{905, 2}, Width{915, 2}, Width{10, 2}),
                         [](const auto &info) { return "Id" + std::to_string(info.param.id); });

TEST_F(Client, ShortGetAndIndexMinusOneMatchesTheResolvedWindow)
{
    FakeCore core(answer_pattern);
    short out = 0;
    ASSERT_EQ(read_parameter(10, -1, &out), 0);
    EXPECT_EQ((uint16_t)out, 0xBBAA);
    EXPECT_EQ(core.requests().at(0).slot_disp, -1);
}

struct Stray {
    const char *name;
    uint16_t id;
    int action_delta;
    short slot_disp;
};

void PrintTo(const Stray &s, std::ostream *os) { *os << s.name; }

class StrayReply : public Client, public ::testing::WithParamInterface<Stray> {};

// A message on the reply queue that is not the reply asked for is dropped;
// the get takes the matching reply behind it.
TEST_P(StrayReply, IsDroppedAndTheMatchingReplyTaken)
{
    const Stray s = GetParam();
    const uint8_t stray_value[2] = {0x01, 0x02};
    FakeCore core([&](const GUI_MSG_ST &request, int) {
        GUI_MSG_ST stray = reply_of(request, s.slot_disp, stray_value, 2);
        stray.id = s.id;
        stray.action = (uint16_t)(request.action + s.action_delta);
        return std::vector<GUI_MSG_ST>{stray, reply_of(request, request.slot_disp, WIRE_VALUE, 2)};
    });
    short out = 0;
    ASSERT_EQ(read_parameter(700, 1, &out), 0);
    EXPECT_EQ((uint16_t)out, 0xBBAA);
    EXPECT_EQ(core.replies_waiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrayReply,
                         ::testing::Values(Stray{"StartMessage", 0, 0, 1}, Stray{"OtherId", MSGID_GUI, 1, 1},
                                           Stray{"OtherIndex", MSGID_GUI, 0, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// The late reply to a get that gave up shifts none of the gets after it:
// neither when it comes behind the next request, nor when it waits on the
// queue before a new get of the same parameter.
TEST_F(Client, LateReplyOfAnAbandonedGetShiftsNothing)
{
    GUI_MSG_ST first;
    FakeCore core([&](const GUI_MSG_ST &request, int count) {
        const uint8_t value[2] = {(uint8_t)count, 0};
        std::vector<GUI_MSG_ST> out;
        if (count == 1)
            first = request;
        if (count == 1 || count == 3)
            return out;
        if (count == 2)
            out.push_back(reply_of(first, first.slot_disp, "\x7f\x7f", 2));
        out.push_back(reply_of(request, request.slot_disp, value, 2));
        return out;
    });
    auto get = [](unsigned short id, short *out, int bound) {
        gui_reply_timeout_ms = bound;
        return read_parameter(id, 0, out);
    };
    short a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(get(670, &a, TEST_NO_REPLY_TIMEOUT_MS), -1);
    EXPECT_EQ(get(671, &b, TEST_REPLY_TIMEOUT_MS), 0);
    EXPECT_EQ(get(672, &c, TEST_NO_REPLY_TIMEOUT_MS), -1);
    // The reply to the third get comes when nobody waits for it any more.
    ASSERT_TRUE(core.wait_requests(3));
    ASSERT_EQ(msg_send(core.reply_queue(), reply_of(core.requests()[2], 0, "\x7f\x7f", 2)), 0);
    EXPECT_EQ(get(672, &d, TEST_REPLY_TIMEOUT_MS), 0);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(d, 4);
}

struct Failure {
    const char *name;
    FakeCore::Answer answer;
    bool inbox_gone;
};

void PrintTo(const Failure &f, std::ostream *os) { *os << f.name; }

class FailedGet : public Client, public ::testing::WithParamInterface<Failure> {};

// A get that gets no matching reply in time, or cannot be sent, fails with
// -1 and leaves the caller's variable as it was.
TEST_P(FailedGet, ReturnsMinusOneInBoundedTimeAndLeavesTheValue)
{
    const Failure f = GetParam();
    gui_reply_timeout_ms = TEST_NO_REPLY_TIMEOUT_MS;
    FakeCore core(f.answer);
    if (f.inbox_gone)
        msgctl(core.inbox(), IPC_RMID, nullptr);
    short out = 1234;
    float fout = 5.5f;
    auto start = Clock::now();
    EXPECT_EQ(read_parameter(700, 1, &out), -1);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(read_flt_parameter(713, 1, &fout), -1);
    auto took = Clock::now() - start;
    EXPECT_EQ(out, 1234);
    EXPECT_EQ(fout, 5.5f);
    if (!f.inbox_gone) {
        EXPECT_GE(took, 2 * std::chrono::milliseconds(TEST_NO_REPLY_TIMEOUT_MS));
    }
    EXPECT_LT(took, 2 * std::chrono::milliseconds(TEST_NO_REPLY_TIMEOUT_MS) + test_wait::scaled(5s));
}

std::vector<GUI_MSG_ST> only_strays(const GUI_MSG_ST &request, int)
{
    GUI_MSG_ST stray = reply_of(request, request.slot_disp, WIRE_VALUE, 2);
    stray.action = (uint16_t)(request.action + 1);
    return {stray, stray, stray};
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedGet,
                         ::testing::Values(Failure{"NoReply", no_answer, false},
                                           Failure{"OnlyStrays", only_strays, false},
                                           Failure{"InboxGone", no_answer, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A set does not wait for anything, even while c_core answers nothing.
TEST_F(Client, SetDoesNotWait)
{
    FakeCore core(no_answer);
    auto start = Clock::now();
    EXPECT_EQ(send_parameter(26, -1, 0), 0);
    EXPECT_EQ(err, 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(gui_reply_timeout_ms)) << "the set waited for a reply";
    EXPECT_TRUE(core.wait_requests(1));
}

volatile sig_atomic_t usr1_seen;
void on_usr1(int) { usr1_seen = 1; }

// A signal that interrupts the wait does not end it: the start message does.
TEST_F(Client, StartMessageWaitOutlastsASignal)
{
    FakeCore core(no_answer);
    usr1_seen = 0;
    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = on_usr1;  // no SA_RESTART: the receive returns EINTR
    sigaction(SIGUSR1, &sa, nullptr);
    pthread_t waiter = pthread_self();
    pid_t waiter_tid = gettid();
    std::thread sender([&] {
        auto receiving = [&] { return blocked_in(getpid(), waiter_tid, {SYS_msgrcv}); };
        EXPECT_TRUE(test_wait::until(receiving, 60s));
        pthread_kill(waiter, SIGUSR1);
        // The start message comes once the interrupted receive has started again.
        EXPECT_TRUE(test_wait::until([&] { return usr1_seen && receiving(); }, 60s));
        MSG_ST start;
        memset(&start, 0, sizeof(start));
        msg_send(core.reply_queue(), start);
    });
    ::testing::internal::CaptureStdout();
    int n = get_start_msg();
    std::string out = ::testing::internal::GetCapturedStdout();
    sender.join();
    EXPECT_EQ(n, MSG_BODY_SIZE);
    EXPECT_EQ(out, "GUI: Get Start MSG [START]\nGUI: Get Start MSG [END]\n");
}

// CPU time (user + system) of a process in clock ticks.
long cpu_ticks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 15 && stat >> field; i++) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// With its queue gone the start-message wait can never end; it must not
// burn the processor meanwhile, but sleep after the failed receive.
TEST_F(Client, StartMessageWaitOnARemovedQueueDoesNotSpin)
{
    int queue = msgget(IPC_PRIVATE, IPC_CREAT | IPC_MODE);
    ASSERT_GE(queue, 0);
    ASSERT_EQ(msgctl(queue, IPC_RMID, nullptr), 0);
    pid_t child = fork();
    if (child == 0) {
        g_msgid = queue;
        get_start_msg();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    EXPECT_TRUE(test_wait::until([&] { return blocked_in(child, child, {SYS_nanosleep, SYS_clock_nanosleep}); }, 60s))
        << "the wait never sleeps";
    long ticks = cpu_ticks(child);
    ASSERT_TRUE(process_support::signal_own(child, SIGKILL, "the start-message wait"));
    waitpid(child, nullptr, 0);
    EXPECT_LT(ticks, sysconf(_SC_CLK_TCK) / 10) << "CPU ticks until the sleep";
}

} // namespace
