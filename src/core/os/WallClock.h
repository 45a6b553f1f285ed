#pragma once
// The local time of day to the millisecond: the log's timestamps and the
// time a connection was made, as the operator's clock shows them.

namespace vosta {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;  // 0 to 60 (a leap second)
    int millisecond = 0;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime Now() = 0;
};

}  // namespace vosta
