#pragma once
// A live c_core whose window 0 is refreshed as the display program asks
// (parameter 1176 every 300 ms) while the loop runs.

#include <chrono>
#include <functional>

#include "c_core_act.h"
#include "live_core.h"

class RefreshedCore : public LiveCore {
protected:
    bool refreshing_until(const std::function<bool()> &done, Clock::duration timeout)
    {
        using namespace std::chrono_literals;
        return run_loop(
            [&] {
                if (Clock::now() - last_refresh >= 300ms) {
                    GUI_MSG_UNI u{};
                    interpret_act(1176, 0, &u);
                    last_refresh = Clock::now();
                    refreshes++;
                }
                return done();
            },
            timeout);
    }
    int refreshes = 0;
    Clock::time_point last_refresh{};
};
