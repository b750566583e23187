// c_core's trap requests through the trap sender to trap receivers: this
// test process is c_core itself (after a real start-up against the bridge
// simulator and the USB I/O helpers), with the trap sender and net-snmp's
// snmptrapd beside it. The fan job runs at every pass the test asks for (the
// test clock), not every 30 s.

#include <gtest/gtest.h>

#include <sys/msg.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QD_Error.h"
#include "c_core_rem.h"
#include "c_core_snmp.h"
#include "live_core.h"

namespace {

using namespace std::chrono_literals;
using process_support::Child;
using process_support::sim_control;
using process_support::state_dir;

const std::string FAN1 = "0xFFC084";
// The trap enterprise (c_core's default enterprise number, .2) and the
// specific traps, as snmptrapd prints them below.
const std::string ERROR_LOG_TRAP = "TRAP .1.3.6.1.4.1.52716.2 6 .1 ", FAN_TRAP = "TRAP .1.3.6.1.4.1.52716.2 6 .2 ";

std::string file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

class TrapSender : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        if (HasFatalFailure())
            return;
        set_receivers();
        std::ofstream(state_dir() + "/trapd.conf") << "disableAuthorization yes\n";
        // Each receiver's log starts empty, so that its banner tells that it listens.
        for (const char *host : hosts()) {
            std::remove(log_of(host).c_str());
            receivers.push_back(std::make_unique<Child>(std::vector<std::string>{
                "snmptrapd", "-f", "-C", "-c", state_dir() + "/trapd.conf", "-On", "-Lf", log_of(host), "-F",
                "TRAP %N %w %q %v\n", std::string("udp:") + host + ":162"}));
        }
        for (const char *host : hosts())
            ASSERT_TRUE(test_wait::until([&] { return file_text(log_of(host)).find("NET-SNMP") != std::string::npos; },
                                         10s));
    }
    // Receiver 2 on at 127.0.0.2; receiver 3 at 127.0.0.3 off.
    virtual void set_receivers()
    {
        T_SNMP &s = last_mem->lstSnmp;
        const int16_t two[4] = {127, 0, 0, 2}, three[4] = {127, 0, 0, 3};
        memcpy(s.snmpTrapIp2, two, sizeof two);
        memcpy(s.snmpTrapIp3, three, sizeof three);
        s.snmpTrapIp1Act = s.snmpTrapIp3Act = s.snmpTrapIp4Act = 1;
        s.snmpTrapIp2Act = 0;
        strcpy(manage.comm->snmpTrapAdrStr_2, "127.0.0.2");
        strcpy(manage.comm->snmpTrapAdrStr_3, "127.0.0.3");
    }
    // The trap receivers listening.
    virtual std::vector<const char *> hosts() const { return {"127.0.0.2", "127.0.0.3"}; }
    void TearDown() override
    {
        sender.reset();
        receivers.clear();
        LiveCore::TearDown();
    }
    void start_sender()
    {
        sender = std::make_unique<Child>(std::vector<std::string>{SNMP_TRAP_PATH});
        ASSERT_TRUE(sender->wait_for_line("snmp_trap: ready", 10s)) << sender->output();
    }
    static std::string log_of(const std::string &host) { return state_dir() + "/traps-" + host + ".log"; }
    static std::string traps(const std::string &host) { return file_text(log_of(host)); }
    // The main loop until the fan job has run `passes` more times.
    bool fan_passes(int passes)
    {
        int done = 0;
        count_30000ms = 1874;
        return run_loop(
            [&] {
                if (count_30000ms == 0 && ++done < passes)
                    count_30000ms = 1874;
                return done >= passes;
            },
            60s + passes * 1s);
    }
    std::unique_ptr<Child> sender;
    std::vector<std::unique_ptr<Child>> receivers;
};

} // namespace

// The fan trap reaches the enabled receiver within a second of the fan
// stopping; each second with new error records sends one error-log trap;
// the disabled receiver gets none.
TEST_F(TrapSender, FanAndErrorLogTrapsReachTheEnabledReceiverOnly)
{
    start_sender();
    ASSERT_FALSE(HasFatalFailure());
    // What the start-up logged goes with the first error-log pass.
    ASSERT_TRUE(run_loop([&] { return traps("127.0.0.2").find(ERROR_LOG_TRAP) != std::string::npos; }, 20s))
        << traps("127.0.0.2") << sender->output();

    ASSERT_TRUE(fan_passes(1));
    EXPECT_EQ(traps("127.0.0.2").find(FAN_TRAP), std::string::npos) << "the fans run";
    ASSERT_EQ(sim_control("reg " + FAN1 + " 2 0"), "ok");
    const auto stopped = Clock::now();
    count_30000ms = 1874;
    ASSERT_TRUE(run_loop([&] { return traps("127.0.0.2").find(FAN_TRAP) != std::string::npos; }, 10s))
        << sender->output();
    EXPECT_LT(Clock::now() - stopped, test_wait::scaled(1s));
    EXPECT_NE(traps("127.0.0.2").find(FAN_TRAP + ".1.3.6.1.4.1.52716.2.1.3 = INTEGER: 2"), std::string::npos)
        << traps("127.0.0.2");
    ASSERT_EQ(sim_control("reg " + FAN1 + " 2 100"), "ok");

    // CRC errors on and off: each second's records, one trap.
    const size_t before = count_of(traps("127.0.0.2"), ERROR_LOG_TRAP);
    for (const char *words : {"0x0020", "0"}) {
        const size_t n = count_of(traps("127.0.0.2"), ERROR_LOG_TRAP);
        ASSERT_EQ(sim_control(std::string("link 0 A data 4 ") + words), "ok");
        ASSERT_TRUE(run_loop([&] { return count_of(traps("127.0.0.2"), ERROR_LOG_TRAP) > n; }, 10s))
            << traps("127.0.0.2");
    }
    // Two records while the requests pause (as during an update) go with
    // the next request, in one trap.
    manage.update_enable = 1;
    const time_t paused = time(nullptr);
    ASSERT_TRUE(run_loop([&] { return time(nullptr) >= paused + 2; }, 10s));  // the last request taken
    const uint16_t logged = pErrorCountSnmp->logCount;
    for (const char *words : {"0x0020", "0"}) {
        const uint16_t n = pErrorCountSnmp->logCount;
        ASSERT_EQ(sim_control(std::string("link 0 A data 4 ") + words), "ok");
        ASSERT_TRUE(run_loop([&] { return pErrorCountSnmp->logCount != n; }, 10s));
    }
    ASSERT_EQ((pErrorCountSnmp->logCount + SNMP_LOG_COUNT - logged) % SNMP_LOG_COUNT, 2);
    EXPECT_EQ(count_of(traps("127.0.0.2"), ERROR_LOG_TRAP), before + 2);
    manage.update_enable = 0;
    ASSERT_TRUE(run_loop([&] { return count_of(traps("127.0.0.2"), ERROR_LOG_TRAP) > before + 2; }, 10s));
    const std::string text = traps("127.0.0.2");
    EXPECT_EQ(text.rfind(ERROR_LOG_TRAP + ".1.3.6.1.4.1.52716.2.1.1 = INTEGER: 2\t"), text.rfind(ERROR_LOG_TRAP))
        << text;
    EXPECT_EQ(manage.comm->snmp_trap_pos, pErrorCountSnmp->logCount);
    // Nothing new logged: no more error-log traps.
    const time_t now = time(nullptr);
    ASSERT_TRUE(run_loop([&] { return time(nullptr) >= now + 3; }, 10s));
    EXPECT_EQ(count_of(traps("127.0.0.2"), ERROR_LOG_TRAP), before + 3) << traps("127.0.0.2");
    EXPECT_EQ(traps("127.0.0.3").find("TRAP ."), std::string::npos) << traps("127.0.0.3");
    EXPECT_EQ(snmp_trap_dropped, 0u);
}

// The receivers as the first start leaves them: the store was not valid,
// so they are enabled without an address. A trap to 0.0.0.0 would reach
// 127.0.0.1.
class TrapSenderFirstStart : public TrapSender {
protected:
    void set_receivers() override {}
    std::vector<const char *> hosts() const override { return {"127.0.0.1", "127.0.0.2"}; }
};

// No receiver until an address is set: the error-log pass takes the
// records and sends nothing, the agent's configuration has no trapsink;
// receiver 1 set to 127.0.0.2 by the remote command gets the next pass.
TEST_F(TrapSenderFirstStart, NoTrapGoesOutUntilAReceiverHasAnAddress)
{
    const T_SNMP &s = last_mem->lstSnmp;
    ASSERT_EQ(s.snmpTrapIp1Act, 0) << "the first start's switches";
    ASSERT_EQ(s.snmpTrapIp1[0], 0);
    EXPECT_EQ(file_text("/etc/snmp/snmpd.conf").rfind("trapcommunity QxmPeel\n", 0), 0u)
        << file_text("/etc/snmp/snmpd.conf");
    for (const char *text : {manage.comm->snmpTrapAdrStr_1, manage.comm->snmpTrapAdrStr_2,
                             manage.comm->snmpTrapAdrStr_3, manage.comm->snmpTrapAdrStr_4})
        EXPECT_STREQ(text, "");
    start_sender();
    ASSERT_FALSE(HasFatalFailure());
    // What the start-up logged: the pass takes it, to no receiver.
    ASSERT_TRUE(run_loop(
        [&] {
            return pErrorCountSnmp->logCount != 0 &&
                   manage.comm->snmp_trap_pos == pErrorCountSnmp->logCount % SNMP_LOG_COUNT;
        },
        20s))
        << sender->output();
    EXPECT_FALSE(run_loop([&] { return manage.comm->snmp_trap_count != 0; }, 2s)) << sender->output();
    EXPECT_EQ(traps("127.0.0.1").find("TRAP ."), std::string::npos) << traps("127.0.0.1");

    remote_command(MSGID_REMOTE, {"SNMP:TRAP:ADR:1", "127.  0.  0.  2"});
    EXPECT_STREQ(manage.comm->snmpTrapAdrStr_1, "127.0.0.2");
    const uint16_t n = pErrorCountSnmp->logCount;
    ASSERT_EQ(sim_control("link 0 A data 4 0x0020"), "ok");  // CRC errors: records
    ASSERT_TRUE(run_loop([&] { return pErrorCountSnmp->logCount != n; }, 10s));
    ASSERT_TRUE(run_loop([&] { return traps("127.0.0.2").find(ERROR_LOG_TRAP) != std::string::npos; }, 20s))
        << traps("127.0.0.2") << sender->output();
    EXPECT_EQ(traps("127.0.0.1").find("TRAP ."), std::string::npos) << traps("127.0.0.1");
}

// With no trap sender, a fan alarm of 200 passes fills the trap queue:
// c_core goes on taking the interval blocks and answering the display
// program, and says once that it drops requests.
TEST_F(TrapSender, AFullTrapQueueNeverStopsTheMainLoop)
{
    // The stock queue size of a normal kernel (the sandbox's are larger):
    // 63 requests.
    msqid_ds q;
    ASSERT_EQ(msgctl(manage.msgid_snmptrap, IPC_STAT, &q), 0);
    q.msg_qbytes = 16384;
    ASSERT_EQ(msgctl(manage.msgid_snmptrap, IPC_SET, &q), 0);
    ASSERT_EQ(sim_control("reg " + FAN1 + " 2 0"), "ok");
    testing::internal::CaptureStdout();
    const bool passed = fan_passes(200);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(passed) << "the fan job stopped running";
    EXPECT_EQ(count_of(printed, "trap queue full: request dropped\n"), 1u);
    EXPECT_GE(snmp_trap_dropped, 200u - 63u);

    // Still ticking: interval blocks taken, a display-protocol get answered.
    const uint32_t ticks = count_992ms;
    EXPECT_TRUE(run_loop([&] { return count_992ms != ticks; }, 10s)) << "no more interval blocks";
    GUI_MSG_ST get = {};
    get.id = MSGID_GUI;
    get.action = 700;
    get.getf = 1;
    get.slot_disp = 1;
    ASSERT_EQ(msg_send(manage.msgid_main, get), 0);
    GUI_MSG_ST reply = {};
    EXPECT_TRUE(run_loop(
        [&] { return msg_receive(manage.msgid_gui, reply, IPC_NOWAIT) > 0 && reply.id == MSGID_GUI && reply.action == 700; },
        10s));
}
