// The ANC words of a simulated SDI unit on the display program's EDH page:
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
#include <string>

#include "live_core.h"
#include "x_display.h"

using namespace std::chrono_literals;

namespace {

// An SDI unit in slot 0 with a locked 1080i/59.94 input on link A.
class AncOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
};

// The value column of the EDH word list (layer x 432, rows 122 to 514 in
// steps of 28; the layer lies at (2, 30) on the screen).
QImage value_column()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(2 + 424, 30 + 96, 140, 28 * 15 + 8);
}
bool has_cyan(const QImage &img)
{
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 96 && c.green() > 160 && c.blue() > 160)
                return true;
        }
    return false;
}

// The words the simulator's `anc` command loads into window 0's capture
// reach the image after the display program's read request, and the next
// refreshes of the page show them in place of the zero words before.
TEST_F(AncOnCore, CapturedWordsReachTheEdhPageAfterItsReadRequest)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    const auto xvfb = start_xvfb();
    ASSERT_TRUE(xvfb);
    unsetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s));
    // Window 0 alone on slot 0's EDH page, as a word list in hexadecimal.
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 4;
    p.pstStatSdi.statusMode = 4, p.pstStatSdi.edhDisplay = 1, p.pstStatSdi.edhDump = 0, p.pstStatSdi.EdhVar = 0;
    // The board reports an EDH packet on link A.
    ASSERT_EQ(process_support::sim_control("link 0 A data 11 0x0100"), "ok");

    process_support::Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();
    int argc = 1;
    char name[] = "anc_core_test";
    char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // The page shows the zero words of the empty dump area first, drawn by
    // the refreshes that asked for reads.
    auto is_read_request = [](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        return g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0;
    };
    int requests = 0;
    ASSERT_TRUE(
        run_loop([&] { return requests >= 3; }, 120s, [&](const MSG_BUF &m) { requests += is_read_request(m); }))
        << screen.output();
    Clock::time_point next = Clock::now();
    QImage before;
    ASSERT_TRUE(run_loop([&] {
        if (Clock::now() >= next) {
            next = Clock::now() + 300ms;
            before = value_column();
        }
        return has_cyan(before);
    }, 120s)) << screen.output();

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
        << screen.output();
    QImage after = before;
    EXPECT_TRUE(run_loop([&] {
        if (Clock::now() >= next) {
            next = Clock::now() + 300ms;
            after = value_column();
        }
        return after != before && has_cyan(after);
    }, 120s)) << screen.output();
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

} // namespace
