// c_screen as a process in the sandbox: waiting for c_core, attaching its
// queues and segments, giving up cleanly when it cannot, and the start-up
// load of the parameters from the real c_core.

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_data.h"
#include "caption_data.h"
#include "error_table.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "mpeg_data.h"
#include "process_support.h"
#include "sch_meas.h"

using namespace process_support;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The display program draws off screen here; the toolkit's run-time and
// cache folders go to the sandbox's /tmp.
std::unique_ptr<Child> start_screen()
{
    mkdir("/tmp/runtime", 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);
    setenv("XDG_CACHE_HOME", "/tmp/cache", 1);
    return std::make_unique<Child>(std::vector<std::string>{C_SCREEN_PATH});
}

std::string hex(int id)
{
    char s[16];
    snprintf(s, sizeof(s), "%08x", id);
    return s;
}

// The segments c_screen attaches, in its order, with the sizes c_core makes.
struct Segment {
    const char *name;
    int key_id;
    size_t size;
};
const Segment segments[] = {
    {"base_mem_image", SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE},
    {"err", SHMKEY_ERR, sizeof(T_ERROR_TABLE)},
    {"dmp", SHMKEY_DMP, SHMSIZE_1M},
    {"cal", SHMKEY_CAL, SHMSIZE_1M},
    {"comm", SHMKEY_COMM, SHMSIZE_1M},
    {"w00", SHMKEY_W00, SHMSIZE_1M},
    {"w01", SHMKEY_W01, SHMSIZE_1M},
    {"aud", SHMKEY_AUD, sizeof(AUDIO_DATA_ST)},
    {"analog", SHMKEY_ANALOG, sizeof(T_SCH_MEAS)},
    {"cc708", SHMKEY_CC708, sizeof(T_CC708)},
    {"ccJp", SHMKEY_CCJP, sizeof(T_CC_JP)},
    {"mpeg", SHMKEY_MPEG, sizeof(MPEG_DATA_ST)},
};

TEST(ScreenProcess, WithoutCoreWaitsForTheReadyMarkerOnceASecond)
{
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("c_screen pid = ", 10s));
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 0", 5s));
    auto first = Clock::now();
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 1", 5s));
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 2", 5s));
    EXPECT_GE(Clock::now() - first, 1800ms);
    EXPECT_FALSE(screen->has_line("GUI: Get Message Queu"));
    // It opens nothing meanwhile.
    EXPECT_EQ(count_objects().queues, 0);
}

// What c_core creates for the display program, with one fault.
struct Fault {
    const char *name;
    int key_id;        // the object at fault
    bool queue;        // a queue, else a segment
    int mode;          // its permissions; -1: missing
    size_t size;       // a segment's size; 0: the right one
    const char *line;  // what c_screen prints
    const char *last;  // the last line before it
};

void PrintTo(const Fault &f, std::ostream *os) { *os << f.name; }

class AttachFailure : public ::testing::TestWithParam<Fault> {};

TEST_P(AttachFailure, EndsWithItsMessageAndANonZeroCode)
{
    const Fault f = GetParam();
    auto mode_of = [&](bool queue, int key_id) { return queue == f.queue && key_id == f.key_id ? f.mode : 0660; };
    for (int key_id : {MSGKEY_READY, MSGKEY_MAIN, MSGKEY_GUI}) {
        int mode = mode_of(true, key_id);
        if (mode >= 0) {
            ASSERT_GE(msgget(ipc_key(key_id), IPC_CREAT | mode), 0);
        }
    }
    for (const Segment &s : segments) {
        int mode = mode_of(false, s.key_id);
        size_t size = !f.queue && s.key_id == f.key_id && f.size ? f.size : s.size;
        if (mode >= 0) {
            ASSERT_GE(shmget(ipc_key(s.key_id), size, IPC_CREAT | mode), 0) << s.name;
        }
    }

    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line(f.line, 10s)) << screen->output();
    EXPECT_EQ(screen->wait_exit(10s), 1);
    // The first failure ends the attach: nothing after it is tried.
    const std::vector<std::string> &lines = screen->lines();
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind(f.line, 0) != 0)
        at++;
    ASSERT_GT(at, 0u);
    EXPECT_EQ(lines[at - 1].rfind(f.last, 0), 0u) << screen->output();
    EXPECT_TRUE(screen->has_line("c_screen: cannot attach to c_core; exiting")) << screen->output();
    EXPECT_FALSE(screen->has_line("GUI: Get Shared Memory [END]")) << screen->output();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AttachFailure,
    ::testing::Values(
        Fault{"MainQueueRefused", MSGKEY_MAIN, true, 0, 0, "c_screen:main msgid error",
              "GUI: Get Message Queu [START]"},
        Fault{"GuiQueueRefused", MSGKEY_GUI, true, 0, 0, "c_screen:gui msgid error", "c_screen:main msgid = "},
        Fault{"FirstSegmentMissing", SHMKEY_BASE_MEM_IMAGE, false, -1, 0,
              "shmget_base_mem_image(): No such file or directory", "GUI: Get Shared Memory [START]"},
        Fault{"ErrorSegmentMissing", SHMKEY_ERR, false, -1, 0, "shmget_err(): No such file or directory",
              "c_screen:shmid_base_mem_image = "},
        Fault{"MpegSegmentTooSmall", SHMKEY_MPEG, false, 0660, 4096, "shmget_mpeg(): Invalid argument",
              "c_screen:shmid_ccJp = "},
        Fault{"CalibrationSegmentRefused", SHMKEY_CAL, false, 0, 0, "shmat_cal(): Permission denied",
              "c_screen:shmid_dmp = "}),
    [](const auto &info) { return std::string(info.param.name); });

// Starts c_core and waits until it runs its main loop.
std::unique_ptr<Child> start_core()
{
    std::ofstream("/work/usbio_Control") << "";
    auto core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
    EXPECT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 20s)) << core->output();
    return core;
}

// Started after c_core, c_screen finds the ready marker at once, attaches
// c_core's own queues and segments and waits for the start message.
TEST(ScreenProcess, AfterCoreAttachesEverythingAndWaitsForTheStartMessage)
{
    auto core = start_core();
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [START]", 10s)) << screen->output();

    char pid[16];
    snprintf(pid, sizeof(pid), "%x", screen->pid());
    std::vector<std::string> expected = {
        "",
        "",
        std::string("c_screen pid = ") + pid,
        "GUI:g_msgid_main_enb_dmy:get = " + hex(msgget(ipc_key(MSGKEY_READY), 0)),
        "GUI: Get Message Queu [START]",
        "c_screen:main msgid = " + hex(msgget(ipc_key(MSGKEY_MAIN), 0)),
        "c_screen:gui msgid = " + hex(msgget(ipc_key(MSGKEY_GUI), 0)),
        "GUI: Get Message Queu [END]",
        "GUI: Get Shared Memory [START]",
    };
    for (const Segment &s : segments)
        expected.push_back(std::string("c_screen:shmid_") + s.name + " = " + hex(shmget(ipc_key(s.key_id), 0, 0)));
    expected.push_back("GUI: Get Shared Memory [END]");
    expected.push_back("GUI: Get Start MSG [START]");

    EXPECT_EQ(screen->lines(), expected);

    // It waits: nothing goes on before the start message.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(screen->has_line("GUI: Get Start MSG [END]"));
}

// The whole start-up against the real c_core: after the start message every
// get of the load is answered by c_core's parameter server. c_screen's mirror
// is private memory, so what it holds is pinned by the fill test against a
// fake c_core with a known store. Here c_core must answer every one of the
// 5926 gets: one left unanswered would hold the load for its 10 s wait (and
// print its area's line when it is an area's last id), and one refused would
// make c_core print an "ERR[" line.
TEST(ScreenProcess, LoadsEveryParameterFromCoreAndRunsItsWindow)
{
    auto core = start_core();
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [START]", 10s)) << screen->output();

    MSG_ST start;
    memset(&start, 0, sizeof(start));
    start.id = MSGID_START_OR_TRAP;
    ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_GUI), 0), start), 0);

    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [END]", 5s)) << screen->output();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Parameter [START]", 5s)) << screen->output();
    auto begun = Clock::now();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Parameter [END]", 60s)) << screen->output();
    EXPECT_LT(Clock::now() - begun, 10s);
    EXPECT_FALSE(screen->has_line("ERROR! Area missmatch")) << screen->output();
    EXPECT_FALSE(core->has_line("ERR[")) << core->output();

    // The main window is up and the event loop runs.
    EXPECT_FALSE(screen->wait_exit(1s).has_value()) << screen->output();
}

} // namespace
