// The loudness files of the mute trigger end to end: this test process is
// c_core on the bridge simulator's loudness unit, the USB memory put in by
// the usbmem stand-in, the display program on an X display of its own. The
// unit's mute masks run the measurement; at the first WAIT after MEAS the
// display program names the files and sends 479 once, c_core writes them,
// and the USB indicator turns back; with c_core stopped the display
// program's wait ends with its message while its window still draws.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ipc_msg.h"
#include "loudness_live.h"
#include "test_wait.h"
#include "x_display.h"

namespace {

using namespace loudness_live;

const unsigned long RED = 0xFF0000, GREEN = 0x00FF00;  // the USB indicator: busy, idle

class LoudnessFilesLive : public LoudnessLive {
protected:
    void SetUp() override
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb) << "no X display";
        LoudnessLive::SetUp();
        if (HasFatalFailure())
            return;
        last_mem->lstSystem.usbMemory = 1;
        ASSERT_EQ(system("usbmem insert 1001952 1000000"), 0);
        ASSERT_TRUE(run_loop([] { return last_mem->lstSystem.usbMemory == 0; }, 60s)) << "no USB memory event";
        last_mem->lstPanel.displayMultiSel = 1;
        // The window's channel count as the display program sets it: c_core
        // notes the unit's configuration, else the display program, finding
        // it changed, stops the chart as it starts.
        act(1211, 0);
        arm_mute_trigger();
        if (HasFatalFailure())
            return;

        // The display program reads these settings as it starts.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        screen = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return screen->has_line("GUI: Get Parameter [END]"); }, 180s)) << screen->output();
        x11 = XOpenDisplay(nullptr);
        ASSERT_NE(x11, nullptr);
        ASSERT_TRUE(run_loop([&] { return indicator() == GREEN; }, 60s)) << "no USB indicator\n" << screen->output();
    }
    void TearDown() override
    {
        if (x11)
            XCloseDisplay(x11);
        screen.reset();
        LiveCore::TearDown();
        xvfb.reset();
    }

    // The colour of the USB indicator (990, 0, 27 x 27 in the display
    // program's window, the only one, at the origin).
    unsigned long indicator()
    {
        XImage *img = XGetImage(x11, DefaultRootWindow(x11), 1003, 13, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return 0;
        const unsigned long rgb = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return rgb;
    }
    // Whether the USB indicator turns red before c_core takes the request
    // `m`: c_core's loop goes on with the display program's other messages
    // (its parameter reads) meanwhile, and then `m` is c_core's message again.
    bool red_before(const MSG_BUF &m)
    {
        const MSG_BUF held = m;
        const bool red = run_loop([&] { return indicator() == RED; }, 30s);
        msg = held;
        return red;
    }
    // One programme under the mute trigger, from the mute before the tone
    // to the end of the closing mute: c_core's final values are made.
    void programme()
    {
        auto &chart = segment().chart;
        ASSERT_EQ(mute(true), "ok");
        ASSERT_TRUE(run_loop([&] { return chart.mute.trigger.bit.mute1 == 1; }, 10s)) << "the first mute";
        ASSERT_EQ(mute(false), "ok");
        ASSERT_GE(ticks_until([&] { return chart.mute.trigger.bit.wave1kHz == 1; }), 0) << "the tone";
        ASSERT_EQ(mute(true), "ok");
        ASSERT_GE(ticks_until([&] { return chart.flag.bit.measure == 1; }), 0) << "the start";
        ASSERT_EQ(mute(false), "ok");
        ASSERT_TRUE(run_loop([&] { return chart.mute.trigger.bit.original == 1; }, 10s)) << "the programme";
        ASSERT_EQ(mute(true), "ok");
        ASSERT_GE(ticks_until([&] { return chart.flag.bit.measure == 0 && chart.flag.bit.disp == 1; }), 0) << "the stop";
    }
    // Whether m is the display program's set of 479.
    static bool file_request(const MSG_BUF &m)
    {
        GUI_MSG_ST g;
        msg_decode(m, g);
        return g.id == MSGID_GUI && !g.getf && g.action == 479;
    }

    std::unique_ptr<process_support::Child> xvfb, screen;
    Display *x11 = nullptr;
};

TEST_F(LoudnessFilesLive, TheFirstWaitAfterMeasurementStoresTheFilesOnceAndAStoppedCoreEndsTheWait)
{
    programme();
    if (HasFatalFailure())
        return;
    int requests = 0;
    std::string csv, txt;
    bool busy = false;
    const auto seen = [&](const MSG_BUF &m) {
        if (!file_request(m) || requests++ != 0)
            return;
        csv = manage.comm->loudCsvName, txt = manage.comm->loudTxtName;
        busy = red_before(m);
    };
    ASSERT_TRUE(run_loop([&] { return requests > 0; }, 30s, seen)) << screen->output();
    ASSERT_GT(csv.size(), 4u);
    ASSERT_GT(txt.size(), 4u);
    EXPECT_EQ(csv.substr(0, 5), "LOUD_");
    EXPECT_EQ(csv.substr(csv.size() - 4), ".CSV");
    EXPECT_EQ(txt.substr(0, txt.size() - 4), csv.substr(0, csv.size() - 4));
    EXPECT_EQ(txt.substr(txt.size() - 4), ".TXT");
    EXPECT_TRUE(busy) << "the indicator while c_core writes";
    EXPECT_EQ(manage.comm->loudDone, 1);
    struct stat st;
    for (const std::string &name : {csv, txt})
        EXPECT_EQ(stat(("/mnt/ext/LOUDNESS/" + name).c_str(), &st), 0) << name;
    ASSERT_TRUE(run_loop([&] { return indicator() == GREEN; }, 30s, seen)) << "the indicator returns";
    ASSERT_TRUE(ticks(60));  // the WAIT goes on
    EXPECT_EQ(requests, 1) << "one request";
    EXPECT_FALSE(screen->has_line("Loudness file not stored.")) << screen->output();

    // The next programme; c_core stops as the request comes (its queues
    // and segments released, as when it ends): the wait ends with its
    // message, and the window goes on drawing.
    programme();
    if (HasFatalFailure())
        return;
    bool asked = false, ended = false, returned = false;
    const auto stops = [&](const MSG_BUF &m) {
        if (!file_request(m) || asked)
            return;
        asked = true;
        busy = red_before(m);
        c_core_ipc_rele();
        ended = screen->wait_for_line("GUI: loudness file not stored within 10 s", 60s).has_value();
        returned = test_wait::until([&] { return indicator() == GREEN; }, 30s);
    };
    ASSERT_TRUE(run_loop([&] { return asked; }, 30s, stops)) << screen->output();
    EXPECT_TRUE(busy);
    EXPECT_TRUE(ended) << screen->output();
    EXPECT_TRUE(screen->has_line("Loudness file not stored.")) << screen->output();
    EXPECT_TRUE(returned) << "the window still draws";
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

}  // namespace
