#pragma once
// The local time of day with its milliseconds, as the time zone of the
// process gives it.

#include "os/WallClock.h"

namespace vosta {

// The broken-down time is worked out once a second and kept: the log asks
// for it at every line.
class LocalWallClock : public WallClock {
public:
    LocalTime Now() override;

private:
    long long second_ = -1;  // the second of the kept fields
    LocalTime kept_;
};

}  // namespace vosta
