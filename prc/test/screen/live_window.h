// The main window of a test process against the real c_core in the sandbox:
// c_core's queues and segments attached, its start message once the boards
// are up, the whole mirror loaded, the window up with its periodic timers
// stopped. The programs are named by C_CORE_PATH, USBIO_SIM_PATH,
// C_USBIO_O_PATH and C_USBIO_I_PATH.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <sys/msg.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display_look.h"
#include "ipc_msg.h"
#include "last_mem.h"
#include "message.h"
#include "process_support.h"
#include "start_state.h"
#include "test_wait.h"
#include "win_main.h"

// The application of a test process on the Qt platform `platform`, with
// the instrument's display metrics.
inline std::unique_ptr<QApplication> start_app_on(const char *platform)
{
    static int argc = 1;
    static char name[] = "live_window";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", platform);
    PinDisplayMetrics();
    return std::make_unique<QApplication>(argc, argv);
}

// The application of a test process whose window draws offscreen.
inline std::unique_ptr<QApplication> start_offscreen_app()
{
    mkdir("/tmp/runtime", 0700);
    qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
    return start_app_on("offscreen");
}

// The application of a test process whose window is shown on the X display
// that DISPLAY names (start_xvfb of x_display.h sets it and the runtime folder).
inline std::unique_ptr<QApplication> start_x_app() { return start_app_on("xcb"); }

// The window starts on the display program's records as the program starts
// with them, whatever an earlier case left in them.
inline std::unique_ptr<MainWindow> start_window()
{
    static const StartState start;  // kept at the first case's start, before any change
    start.restore();
    if (init_msg_que() < 0)
        return nullptr;
    get_start_msg();
    read_kt3470_parameter();
    auto w = std::make_unique<MainWindow>(nullptr, "topWidget", false);
    for (int id : {w->statusTimerId, w->timecodeTimerId, w->countdownTimerId, w->fiveBarTimerId})
        w->killTimer(id);
    w->show();
    return w;
}

// The text the window's readouts drew at (x, y) last, "?" when none.
inline std::string drawn_text(const MainWindow &w, short x, short y)
{
    for (auto it = w.textLog.rbegin(); it != w.textLog.rend(); ++it)
        if (it->x == x && it->y == y)
            return it->text;
    return "?";
}

// The format fields of window w as the window's status poll reads them from
// c_core (the poll's timer is stopped in these tests).
inline void read_format(short w)
{
    T_SDI_COMMON &common = last_mem->lstPresetData[w].pstSdiCommon;
    int16_t *format[] = {&common.fmtScanning, &common.fmtFrequency, &common.fmtSignal, &common.fmtFt};
    for (int i = 0; i < 4; i++)
        read_parameter((unsigned short)(670 + i), w, format[i]);
}

// The chain on simulated units, in the instrument's order: the bridge
// simulator with `units` (an SDI unit in slot 0 unless told otherwise),
// c_core and the two USB I/O helpers.
struct Chain {
    std::unique_ptr<process_support::Child> sim, core, out, in;
    explicit Chain(const std::string &scenarioName, const std::string &units = "slot 0 sdi\n")
    {
        for (const char *image : {"KT34SER01_U481_SO_QVB.rbf", "KT34SER40_U34.rbf", "KT34SER40_U1.bin",
                                  "KT3470_U201.rbf", "KT3470_U101.rbf"})
            std::ofstream(std::string("/mnt/cfg/") + image) << std::string(300, '\x5a');
        const std::string scenario = process_support::state_dir() + "/" + scenarioName;
        std::ofstream(scenario) << units << "reg 0x800010 2 0x000D\n";
        sim = std::make_unique<process_support::Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", scenario});
        EXPECT_TRUE(sim->wait_for_line("usbio_sim: ready", std::chrono::seconds(10))) << sim->output();
        // c_core's fixed start-up waits for the hardware, a second each, last 5 ms here.
        core = std::make_unique<process_support::Child>(
            std::vector<std::string>{"env", "C_CORE_SECOND_MS=5", C_CORE_PATH});
        EXPECT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", std::chrono::seconds(20))) << core->output();
        out = std::make_unique<process_support::Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<process_support::Child>(std::vector<std::string>{C_USBIO_I_PATH});
    }
};

// The main window of this process (offscreen, or as `make_app` shows it)
// beside the chain on `units`; the board in slot 0 must be `board` (its
// id's low six bits).  A fixture's SetUp calls SandboxTest::SetUp() first.
class LiveWindowTest : public process_support::SandboxTest {
protected:
    void start(const std::string &scenarioName, const std::string &units, short board,
               std::unique_ptr<QApplication> (*make_app)() = start_offscreen_app)
    {
        app = make_app();
        chain = std::make_unique<Chain>(scenarioName, units);
        window = start_window();
        ASSERT_TRUE(window) << chain->core->output();
        ASSERT_EQ(last_mem->lstBoadId.idSlot[0] & 0x3F, board) << "slot 0 holds another unit";
    }
    void TearDown() override
    {
        window.reset();
        chain.reset();
        app.reset();
    }
    // A value set in c_core as the menus set it, and in the window's mirror.
    void set(unsigned short id, short value, short &mirror)
    {
        ASSERT_EQ(send_parameter(id, 0, value), 0) << id;
        mirror = value;
    }
    // Waits until c_core has locked window 0's input, then mirrors its
    // scanning, frequency and signal fields.
    void wait_for_locked_input()
    {
        T_SDI_COMMON &common = last_mem->lstPresetData[0].pstSdiCommon;
        short signal = 1;
        ASSERT_TRUE(test_wait::until([&] { return read_parameter(672, 0, &signal) == 0 && signal == 0; },
                                     std::chrono::seconds(60)))
            << chain->core->output();
        for (unsigned short id : {670, 671, 672})
            ASSERT_EQ(read_parameter(id, 0, &common.fmtScanning + (id - 670)), 0) << id;
    }

    std::unique_ptr<QApplication> app;
    std::unique_ptr<Chain> chain;
    std::unique_ptr<MainWindow> window;
};

// The requests of this process to c_core, seen on their way: while the tap
// lives the window sends into a queue of the tap's own, from which a thread
// passes every request on to c_core unchanged (the replies come back on
// c_core's reply queue as before).
class RequestTap {
public:
    RequestTap() : core(m_msgid), own(msgget(IPC_PRIVATE, IPC_CREAT | 0600))
    {
        if (own < 0)
            return;
        m_msgid = own;
        relay = std::thread([this] { run(); });
    }
    ~RequestTap()
    {
        m_msgid = core;
        if (own >= 0)
            msgctl(own, IPC_RMID, nullptr);  // ends the relay's receive
        if (relay.joinable())
            relay.join();
    }
    RequestTap(const RequestTap &) = delete;
    RequestTap &operator=(const RequestTap &) = delete;
    bool ok() const { return own >= 0; }

    // The sets of parameters `first`..`last` passed on so far, in order.
    std::vector<GUI_MSG_ST> sets(unsigned first, unsigned last) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<GUI_MSG_ST> out;
        for (const GUI_MSG_ST &r : seen)
            if (r.getf == 0 && r.action >= first && r.action <= last)
                out.push_back(r);
        return out;
    }

private:
    void run()
    {
        for (;;) {
            MSG_BUF buf;
            if (msg_receive_buf(own, buf) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            GUI_MSG_ST r;
            msg_decode(buf, r);
            {
                std::lock_guard<std::mutex> lock(mutex);
                seen.push_back(r);
            }
            msg_send(core, r);
        }
    }

    const int core, own;
    mutable std::mutex mutex;
    std::vector<GUI_MSG_ST> seen;
    std::thread relay;
};
