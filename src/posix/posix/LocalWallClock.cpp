/*
 * Gives the local time from fields kept for the current second, with milliseconds taken fresh at
 * each call.
 */
#include "posix/LocalWallClock.h"

#include <time.h>

namespace vosta {

LocalTime LocalWallClock::Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A clock set back also refreshes the fields.
    if (now.tv_sec != second_) {
        tm fields{};
        const time_t seconds = now.tv_sec;
        // second_ stays unchanged, so this second is not taken as converted.
        if (::localtime_r(&seconds, &fields) == nullptr) return kept_;  // out of its range: the last one known
        kept_.year = fields.tm_year + 1900;
        kept_.month = fields.tm_mon + 1;
        kept_.day = fields.tm_mday;
        kept_.hour = fields.tm_hour;
        kept_.minute = fields.tm_min;
        kept_.second = fields.tm_sec;
        second_ = now.tv_sec;
    }
    LocalTime time = kept_;
    time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return time;
}

}  // namespace vosta
