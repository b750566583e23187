// c_screen as a process in the sandbox: waiting for c_core, attaching its
// queues and segments, giving up cleanly when it cannot, the start-up load
// of the parameters from the real c_core, its window on an X display, and
// its timers against the whole chain on simulated units.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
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
#include "test_wait.h"
#include "screen_pixels.h"
#include "sch_meas.h"
#include "x_display.h"

using namespace process_support;

namespace {

using ScreenProcess = process_support::SandboxTest;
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

TEST_F(ScreenProcess, WithoutCoreWaitsForTheReadyMarkerOnceASecond)
{
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("c_screen pid = ", 60s));
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 0", 60s));
    auto first = Clock::now();
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 1", 60s));
    ASSERT_TRUE(screen->wait_for_line("GUI:g_msgid_main_enb_dmy:wait = 2", 60s));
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

class AttachFailure : public process_support::SandboxTest, public ::testing::WithParamInterface<Fault> {};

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
    ASSERT_TRUE(screen->wait_for_line(f.line, 60s)) << screen->output();
    EXPECT_EQ(screen->wait_exit(60s), 1);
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

// Starts c_core and waits until it runs its main loop; the second of its
// driver check's waits is cut short.
std::unique_ptr<Child> start_core()
{
    std::ofstream("/work/usbio_Control") << "";
    setenv("C_CORE_SECOND_MS", "10", 1);
    auto core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
    EXPECT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core->output();
    return core;
}

// Started after c_core, c_screen finds the ready marker at once, attaches
// c_core's own queues and segments and waits for the start message.
TEST_F(ScreenProcess, AfterCoreAttachesEverythingAndWaitsForTheStartMessage)
{
    auto core = start_core();
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [START]", 60s)) << screen->output();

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

// A message longer than the 260-byte body on the display program's queue is
// dropped with a line; the start message after it still starts it.
TEST_F(ScreenProcess, AnOversizedMessageOnItsQueueIsDroppedWithALine)
{
    // The USB 2 bridge node and a short second make c_core's start quick.
    std::ofstream("/work/usb2io_Control") << "";
    setenv("C_CORE_SECOND_MS", "10", 1);
    auto core = start_core();
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [START]", 60s)) << screen->output();
    struct {
        long type;
        char body[300];
    } big = {1, {}};
    ASSERT_EQ(msgsnd(msgget(ipc_key(MSGKEY_GUI), 0), &big, sizeof big.body, 0), 0);
    ASSERT_TRUE(screen->wait_for_line("msg receive: message of more than 260 bytes dropped", 60s)) << screen->output();
    EXPECT_FALSE(screen->has_line("GUI: Get Start MSG [END]")) << "the oversized message passed for the start";

    MSG_ST start;
    memset(&start, 0, sizeof(start));
    start.id = MSGID_START_OR_TRAP;
    ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_GUI), 0), start), 0);
    EXPECT_TRUE(screen->wait_for_line("GUI: Get Start MSG [END]", 60s)) << screen->output();
}

// The whole start-up against the real c_core: after the start message every
// get of the load is answered by c_core's parameter server. c_screen's mirror
// is private memory, so what it holds is pinned by the fill test against a
// fake c_core with a known store. Here c_core must answer every one of the
// 5926 gets: one left unanswered would hold the load for its 10 s wait (and
// print its area's line when it is an area's last id), and one refused would
// make c_core print an "ERR[" line.
TEST_F(ScreenProcess, LoadsEveryParameterFromCoreAndRunsItsWindow)
{
    auto core = start_core();
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [START]", 60s)) << screen->output();

    MSG_ST start;
    memset(&start, 0, sizeof(start));
    start.id = MSGID_START_OR_TRAP;
    ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_GUI), 0), start), 0);

    ASSERT_TRUE(screen->wait_for_line("GUI: Get Start MSG [END]", 60s)) << screen->output();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Parameter [START]", 60s)) << screen->output();
    auto begun = Clock::now();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Parameter [END]", 180s)) << screen->output();
    EXPECT_LT(Clock::now() - begun, test_wait::scaled(10s)) << "a get waited for its reply";
    EXPECT_FALSE(screen->has_line("ERROR! Area missmatch")) << screen->output();
    EXPECT_FALSE(core->has_line("ERR[")) << core->output();

    // The main window is up and the event loop runs.
    EXPECT_FALSE(screen->wait_exit(100ms).has_value()) << screen->output();
}

bool executable(const char *path) { return access(path, X_OK) == 0; }

// Xvfb on a free display with the given screen ("1024x768x24"), the
// display's name; the Qt platform is left to the default.
std::optional<std::string> start_xvfb(std::unique_ptr<Child> &xvfb, const char *screen)
{
    xvfb = ::start_xvfb(screen);
    if (!xvfb)
        return std::nullopt;
    unsetenv("QT_QPA_PLATFORM");
    return std::string(getenv("DISPLAY"));
}

// On a 16-bit X display, where the painter lacks its fast paths, the
// refreshes of the quad screen start no thread and wake none of Qt's pool
// (which the start-up paints of the form may have started): the benchmark
// counts the program's threads and the pool's wake-ups.
TEST_F(ScreenProcess, RefreshesOnASixteenBitDisplayStartNoThread)
{
    if (!executable("/usr/bin/Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    std::unique_ptr<Child> xvfb;
    ASSERT_TRUE(start_xvfb(xvfb, "1024x768x16"));
    Child bench({C_SCREEN_SHOT_PATH, "--bench", "20"});
    auto line = bench.wait_for_line("threads:", 300s);
    ASSERT_TRUE(line);
    int before = -1, after = -1;
    long wakeUps = -1;
    ASSERT_EQ(sscanf(line->c_str(), "threads: %d before the refreshes, %d after them; pool wake-ups during them: %ld",
                     &before, &after, &wakeUps),
              3)
        << *line;
    EXPECT_GE(before, 1);
    EXPECT_EQ(after, before) << bench.output();
    EXPECT_EQ(wakeUps, 0) << bench.output();
    EXPECT_EQ(bench.wait_exit(60s), 0) << bench.output();
}

// On an X display (Xvfb at the screen's size) the program shows one window,
// borderless at (0, 0) with the model's caption, and on it the clock, the
// window frames and the seven soft keys at their places.
TEST_F(ScreenProcess, ShowsItsWindowOnAnXDisplay)
{
    if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xwininfo"))
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    std::unique_ptr<Child> xvfb;
    const auto shown = start_xvfb(xvfb, "1024x768x24");
    ASSERT_TRUE(shown);
    const std::string display = *shown;

    // c_core talks to an empty bridge through its two helpers, so that it
    // answers the display program's gets at once.
    for (const char *image : {"KT34SER01_U481_SO_QVB.rbf", "KT34SER40_U34.rbf", "KT34SER40_U1.bin",
                              "KT3470_U201.rbf", "KT3470_U101.rbf"})
        std::ofstream(std::string("/mnt/cfg/") + image) << std::string(300, '\x5a');
    Child sim({USBIO_SIM_PATH});
    ASSERT_TRUE(sim.wait_for_line("usbio_sim: ready", 60s)) << sim.output();
    auto core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
    ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core->output();
    Child out({C_USBIO_O_PATH});
    Child in({C_USBIO_I_PATH});
    Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(screen.wait_for_line("GUI: Get Parameter [END]", 180s)) << screen.output() << core->output();

    // Its top-level windows of the screen's size: one, named by the model
    // (the name may follow the window's mapping by a moment).
    std::vector<std::string> windows;
    test_wait::until(
        [&] {
            windows.clear();
            Child list({"/usr/bin/xwininfo", "-root", "-children", "-display", display});
            list.wait_exit(60s);
            for (const std::string &line : list.lines())
                if (line.find("1024x768+0+0") != std::string::npos)
                    windows.push_back(line);
            return windows.size() == 1 && windows[0].find("\"KT3470\"") != std::string::npos;
        },
        60s, 200ms);
    ASSERT_EQ(windows.size(), 1u) << screen.output();
    EXPECT_NE(windows[0].find("\"KT3470\""), std::string::npos) << windows[0];

    // What the display shows, read back from the X server.
    int argc = 1;
    char name[] = "c_screen_process_test";
    char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QImage img;
    test_wait::until(
        [&] {
            img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return img.size() == QSize(1024, 768) && has_text(img, 2, 190, 508, 40) &&
                   has_text(img, 514, 516, 508, 40);
        },
        60s, 200ms);
    ASSERT_EQ(img.size(), QSize(1024, 768));
    // The bridge has every position empty: c_core keeps its start-up store,
    // which lays the four windows out, each telling that its input board is
    // not installed; window 3's frame bevel lies just above the soft keys.
    for (QPoint corner : {QPoint(2, 30), QPoint(514, 30), QPoint(2, 356), QPoint(514, 356)})
        EXPECT_TRUE(has_text(img, corner.x(), corner.y() + 160, 508, 40)) << corner.x() << "," << corner.y();
    expect_soft_key_row(img, QColor(32, 32, 32), QColor(20, 20, 20));
    EXPECT_TRUE(has_text(img, 640, 0, 160, 27));  // the clock
    // The window shows after its backgrounds are cut: the sandbox gave the
    // program the CIE chart.
    EXPECT_FALSE(screen.has_line("couldn't load")) << screen.output();
    EXPECT_FALSE(screen.wait_exit(100ms).has_value()) << screen.output();
}

// The whole chain on simulated units: the bridge simulator, c_core, the two
// USB I/O helpers, then the display program, in the instrument's order.
// c_core sends the display program its start message once its boards are
// up. The
// display program's 500 ms job then gets parameters from c_core on every
// tick. c_core keeps no request count, so what is seen from outside is the
// reply queue: the display program keeps receiving on it (the last receiver
// is c_screen and the receive time keeps moving), which a get left without
// its reply would hold up for its 10 s wait; c_core refuses none of the
// requests, and the display program lives on.
TEST_F(ScreenProcess, RunsItsTimersAgainstTheWholeChain)
{
    for (const char *image : {"KT34SER01_U481_SO_QVB.rbf", "KT34SER40_U34.rbf", "KT34SER40_U1.bin",
                              "KT3470_U201.rbf", "KT3470_U101.rbf"})
        std::ofstream(std::string("/mnt/cfg/") + image) << std::string(300, '\x5a');
    const std::string scenario = state_dir() + "/screen.scn";
    std::ofstream(scenario) << "slot 0 sdi\nslot 1 audio\nreg 0x800010 2 0x000D\nivl 0 1 0x0011\n";
    Child sim({USBIO_SIM_PATH, "--scenario", scenario});
    ASSERT_TRUE(sim.wait_for_line("usbio_sim: ready", 60s)) << sim.output();
    auto core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
    ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core->output();
    Child out({C_USBIO_O_PATH});
    Child in({C_USBIO_I_PATH});
    auto screen = start_screen();
    ASSERT_TRUE(screen->wait_for_line("GUI: Get Parameter [END]", 180s)) << screen->output() << core->output();

    const int replies = msgget(ipc_key(MSGKEY_GUI), 0);
    auto receive_time = [&] {
        struct msqid_ds info;
        EXPECT_EQ(msgctl(replies, IPC_STAT, &info), 0);
        EXPECT_EQ(info.msg_lrpid, screen->pid());
        return info.msg_rtime;
    };
    // The receive time (in whole seconds) moves on three times.
    time_t last = receive_time();
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(test_wait::until([&] { return receive_time() > last; }, 60s, 100ms))
            << "no reply received any more";
        last = receive_time();
    }
    EXPECT_FALSE(core->has_line("ERR[")) << core->output();
    EXPECT_FALSE(screen->has_line("ERROR! Area missmatch")) << screen->output();
    EXPECT_FALSE(screen->wait_exit(100ms).has_value()) << screen->output();
    EXPECT_FALSE(core->wait_exit(0s).has_value()) << core->output();
}

} // namespace
