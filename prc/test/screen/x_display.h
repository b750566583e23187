// An X display for a test: Xvfb with `screen` on the display number it
// picks, with DISPLAY and a runtime folder set for the programs started
// after it; null when it gives no display number in time.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "process_support.h"

inline std::unique_ptr<process_support::Child> start_xvfb(const char *screen = "1024x768x24")
{
    using namespace std::chrono_literals;
    auto xvfb = std::make_unique<process_support::Child>(std::vector<std::string>{
        "/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-nolisten", "unix"});
    auto number = xvfb->wait_for_line(
        [](const std::string &l) { return !l.empty() && l.find_first_not_of("0123456789") == std::string::npos; },
        60s, "display number");
    if (!number)
        return nullptr;
    setenv("DISPLAY", (":" + *number).c_str(), 1);
    mkdir("/tmp/runtime", 0700);
    setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);
    return xvfb;
}
