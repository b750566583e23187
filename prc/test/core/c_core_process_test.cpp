// c_core as a process in the sandbox: the objects it creates and releases,
// its start-up lines, the commands it runs, and ticks through its inbox.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"

using namespace process_support;

namespace {

using namespace std::chrono_literals;

const char *const USBIO_NODE = "/work/usbio_Control";
const char *const USB2IO_NODE = "/work/usb2io_Control";

void make_file(const char *path) { std::ofstream(path) << ""; }

// Each case makes the bridge nodes it needs.
class CoreProcess : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        unlink(USBIO_NODE);
        unlink(USB2IO_NODE);
    }
};

int queue_id(int key_id) { return msgget(ftok(IPC_KEY_FILE, key_id), 0); }

// Starts c_core and waits until it runs its main loop. The USB 2 bridge
// node is there (a plain file: c_core only opens it), so the driver check
// passes at once; the second's length is cut so the firmware load is quick.
std::unique_ptr<Child> start_core(bool usb2_node = true)
{
    if (usb2_node)
        make_file(USB2IO_NODE);
    setenv("C_CORE_SECOND_MS", "10", 1);
    auto core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
    EXPECT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core->output();
    return core;
}

// Every object c_core creates, with its key id and size.
struct Segment {
    int key_id;
    size_t size;
};
const std::vector<Segment> segments = {
    {32, 13472},   {33, 0x18000A}, {34, 992},      {35, 0x20000A}, {36, 0x30000C}, {44, 0x10000A},
    {48, 1657932}, {49, 0x100000}, {50, 0x100000}, {51, 0x100000}, {52, 0x100000}, {53, 0x100000},
    {54, 295228},  {55, 72},       {56, 323200},   {57, 15540},    {58, 486496},
};
const std::vector<int> queue_keys = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 0xFFFF};

TEST_F(CoreProcess, StartUpPrintsItsLinesAndCreatesEveryObjectInOrder)
{
    make_file(USBIO_NODE);
    auto core = start_core();

    const std::vector<std::string> expected = {
        "c_core pid = ",
        "c_core:msgid_main = ", "c_core:msgid_gui = ", "c_core:msgid_usbkey = ",
        "c_core:msgid_remote = ", "c_core:msgid_usbio = ", "c_core:msgid_usbio_ivl = ",
        "c_core:msgid_main_usbio = ", "c_core:msgid_usbfile = ", "c_core:msgid_snmp = ",
        "c_core:msgid_rmtpnl = ", "c_core:msgid_usbrmtpnl = ", "c_core:msgid_snmptrap = ",
        "c_core:semid_main_gui = ", "c_core:semid_main_io = ",
        "c_core:shmid_parameter = ", "c_core:shmid_last_preset = ", "c_core:shmid_interval_read = ",
        "c_core:shmaddr_base_mem_image = ", "c_core:shmid_base_mem_image = ",
        "c_core:shmid_base_ext_image[PLTF0] = ", "c_core:shmid_altera_conf = ", "c_core:shmid_err = ",
        "c_core:shmid_dmp = ", "c_core:shmid_cal = ", "c_core:shmid_comm = ", "c_core:shmid_w00 = ",
        "c_core:shmid_w01 = ", "c_core:shmid_aud = ", "c_core:shmid_analog = ", "c_core:shmid_cc708 = ",
        "c_core:shmid_ccJp = ", "c_core:shmid_mpeg = ",
        "USB_IO:USB2-I/O fd = ",
        "c_core:msgid_main_enb_dmy = ",
        "USB_IO:USB-I/O fd = ",
        "DONT OPEN SO SELECT FILE !!",
        "SO SELECT NO 0 !!",
        "c_core:RUN MAIN LOOP.",
    };
    std::vector<std::string> lines = core->lines();
    ASSERT_EQ(lines.size(), expected.size()) << core->output();
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << "line " << i << ": " << lines[i];

    ObjectCounts n = count_objects();
    EXPECT_EQ(n.queues, 13);
    EXPECT_EQ(n.semaphores, 2);
    EXPECT_EQ(n.segments, 17);
    for (int key : queue_keys)
        EXPECT_TRUE(queue_exists(key)) << "queue " << key;
    for (const Segment &s : segments)
        EXPECT_EQ(segment_size(s.key_id), (long)s.size) << "segment " << s.key_id;
}

TEST_F(CoreProcess, RemovingTheInboxEndsCoreAndReleasesItsOwnObjects)
{
    make_file(USBIO_NODE);
    auto core = start_core();
    ASSERT_EQ(msgctl(queue_id(MSGKEY_MAIN), IPC_RMID, nullptr), 0);

    EXPECT_TRUE(core->wait_for_line("main msg error", 60s)) << core->output();
    EXPECT_EQ(core->wait_exit(60s), 0);

    // Queues 3, 8, 10-14 and the segments from `aud` on stay for the next start.
    for (int key : queue_keys)
        EXPECT_EQ(queue_exists(key), key == 3 || key == 8 || (key >= 10 && key <= 14)) << "queue " << key;
    for (const Segment &s : segments)
        EXPECT_EQ(segment_size(s.key_id) >= 0, s.key_id >= 54) << "segment " << s.key_id;
    EXPECT_EQ(count_objects().semaphores, 0);
}

// A kill while c_core wrote its files whole (a capture's set, its screen
// grab, a preset, a web link) leaves them under the writer's temporary
// names: the next start removes those and no other file.
TEST_F(CoreProcess, TheStartRemovesWhatAKilledWriteLeftAndNothingElse)
{
    namespace fs = std::filesystem;
    make_file(USBIO_NODE);
    const pid_t killed = fork();
    if (killed == 0)
        _exit(0);
    int status;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    const std::string dead = std::to_string(killed), alive = std::to_string(getpid());
    fs::create_directories("/mnt/pst/PST");
    fs::create_directories("/var/www");
    const std::vector<std::string> left = {
        "/tmp/.cap_org.bsg." + dead + ".0", "/tmp/.cap_mpx.bmp." + dead + ".1", "/mnt/pst/PST/.3.ktg." + dead + ".0",
        "/var/www/H0_00000000000000.jpg." + dead + ".new", "/tmp/.cap_xga.bmp." + dead + ".0"};
    const std::vector<std::string> kept = {"/mnt/pst/PST/3.ktg", "/tmp/.cap_org.bsg." + alive + ".0",
                                           "/mnt/pst/PST/3.ktg." + dead + ".0", "/tmp/.notes"};
    for (const std::string &f : left)
        make_file(f.c_str());
    fs::remove(left.back());
    fs::create_directory(left.back());  // the grab's own folder, with its file
    make_file((left.back() + "/grab.bmp").c_str());
    for (const std::string &f : kept)
        make_file(f.c_str());
    const int writer = open(kept[1].c_str(), O_RDONLY);  // a write under way: its writer holds the lock
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);

    auto core = start_core();
    for (const std::string &f : left)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const std::string &f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    close(writer);
    for (const std::string &f : kept)
        fs::remove(f);
}

TEST_F(CoreProcess, LeftOverObjectsAreReplacedByFreshOnes)
{
    make_file(USBIO_NODE);
    make_file(IPC_KEY_FILE);
    // An old inbox with a message in it and an old store segment of another size.
    int old_inbox = msgget(ftok(IPC_KEY_FILE, MSGKEY_MAIN), IPC_CREAT | 0660);
    ASSERT_GE(old_inbox, 0);
    MSG_ST stale = {};
    stale.id = MSGID_USBIO_EVENT;
    ASSERT_EQ(msg_send(old_inbox, stale), 0);
    ASSERT_GE(shmget(ftok(IPC_KEY_FILE, SHMKEY_LAST_PRESET), 4096, IPC_CREAT | 0660), 0);

    auto first = start_core();
    EXPECT_EQ(segment_size(SHMKEY_LAST_PRESET), 0x18000A);
    struct msqid_ds info;
    ASSERT_EQ(msgctl(queue_id(MSGKEY_MAIN), IPC_STAT, &info), 0);
    EXPECT_EQ(info.msg_qnum, 0u);
    EXPECT_NE(queue_id(MSGKEY_MAIN), old_inbox);

    // A second start replaces the running one's objects; the first then loses
    // its inbox and ends without touching the second one's objects.
    int first_inbox = queue_id(MSGKEY_MAIN);
    auto second = start_core();
    EXPECT_NE(queue_id(MSGKEY_MAIN), first_inbox);
    EXPECT_TRUE(first->wait_for_line("main msg error", 60s)) << first->output();
    EXPECT_EQ(first->wait_exit(60s), 0);
    EXPECT_EQ(count_objects().segments, 17);
    EXPECT_EQ(count_objects().queues, 13);
}

// Waits until the command log holds at least n lines starting with prefix.
int log_count(const std::string &prefix)
{
    int n = 0;
    for (const std::string &line : command_log())
        n += line.rfind(prefix, 0) == 0;
    return n;
}

bool wait_log_count(const std::string &prefix, int n, std::chrono::milliseconds timeout)
{
    return test_wait::until([&] { return log_count(prefix) >= n; }, timeout, 20ms);
}

TEST_F(CoreProcess, StartsTheUsbFileHelper)
{
    make_file(USBIO_NODE);
    auto core = start_core();
    EXPECT_TRUE(wait_log_count("/work/usbfile", 1, 60s));
    EXPECT_EQ(log_count("reboot"), 0);
    EXPECT_EQ(log_count("insmod"), 0);
}

TEST_F(CoreProcess, WithoutTheBridgeNodeCoreLoadsTheSubCpuFirmwareAndReboots)
{
    auto core = start_core(false);
    EXPECT_TRUE(core->has_line("USB_IO:USB-I/O OPEN ERROR")) << core->output();
    EXPECT_TRUE(core->has_line("USB_UPDT:USB-UPDATE OPEN ERROR")) << core->output();
    std::vector<std::string> log = command_log();
    auto insmod = std::find(log.begin(), log.end(), "insmod /work/usbupdt.ko");
    auto reboot = std::find(log.begin(), log.end(), "reboot");
    EXPECT_NE(insmod, log.end());
    EXPECT_NE(reboot, log.end());
    EXPECT_LT(insmod, reboot);
}

TEST_F(CoreProcess, IntervalEventsOnTheInboxAreTicks)
{
    make_file(USBIO_NODE);
    auto core = start_core();
    int inbox = queue_id(MSGKEY_MAIN);
    IO_SND_MSG_ST event = {};
    event.id = MSGID_USBIO_EVENT;
    event.usbio_message = USBIO_IVL_READY;

    // The 180-second clock job runs on the first tick and not again soon.
    ASSERT_EQ(msg_send(inbox, event), 0);
    EXPECT_TRUE(wait_log_count("hwclock --hctosys --localtime", 1, 60s));
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(msg_send(inbox, event), 0);
    ASSERT_EQ(msgctl(inbox, IPC_RMID, nullptr), 0);
    EXPECT_EQ(core->wait_exit(60s), 0);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(log_count("hwclock"), 1);
}

} // namespace

namespace {

// A message longer than the 260-byte body is dropped with a line; c_core
// goes on and answers the next get.
TEST_F(CoreProcess, AnOversizedMessageOnTheInboxIsDroppedAndCoreGoesOn)
{
    make_file(USBIO_NODE);
    auto core = start_core();
    struct {
        long type;
        uint8_t body[300];
    } big = {1, {MSGID_GUI}};
    ASSERT_EQ(msgsnd(queue_id(MSGKEY_MAIN), &big, sizeof big.body, 0), 0);
    EXPECT_TRUE(core->wait_for_line("msg receive: message of more than 260 bytes dropped", 60s));

    GUI_MSG_ST get = {};
    get.id = MSGID_GUI;
    get.action = 700;
    get.getf = 1;
    get.slot_disp = 1;
    ASSERT_EQ(msg_send(queue_id(MSGKEY_MAIN), get), 0);
    GUI_MSG_ST reply = {};
    ASSERT_TRUE(test_wait::until([&] { return msg_receive(queue_id(MSGKEY_GUI), reply, IPC_NOWAIT) >= 0; }, 60s, 5ms))
        << "no reply to the get\n" << core->output();
    EXPECT_EQ(reply.action, 700);
    EXPECT_EQ(reply.slot_disp, 1);
    EXPECT_FALSE(core->wait_exit(100ms)) << core->output();
}

} // namespace
