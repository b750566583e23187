// Waits in tests.  A test waits for the event it needs (a line, a record, a
// file, a tick count reached) within a generous bound, never for a fixed
// time; every bound is multiplied by one factor: TEST_TIMEOUT_SCALE when it
// is set (a positive number), else 1 plus the machine's one-minute load per
// core when the test starts, at most 4 (the ctest TIMEOUTs allow for that
// much), so that the bounds grow on a busy machine.  A bound stays a bound:
// a hang still fails, only later.
#pragma once

#include <chrono>
#include <functional>

namespace test_wait {

using Clock = std::chrono::steady_clock;

// The factor of every bound, as above.
double scale();

// `bound` times the factor.
Clock::duration scaled(Clock::duration bound);

// `ms` milliseconds times the factor, for interfaces that take an int of
// milliseconds (QTest::qWaitFor, the programs' reply timeouts).
int scaled_ms(int ms);

// Polls `done` every `step` until it holds or the scaled `bound` has passed;
// returns whether it held (checked once more at the end).
bool until(const std::function<bool()>& done, Clock::duration bound,
           Clock::duration step = std::chrono::milliseconds(10));

}  // namespace test_wait
