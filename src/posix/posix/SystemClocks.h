#pragma once
// The system's monotonic clock in milliseconds, and the local time of day
// with its milliseconds.

#include "os/SteadyClock.h"
#include "os/WallClock.h"

namespace vosta {

class MonotonicClock : public SteadyClock {
public:
    long long NowMilliseconds() override;
};

// The local time as the time zone of the process gives it. The broken-down
// time is worked out once a second and kept: the log asks for it at every line.
class LocalWallClock : public WallClock {
public:
    LocalTime Now() override;

private:
    long long second_ = -1;  // the second of the kept fields
    LocalTime kept_;
};

}  // namespace vosta
