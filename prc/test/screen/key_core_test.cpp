// Front-panel keys end to end: the display program on an X display, its
// keys pressed there with xdotool, against c_core on simulated units (this
// test process is c_core itself, with the bridge simulator and the USB I/O
// helpers beside it), which sees every parameter of each key as it takes it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <fstream>
#include <sstream>

#include "c_core_act1_sdi_sub_plt_gain.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "fake_core.h"
#include "live_core.h"
#include "x_display.h"

using namespace std::chrono_literals;

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value

// An SDI unit in slot 0 and an audio unit in slot 1.
class KeysOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 audio\n"; }

    static bool tools_present()
    {
        return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xdotool", X_OK) == 0;
    }
    // An X display, and the display program on it with its mirror read.
    void start_screen()
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        display = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return display->has_line("GUI: Get Parameter [END]"); }, 180s))
            << display->output();
        // Until the window is on the display (xdotool waits for it).
        process_support::Child shown({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "KT3470"});
        ASSERT_TRUE(run_loop([&] { return shown.wait_exit(0s).has_value(); }, 60s)) << "no window on the display";
    }
    void TearDown() override
    {
        display.reset();
        xvfb.reset();
        LiveCore::TearDown();
    }
    // Turns a knob on the display (Ctrl+letter) and runs c_core for `time`
    // or until a set of `until` has come; the sets that came.
    std::vector<Set> turn(const std::string &key, int until, std::chrono::milliseconds time)
    {
        return sets_until({"/usr/bin/xdotool", "mousemove", "512", "384", "key", key}, until, time);
    }
    // Runs `command` (a program that presses keys) and c_core for `time` or
    // until a set of `until` has come; the sets that came.
    std::vector<Set> sets_until(const std::vector<std::string> &command, int until, std::chrono::milliseconds time)
    {
        std::vector<Set> sets;
        bool done = false;
        process_support::Child xdo(command);
        run_loop([&] { return done; }, time, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (done || g.id != MSGID_GUI || g.getf)
                return;
            sets.emplace_back(g.action, g.slot_disp, g.param.sht_par);
            done = g.action == until;
        });
        xdo.wait_exit(60s);
        return sets;
    }
    static std::vector<Set> only(const std::vector<Set> &sets, std::initializer_list<int> ids)
    {
        return only_ids(sets, ids);
    }

    std::unique_ptr<process_support::Child> xvfb, display;

    // Presses one key on the display and runs c_core until the key's frame
    // (25 .. 26) has come; the sets of the frame.
    std::vector<Set> press(const std::string &key)
    {
        std::vector<Set> frame;
        int depth = 0;
        bool done = false;
        process_support::Child xdo({"/usr/bin/xdotool", "mousemove", "512", "384", "key", key});
        EXPECT_TRUE(run_loop([&] { return done; }, 60s, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (done || g.id != MSGID_GUI || g.getf)
                return;
            if (g.action == 25)
                depth++;
            if (depth > 0)
                frame.emplace_back(g.action, g.slot_disp, g.param.sht_par);
            if (g.action == 26 && depth > 0 && --depth == 0)
                done = true;
        })) << "no frame for key " << key;
        xdo.wait_exit(60s);
        return frame;
    }
};

// W, V, P, S and A leave the active window in modes 0, 1, 2, 4 and 3 in
// c_core's store; each key reaches c_core as 25 first and 26 last, with the
// window's mode and the three instrument-wide modes (666, 8, 9, 14) between;
// F10 selects window 1.
TEST_F(KeysOnCore, ModeKeysReachTheStoreInsideTheirFrame)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    start_screen();
    if (HasFatalFailure())
        return;
    process_support::Child &screen = *display;

    struct Case {
        const char *key;
        short mode, code;  // the panel key's code, which the frame's end carries
    };
    for (const Case &c : {Case{"w", 0, 40}, Case{"v", 1, 79}, Case{"p", 2, 48}, Case{"s", 4, 61}, Case{"a", 3, 60}}) {
        const std::vector<Set> frame = press(c.key);
        ASSERT_GE(frame.size(), 6u) << c.key << screen.output();
        EXPECT_EQ(frame.front(), Set(25, 0, 0)) << c.key;
        EXPECT_EQ(frame.back(), Set(26, 0, c.code)) << c.key;
        size_t at = 0;
        while (at < frame.size() && std::get<0>(frame[at]) != 666)
            at++;
        ASSERT_LE(at + 4, frame.size()) << c.key;
        EXPECT_EQ(std::get<2>(frame[at]), c.mode) << c.key;
        const int modes[] = {666, 8, 9, 14};
        for (int i = 1; i < 4; i++)
            EXPECT_EQ(std::get<0>(frame[at + i]), modes[i]) << c.key;
        const short active = last_mem->lstPanel.displayNo;
        EXPECT_EQ(last_mem->lstPresetData[active].pstDisplay.mode, c.mode) << c.key;
    }
    // F10 makes window 1 the active window: 10 (index 1, value 1), then 24
    // (index 1, value 0).
    const std::vector<Set> frame = press("F10");
    auto at = std::find(frame.begin(), frame.end(), Set(10, 1, 1));
    ASSERT_NE(at, frame.end()) << screen.output();
    EXPECT_NE(std::find(at, frame.end(), Set(24, 1, 0)), frame.end());
    EXPECT_EQ(last_mem->lstPanel.displayNo, 1);
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

// The knobs on an SDI waveform: the vertical knob's step goes out as 732,
// the horizontal knob's at sweep 2H, BLANK, no overlay times 3 and 10 as
// 737; Ctrl+O and Ctrl+P do nothing; only with web keys pending is a step
// bracketed by 25 and 26, and fixed at +50; a real-size picture moves by
// the step times five (825).
TEST_F(KeysOnCore, KnobsReachTheDisplayParameters)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    T_WFM &wfm = last_mem->lstPresetData[0].pstWfm;
    wfm.sweepMode = 0, wfm.sweepModeH = 1, wfm.sweepMagH = 4, wfm.overlaySel = 0, wfm.gainMag = 0;
    last_mem->lstPresetData[0].pstPicture.size = 1;
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    const auto wait = 60000ms;
    press("w");
    EXPECT_EQ(only(turn("ctrl+a", 732, wait), {25, 26, 732}), (std::vector<Set>{{732, 0, -25}}))
        << display->output();
    EXPECT_EQ(only(turn("ctrl+l", 737, wait), {25, 26, 737}), (std::vector<Set>{{737, 0, 750}}));
    EXPECT_TRUE(only(turn("ctrl+o", -1, 1000ms), {25, 26, 732, 737}).empty());
    EXPECT_TRUE(only(turn("ctrl+p", -1, 1000ms), {25, 26, 732, 737}).empty());
    manage.comm->webKeyCounter = 1;
    EXPECT_EQ(only(turn("ctrl+k", 26, wait), {25, 26, 732}),
              (std::vector<Set>{{25, 0, 0}, {732, 0, 50}, {26, 0, 0}}));
    manage.comm->webKeyCounter = 0;
    press("p");
    EXPECT_EQ(only(turn("ctrl+l", 825, wait), {825}), (std::vector<Set>{{825, 0, 125}}));
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// WFM through the front-panel key program, then the gain key and GAIN MAG
// on the soft keys, and the next entry of its list: c_core's store holds X5
// (714 = 1) for window 0, every key came inside its frame, and the key
// program logged the WFM key it pressed.
TEST_F(KeysOnCore, GainMagListReachesTheStore)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    last_mem->lstPresetData[0].pstWfm.gainMag = 0;
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    const auto wait = 20000ms;
    const std::vector<Set> wfm = sets_until({USBKEY_SIM_PATH, "--press", "40"}, 26, wait);
    // The key's frame; a window refresh may send its own sets before it.
    const auto frame = std::find(wfm.begin(), wfm.end(), Set(25, 0, 0));
    ASSERT_NE(frame, wfm.end()) << display->output();
    EXPECT_EQ(wfm.back(), Set(26, 0, 40));
    EXPECT_NE(std::find(frame, wfm.end(), Set(666, 0, 0)), wfm.end());
    std::ifstream log(process_support::state_dir() + "/panel_keys.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_NE(logged.str().find("key 40 x1 WFM"), std::string::npos) << logged.str();

    EXPECT_TRUE(only(press("F2"), {714}).empty());  // the gain page
    // GAIN MAG shows its list, and a second press within the list's time takes X5.
    const std::vector<Set> sets =
        sets_until({"/usr/bin/xdotool", "mousemove", "512", "384", "key", "F2", "F2"}, 714, wait);
    EXPECT_EQ(only(sets, {714}), (std::vector<Set>{{714, 0, 1}})) << display->output();
    EXPECT_EQ(last_mem->lstPresetData[0].pstWfm.gainMag, 1);
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// VECTOR, the gain key and GAIN MAG with its second entry: c_core's store
// holds X5 (764 = 1) for window 0, and the graticule's gain words on the
// display board (0x226, 0x228) take the X5 value of the layout.
TEST_F(KeysOnCore, VectorGainMagMovesTheGraticuleGain)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    last_mem->lstPresetData[0].pstVector = T_VECTOR{};
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    const auto wait = 20000ms;
    ASSERT_FALSE(press("v").empty()) << display->output();
    ASSERT_EQ(last_mem->lstPresetData[0].pstDisplay.mode, 1);
    const T_PANEL &panel = last_mem->lstPanel;
    const T_VEC_GAIN_ST &gains = vec_gain_tbl[panel.displayMultiSel == 1 || panel.displayMultiMode != 0 ? 1 : 0];
    const auto graticule = [] {
        unsigned long x = 0, y = 0;
        EXPECT_EQ(c_core_act_sdi_mem_in(0, 0x226, &x), 0);
        EXPECT_EQ(c_core_act_sdi_mem_in(0, 0x228, &y), 0);
        return std::make_pair(x, y);
    };
    const unsigned long x1 = gains.cmpnt_100p_x1_cal, x5 = gains.cmpnt_100p_x5_cal;
    ASSERT_NE(x1, x5);
    EXPECT_EQ(graticule(), std::make_pair(x1, x1));

    EXPECT_TRUE(only(press("F2"), {764}).empty());  // the gain page
    const std::vector<Set> sets =
        sets_until({"/usr/bin/xdotool", "mousemove", "512", "384", "key", "F2", "F2"}, 764, wait);
    EXPECT_EQ(only(sets, {764}), (std::vector<Set>{{764, 0, 1}})) << display->output();
    EXPECT_EQ(last_mem->lstPresetData[0].pstVector.gainMag, 1);
    EXPECT_EQ(graticule(), std::make_pair(x5, x5));
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The external reference key (F) on the waveform of the SDI input, pressed
// on the display as a person does: the first press switches the reference
// on (707 = 1 inside the key's frame, c_core's store holds it) and the
// display board's reference select (0x40050) takes the shown window's
// bits; the second switches it off and clears them.
TEST_F(KeysOnCore, ExternalReferenceKeyReachesTheDisplayBoard)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    last_mem->lstPresetData[0].pstWfm.extRef = 0;
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(press("w").empty()) << display->output();
    // The display board's reference select as the simulated board holds it.
    const auto reference_bits = [] {
        const std::string reply = process_support::sim_control("get 0x840050 2");
        EXPECT_EQ(reply.rfind("ok 0x", 0), 0u) << reply;
        return reply.size() > 5 ? std::stoul(reply.substr(5), nullptr, 16) & 0xF : 0xFFul;
    };
    EXPECT_EQ(reference_bits(), 0ul);
    for (const short on : {1, 0}) {
        const std::vector<Set> frame = press("f");
        EXPECT_EQ(only(frame, {707}), (std::vector<Set>{{707, 0, on}})) << display->output();
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(frame.back(), Set(26, 0, 63)) << "the reference key's code ends the frame";
        EXPECT_EQ(last_mem->lstPresetData[0].pstWfm.extRef, on);
        EXPECT_EQ(reference_bits() != 0, on == 1) << "reference " << on;
    }
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// An SDI unit in slot 0 and an eye unit in slot 1.
class KnobsOnEyeCore : public KeysOnCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 eye\n"; }
};

// At gain X5 the vertical knob's step is eight times larger (Ctrl+A sends
// 732 = -200); on the eye display both position knobs stop at +256 and
// -256 (1353, 1348).
TEST_F(KnobsOnEyeCore, GainScalesTheStepAndTheEyePositionStopsAtItsLimits)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    PRESET_DATA_ST &window0 = last_mem->lstPresetData[0];
    window0.pstWfm.gainMag = 1;
    window0.pstEye.hposValue = window0.pstEye.vposValue = 0;
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    const auto wait = 60000ms;
    press("w");
    EXPECT_EQ(only(turn("ctrl+a", 732, wait), {732}), (std::vector<Set>{{732, 0, -200}})) << display->output();
    press("e");
    ASSERT_EQ(window0.pstDisplay.mode, 5) << display->output();
    for (const short h : {100, 200, 256, 256})
        EXPECT_EQ(only(turn("ctrl+l", 1353, wait), {1353}), (std::vector<Set>{{1353, 0, h}}));
    for (const short v : {-100, -200, -256})
        EXPECT_EQ(only(turn("ctrl+a", 1348, wait), {1348}), (std::vector<Set>{{1348, 0, v}}));
    EXPECT_EQ(window0.pstEye.hposValue, 256);
    EXPECT_EQ(window0.pstEye.vposValue, -256);
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The event log to USB memory: EVENT LOG, USB MEMORY, then STORE twice with
// the file-name auto-increment ON names LOG00.TXT, then LOG01.TXT, each
// named (107) and stored (113) inside the key's frame, which ends only once
// c_core has set logDone.
TEST_F(KeysOnCore, EventLogStoresNameTheirFilesInTurn)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    T_STATUS_SDI &status = last_mem->lstPresetData[0].pstStatSdi;
    status.logAutoInc = 0, status.logAutoIncCounter = 0, status.statusMode = 0;
    last_mem->lstSystem.usbMemory = 0;  // mounted
    manage.comm->usbMemoryFreeU = 1;    // 64 MiB free
    last_mem->lstPanel.displayNo = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    press("s");
    press("F1");  // EVENT LOG
    press("F6");  // USB MEMORY: the file list
    for (const char *name : {"LOG00.TXT", "LOG01.TXT"}) {
        manage.comm->logDone = 0;
        const std::vector<Set> frame = press("F2");  // STORE
        EXPECT_EQ(only(frame, {107, 113, 26}), (std::vector<Set>{{107, 0, 0}, {113, 0, 0}, {26, 0, 2}}))
            << name << display->output();
        EXPECT_STREQ(manage.comm->logName, name);
        EXPECT_EQ(manage.comm->logDone, 1);
    }
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The connector poll's register read loses its answer while the display
// program runs: c_core's wait for it ends within its bound (a second for a
// register, docs/usbio.md), and its ticks and the display program's
// refresh (the format poll, gets of 670-673 every 500 ms) go on right after.
TEST_F(KeysOnCore, ALostAnswerHoldsTheTicksAndTheDisplayOnlyForItsBound)
{
    if (!tools_present())
        GTEST_SKIP() << "Xvfb or xdotool missing";
    start_screen();
    ASSERT_TRUE(run_loop([] { return manage.rmt_start_up == 1; }, 180s)) << "the connector poll never started";
    ASSERT_EQ(process_support::sim_control("hold 0x400000 2 never"), "ok");
    int ticks = 0, refreshes = 0;
    testing::internal::CaptureStdout();
    // Three bounds of the lost read: the old ten-second wait does not fit.
    const bool went_on = run_loop([&] { return ticks >= 3 && refreshes >= 1; }, 3s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id == MSGID_GUI && g.getf && g.action >= 670 && g.action <= 673)
            refreshes++;
        IO_SND_MSG_ST e;
        msg_decode(m, e);
        ticks += e.id == MSGID_USBIO_EVENT && e.usbio_message == USBIO_IVL_READY;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(went_on) << ticks << " ticks, " << refreshes << " refresh gets";
    EXPECT_NE(out.find("usbio_read msg receive timeout."), std::string::npos) << "the answer was not lost";
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

} // namespace
