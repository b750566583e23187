// The USB stand-ins inside the sandbox: the USB file helper's copies, its
// refusals and its control file, its failures on a full or removed memory,
// and the df answer and files of the usbmem stand-in's memory.

#include <signal.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"
#include "usb_file_kinds.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string shell_output(const std::string& command)
{
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char b[256];
    while (p != nullptr && fgets(b, sizeof b, p) != nullptr) {
        out += b;
    }
    if (p != nullptr) {
        pclose(p);
    }
    return out;
}

// The memory as a new sandbox has it: in, empty, 1000000 of 1001952 KiB free.
void fresh_memory()
{
    ASSERT_FALSE(exists("/mnt/.usbmem-out")) << "the memory was left out";
    for (const auto& e : std::filesystem::directory_iterator("/mnt/ext"))
        std::filesystem::remove_all(e.path());
    std::ofstream(state_dir() + "/usbmem") << "1001952 1000000\n";
}

class UsbFileCopies : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        fresh_memory();
        std::filesystem::remove_all("/mnt/ext/BMP");
        std::filesystem::remove(state_dir() + "/usbfile.control");
        inbox = msgget(ipc_key(MSGKEY_MAIN), IPC_CREAT | IPC_MODE);
        requests = msgget(ipc_key(MSGKEY_USBFILE), IPC_CREAT | IPC_MODE);
        ASSERT_NE(inbox, -1);
        ASSERT_NE(requests, -1);
        mkdir("/mnt/ext/BMP", 0755);
        symlink("BMP", "/mnt/ext/bmp");
        helper = std::make_unique<Child>(std::vector<std::string>{"/work/usbfile"});
    }
    void TearDown() override
    {
        remove_queue(MSGKEY_USBFILE);
        if (helper) {
            EXPECT_EQ(helper->wait_exit(60s), 0);
        }
    }
    // Sends a request and waits for its reply; the reply's result.
    int copy(uint16_t command, uint16_t type, const std::string& name)
    {
        USBFILE_MSG_ST m{};
        m.id = MSGID_TEXT_OR_IO;
        m.command = command;
        m.handle = command == USBFILE_TO_USB ? USBFILE_HANDLE_STORE : USBFILE_HANDLE_RECALL;
        m.type = type;
        snprintf(m.filename, sizeof m.filename, "%s", name.c_str());
        EXPECT_EQ(msg_send(requests, m), 0);
        return reply(m.handle);
    }
    int reply(uint16_t handle)
    {
        USBFILE_MSG_ST r{};
        ssize_t got = -1;
        test_wait::until([&] { return (got = msg_receive(inbox, r, IPC_NOWAIT)) != -1; }, 60s);
        EXPECT_NE(got, -1) << "no reply";
        EXPECT_EQ(r.id, MSGID_USBFILE);
        EXPECT_EQ(r.handle, handle);
        return got == -1 ? -1 : r.command;
    }

    // Runs the usbmem stand-in and takes its event off the inbox.
    void usbmem(const std::string& args)
    {
        ASSERT_EQ(system(("usbmem " + args).c_str()), 0) << args;
        USBMEM_MSG_ST e{};
        ASSERT_NE(msg_receive(inbox, e, IPC_NOWAIT), -1) << args;
        EXPECT_EQ(e.id, MSGID_USBMEM) << args;
    }

    int inbox = -1, requests = -1;
    std::unique_ptr<Child> helper;
};

TEST_F(UsbFileCopies, ACaptureFileGoesToTheUsbMemoryAndComesBack)
{
    std::ofstream("/tmp/cap_mpx.bmp") << "screen";
    EXPECT_EQ(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/20080512134512.bmp"), 0);
    EXPECT_EQ(read_file("/mnt/ext/BMP/20080512134512.bmp"), "screen");

    std::ofstream("/mnt/ext/bmp/20080512134512.bsg") << "settings";
    EXPECT_EQ(copy(USBFILE_FROM_USB, USBFILE_BSG, "/mnt/ext/bmp/20080512134512.bsg"), 0);
    EXPECT_EQ(read_file("/tmp/cap_org.bsg"), "settings");

    // A file that is not there is a failed copy.
    EXPECT_NE(copy(USBFILE_TO_USB, USBFILE_DPX, "/mnt/ext/bmp/20080512134512.dpx"), 0);
    EXPECT_FALSE(exists("/mnt/ext/bmp/20080512134512.dpx"));
}

// The helper ends with the process that started it, as with c_core, which
// starts it as its own child; with USBFILE_LOG its lines go there, not into
// its parent's output.
TEST_F(UsbFileCopies, TheHelperEndsWithItsParentAndWritesWhereItIsTold)
{
    // The fixture's helper has opened both queues once it answers, so that
    // only the lone one below finds c_core's inbox gone.
    ASSERT_NE(copy(USBFILE_FROM_USB, USBFILE_KINDS, "/mnt/ext/bmp/x.bsg"), -1);
    Child parent({"/bin/sh", "-c", "/work/usbfile & echo \"helper $!\"; exec sleep 3600"});
    const auto line = parent.wait_for_line("helper ", 60s);
    ASSERT_TRUE(line);
    const std::string stat = "/proc/" + line->substr(line->find(' ') + 1) + "/stat";
    ASSERT_TRUE(process_support::signal_own(parent.pid(), SIGKILL, "the helper's parent"));
    // Gone (also between the open and the read of its stat, which then
    // fails), or a zombie not yet taken by the sandbox's first process.
    EXPECT_TRUE(test_wait::until(
        [&] {
            std::string s;
            try {
                s = read_file(stat);
            } catch (const std::ios_base::failure&) {
                return true;
            }
            return s.empty() || s.find(") Z ") != std::string::npos;
        },
        60s));

    remove_queue(MSGKEY_MAIN);
    const std::string log = state_dir() + "/usbfile.log";
    std::ofstream(log).flush();
    Child lone({"/bin/sh", "-c", "USBFILE_LOG='" + log + "' exec /work/usbfile"});
    EXPECT_EQ(lone.wait_exit(60s), 1);
    EXPECT_NE(read_file(log).find("usbfile: msgget"), std::string::npos);
    EXPECT_FALSE(lone.has_line("usbfile: msgget")) << lone.output();
}

TEST_F(UsbFileCopies, APathOutsideTheUsbMemoryIsRefused)
{
    std::ofstream("/tmp/cap_mpx.bmp") << "screen";
    mkdir("/tmp/out", 0755);
    symlink("/tmp/out", "/mnt/ext/away");
    for (const char* path : {"/tmp/out/x.bmp", "/mnt/ext/../tmp/out/x.bmp", "/mnt/extra/x.bmp",
                             "/mnt/ext/away/x.bmp", "/mnt/ext/bmp/./x.bmp", "/mnt/ext/bmp/", "mnt/ext/bmp/x.bmp"}) {
        EXPECT_NE(copy(USBFILE_TO_USB, USBFILE_BMP, path), 0) << path;
    }
    EXPECT_FALSE(exists("/tmp/out/x.bmp"));
    EXPECT_FALSE(exists("/mnt/ext/bmp/x.bmp"));
    // The kind names the local file: no other.
    EXPECT_NE(copy(USBFILE_FROM_USB, USBFILE_KINDS, "/mnt/ext/bmp/x.bsg"), 0);
}

// The control file's lines are taken one a copy: a failure, a delay, then
// copies as usual; the replies keep the order of the requests.
TEST_F(UsbFileCopies, TheControlFileFailsOrDelaysTheNextCopies)
{
    std::ofstream("/tmp/cap_mpx.bmp") << "screen";
    std::ofstream(state_dir() + "/usbfile.control") << "fail\ndelay 300\n";
    EXPECT_NE(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/a.bmp"), 0);
    EXPECT_FALSE(exists("/mnt/ext/bmp/a.bmp"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/b.bmp"), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/c.bmp"), 0);

    std::ofstream(state_dir() + "/usbfile.control") << "delay 200\n";
    USBFILE_MSG_ST m{};
    m.id = MSGID_TEXT_OR_IO;
    m.type = USBFILE_BMP;
    for (uint16_t handle : {1, 2, 3}) {
        m.handle = handle;
        snprintf(m.filename, sizeof m.filename, "/mnt/ext/bmp/%u.bmp", handle);
        ASSERT_EQ(msg_send(requests, m), 0);
    }
    for (uint16_t handle : {1, 2, 3}) {
        EXPECT_EQ(reply(handle), 0);
    }
}

// A copy takes its 1 KiB blocks off the memory's free space; one that does
// not fit fails and leaves nothing. While the memory is out every copy
// fails and its files are hidden, until it is inserted again. What is free
// follows the files: one removed gives its room back, one written there
// otherwise takes it.
TEST_F(UsbFileCopies, AFullOrRemovedMemoryFailsTheCopy)
{
    std::ofstream("/tmp/cap_mpx.bmp") << std::string(3000, 'x');
    usbmem("insert 100 5");
    EXPECT_EQ(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/a.bmp"), 0);
    EXPECT_EQ(shell_output("usbmem free"), "100 2\n");
    EXPECT_NE(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/b.bmp"), 0) << "3 blocks into 2";
    EXPECT_FALSE(exists("/mnt/ext/bmp/b.bmp"));

    usbmem("remove");
    EXPECT_FALSE(exists("/mnt/ext/bmp/a.bmp"));
    EXPECT_NE(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/c.bmp"), 0);
    EXPECT_NE(copy(USBFILE_FROM_USB, USBFILE_BMP, "/mnt/ext/c.bmp"), 0);
    EXPECT_FALSE(exists("/mnt/ext/c.bmp"));
    usbmem("insert 100 50");
    EXPECT_EQ(read_file("/mnt/ext/BMP/a.bmp"), std::string(3000, 'x'));
    EXPECT_EQ(shell_output("usbmem free"), "100 50\n") << "the memory's files as it was inserted";
    EXPECT_EQ(copy(USBFILE_TO_USB, USBFILE_BMP, "/mnt/ext/bmp/b.bmp"), 0);
    EXPECT_EQ(shell_output("usbmem free"), "100 47\n");
    std::filesystem::remove("/mnt/ext/BMP/b.bmp");
    EXPECT_EQ(shell_output("usbmem free"), "100 50\n") << "a removed file's room";
    std::ofstream("/mnt/ext/BMP/c.txt") << std::string(1025, 'x');
    EXPECT_EQ(shell_output("df -k /mnt/ext | awk 'NR == 2 {print $2, $3, $4}'"), "100 52 48\n");
}

// "hold" keeps the copy until the memory is removed, and then fails it.
TEST_F(UsbFileCopies, AHeldCopyFailsWhenTheMemoryIsRemoved)
{
    std::ofstream("/tmp/cap_mpx.bmp") << "screen";
    std::ofstream(state_dir() + "/usbfile.control") << "hold\n";
    USBFILE_MSG_ST m{};
    m.id = MSGID_TEXT_OR_IO;
    m.handle = USBFILE_HANDLE_STORE;
    m.type = USBFILE_BMP;
    snprintf(m.filename, sizeof m.filename, "/mnt/ext/bmp/a.bmp");
    ASSERT_EQ(msg_send(requests, m), 0);
    MSG_BUF early;
    EXPECT_FALSE(test_wait::until([&] { return msg_receive_buf(inbox, early, IPC_NOWAIT) != -1; }, 1s, 50ms))
        << "answered while the memory is in";
    ASSERT_EQ(system("usbmem remove"), 0);
    // The removal event and the reply, in either order.
    std::vector<int> ids;
    int result = -1;
    for (int n = 0; n < 2; n++) {
        MSG_BUF b;
        ASSERT_TRUE(test_wait::until([&] { return msg_receive_buf(inbox, b, IPC_NOWAIT) != -1; }, 60s));
        USBFILE_MSG_ST r{};
        msg_decode(b, r);
        ids.push_back(r.id);
        if (r.id == MSGID_USBFILE)
            result = r.command;
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{MSGID_USBMEM, MSGID_USBFILE}));
    EXPECT_NE(result, 0);
    usbmem("insert");
    EXPECT_FALSE(exists("/mnt/ext/bmp/a.bmp"));
}

// df answers for /mnt/ext as the usbmem stand-in left the memory (in when
// the sandbox starts), "rootfs" while it is out, and leaves any other query
// to the real df.
class UsbMemoryStandIn : public SandboxTest {
protected:
    // The memory is left as the case found it.
    void SetUp() override
    {
        SandboxTest::SetUp();
        fresh_memory();
        found = read_file(state_dir() + "/usbmem");
    }
    void TearDown() override { std::ofstream(state_dir() + "/usbmem") << found; }

    std::string found;
};

TEST_F(UsbMemoryStandIn, DfTellsTheInsertedSizesOrTheRootFileSystem)
{
    ASSERT_NE(msgget(ipc_key(MSGKEY_MAIN), IPC_CREAT | IPC_MODE), -1);
    // The sandbox starts with the memory in.
    const char* sizes = "df -k /mnt/ext | awk 'NR == 2 {print $2, $3, $4, $6}'";
    EXPECT_EQ(shell_output(sizes), "1001952 1952 1000000 /mnt/ext\n");
    ASSERT_EQ(system("usbmem remove"), 0);
    EXPECT_EQ(shell_output("df -k /mnt/ext/ | awk 'NR == 2 {print $1}'"), "rootfs\n");
    ASSERT_EQ(system("usbmem insert 2000 500"), 0);
    EXPECT_EQ(shell_output(sizes), "2000 1500 500 /mnt/ext\n");
    EXPECT_EQ(shell_output("df -k /tmp | awk 'NR == 2 {print $6}'"), "/tmp\n") << "the real df";
    for (const char* bad : {"usbmem", "usbmem insert 5", "usbmem insert 5 6", "usbmem insert x 1", "usbmem eject"}) {
        EXPECT_NE(system((std::string(bad) + " 2>/dev/null").c_str()), 0) << bad;
    }
}

}  // namespace
