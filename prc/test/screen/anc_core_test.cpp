// The ANC words and the Net-Q check result of a simulated SDI unit on the
// display program's EDH and two-channel check pages:
// this test process is c_core itself (with the bridge simulator and the
// USB I/O helpers beside it); the display program draws on an X display,
// which the test reads back.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "live_core.h"
#include "x_display.h"

using namespace std::chrono_literals;

namespace {

// An SDI unit in slot 0 with a locked 1080i/59.94 input on link A.
class AncOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
    // The display program and its X display end before c_core does.
    void TearDown() override
    {
        app.reset();
        screen.reset();
        xvfb.reset();
        LiveCore::TearDown();
    }
    // Window 0 alone on slot 0's status page `statusMode`, set up further
    // by `page`; then the display program on an X display, once the input
    // is locked. False (with the test failed) when a step times out.
    bool start_screen(short statusMode, const std::function<void(T_STATUS_SDI &)> &page)
    {
        xvfb = start_xvfb();
        EXPECT_TRUE(xvfb);
        unsetenv("QT_QPA_PLATFORM");
        if (!xvfb || !run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s))
            return false;
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        PRESET_DATA_ST &p = last_mem->lstPresetData[0];
        p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 4;
        p.pstStatSdi.statusMode = statusMode;
        page(p.pstStatSdi);
        screen.reset(new process_support::Child({C_SCREEN_PATH}));
        const bool started = run_loop([&] { return screen->has_line("GUI: Get Parameter [END]"); }, 180s);
        EXPECT_TRUE(started) << screen->output();
        if (!started)
            return false;
        qputenv("QT_QPA_PLATFORM", "xcb");
        app.reset(new QGuiApplication(argc, argv));
        return true;
    }
    // Grabs `region` every 300 ms until `seen` holds for it.
    bool wait_for(const QRect &region, const std::function<bool(const QImage &)> &seen, QImage *last = nullptr)
    {
        QImage img;
        Clock::time_point next = Clock::now();
        const bool ok = run_loop([&] {
            if (Clock::now() >= next) {
                next = Clock::now() + 300ms;
                img = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(region);
            }
            return !img.isNull() && seen(img);
        }, 120s);
        if (last)
            *last = img;
        return ok;
    }

    std::unique_ptr<process_support::Child> xvfb, screen;
    int argc = 1;
    char name[14] = "anc_core_test";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

// The value column of the EDH word list (layer x 432, rows 122 to 514 in
// steps of 28; the layer lies at (2, 30) on the screen).
const QRect VALUE_COLUMN(2 + 424, 30 + 96, 140, 28 * 15 + 8);
// The A cell of the two-channel check's VIDEO CURRENT row (x 432 to the B
// column at 592, row 8 of the 20-point rows), as the 1024 x 768 screen
// shows it.
const QRect VIDEO_CURRENT_A(430, 268, 150, 18);

bool has_pixel(const QImage &img, bool (*colour)(const QColor &))
{
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (colour(img.pixelColor(x, y)))
                return true;
    return false;
}
bool cyan(const QColor &c) { return c.red() < 96 && c.green() > 160 && c.blue() > 160; }
bool red(const QColor &c) { return c.red() > 160 && c.green() < 96 && c.blue() < 96; }
bool has_cyan(const QImage &img) { return has_pixel(img, cyan); }
bool has_red(const QImage &img) { return has_pixel(img, red); }

// A read request of the display program for window 0.
bool is_read_request(const MSG_BUF &m)
{
    GUI_MSG_ST g;
    msg_decode(m, g);
    return g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0;
}

// The words the simulator's `anc` command loads into window 0's capture
// reach the image after the display program's read request, and the next
// refreshes of the page show them in place of the zero words before.
TEST_F(AncOnCore, CapturedWordsReachTheEdhPageAfterItsReadRequest)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    // The board reports an EDH packet on link A.
    ASSERT_EQ(process_support::sim_control("link 0 A data 11 0x0100"), "ok");
    // The EDH page as a word list in hexadecimal.
    ASSERT_TRUE(start_screen(4, [](T_STATUS_SDI &st) { st.edhDisplay = 1, st.edhDump = 0, st.EdhVar = 0; }));
    // The page shows the zero words of the empty dump area first, drawn by
    // the refreshes that asked for reads.
    int requests = 0;
    ASSERT_TRUE(
        run_loop([&] { return requests >= 3; }, 120s, [&](const MSG_BUF &m) { requests += is_read_request(m); }))
        << screen->output();
    QImage before;
    ASSERT_TRUE(wait_for(VALUE_COLUMN, has_cyan, &before)) << screen->output();

    // A caught EDH packet: line 9, DID 0x1F4, DBN 0x200, DC 0x110, the user words.
    std::string words = "anc 0 A 0 9 0 0 0 0x1F4 0x200 0x110";
    for (int k = 7; k < 24; k++)
        words += " " + std::to_string(0x100 + k);
    ASSERT_EQ(process_support::sim_control(words), "ok");
    const uint8_t *area = manage.shmaddr_base_mem_image + 0x8000A + 0x2000;
    auto word = [&](int k) {
        uint16_t v;
        memcpy(&v, area + 2 * k, 2);
        return v;
    };
    bool asked = false;
    ASSERT_TRUE(run_loop([&] { return asked && word(4) == 0x1F4 && word(23) == 0x117; }, 120s,
                         [&](const MSG_BUF &m) { asked = asked || is_read_request(m); }))
        << screen->output();
    EXPECT_TRUE(wait_for(VALUE_COLUMN, [&](const QImage &after) { return after != before && has_cyan(after); }))
        << screen->output();
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// The simulator's result register of link A's second error word reaches the
// two-channel check through c_core's read: VIDEO CURRENT of A turns red.
TEST_F(AncOnCore, TwoChannelCheckShowsTheBoardsErrorWord)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    // A Net-Q packet on link A.
    ASSERT_EQ(process_support::sim_control("link 0 A data 10 0x0040"), "ok");
    last_mem->lstConfigInput[0].pstSdiConfig.netQ_ErrorDispMode = 1;  // real time
    ASSERT_TRUE(start_screen(8, [](T_STATUS_SDI &st) { st.ancNetQDisp = 3; }));
    ASSERT_TRUE(wait_for(VIDEO_CURRENT_A, has_cyan)) << screen->output();
    ASSERT_EQ(process_support::sim_control("reg 0x88C02A 2 0x2000"), "ok");
    EXPECT_TRUE(wait_for(VIDEO_CURRENT_A, [](const QImage &img) { return has_red(img) && !has_cyan(img); }))
        << screen->output();
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

} // namespace
