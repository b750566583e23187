// The remote command client against a fake c_core.
#include <curses.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <cstring>

#include "ipc_keys.h"
#include "msg_records.h"
#include "update_fixture.h"

namespace {

int call(std::vector<std::string> args)
{
    for (size_t i = 0; i < args.size() && i < 4; i++)
        snprintf(string_multi[i], sizeof(string_multi[i]), "%s", args[i].c_str());
    return send_remote((int)args.size(), argv);
}

// Puts a reply of `type` on the remote reply queue.
void put_reply(long type, const char* text)
{
    MSG_ST r{};
    r.my_msg_type = type;
    r.id = MSGID_TEXT_OR_IO;
    snprintf(r.temp, sizeof(r.temp), "%s", text);
    const int q = msgget(ftok(IPC_KEY_FILE, MSGKEY_REMOTE), IPC_CREAT | IPC_MODE);
    ASSERT_EQ(msgsnd(q, &r, MSG_BODY_SIZE, 0), 0);
}

// Takes a reply of `type` off the remote queue; its text, or nothing.
std::optional<std::string> take_reply(long type)
{
    MSG_ST r{};
    const int q = msgget(ftok(IPC_KEY_FILE, MSGKEY_REMOTE), IPC_CREAT | IPC_MODE);
    if (msgrcv(q, &r, MSG_BODY_SIZE, type, IPC_NOWAIT) < 0)
        return std::nullopt;
    return std::string(r.temp);
}

}  // namespace

using RemoteClient = UpdateTest;

TEST_F(RemoteClient, OnlyTheExactLowerCaseOkIsSuccess)
{
    struct Case {
        const char* reply;
        int result;
        const char* row19;
    } cases[] = {
        {"ok", 0, ""},
        {"OK", -1, "OK"},
        {"CPU-I/F UPDATE.  INCOMPLETED.          \n", -1, "CPU-I/F UPDATE.  INCOMPLETED."},
        {"ok\n", -1, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        mvprintw(19, 0, "%111s", "");
        FakeCore core(c.reply);
        EXPECT_EQ(call({"tac", "c"}), c.result);
        EXPECT_EQ(row(19, 8), c.row19);
        ASSERT_EQ(core.requests().size(), 1u);
        EXPECT_EQ(core.last_type(), getpid());
    }
    // The error text keeps its trailing blanks on row 19.
    FakeCore core("CPU-I/F UPDATE.  INCOMPLETED.          \n");
    call({"tac", "c"});
    char buf[64] = "";
    mvinnstr(19, 8, buf, 39);
    EXPECT_STREQ(buf, "CPU-I/F UPDATE.  INCOMPLETED.          ");
}

TEST_F(RemoteClient, ArgumentSlotsAndTheEndMarker)
{
    FakeCore core("ok");
    ASSERT_EQ(call({"h_init", "3", "x"}), 0);
    ASSERT_EQ(call({"a", "b", "c", "d"}), 0);
    const auto req = core.requests();
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0], (std::vector<std::string>{"h_init", "3", "x", REM_MSG_END}));
    EXPECT_EQ(req[1], (std::vector<std::string>{"a", "b", "c", "d"}));

    // Five arguments, or one that does not fit its slot, send nothing.
    EXPECT_EQ(send_remote(5, argv), -1);
    std::string tac = "tac", long_arg(64, 'c');
    char* too_long[] = {tac.data(), long_arg.data()};
    EXPECT_EQ(send_remote(2, too_long), -1);
    EXPECT_EQ(core.requests().size(), 2u);
}

TEST_F(RemoteClient, TakesOnlyItsOwnReply)
{
    // The transport's reply (type 1) waits on the queue, and so does a stale
    // one of ours: neither answers this request.
    put_reply(1, "ok");
    put_reply(getpid(), "ok");
    FakeCore core("SUB-CPU UPDATE.  INCOMPLETED.          \n");
    EXPECT_EQ(call({"tac", "f"}), -1);
    EXPECT_EQ(row(19, 8), "SUB-CPU UPDATE.  INCOMPLETED.");
    EXPECT_EQ(take_reply(1), "ok");
    EXPECT_EQ(take_reply(getpid()), std::nullopt);
}

TEST_F(RemoteClient, WaitIndicatorAndBoundedWait)
{
    // c_core takes the request and never answers: one "*" per (scaled) 10 s,
    // and after 15 (scaled) minutes the request fails.
    FakeCore core("", false);
    EXPECT_EQ(call({"tac", "c"}), -1);
    EXPECT_EQ(core.requests().size(), 1u);
    EXPECT_EQ(row(21, 8), std::string(90, '*'));
}

TEST_F(RemoteClient, ReplyTextsLoseTheirControlCharacters)
{
    FakeCore core("ERR\x1b[2J 3\a");
    EXPECT_EQ(call({"tac", "c"}), -1);
    EXPECT_EQ(row(19, 8), "ERR[2J 3");
}
