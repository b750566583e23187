// The error check of an SDI link run by this test process as c_core itself,
// after a real start-up against the bridge simulator and the two USB I/O
// helpers: the link's words come from the simulator's interval blocks, the
// clock is the real one.

#include <gtest/gtest.h>

#include <sys/msg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "QD_Error.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_qvb.h"
#include "ipc_msg.h"
#include "live_core.h"
#include "record_log.h"

namespace {

using namespace std::chrono_literals;
using process_support::sim_control;

const uint32_t CRC_Y = 1u << 21;
const uint32_t ALARM = 0x400002;  // the alarm outputs; output 0 is bit 1

class ErrorLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        PRESET_DATA_ST &win = last_mem->lstPresetData[0];
        win.pstDisplay.inputNo = 0;
        win.pstWfm.inputCh = 0;
        win.pstStatSdi.logLog = 0;
        win.pstStatSdi.logMode = 0;
        cfg().errCable = 1;
        last_mem->lstSystem.infoDate = 0;
    }
    T_SDI_CONFIG &cfg() { return last_mem->lstConfigInput[0].pstSdiConfig; }
    // Trap requests of the error-log pass taken off the trap queue.
    int take_traps()
    {
        int n = 0;
        SNMPTRAP_MSG_ST t;
        while (msg_receive(manage.msgid_snmptrap, t, IPC_NOWAIT) > 0)
            if (t.command == 0xFFFF) {
                EXPECT_EQ(t.my_msg_type, 1);
                n++;
            }
        return n;
    }
    // The values written to the alarm outputs between the record log's
    // lines "# `from`" and "# `to`" (or its end).
    static std::vector<uint16_t> alarm_writes(const std::string &from, const std::string &to = "")
    {
        const std::string head = write_record(ALARM, 0).substr(0, 30);
        std::vector<uint16_t> v;
        bool inside = false;
        for (const std::string &line : record_log()) {
            if (line == "# " + from)
                inside = true;
            else if (line == "# " + to)
                inside = false;
            else if (inside && line.size() == head.size() + 5 && line.compare(0, head.size(), head) == 0)
                v.push_back((uint16_t)std::stoul(line.substr(head.size(), 2) + line.substr(head.size() + 3, 2), nullptr, 16));
        }
        return v;
    }
    // The event-log entries of slot 0 link A, oldest first.
    static std::vector<T_ERROR_DETECT> link_a_entries()
    {
        std::vector<T_ERROR_DETECT> v;
        for (int i = 0; i < pErrorCount->logCount && i < ERROR_LOG_COUNT; i++)
            if (pErrorDetectLog[i].input.all == 0)
                v.push_back(pErrorDetectLog[i]);
        return v;
    }
    static std::string local_text()
    {
        const time_t now = time(nullptr);
        struct tm t;
        localtime_r(&now, &t);
        char b[32];
        strftime(b, sizeof b, "%Y/%m/%d %H:%M:%S", &t);
        return b;
    }
};

// Slot 0 link A carries 1080i/59.94 and CRC Y errors for two seconds and
// more: the event log and the SNMP ring hold the error and its end, each
// second with the error counts once and asks for one trap, and an alarm
// output set to slot 0 link A is on during the error and off after it.
TEST_F(ErrorLive, SecondsOfCrcYAreLoggedCountedTrappedAndAlarmed)
{
    last_mem->lstSystem.alarmUnit[0] = 0;
    last_mem->lstSystem.alarmAb[0] = 0;
    last_mem->lstSystem.interfacePolarity = 0;
    const T_ERROR_DETECT &check = pErrorDetectCheck[0][0], &second = pErrorDetect1s[0][0];
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return check.videoFormat == 0xA800; }, 10s));
    StatusErrorClearLogOnly(0);
    ASSERT_TRUE(run_loop([&] { return link_a_entries().size() == 1; }, 10s));
    const uint16_t snmp = pErrorCountSnmp->logCount;
    take_traps();

    const std::string before = local_text();
    ASSERT_EQ(sim_control("log crc on"), "ok");
    ASSERT_EQ(sim_control("link 0 A data 4 0x0020"), "ok");
    ASSERT_TRUE(run_loop([&] { return check.error.all & CRC_Y; }, 10s));
    take_traps();  // of the seconds before the error
    const uint32_t first = second.count[error_count::crcY];
    uint32_t last = first;
    int traps = 0, steps = 0;
    bool oneAtATime = true;
    auto watch = [&] {
        traps += take_traps();
        const uint32_t now = second.count[error_count::crcY];
        if (now != last) {
            oneAtATime = oneAtATime && now == last + 1;
            steps++;
            last = now;
        }
    };
    ASSERT_TRUE(run_loop([&] { return watch(), steps >= 3; }, 20s)) << "errored seconds";
    ASSERT_EQ(sim_control("log crc off"), "ok");
    ASSERT_EQ(sim_control("link 0 A data 4 0"), "ok");
    ASSERT_TRUE(run_loop([&] { return watch(), !(second.error.all & CRC_Y); }, 10s));
    const std::string after = local_text();
    EXPECT_TRUE(oneAtATime) << "one more errored second at a time";
    EXPECT_EQ(last - first, (uint32_t)steps);
    EXPECT_EQ(traps, steps) << "one trap request a second";

    // (A detected SDI unit works as a multi-link input: link B, without a
    // signal, has its own first entry.)
    const std::vector<T_ERROR_DETECT> log = link_a_entries();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].error.all, 0u) << "the first pass";
    EXPECT_EQ(log[1].error.all, CRC_Y) << "the error";
    EXPECT_EQ(log[2].error.all, 0u) << "its end";
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(log[i].videoFormat, 0xA800) << i;
        EXPECT_EQ(std::string(log[i].time).size(), 19u) << log[i].time;
    }
    EXPECT_LE(before, std::string(log[1].time));
    EXPECT_LE(std::string(log[2].time), after);
    EXPECT_LE(std::string(log[1].time), std::string(log[2].time));
    ASSERT_EQ(pErrorCountSnmp->logCount, snmp + 2) << "the SNMP ring gets the same two changes";
    EXPECT_EQ(pErrorDetectLogSnmp[snmp].error.all, CRC_Y);
    EXPECT_EQ(pErrorDetectLogSnmp[snmp].input.all, 0);
    EXPECT_EQ(pErrorDetectLogSnmp[snmp + 1].error.all, 0u);

    // Output 0 (bit 1) follows slot 0 link A.
    // The alarm job may still write the error's last pass after the mark on
    // a busy machine: wait for the write that turns it off.
    ASSERT_EQ(sim_control("log settled"), "ok");
    const std::vector<uint16_t> during = alarm_writes("crc on", "crc off");
    EXPECT_TRUE(std::any_of(during.begin(), during.end(), [](uint16_t v) { return v & 0x2; })) << "on during the error";
    EXPECT_TRUE(run_loop([&] {
        const std::vector<uint16_t> settled = alarm_writes("settled");
        return !settled.empty() && !(settled.back() & 0x2);
    }, 10s)) << "off after it";
}

// The cue reader takes the packet flag the check publishes: with the cue
// packet on both links of a good signal, cue alarms A and B stay off; without
// it they latch on.
TEST_F(ErrorLive, ThePublishedPacketFlagHoldsTheCueAlarmsOff)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.mode = 4;          // status
    win.pstStatSdi.statusMode = 8;    // Net-Q
    win.pstStatSdi.ancNetQDisp = 3;
    win.pstStatSdi.qlogLog = win.pstStatSdi.qlogMode = 0;
    cfg().linkFormat = 1;             // both links checked
    for (int16_t &k : cfg().netQ_ChkChannel)
        k = 0;
    auto refresh = [] {
        GUI_MSG_UNI u{};
        QvbLogClear();
        interpret_act(1176, 0, &u);
    };
    auto settled = [&](uint16_t flag) {
        return flagAncPkt1_B39[0][0] == flag && flagAncPkt1_B39[0][1] == flag &&
               !pErrorDetect1s[0][0].error.bit.sdiSignal && !pErrorDetect1s[0][1].error.bit.sdiSignal;
    };
    ASSERT_EQ(sim_control("link 0 A 0xA900 data 10 0x40"), "ok");
    ASSERT_EQ(sim_control("link 0 B 0xA900 data 10 0x40"), "ok");
    ASSERT_TRUE(run_loop([&] { return settled(0x40); }, 10s));
    refresh();
    EXPECT_EQ(qvbAlarm[0][0], 0);
    EXPECT_EQ(qvbAlarm[0][1], 0);

    ASSERT_EQ(sim_control("link 0 A data 10 0"), "ok");
    ASSERT_EQ(sim_control("link 0 B data 10 0"), "ok");
    ASSERT_TRUE(run_loop([&] { return settled(0); }, 10s));
    refresh();
    EXPECT_EQ(qvbAlarm[0][0], 1);
    EXPECT_EQ(qvbAlarm[0][1], 1);
}

}  // namespace
