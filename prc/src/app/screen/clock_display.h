#pragma once
// The clock's source of the local date and time.

#include <QDateTime>

// The local date and time that the clock shows and `getCurrentTime` gives;
// a test puts a fixed one in its place.
extern QDateTime (*local_now)();
