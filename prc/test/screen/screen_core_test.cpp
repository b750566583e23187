// The display program's periodic jobs against c_core on simulated units,
// counted where c_core takes them: this test process is c_core itself (its
// start-up and main loop, with the bridge simulator and the USB I/O helpers
// beside it), and it counts every get before c_core answers it. And the
// 5-bar result of the simulated display board on the screen of an X display,
// read by c_core on the display program's request.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "live_core.h"

using namespace std::chrono_literals;

namespace {

// An SDI unit in slot 1, an audio unit in slot 2, a 3G-SDI unit in slot 3.
class ScreenOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 audio\nslot 2 3g-sdi\n"; }
};

TEST_F(ScreenOnCore, StatusTickGetsItsParametersOnEveryTick)
{
    mkdir("/tmp/runtime", 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);
    process_support::Child screen({C_SCREEN_PATH});
    // c_core answers the start-up load of every parameter first.
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 60s)) << screen.output();

    // Gets by parameter id and index over six ticks of the 500 ms job, from
    // the first tick's USB memory get to the seventh's: counted by ticks, not
    // by a fixed time, so a busy machine that delays the timers counts alike.
    std::map<std::pair<int, int>, int> gets;
    int usbGets = 0;
    Clock::time_point first, seventh;
    ASSERT_TRUE(run_loop([&] { return usbGets == 7; }, 30s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id != MSGID_GUI || !g.getf || usbGets == 7)
            return;
        if (g.action == 50 && g.slot_disp == 0) {  // the USB memory state, once a tick
            if (++usbGets == 1)
                first = Clock::now();
            if (usbGets == 7) {
                seventh = Clock::now();
                return;
            }
        }
        if (usbGets >= 1)
            gets[{g.action, g.slot_disp}]++;
    })) << screen.output();
    // Six periods of 500 ms, seen as c_core takes the gets: a busy machine
    // can hold the first back and hand several over at once, so the bound
    // only catches a job that runs much too often.
    EXPECT_GE(seventh - first, 2000ms);
    auto asked = [&](int id, int index) { return gets[std::make_pair(id, index)]; };
    const int ticks = asked(50, 0);
    EXPECT_EQ(ticks, 6);
    // The format of every window: scanning, frequency, signal and format code.
    for (int w = 0; w < 4; w++)
        for (int id = 670; id <= 673; id++)
            EXPECT_NEAR(asked(id, w), ticks, 1) << "id " << id << " window " << w;
    // The link settings of the 3G-SDI unit, and of no other slot.
    for (int id : {258, 262, 263, 264}) {
        EXPECT_NEAR(asked(id, 2), ticks, 1) << "id " << id;
        EXPECT_EQ(asked(id, 0) + asked(id, 1) + asked(id, 3), 0) << "id " << id;
    }
    // Nothing else is asked for on the ticks.
    for (const auto &[key, n] : gets) {
        const int id = key.first;
        EXPECT_TRUE(id == 50 || (id >= 670 && id <= 673) || id == 258 || (id >= 262 && id <= 264))
            << "id " << id << " index " << key.second << " asked " << n << " times";
    }
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

// An SDI unit in slot 0 with a locked 1080i/59.94 input on link A.
class FiveBarOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
};

// Whether the picture holds the Y bar's excess over 100 %: a red row of the
// bar's 39 pixels with no red above or below it.
bool has_red_excess_row(const QImage &img)
{
    const QRgb red = qRgb(255, 0, 0);
    for (int y = 1; y + 1 < img.height(); y++)
        for (int x = 0; x + 39 <= img.width(); x++) {
            int n = 0;
            while (n < 39 && img.pixel(x + n, y) == red)
                n++;
            if (n == 39 && img.pixel(x + 39, y) != red && img.pixel(x + 19, y - 1) != red &&
                img.pixel(x + 19, y + 1) != red)
                return true;
            x += n;
        }
    return false;
}

TEST_F(FiveBarOnCore, ResultBlockReachesTheScreenAfterTheRefreshRequest)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    process_support::Child xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp", "-nolisten", "unix"});
    auto number = xvfb.wait_for_line(
        [](const std::string &l) { return !l.empty() && l.find_first_not_of("0123456789") == std::string::npos; },
        20s, "display number");
    ASSERT_TRUE(number);
    setenv("DISPLAY", (":" + *number).c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    mkdir("/tmp/runtime", 0700);
    setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);

    // Window 0 alone, in the 5-bar vector display of slot 0, once c_core has the lock.
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 20s));
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 1, p.pstVector.modeVec5bar = 1;
    // The board's result for window 0: a Y maximum of 882 counts, above 100 %.
    ASSERT_EQ(process_support::sim_control("reg 0x840300 2 0x0372"), "ok");
    const uint8_t *image = manage.shmaddr_base_mem_image + 10 + 0x40300;
    auto y_max = [&] {
        uint16_t v;
        memcpy(&v, image, 2);
        return v;
    };
    ASSERT_NE(y_max(), 0x372);

    process_support::Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 60s)) << screen.output();
    // c_core reads the block when the display program asks for the window's refresh.
    bool asked = false;
    ASSERT_TRUE(run_loop([&] { return asked && y_max() == 0x372; }, 20s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        asked = asked || (g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0);
    })) << screen.output();

    // The next refreshes draw it.
    int argc = 1;
    char name[] = "screen_core_test";
    char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    Clock::time_point next = Clock::now();
    bool shown = false;
    EXPECT_TRUE(run_loop([&] {
        if (Clock::now() >= next) {
            next = Clock::now() + 300ms;
            shown = has_red_excess_row(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
        }
        return shown;
    }, 20s)) << screen.output();
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

} // namespace
