#include "test_wait.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace test_wait {

double scale()
{
    static const double factor = [] {
        const char* text = getenv("TEST_TIMEOUT_SCALE");
        char* end = nullptr;
        const double f = text ? strtod(text, &end) : 0.0;
        if (text && end != text && *end == '\0' && f > 0)
            return f;
        // Unset: one more for each time every core this process may run
        // on is busy (as nproc counts them: a run pinned to two of many
        // cores is as busy as a two-core machine), by the one-minute load
        // (prc/test/support/test_timeout_scale has the same rule).
        double load = 0;
        cpu_set_t set;
        const long cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : sysconf(_SC_NPROCESSORS_ONLN);
        if (FILE* in = fopen("/proc/loadavg", "r")) {
            if (fscanf(in, "%lf", &load) != 1)
                load = 0;
            fclose(in);
        }
        // At most 4: the ctest TIMEOUTs of the tests stay above every bound
        // (prc/test/support/CMakeLists.txt, test_timeout_factor).
        return std::min(4.0, 1.0 + (cores > 0 ? load / static_cast<double>(cores) : 0.0));
    }();
    return factor;
}

Clock::duration scaled(Clock::duration bound)
{
    return std::chrono::duration_cast<Clock::duration>(bound * scale());
}

int scaled_ms(int ms)
{
    return static_cast<int>(ms * scale());
}

bool until(const std::function<bool()>& done, Clock::duration bound, Clock::duration step)
{
    const auto deadline = Clock::now() + scaled(bound);
    while (!done()) {
        if (Clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace test_wait
