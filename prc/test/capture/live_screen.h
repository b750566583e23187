#pragma once
// c_core itself (LiveCore) with the display program on an X display of its
// own, and the keys a person presses there (xdotool). The test includes
// x_display.h's X server; C_SCREEN_PATH names the display program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "live_core.h"
#include "x_display.h"

class LiveScreen : public LiveCore {
protected:
    void SetUp() override
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb) << "no X display";
        LiveCore::SetUp();
    }
    void TearDown() override
    {
        screen.reset();
        LiveCore::TearDown();
        xvfb.reset();
    }
    static bool keys_present() { return access("/usr/bin/xdotool", X_OK) == 0; }

    // The display program on the X display, its mirror read and its window shown.
    void start_screen()
    {
        using namespace std::chrono_literals;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        screen = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return screen->has_line("GUI: Get Parameter [END]"); }, 180s)) << screen->output();
        process_support::Child shown({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "KT3470"});
        ASSERT_TRUE(run_loop([&] { return shown.wait_exit(0s).has_value(); }, 60s)) << "no window on the display";
    }
    // Presses a key on the display and runs c_core until the display program
    // has sent parameter `id` and then ended the key (26).
    void press(const std::string &key, int id = 26)
    {
        using namespace std::chrono_literals;
        bool seen = false, ended = false;
        process_support::Child xdo({"/usr/bin/xdotool", "mousemove", "512", "384", "key", key});
        EXPECT_TRUE(run_loop([&] { return ended; }, 60s, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (g.id != MSGID_GUI || g.getf)
                return;
            seen = seen || g.action == id;
            ended = seen && g.action == 26;
        })) << "key " << key << ": no " << id << "\n" << screen->output();
        xdo.wait_exit(60s);
    }
    // How many lines of the display program's output hold `text`.
    size_t screen_lines(const std::string &text)
    {
        size_t n = 0;
        for (const std::string &l : screen->lines())
            n += l.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<process_support::Child> xvfb, screen;
};
