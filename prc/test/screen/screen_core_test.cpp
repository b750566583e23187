// The display program's periodic jobs against c_core on simulated units,
// counted where c_core takes them: this test process is c_core itself (its
// start-up and main loop, with the bridge simulator and the USB I/O helpers
// beside it), and it counts every get before c_core answers it. And the
// 5-bar result of the simulated display board on the screen of an X display,
// read by c_core on the display program's request; and the audio page's
// phase bar from the simulated audio unit's correlation, with the refresh
// requests of audio windows.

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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "audio_data.h"
#include "c_core_act.h"
#include "live_core.h"
#include "x_display.h"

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
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();

    // Gets by parameter id and index over six ticks of the 500 ms job, from
    // the first tick's USB memory get to the seventh's: counted by ticks, not
    // by a fixed time, so a busy machine that delays the timers counts alike.
    std::map<std::pair<int, int>, int> gets;
    int usbGets = 0;
    Clock::time_point first, seventh;
    ASSERT_TRUE(run_loop([&] { return usbGets == 7; }, 120s, [&](const MSG_BUF &m) {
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
    const auto xvfb = start_xvfb();
    ASSERT_TRUE(xvfb);
    unsetenv("QT_QPA_PLATFORM");

    // Window 0 alone, in the 5-bar vector display of slot 0, once c_core has the lock.
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s));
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
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();
    // c_core reads the block when the display program asks for the window's refresh.
    bool asked = false;
    ASSERT_TRUE(run_loop([&] { return asked && y_max() == 0x372; }, 120s, [&](const MSG_BUF &m) {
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
    }, 120s)) << screen.output();
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

// A digital audio unit of type 3 in slot 0, 8 channels.
class AudioOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 audio\n"; }
    void TearDown() override
    {
        screen.reset();
        app.reset();
        xvfb.reset();
        LiveCore::TearDown();
    }
    // An X display, window 0 alone on slot 0's audio page as `set` leaves
    // it, and the display program with its mirror read.
    void start(const std::function<void(T_AUDIO &)> &set)
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb);
        unsetenv("QT_QPA_PLATFORM");
        ASSERT_TRUE(run_loop([] { return (last_mem->lstBoadId.idSlot[0] & 0x3F) == 3; }, 20s)) << "no audio unit";
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        PRESET_DATA_ST &p = last_mem->lstPresetData[0];
        p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 3;
        T_AUDIO &a = p.pstAudio;
        a.noCh = 0, a.dispMode8 = 0, a.lissaDisp = 0, a.audDolby = 1, a.mixMode = 0;
        set(a);
        screen = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return screen->has_line("GUI: Get Parameter [END]"); }, 60s)) << screen->output();
        static int argc = 1;
        static char name[] = "screen_core_test";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Runs c_core until `n` refresh requests of window 0 have come.
    bool refreshes(int n)
    {
        int seen = 0;
        return run_loop([&] { return seen >= n; }, 30s, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0 && g.param.sht_par == 0)
                seen++;
        });
    }
    // The screen row of the vertical phase bar (35 cyan pixels from x 882,
    // the layer lying at (2, 30) on the screen), -1 when none is shown.
    static int phase_bar_row()
    {
        const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRgb cyan = qRgb(0, 255, 255);
        for (int y = 30; y < img.height(); y++) {
            int n = 0;
            while (n < 35 && img.pixel(882 + n, y) == cyan)
                n++;
            if (n == 35 && img.pixel(881, y) != cyan && img.pixel(917, y) != cyan)
                return y;
        }
        return -1;
    }
    // Runs c_core until the phase bar shows on screen row `row`.
    bool bar_at(int row)
    {
        Clock::time_point next = Clock::now();
        int shown = -1;
        return run_loop([&] {
            if (Clock::now() >= next) {
                next = Clock::now() + 300ms;
                shown = phase_bar_row();
            }
            return shown == row;
        }, 30s);
    }

    // Runs c_core until the screen's pixel at (x, y) has `colour`; `last`
    // is the colour last seen.
    bool screen_pixel_is(int x, int y, QRgb colour, QRgb &last)
    {
        Clock::time_point next = Clock::now();
        return run_loop([&] {
            if (Clock::now() >= next) {
                next = Clock::now() + 300ms;
                last = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(x, y);
            }
            return last == colour;
        }, 30s);
    }

    std::unique_ptr<process_support::Child> xvfb, screen;
    std::unique_ptr<QGuiApplication> app;
};

// Correlation +1.0 (0x400000) of pair 0 in the unit's interval data puts the
// single-Lissajous page's phase bar at the top of its meter (layer row 99),
// -1.0 at the bottom (row 579); every refresh asks c_core for the next.
TEST_F(AudioOnCore, PhaseBarFollowsTheIntervalCorrelation)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    start([](T_AUDIO &) {});
    if (HasFatalFailure())
        return;
    // Value 16 of the interval data, low word 33 first.
    ASSERT_EQ(process_support::sim_control("ivl 0 33 0 0x40"), "ok");
    EXPECT_TRUE(bar_at(30 + 99)) << "+1.0, bar on row " << phase_bar_row() << "\n" << screen->output();
    ASSERT_EQ(process_support::sim_control("ivl 0 33 0 0xC0"), "ok");
    EXPECT_TRUE(bar_at(30 + 579)) << "-1.0, bar on row " << phase_bar_row() << "\n" << screen->output();
    EXPECT_TRUE(refreshes(3)) << screen->output();
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// A surround side whose correlation is -0.5 stays in the graticule's colour;
// below -0.5 it turns red. Side 1 (surround right to surround left, layer
// row 497) is the high half of correlation word 0.
TEST_F(AudioOnCore, SurroundSideTurnsRedBelowMinusHalf)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    start([](T_AUDIO &a) { a.dispMode8 = 1, a.imageSur = 1, a.imageScale = 7; });
    if (HasFatalFailure())
        return;
    QRgb last = 0;
    ASSERT_EQ(process_support::sim_control("ivl 0 33 0 0xDFFF"), "ok");
    EXPECT_TRUE(screen_pixel_is(2 + 260, 30 + 497, qRgb(255, 0, 0), last)) << std::hex << last;
    ASSERT_EQ(process_support::sim_control("ivl 0 33 0 0xE000"), "ok");
    EXPECT_TRUE(screen_pixel_is(2 + 260, 30 + 497, qRgb(224, 224, 0), last)) << std::hex << last;
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// In the magnified range the reference marker shows beside the surround
// page's meter and a warning level 3.5 dB above the reference shows none.
TEST_F(AudioOnCore, MagnifiedMeterShowsNoWarningMarkerBeyondThreeDb)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    start([](T_AUDIO &a) {
        a.dispMode8 = 1, a.meterDyna = 2;
        a.audLevRefLevel = -200, a.audLevWarningLevel = -165, a.audLevOverflowLevel = -100;
    });
    if (HasFatalFailure())
        return;
    QRgb last = 0;
    // The markers of the meter at x 527 end at layer x 590: the reference at row 340.
    EXPECT_TRUE(screen_pixel_is(2 + 582, 30 + 340, qRgb(0, 224, 0), last)) << std::hex << last;
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (int y = 30 + 90; y <= 30 + 120; y++)
        EXPECT_NE(img.pixel(2 + 582, y), qRgb(255, 255, 0)) << "warning marker on layer row " << y - 30;
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// The event-log page draws no audio readout of its own, and still asks for
// the next readout on every refresh.
TEST_F(AudioOnCore, EventLogPageAsksForEveryNextReadout)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    start([](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 7; });
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(refreshes(3)) << screen->output();
    EXPECT_EQ(phase_bar_row(), -1);
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// The audio menu's error reset (1283) raises `count_reset` in c_core; the
// display program's next table refresh hands it back: `count_reset` and the
// Dolby CRC count it shows written 0 (only that hand-back writes the count
// while the decoder is off).
TEST_F(AudioOnCore, ErrorResetIsHandedBackByTheNextTableRefresh)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    start([](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 0; });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(refreshes(1)) << screen->output();
    AUDIO_DATA_ST &seg = *reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud);
    seg.yametadata[0].dolby_crc = 5;
    GUI_MSG_UNI u{};
    interpret_act(1283, 0, &u);
    EXPECT_TRUE(run_loop([&] { return seg.data[0].count_reset == 0 && seg.yametadata[0].dolby_crc == 0; }, 30s))
        << "count_reset " << seg.data[0].count_reset << ", dolby_crc " << seg.yametadata[0].dolby_crc;
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

} // namespace
