// The local time as the core sees it: the C library's broken-down local
// time of the same moment, in the time zone of the process, with the
// milliseconds of the second.

#include "posix/LocalWallClock.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>

namespace vosta {
namespace {

time_t RealtimeSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(LocalWallClockTest, TheLocalTimeIsTheLibrarysLocalTimeOfThisMoment) {
    LocalWallClock clock;
    for (int reading = 0; reading < 3; ++reading) {  // the kept fields of the second serve again
        // The clock the adapter reads: time() takes a coarser one that may
        // still be in the last second when the fine one is in the next.
        const time_t before = RealtimeSeconds();
        const LocalTime now = clock.Now();
        const time_t after = RealtimeSeconds();
        if (before != after) continue;  // a second ended in between: nothing to compare
        tm fields{};
        ASSERT_NE(::localtime_r(&before, &fields), nullptr);
        EXPECT_EQ(now.year, fields.tm_year + 1900);
        EXPECT_EQ(now.month, fields.tm_mon + 1);
        EXPECT_EQ(now.day, fields.tm_mday);
        EXPECT_EQ(now.hour, fields.tm_hour);
        EXPECT_EQ(now.minute, fields.tm_min);
        EXPECT_EQ(now.second, fields.tm_sec);
        EXPECT_GE(now.millisecond, 0);
        EXPECT_LT(now.millisecond, 1000);
    }
}

TEST(LocalWallClockTest, TheTimeZoneOfTheProcessApplies) {
    // UTC and a zone nine hours ahead give the same minute and second, nine hours apart.
    const char* saved = ::getenv("TZ");
    const std::string before = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const LocalTime utc = LocalWallClock().Now();
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    const LocalTime japan = LocalWallClock().Now();
    if (saved) {
        ::setenv("TZ", before.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    if (utc.minute != japan.minute) GTEST_SKIP() << "a minute ended between the readings";
    EXPECT_EQ((utc.hour + 9) % 24, japan.hour);
}

}  // namespace
}  // namespace vosta
