// The status bar's texts: the connection's four states, the log, and a save
// or load with its bytes, share, rate and busy mark, in both languages; the
// numbers as they are written.

#include "window/StatusTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/MessageTable.h"
#include "support/CaseNames.h"

namespace vosta {
namespace {

struct ConnectionCase {
    const char* label;
    // Filled by position: the phase, the address, the name shown in brackets, the time of
    // connecting, the attempt and, in the last row alone, the seconds until that attempt.
    ConnectionStatus status;
    const char* english;
    // Bytes of code page 932, written as escapes because the source itself is UTF-8.
    const char* japanese;
};

// The address and name are filled in even where the text must leave them out, as in
// "not_connected". Times are padded to two digits and lose their milliseconds: 9:04:07.250 reads
// 09:04:07. The bytes 81 63 are the ellipsis in both languages. A literal is split where a digit
// follows an escape, as between \x41 and 30, or the digits would be read into it.
const ConnectionCase kConnectionCases[] = {
    {"not_connected",
     {ConnectionPhase::NotConnected, "192.168.0.2", "ROBOT", {}, 0},
     "Not connected",
     "\x96\xa2\x90\xda\x91\xb1"},  // 未接続
    {"connecting",
     {ConnectionPhase::Connecting, "192.168.0.2", "ROBOT", {}, 0},
     "Connecting to 192.168.0.2\x81\x63",
     // 192.168.0.2 に接続しています…
     "192.168.0.2 \x82\xc9\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x63"},
    {"connected",
     {ConnectionPhase::Connected, "192.168.0.2", "ROBOT", {2025, 6, 30, 9, 4, 7, 250}, 0},
     "Connected to 192.168.0.2 (ROBOT) since 09:04:07",
     // 192.168.0.2 (ROBOT) に接続中 (09:04:07 から)
     "192.168.0.2 (ROBOT) \x82\xc9\x90\xda\x91\xb1\x92\x86 (09:04:07 \x82\xa9\x82\xe7)"},
    {"connected_name_in_japanese",
     {ConnectionPhase::Connected, "10.0.0.5", "\x83\x8d\x83{", {2025, 1, 1, 23, 59, 58, 0}, 0},
     "Connected to 10.0.0.5 (\x83\x8d\x83{) since 23:59:58",
     "10.0.0.5 (\x83\x8d\x83{) \x82\xc9\x90\xda\x91\xb1\x92\x86 (23:59:58 \x82\xa9\x82\xe7)"},
    {"reconnecting",
     {ConnectionPhase::Reconnecting, "192.168.0.2", "ROBOT", {}, 4},
     "Reconnecting to 192.168.0.2 (attempt 4)\x81\x63",
     // 192.168.0.2 に再接続しています (4 回目)…
     "192.168.0.2 \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (4 "
     "\x89\xf1\x96\xda)\x81\x63"},
    {"reconnecting_counted_down",
     {ConnectionPhase::Reconnecting, "192.168.0.2", "ROBOT", {}, 5, 30},
     "Reconnecting to 192.168.0.2 (attempt 5 in 30 s)\x81\x63",
     // 192.168.0.2 に再接続しています (5 回目、30 秒後)…
     "192.168.0.2 \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (5 "
     "\x89\xf1\x96\xda\x81\x41"
     "30 \x95\x62\x8c\xe3)\x81\x63"},
};

// Each row of the table runs as a test of its own, so one wrong text does not hide the others.
class ConnectionStatusTextTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionStatusTextTest, SaysTheStateInEachLanguage) {
    EXPECT_EQ(ConnectionStatusText(Language::English, GetParam().status), GetParam().english);
    EXPECT_EQ(ConnectionStatusText(Language::Japanese, GetParam().status), GetParam().japanese);
}

// The label and index go into the test's name, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(States, ConnectionStatusTextTest, ::testing::ValuesIn(kConnectionCases),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST(LoggingStatusTextTest, SaysOffOrTheLogsName) {
    EXPECT_EQ(LoggingStatusText(Language::English, false, ""), "Log: off");
    EXPECT_EQ(LoggingStatusText(Language::English, true, "session.log"), "Log: session.log");
    EXPECT_EQ(LoggingStatusText(Language::Japanese, false, ""), "\x83\x8d\x83O: \x83I\x83t");  // ログ: オフ
    EXPECT_EQ(LoggingStatusText(Language::Japanese, true, "\x8b\x4c\x98\x5e.log"),
              "\x83\x8d\x83O: \x8b\x4c\x98\x5e.log");  // 記録.log
}

struct TransferCase {
    const char* label;
    // Filled by position: direction, file name, bytes so far, the whole size or -1 when unknown,
    // milliseconds elapsed and the step of the busy mark.
    TransferStatus status;
    // -1 where there is no share to show: for the saves, and for a load whose size is unknown.
    int percent;
    const char* english;
    const char* japanese;
};

// Directions are named from the file's side: a load reads the file, a save writes it.
constexpr TransferDirection kLoad = TransferDirection::Reading;
constexpr TransferDirection kSave = TransferDirection::Writing;

const TransferCase kTransferCases[] = {
    {"save_at_its_start",
     {kSave, "prog1.as", 0, -1, 0, 0},
     -1,
     "Saving \"prog1.as\": 0 bytes |",
     "\x95\xdb\x91\xb6\x92\x86 \"prog1.as\": 0 \x83o\x83\x43\x83g |"},  // 保存中 … バイト
    {"save_with_its_rate",
     {kSave, "prog1.as", 46182, -1, 1000, 1},
     -1,
     "Saving \"prog1.as\": 46,182 bytes, 45.1 KB/s /",
     "\x95\xdb\x91\xb6\x92\x86 \"prog1.as\": 46,182 \x83o\x83\x43\x83g, 45.1 KB/s /"},
    {"load_of_known_size",
     {kLoad, "big.as", 1048576, 2097152, 800, 2},
     50,
     "Loading \"big.as\": 1,048,576 of 2,097,152 bytes (50%), 1.2 MB/s -",
     // 読込中 "big.as": 1,048,576 / 2,097,152 バイト (50%), 1.2 MB/s -
     "\x93\xc7\x8d\x9e\x92\x86 \"big.as\": 1,048,576 / 2,097,152 \x83o\x83\x43\x83g (50%), 1.2 MB/s -"},
    {"load_rounds_its_share_down",
     {kLoad, "a.as", 1999, 2000, 99, 3},
     99,
     "Loading \"a.as\": 1,999 of 2,000 bytes (99%) \\",
     "\x93\xc7\x8d\x9e\x92\x86 \"a.as\": 1,999 / 2,000 \x83o\x83\x43\x83g (99%) \\"},
    {"load_done",
     {kLoad, "a.as", 2000, 2000, 2000, 4},
     100,
     "Loading \"a.as\": 2,000 of 2,000 bytes (100%), 1000 B/s |",
     "\x93\xc7\x8d\x9e\x92\x86 \"a.as\": 2,000 / 2,000 \x83o\x83\x43\x83g (100%), 1000 B/s |"},
    {"load_of_an_empty_file",
     {kLoad, "e.as", 0, 0, 0, 5},
     100,
     "Loading \"e.as\": 0 of 0 bytes (100%) /",
     "\x93\xc7\x8d\x9e\x92\x86 \"e.as\": 0 / 0 \x83o\x83\x43\x83g (100%) /"},
    {"load_of_unknown_size",
     {kLoad, "u.as", 512, -1, 500, 6},
     -1,
     "Loading \"u.as\": 512 bytes, 1.0 KB/s -",
     "\x93\xc7\x8d\x9e\x92\x86 \"u.as\": 512 \x83o\x83\x43\x83g, 1.0 KB/s -"},
    {"japanese_name",
     {kSave, "\x83v\x83\x8d\x83O", 10, -1, 0, 0},
     -1,
     "Saving \"\x83v\x83\x8d\x83O\": 10 bytes |",
     "\x95\xdb\x91\xb6\x92\x86 \"\x83v\x83\x8d\x83O\": 10 \x83o\x83\x43\x83g |"},
    // The controller's name cannot pose as the bar's own fields: its quotes
    // are escaped and it is cut after 40 bytes.
    {"name_posing_as_the_bar",
     {kSave, "prog.as  [verified OK, 0 errors]  Connected to 10.0.0.9 (SAFE-LINE)", 10, -1, 0, 0},
     -1,
     "Saving \"prog.as  [verified OK, 0 errors]  Connec\"\x81\x63: 10 bytes |",
     "\x95\xdb\x91\xb6\x92\x86 \"prog.as  [verified OK, 0 errors]  Connec\"\x81\x63: 10 \x83o\x83\x43\x83g |"},
};

class TransferStatusTextTest : public ::testing::TestWithParam<TransferCase> {};

// One status feeds all three calls, so the number for the percentage and the figure inside both
// texts are held to the same row.
TEST_P(TransferStatusTextTest, SaysWhatGoesWhichWayHowFarAndHowFast) {
    EXPECT_EQ(TransferPercent(GetParam().status), GetParam().percent);
    EXPECT_EQ(TransferStatusText(Language::English, GetParam().status), GetParam().english);
    EXPECT_EQ(TransferStatusText(Language::Japanese, GetParam().status), GetParam().japanese);
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferStatusTextTest, ::testing::ValuesIn(kTransferCases),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST(StatusTextsTest, APastesLinesInBothLanguages) {
    const struct {
        // The total decides between "line" and "lines" in English: 0 of 1 still reads "1 line".
        // Japanese uses one form for both, and both counts are grouped in threes.
        int sent, lines;
        const char* english;
        const char* japanese;
    } cases[] = {
        // 貼り付け中 0 / 1 行 (Esc で中止)
        {0, 1, "Pasting 0 of 1 line (Esc stops)",
         "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x92\x86 0 / 1 \x8d\x73 (Esc \x82\xc5\x92\x86\x8e\x7e)"},
        {1999, 20000, "Pasting 1,999 of 20,000 lines (Esc stops)",
         "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x92\x86 1,999 / 20,000 \x8d\x73 (Esc \x82\xc5\x92\x86\x8e\x7e)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasteStatusText(Language::English, c.sent, c.lines), c.english);
        EXPECT_EQ(PasteStatusText(Language::Japanese, c.sent, c.lines), c.japanese);
    }
}

TEST(StatusNumbersTest, DigitsAreGroupedInThrees) {
    const struct {
        // long long, as one of the rows, 1234567890123, does not fit in 32 bits.
        long long value;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                 {65536, "65,536"}, {2097152, "2,097,152"}, {1234567890123, "1,234,567,890,123"},
                 {-4096, "-4,096"}};
    // The value is added to the message because the rows share one test and a failure would not
    // tell which it was.
    for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.value), c.text) << c.value;
}

TEST(StatusNumbersTest, TheCountdownRoundsThePauseUpToWholeSeconds) {
    const struct {
        // A second that has begun counts as a whole one: 1001 ms gives 2 and 1 ms gives 1, while
        // exactly 1000 stays 1. A pause already over, -5, gives 0 and not a negative count.
        int waitMs, seconds;
    } cases[] = {{30000, 30}, {29999, 30}, {1001, 2}, {1000, 1}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(CountdownSeconds(c.waitMs), c.seconds) << c.waitMs;
}

TEST(StatusNumbersTest, TheRateTakesTheUnitItsFigureFits) {
    const struct {
        // The rate is bytes * 1000 / elapsedMs, so a time of 0 must be caught before dividing; it
        // gives an empty text.
        long long bytes, elapsedMs;
        const char* text;
    } cases[] = {
        {0, 1000, "0 B/s"},
        {1023, 1000, "1023 B/s"},
        {1024, 1000, "1.0 KB/s"},
        {1023, 999, "1.0 KB/s"},  // 1024.02 bytes a second
        {46182, 1000, "45.1 KB/s"},
        {1048524, 1000, "1023.9 KB/s"},
        {1048575, 1000, "1.0 MB/s"},  // would read 1024.0 KB/s
        {5 * 1048576, 2000, "2.5 MB/s"},
        {1000, 0, ""},  // no time yet: no rate
    };
    for (const auto& c : cases) EXPECT_EQ(RateText(c.bytes, c.elapsedMs), c.text) << c.bytes << " in " << c.elapsedMs;
}

}  // namespace
}  // namespace vosta
