// The remote command interpreter: words, the search, the reply rules and
// queues, the number rules of value words and the reply commands, on
// c_core's state with private queues.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "c_core_init_lastmem.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"

namespace {

class Remote : public CoreMemory {
protected:
    void SetUp() override
    {
        CoreMemory::SetUp();
        usbio_reply_timeout_ms = 200;
        manage.msgid_remote = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_snmp = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_remote, 0);
        ASSERT_GE(manage.msgid_snmp, 0);
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
        last_mem->lstSystem.remote_reply = 1;
    }
    void TearDown() override
    {
        msgctl(manage.msgid_remote, IPC_RMID, nullptr);
        msgctl(manage.msgid_snmp, IPC_RMID, nullptr);
        CoreMemory::TearDown();
        usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
    }
    // Interprets one message of the given words; fewer than four are closed
    // by the end word.
    std::string command(const std::vector<std::string> &words, uint16_t id = MSGID_REMOTE)
    {
        REM_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.id = id;
        for (size_t k = 0; k < 4; k++)
            if (k < words.size())
                memcpy(m.string.multi[k], words[k].data(), std::min(words[k].size(), sizeof(m.string.multi[k])));
            else if (k == words.size())
                strcpy(m.string.multi[k], REM_MSG_END);
        testing::internal::CaptureStdout();
        interpret_rem(&m);
        printed = testing::internal::GetCapturedStdout();
        return reply(id == MSGID_REMOTE ? manage.msgid_remote : manage.msgid_snmp);
    }
    // The next reply on a queue, or "(none)".
    std::string reply(int qid)
    {
        MSG_ST r;
        if (msg_receive(qid, r, IPC_NOWAIT) < 0)
            return "(none)";
        EXPECT_EQ(r.id, MSGID_TEXT_OR_IO);
        return r.temp;
    }
    std::string printed;
};

} // namespace

TEST_F(Remote, RepliesOffAnswerOkToEverythingButTextsAndSnmp)
{
    completion_ready();
    EXPECT_EQ(command({"REMOTE:REPLY", "OFF"}), "ok");
    EXPECT_EQ(last_mem->lstSystem.remote_reply, 0);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(command({"FOO"}), "ok");
    EXPECT_EQ(command({"REMOTE:HELP", "X"}), "ok");
    EXPECT_EQ(command({"REMOTE:REPLY", "?"}), "OFF");
    EXPECT_EQ(command({"REMOTE:HELP"}), "help");
    // SNMP requests always get the real answer, on their own queue.
    EXPECT_EQ(command({"FOO"}, MSGID_SNMP), "ERR 3");
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    completion_ready();
    EXPECT_EQ(command({"REMOTE:REPLY", "ON"}), "OK");
    EXPECT_EQ(command({"FOO"}), "ERR 3");
    EXPECT_EQ(command({"REMOTE:HELP", "X"}), "ERR 1");
    EXPECT_EQ(command({"REMOTE:REPLY", "?"}), "ON");
    EXPECT_EQ(command({"KT3470_REM_END"}), "ERR 3");
    EXPECT_EQ(reply(manage.msgid_snmp), "(none)");
}

TEST_F(Remote, WordsAreUpperCasedAndEndAtTheEndWordOrTheFourthSlot)
{
    EXPECT_EQ(command({"remote:help"}), "help");
    // Only the upper-case end word ends the words.
    EXPECT_EQ(command({"REMOTE:HELP", "kt3470_msg_end"}), "ERR 1");
    // Four words and no end word: REMOTE:REPLY takes two or three.
    EXPECT_EQ(command({"REMOTE:REPLY", "?", "X", "Y"}), "ERR 1");
    EXPECT_EQ(command({"REMOTE:REPLY", "?", "X"}), "ON");
    // No word at all names no command.
    EXPECT_EQ(command({}), "ERR 3");
    // A slot filled to its last byte without a NUL is read as 63 characters.
    EXPECT_EQ(command({std::string(64, 'A'), "?"}), "ERR 3");
    EXPECT_EQ(command({"REMOTE:REPLY", std::string(64, '1')}), "ERR 2");
}

TEST_F(Remote, AKnownNameReleasesTheNetworkKeyLock)
{
    command({"FOO"});
    EXPECT_EQ(manage.comm->soQvbKeylock_Network, 0);
    command({"REMOTE:HELP", "X"});
    EXPECT_EQ(manage.comm->soQvbKeylock_Network, 1);
}

TEST_F(Remote, TheReplySettingTakesWordsOrTheirNumbers)
{
    struct Case {
        const char *word;
        const char *answer;
        int16_t stored;  // from 1
    } cases[] = {
        {"0", "ok", 0}, {"off", "ok", 0}, {"1", "OK", 1}, {"01", "OK", 1}, {"ON", "OK", 1},
        {"2", "ERR 2", 1}, {"-1", "ERR 2", 1}, {"MAYBE", "ERR 2", 1}, {"65536", "ERR 2", 1}, {"", "ERR 2", 1},
    };
    for (const Case &c : cases) {
        last_mem->lstSystem.remote_reply = 1;
        completion_ready();
        EXPECT_EQ(command({"REMOTE:REPLY", c.word}), c.answer) << c.word;
        EXPECT_EQ(last_mem->lstSystem.remote_reply, c.stored) << c.word;
        // A value that is refused saves nothing; the completion stays unused.
        EXPECT_EQ(saves(), strcmp(c.answer, "ERR 2") != 0) << c.word;
        IO_SND_MSG_ST left;
        msg_receive(manage.msgid_main_usbio, left, IPC_NOWAIT);
    }
}

TEST_F(Remote, AFailedSaveKeepsTheReplySetting)
{
    EXPECT_EQ(command({"REMOTE:REPLY", "OFF"}), "ERR 2");
    EXPECT_NE(printed.find("ERROR!!:last memory Write Not Complete.\n"), std::string::npos);
    EXPECT_EQ(last_mem->lstSystem.remote_reply, 1);
}

TEST_F(Remote, AStoredReplyGoesOutOnceOnItsParameter)
{
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    c_core_rem_return_msg(25, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_return_msg(26, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
    c_core_rem_return_msg(26, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    // The SNMP sender gets its stored reply on its own queue.
    last_mem->lstSystem.remote_reply = 0;
    c_core_rem_set_reply_ok(26, MSGID_SNMP);
    c_core_rem_return_msg(26, manage.id_remote_snmp);
    EXPECT_EQ(reply(manage.msgid_snmp), "OK");
}

TEST_F(Remote, AStoredReplyIsNotLostWhenTheDisplayDoesNotRelease)
{
    // The next command sends it first.
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    EXPECT_EQ(command({"REMOTE:HELP"}), "OK");
    EXPECT_EQ(reply(manage.msgid_remote), "help");
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    // Without a next command it goes out after the bound.
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    testing::internal::CaptureStdout();
    for (int s = 1; s < REMOTE_REPLY_HOLD_S; s++)
        c_core_rem_reply_watch();
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_reply_watch();
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
    c_core_rem_reply_watch();
    c_core_rem_return_msg(26, MSGID_REMOTE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
}

TEST_F(Remote, AFullReplyQueueDropsTheReplyWithoutWaiting)
{
    MSG_ST filler = {};
    filler.id = MSGID_TEXT_OR_IO;
    int sent = 0;
    while (sent < 100000 && msg_send(manage.msgid_remote, filler, IPC_NOWAIT) == 0)
        sent++;
    ASSERT_EQ(errno, EAGAIN);
    command({"FOO"});
    EXPECT_NE(printed.find("REMOTE:reply \"ERR 3\" not sent"), std::string::npos) << printed;
}

TEST(RemoteRows, AWindowRowServesOnlyItsBoardFamily)
{
    auto row = [](int e_num, int series = 100) {
        REMOTE_FUNC_ST r = {};
        r.command = "X";
        r.series = series;
        r.e_num = e_num;
        return r;
    };
    struct Case {
        int e_num, board;
        bool applies;
    } cases[] = {
        {-1, BOARD_CS, true},    {674, BOARD_MPEG, true},  {675, BOARD_SDI, true},   {675, BOARD_CS, false},
        {805, BOARD_SDI, true},  {805, BOARD_MPEG, false}, {1375, BOARD_SDI, true},  {1376, BOARD_SDI, false},
        {1483, BOARD_CS, true},  {1483, BOARD_SDI, false}, {1556, BOARD_CS, true},   {1557, BOARD_CS, false},
        {1671, BOARD_MPEG, true}, {1730, BOARD_MPEG, true}, {1731, BOARD_MPEG, false}, {1376, BOARD_AUDIO, true},
        {805, BOARD_ID_EMPTY, true}, {1671, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c_core_rem_row_applies(row(c.e_num), c.board, MSGID_REMOTE), c.applies)
            << c.e_num << " on board " << c.board;
    // Maintenance commands are not SNMP's.
    EXPECT_TRUE(c_core_rem_row_applies(row(-1, REMOTE_SERIES_MAINT), BOARD_SDI, MSGID_REMOTE));
    EXPECT_FALSE(c_core_rem_row_applies(row(-1, REMOTE_SERIES_MAINT), BOARD_SDI, MSGID_SNMP));
}

TEST(RemoteNumbers, IntegersFollowTheirPrefixAndMustFitSixteenBits)
{
    struct Case {
        const char *word;
        int result;
        int16_t value;
    } cases[] = {
        {"12", 0, 12},      {"010", 0, 8},        {"09", 0, 0},       {"1.5", 0, 1},     {"1-2", 0, 1},
        {" +7", 0, 7},      {"-32768", 0, -32768}, {"32767", 0, 32767}, {"32768", -1, 0}, {"65548", -1, 0},
        {"-32769", -1, 0},  {"99999999999999999999", -1, 0},          {"", -1, 0},       {"+", -1, 0},
        {" ", -1, 0},       {"12A", -1, 0},       {"0x10", -1, 0},    {"1e2", -1, 0},
    };
    for (const Case &c : cases) {
        GUI_MSG_UNI v = {};
        EXPECT_EQ(cnv_num(c.word, 0, &v), c.result) << '"' << c.word << '"';
        if (c.result == 0) {
            EXPECT_EQ(v.sht_par, c.value) << c.word;
        }
    }
}

TEST(RemoteNumbers, FloatsAreDecimalAndMustFitAFloat)
{
    struct Case {
        const char *word;
        int result;
        float value;
    } cases[] = {
        {"1.236", 0, 1.236f}, {"-0.5", 0, -0.5f}, {"010", 0, 10.0f}, {"3", 0, 3.0f},
        {"10000000000000000000000000000000000000000", -1, 0},  // past the largest float
        {".", -1, 0}, {"1e3", -1, 0}, {"", -1, 0},
    };
    for (const Case &c : cases) {
        GUI_MSG_UNI v = {};
        EXPECT_EQ(cnv_num(c.word, 1, &v), c.result) << '"' << c.word << '"';
        if (c.result == 0) {
            EXPECT_FLOAT_EQ(v.flt_par, c.value) << c.word;
        }
    }
}
