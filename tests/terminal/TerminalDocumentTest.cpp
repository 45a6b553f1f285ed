#include "terminal/TerminalDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vosta {
namespace {

std::string Line(const uint8_t* cells) { return std::string(reinterpret_cast<const char*>(cells), kColumns); }
std::string Filled(char c) { return std::string(kColumns, c); }

// Dropping lines across the ring's end many times over keeps the lines in
// order, the newest last and the slot behind it blank, for sizes from one
// line to more than the default.
TEST(TerminalDocumentTest, DroppingLinesAcrossTheWrapKeepsTheirOrder) {
    for (const int lines : {1, 2, 3, 200, 257}) {
        TerminalDocument doc(lines);
        ASSERT_EQ(doc.HistoryLines(), lines);
        const int last = lines - 1;
        for (int n = 0; n < 3 * lines + 5; ++n) {
            std::memset(doc.HistoryLine(last), 'a' + n % 26, kColumns);
            doc.DropOldestHistoryLine();
            ASSERT_EQ(Line(doc.HistoryLine(last)), Filled(' ')) << lines << " " << n;
            for (int line = 0; line < last; ++line) {
                const int written = n - (last - 1 - line);  // the drop that wrote it
                const char expected = written < 0 ? ' ' : static_cast<char>('a' + written % 26);
                ASSERT_EQ(Line(doc.HistoryLine(line)), Filled(expected)) << lines << " " << n << " " << line;
            }
        }
        EXPECT_EQ(doc.historyShifts, static_cast<uint32_t>(3 * lines + 5));
    }
}

struct ScrollCase {
    const char* name;
    int ringRows;      // the rows turning
    int scrolls;       // line feeds at the last row
    int laterRows;     // then the visible rows change to this (0: they do not)
    int laterScrolls;  // and as many more scrolls
};

class ScreenRingTest : public ::testing::TestWithParam<ScrollCase> {};

// Row r holds the letter of the r-th row written; each scroll is modelled on
// a plain vector of rows that moves them, the way the store once did.
TEST_P(ScreenRingTest, ScrollingTurnsTheRingAsIfRowsMoved) {
    const ScrollCase& c = GetParam();
    TerminalDocument doc;
    std::vector<std::string> model;
    for (int row = 0; row < kScreenRows; ++row) {
        const char letter = static_cast<char>('A' + row % 26);
        std::memset(doc.ScreenRow(row), letter, kColumns);
        model.push_back(Filled(letter));
    }
    const auto scroll = [&](int rows, int times) {
        for (int n = 0; n < times; ++n) {
            doc.ScrollScreenUp(rows);
            model.erase(model.begin());
            model.insert(model.begin() + rows - 1, Filled(' '));
            // A row written after the turn lands where it is read back.
            std::memset(doc.ScreenRow(rows - 1), '0' + n % 10, kColumns);
            model[rows - 1] = Filled(static_cast<char>('0' + n % 10));
        }
    };
    scroll(c.ringRows, c.scrolls);
    if (c.laterRows != 0) scroll(c.laterRows, c.laterScrolls);
    for (int row = 0; row < kScreenRows; ++row) ASSERT_EQ(Line(doc.ScreenRow(row)), model[row]) << "row " << row;
    EXPECT_EQ(doc.screenShifts, static_cast<uint32_t>(c.scrolls + c.laterScrolls));
}

INSTANTIATE_TEST_SUITE_P(
    Scrolls, ScreenRingTest,
    ::testing::Values(ScrollCase{"NoScroll", 25, 0, 0, 0}, ScrollCase{"JustBeforeTheWrap", 25, 24, 0, 0},
                      ScrollCase{"OnTheWrap", 25, 25, 0, 0}, ScrollCase{"ManyTimesAround", 25, 77, 0, 0},
                      ScrollCase{"OneRow", 1, 7, 0, 0}, ScrollCase{"AllFiftyRows", 50, 51, 0, 0},
                      ScrollCase{"FewerRowsAfterTheWrap", 25, 31, 10, 13},
                      ScrollCase{"MoreRowsAfterTheWrap", 10, 13, 40, 41}, ScrollCase{"OneRowThenMany", 1, 3, 50, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResizeCase {
    const char* name;
    int from, to;       // history lines before and after
    int completed;      // historyLine before
    int droppedBefore;  // lines dropped before the resize (turns the ring)
    int expectDropped;  // lines the resize drops
};

class HistoryResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// The lines kept are the newest, in order, and the cursor's line comes down
// with the ones dropped; the new lines are blank.
TEST_P(HistoryResizeTest, KeepsTheNewestLines) {
    const ResizeCase& c = GetParam();
    TerminalDocument doc(c.from);
    int written = 0;  // line l holds the number written - 1 - (last - l) ...
    std::vector<std::string> model(c.from, Filled(' '));
    const auto write = [&](int line) {
        const std::string text = std::to_string(written++) + std::string(kColumns, '.');
        std::memcpy(doc.HistoryLine(line), text.data(), kColumns);
        model[line] = text.substr(0, kColumns);
    };
    for (int n = 0; n < c.droppedBefore; ++n) {
        write(c.from - 1);
        doc.DropOldestHistoryLine();
        model.erase(model.begin());
        model.push_back(Filled(' '));
    }
    for (int line = 0; line <= c.completed; ++line) write(line);
    doc.historyLine = c.completed;
    const uint32_t shifts = doc.historyShifts;

    EXPECT_EQ(doc.SetHistoryLines(c.to), c.expectDropped);
    ASSERT_EQ(doc.HistoryLines(), c.to);
    EXPECT_EQ(doc.historyLine, c.completed - c.expectDropped);
    EXPECT_EQ(doc.historyShifts, shifts + (c.expectDropped > 0 ? 1u : 0u));
    for (int line = 0; line < c.to; ++line) {
        const int from = line + c.expectDropped;
        const std::string expected = from < c.from ? model[from] : Filled(' ');
        ASSERT_EQ(Line(doc.HistoryLine(line)), expected) << "line " << line;
    }
    // The ring goes on from the new size.
    doc.DropOldestHistoryLine();
    EXPECT_EQ(Line(doc.HistoryLine(c.to - 1)), Filled(' '));
}

INSTANTIATE_TEST_SUITE_P(Resizes, HistoryResizeTest,
                         ::testing::Values(ResizeCase{"GrowsKeepingAll", 200, 1000, 150, 0, 0},
                                           ResizeCase{"GrowsAWrappedRing", 200, 300, 199, 333, 0},
                                           ResizeCase{"ShrinksAboveTheCursorLine", 200, 100, 50, 0, 0},
                                           ResizeCase{"ShrinksBelowTheCursorLine", 200, 100, 150, 0, 51},
                                           ResizeCase{"ShrinksAWrappedRing", 200, 50, 199, 250, 150},
                                           ResizeCase{"ToOneLine", 200, 1, 199, 7, 199},
                                           ResizeCase{"SameSize", 200, 200, 120, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizes outside 1..100,000 are brought inside; 100,000 lines take 8 MB.
TEST(TerminalDocumentTest, HistorySizeStaysInItsRange) {
    EXPECT_EQ(TerminalDocument(0).HistoryLines(), kMinimumHistoryLines);
    EXPECT_EQ(TerminalDocument(-5).HistoryLines(), kMinimumHistoryLines);
    EXPECT_EQ(TerminalDocument(100'001).HistoryLines(), kMaximumHistoryLines);
    TerminalDocument doc;
    EXPECT_EQ(doc.HistoryLines(), kDefaultHistoryLines);
    doc.SetHistoryLines(1'000'000);
    EXPECT_EQ(doc.HistoryLines(), kMaximumHistoryLines);
    std::memset(doc.HistoryLine(kMaximumHistoryLines - 1), 'z', kColumns);
    doc.DropOldestHistoryLine();
    EXPECT_EQ(doc.HistoryLine(kMaximumHistoryLines - 2)[79], 'z');
}

}  // namespace
}  // namespace vosta
