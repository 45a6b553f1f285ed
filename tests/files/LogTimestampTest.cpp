// The log's timestamps: the format of the time before each line, and the
// lines as the file receives them with File > Log Timestamps on and off.

#include "files/LogTimestamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/LogFile.h"
#include "support/CaseNames.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

struct FormatCase {
    const char* label;
    LocalTime time;
    const char* text;
};

// The last case shows a year too wide for its field: of 12025 the last four digits remain, so the
// text keeps its fixed length.
const FormatCase kFormatCases[] = {
    {"leading_zeros", {2025, 1, 2, 3, 4, 5, 6}, "2025-01-02 03:04:05.006 "},
    {"widest_fields", {2024, 12, 31, 23, 59, 59, 999}, "2024-12-31 23:59:59.999 "},
    {"midnight", {2026, 3, 1, 0, 0, 0, 0}, "2026-03-01 00:00:00.000 "},
    {"leap_second", {2016, 12, 31, 23, 59, 60, 500}, "2016-12-31 23:59:60.500 "},
    {"year_below_1000", {999, 6, 15, 12, 30, 45, 50}, "0999-06-15 12:30:45.050 "},
    {"year_after_9999_keeps_four_digits", {12025, 7, 8, 9, 10, 11, 12}, "2025-07-08 09:10:11.012 "},
};

class LogTimestampFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LogTimestampFormatTest, IsTheLocalTimeToTheMillisecondAndASpace) {
    uint8_t out[kLogTimestampLength + 1];
    // A marker in the one extra byte: if the formatter wrote a terminating zero or a longer text,
    // the marker would be gone.
    out[kLogTimestampLength] = '#';
    FormatLogTimestamp(GetParam().time, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), kLogTimestampLength), GetParam().text);
    EXPECT_EQ(out[kLogTimestampLength], '#');  // nothing written past it
}

INSTANTIATE_TEST_SUITE_P(Times, LogTimestampFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// A clock that gives the listed times, one per reading.
class ListedClock : public WallClock {
public:
    explicit ListedClock(std::vector<LocalTime> times) : times_(std::move(times)) {}
    // The at() call throws once the list is used up, so a reading that a test did not plan for
    // fails it instead of giving a made-up time.
    LocalTime Now() override { return times_.at(readings++); }
    size_t readings = 0;

private:
    std::vector<LocalTime> times_;
};

std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// A log opened on a fresh file with a listed clock. The order of the members matters: path is
// derived from folder, and clock must exist before log is given it. The constructor uses EXPECT
// because ASSERT returns from the function, which a constructor does not allow.
struct LogRig {
    explicit LogRig(std::vector<LocalTime> times) : clock(std::move(times)) { EXPECT_TRUE(log.Open(path)); }
    void Write(const std::string& text) {
        const std::string row = Row(text);
        log.WriteCompletedLine(reinterpret_cast<const uint8_t*>(row.data()));
    }
    test::TempDirectory folder;
    std::string path = folder.PathOf("run.log");
    ListedClock clock;
    LogFile log{test::DiskFiles(), test::DiskDirectories(), clock};
};

TEST(LogFileTimestampTest, EachLineBeginsWithTheTimeItWasCompleted) {
    LogRig rig({{2025, 5, 17, 8, 0, 1, 7}, {2025, 5, 17, 8, 0, 2, 340}});
    rig.log.timestamps = true;
    rig.Write(">dir");
    // The byte 0x62 is written as an escape because a plain b is a hex digit and would be read
    // into the escape before it. Row counts bytes, so these 8 are followed by 72 spaces.
    rig.Write("\x83\x8d\x83{\x83\x62\x83g");  // ロボット: the row's bytes as they are
    rig.log.Close();
    EXPECT_EQ(rig.folder.Read("run.log"), "2025-05-17 08:00:01.007 " + Row(">dir") + "\r\n" +
                                              "2025-05-17 08:00:02.340 " + Row("\x83\x8d\x83{\x83\x62\x83g") + "\r\n");
}

TEST(LogFileTimestampTest, OffTheLinesAreTheRowAndCrLfAndTheClockIsNotAsked) {
    // With no times listed, a single reading of the clock would throw.
    LogRig rig({});
    rig.Write("READY");
    rig.log.timestamps = true;
    rig.log.timestamps = false;  // toggled back before the next line
    rig.Write(">");
    rig.log.Close();
    EXPECT_EQ(rig.folder.Read("run.log"), Row("READY") + "\r\n" + Row(">") + "\r\n");
    EXPECT_EQ(rig.clock.readings, 0u);
}

TEST(LogFileTimestampTest, TurnedOnWhileLoggingFromTheNextLineOn) {
    // One time for two lines: had BEFORE read the clock too, AFTER would find the list empty.
    LogRig rig({{2025, 5, 17, 23, 59, 59, 999}});
    rig.Write("BEFORE");
    rig.log.timestamps = true;
    rig.Write("AFTER");
    rig.log.Close();
    EXPECT_EQ(rig.folder.Read("run.log"), Row("BEFORE") + "\r\n" + "2025-05-17 23:59:59.999 " + Row("AFTER") + "\r\n");
}

TEST(LogFileTimestampTest, TheNameOfTheOpenFileIsItsLastPartAsText) {
    LogRig rig({});
    EXPECT_EQ(rig.log.NameText(), "run.log");
    const std::string japanese = rig.folder.PathOf("\xe8\xa8\x98\xe9\x8c\xb2.log");  // 記録.log in UTF-8
    // Opened while run.log is still open; the name must follow to the new file.
    ASSERT_TRUE(rig.log.Open(japanese));
    // The path is UTF-8, but the name comes back as code page 932, where these two characters take
    // two bytes each instead of three.
    EXPECT_EQ(rig.log.NameText(), "\x8b\x4c\x98\x5e.log");  // in code page 932
    rig.log.Close();
    // Without an open file the name is empty and not the last one used.
    EXPECT_EQ(rig.log.NameText(), "");
}

}  // namespace
}  // namespace vosta
