// The remote panel's requests: KEY presses a key or polls, and every reply
// carries the LED state, with the panel's addresses once after they were set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c_core_act0_ctl_cmd.h"
#include "c_core_act_handlers.h"
#include "c_core_rmtpnl.h"
#include "rem_fixture.h"

namespace {

// Drives the remote panel's command interpreter directly, without the c_core main loop. Each test
// gets a private reply queue and a known LED pattern; panel() packs words into a request, calls
// interpret_rmtpnl and takes the reply from that queue. Key presses are checked through keys(),
// and address lines through the setting actions, whose completion stays pending until the next
// reply uses it up.
class RemotePanel : public RemoteSet {
protected:
    void SetUp() override
    {
        RemoteSet::SetUp();
        manage.msgid_rmtpnl = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_rmtpnl, 0);
        // 17 is 0x11, so each value prints as a doubled hex digit: index 10 gives 170, "aa", and
        // index 14 gives 238, "ee", as leds() expects.
        for (int i = 0; i < 15; i++)
            manage.rmtpnl_led[i] = (uint8_t)(i * 17);
        // These globals outlive a test, so a completion left pending by one must not reach the
        // next one's replies.
        completeR01Control = completeR01Connection = 0;
    }
    void TearDown() override
    {
        // A System V queue stays in the kernel after the process ends unless it is removed.
        msgctl(manage.msgid_rmtpnl, IPC_RMID, nullptr);
        RemoteSet::TearDown();
    }
    std::string panel(const std::vector<std::string> &words)
    {
        REM_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.my_msg_type = 1;
        m.id = MSGID_RMTPNL;
        // The copy brings no terminating NUL; the memset above supplies it.
        for (size_t k = 0; k < words.size(); k++)
            memcpy(m.string.multi[k], words[k].data(), words[k].size());
        // The end marker follows the last word, so no words at all puts it first; four words go
        // without one.
        if (words.size() < 4)
            strcpy(m.string.multi[words.size()], REM_MSG_END);
        interpret_rmtpnl(&m);
        return reply(manage.msgid_rmtpnl);
    }
    static const char *leds() { return "LED 00,11,22,33,44,55,66,77,88,99,aa,bb,cc,dd,ee"; }
};

} // namespace

TEST_F(RemotePanel, KeyPressesOrPollsAndAnswersTheLeds)
{
    struct Case {
        std::vector<std::string> words;
        int16_t model;
        std::string answer;
        std::vector<int> keys;
    } cases[] = {
        {{"KEY", "0"}, 0, leds(), {}},
        {{"key", "5"}, 0, leds(), {5}},
        {{"KEY", "40", "x"}, 0, leds(), {40}},
        {{"KEY", "84"}, 1, leds(), {}},
        {{"KEY", "85"}, 0, leds(), {}},
        {{"KEY", "85"}, 2, leds(), {}},
        {{"KEY", "85"}, 1, "ERR Can't remote control.", {}},  // no panel key
        {{"KEY", "13"}, 0, "ERR Can't remote control.", {}},
        {{"KEY", "1234"}, 0, "ERR Number too long.", {}},
        {{"KEY", "AB"}, 0, "ERR Not number data.", {}},
        {{"KEY"}, 0, "ERR Usage: KEY No.", {}},
        {{"KEY", "1", "2", "3"}, 0, "ERR Usage: KEY No.", {}},
        {{"FOO"}, 0, "Error!!\n", {}},
        {{}, 0, "Error!!\n", {}},
        {{"RMTPNL_END"}, 0, "Error!!\n", {}},
    };
    for (const Case &c : cases) {
        manage.comm->model = c.model;
        const std::string what = c.words.empty() ? "(no word)" : c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : "");
        EXPECT_EQ(panel(c.words), c.answer) << what;
        // Each case expects its own presses alone: 40 comes after 5, yet the list is {40}.
        EXPECT_EQ(keys(), c.keys) << what;
    }
    // Nothing goes to the remote reply queue.
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
}

TEST_F(RemotePanel, CompletedAddressesGoOutOnceWithTheNextReply)
{
    T_SYSTEM &s = last_mem->lstSystem;
    const int16_t ip[4] = {192, 168, 1, 5}, mask[4] = {255, 255, 255, 0}, gate[4] = {192, 168, 1, 1},
                  other[4] = {10, 0, 0, 7};
    memcpy(s.etherR01Ip, ip, sizeof ip);
    memcpy(s.etherR01Mask, mask, sizeof mask);
    memcpy(s.etherR01Gate, gate, sizeof gate);
    memcpy(s.etherR01Other, other, sizeof other);
    s.etherR01Control = s.etherR01Connection = 0;
    GUI_MSG_UNI zero = {};
    act_sys_if_r01_control(0, &zero);
    EXPECT_EQ(panel({"KEY", "0"}),
              std::string(leds()) + "\nSRC 192.168.001.005\nSUB 255.255.255.000\nWAY 192.168.001.001\nRBT ");
    EXPECT_EQ(panel({"KEY", "0"}), leds());

    act_sys_if_r01_connection(0, &zero);
    EXPECT_EQ(panel({"KEY", "0"}), std::string(leds()) + "\nDST 010.000.000.007\nRBT ");
    // A setting that is no longer 0 sends no address, but the restart line.
    act_sys_if_r01_control(0, &zero);
    // Changed after the action but before the poll: the reply goes by the setting's value at the
    // time it is built.
    s.etherR01Control = 1;
    EXPECT_EQ(panel({"KEY", "0"}), std::string(leds()) + "\nRBT ");
    EXPECT_EQ(panel({"KEY", "0"}), leds());
}

TEST_F(RemotePanel, AFullReplyQueueDropsTheReply)
{
    MSG_ST filler = {};
    filler.my_msg_type = 1;
    int sent = 0;
    // IPC_NOWAIT turns a full queue into an error that ends the loop; the cap bounds it otherwise.
    while (sent < 100000 && msg_send(manage.msgid_rmtpnl, filler, IPC_NOWAIT) == 0)
        sent++;
    testing::internal::CaptureStdout();
    EXPECT_LT(send_msg_to_rmtpnl("LED"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("RMTPNL:reply not sent"), std::string::npos);
}
