// The display program's periodic jobs against c_core on simulated units,
// counted where c_core takes them: this test process is c_core itself (its
// start-up and main loop, with the bridge simulator and the USB I/O helpers
// beside it), and it counts every get before c_core answers it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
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

} // namespace
