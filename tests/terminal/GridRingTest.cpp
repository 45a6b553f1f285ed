// The screen and the history as rings, seen through the terminal: line
// feeds across the rings' wrap points, the erase sequences on a turned ring,
// a relayout to fewer and more rows, and a selection over a wrapped history
// and a turned screen. Every row is read through ScreenRow and HistoryLine.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestTerminal.h"
#include "support/ViewFakes.h"
#include "view/ViewRendering.h"

namespace vosta::test {
namespace {

std::string Lines(int from, int to) {
    std::string s;
    for (int n = from; n < to; ++n) s += "line " + std::to_string(n) + "\r\n";
    return s;
}

struct RingCase {
    const char* name;
    int historyLines;
    std::string stream;
    std::vector<std::pair<int, std::string>> rows;     // screen row, its text without trailing blanks
    std::vector<std::pair<int, std::string>> history;  // history line, its text
    int cursorRow, cursorCol, historyLine;
};

class GridRingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(GridRingTest, RowsReadBackAsIfTheyHadMoved) {
    const RingCase& c = GetParam();
    TestTerminal t;
    t.doc.SetHistoryLines(c.historyLines);
    t.doc.visibleRows = 25;
    t.Receive(c.stream);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(t.RowText(row), text) << "row " << row;
    for (const auto& [line, text] : c.history) EXPECT_EQ(TrimmedRow(t.doc.HistoryLine(line)), text) << "line " << line;
    EXPECT_EQ(t.doc.cursorRow, c.cursorRow);
    EXPECT_EQ(t.doc.cursorCol, c.cursorCol);
    EXPECT_EQ(t.doc.historyLine, c.historyLine);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, GridRingTest,
    ::testing::Values(
        // 24 lines fill the rows above the cursor; the 25th is the first scroll.
        RingCase{"BeforeTheFirstScroll",
                 200,
                 Lines(0, 24),
                 {{0, "line 0"}, {23, "line 23"}, {24, ""}},
                 {{0, "line 0"}, {23, "line 23"}, {24, ""}},
                 24,
                 0,
                 24},
        RingCase{"ScreenOnceAround",
                 200,
                 Lines(0, 49),
                 {{0, "line 25"}, {23, "line 48"}, {24, ""}, {25, ""}},
                 {{48, "line 48"}},
                 24,
                 0,
                 49},
        RingCase{"BothRingsWrapped",
                 30,
                 Lines(0, 100) + "pro",
                 {{0, "line 76"}, {12, "line 88"}, {23, "line 99"}, {24, "pro"}},
                 {{0, "line 71"}, {28, "line 99"}, {29, "pro"}},
                 24,
                 3,
                 29},
        RingCase{"OneHistoryLine", 1, Lines(0, 30) + "x", {{23, "line 29"}, {24, "x"}}, {{0, "x"}}, 24, 1, 0},
        // The erases on a turned screen blank the rows the cursor names, no others.
        RingCase{"EraseBelowOnATurnedRing",
                 200,
                 Lines(0, 40) + "\x1b[3;4H\x1b[J",
                 {{0, "line 16"}, {1, "line 17"}, {2, "lin"}, {3, ""}, {23, ""}},
                 {{39, "line 39"}},
                 2,
                 3,
                 40},
        RingCase{"EraseAboveOnATurnedRing",
                 200,
                 Lines(0, 40) + "\x1b[3;4H\x1b[1J",
                 {{0, ""}, {1, ""}, {2, "     18"}, {3, "line 19"}, {23, "line 39"}},
                 {{0, "line 0"}},
                 2,
                 3,
                 40},
        RingCase{"EraseAllOnATurnedRing",
                 200,
                 Lines(0, 40) + "\x1b[2J",
                 {{0, ""}, {12, ""}, {23, ""}},
                 {{39, "line 39"}},
                 0,
                 0,
                 40},
        RingCase{"EraseLineOnATurnedRing",
                 200,
                 Lines(0, 40) + "\x1b[3;4H\x1b[K\x1b[5;3H\x1b[1K\x1b[7;1H\x1b[2K",
                 {{2, "lin"}, {4, "   e 20"}, {6, ""}, {7, "line 23"}},
                 {},
                 6,
                 0,
                 40},
        // A line written at a row of the turned ring then scrolled keeps its place.
        RingCase{"CursorUpThenOnAcrossTheWrap",
                 200,
                 Lines(0, 30) + "\x1b[1;1HTOP\r\n" + Lines(30, 32),
                 {{0, "TOPe 6"}, {1, "line 30"}, {2, "line 31"}, {3, "line 9"}, {23, "line 29"}},
                 {{30, "TOPe 6"}, {31, "line 30"}, {32, "line 31"}},
                 3,
                 0,
                 33}),
    [](const auto& info) { return std::string(info.param.name); });

struct View {
    View() { rendering.OnCreate(); }
    void Paint(int rows) {
        NoRows painter;
        rendering.Paint(80 * 8, rows * 20, painter);
    }
    TestTerminal t;
    NoCaret caret;
    ViewRendering rendering{t.doc, t.core.scroll, t.window, caret};
};

// A relayout after the ring turned lays the last lines out again; the ring
// then turns over the new number of rows, and back.
TEST(GridRingRelayoutTest, FewerAndMoreRowsAfterTheRingTurned) {
    View v;
    v.Paint(25);
    v.t.Receive(Lines(0, 37) + "now");
    v.Paint(10);
    ASSERT_EQ(v.t.doc.visibleRows, 10);
    EXPECT_EQ(v.t.RowText(0), "line 28");
    EXPECT_EQ(v.t.RowText(8), "line 36");
    EXPECT_EQ(v.t.RowText(9), "now");
    EXPECT_EQ(v.t.doc.cursorRow, 9);
    v.t.Receive("!\r\n" + Lines(37, 50));
    EXPECT_EQ(v.t.RowText(0), "line 41");
    EXPECT_EQ(v.t.RowText(1), "line 42");
    EXPECT_EQ(v.t.RowText(8), "line 49");
    EXPECT_EQ(v.t.RowText(9), "");
    v.Paint(40);
    EXPECT_EQ(v.t.RowText(0), "line 12");
    EXPECT_EQ(v.t.RowText(24), "line 36");
    EXPECT_EQ(v.t.RowText(25), "now!");
    EXPECT_EQ(v.t.RowText(38), "line 49");
    EXPECT_EQ(v.t.doc.cursorRow, 39);
    v.t.Receive("a\r\nb");
    EXPECT_EQ(v.t.RowText(37), "line 49");
    EXPECT_EQ(v.t.RowText(38), "a");
    EXPECT_EQ(v.t.RowText(39), "b");
    EXPECT_EQ(v.t.RowText(0), "line 13");
}

// A selection across the wrap point of the history and across the screen's
// turned ring takes the lines in their order.
TEST(GridRingSelectionTest, SelectsAcrossTheWrapPoints) {
    View v;
    v.t.doc.SetHistoryLines(20);
    v.Paint(25);
    v.t.Receive(Lines(0, 57) + "end");  // the history wrapped more than twice, the screen once
    Selection& selection = v.rendering.TextSelection();
    selection.Start(SelectionArea::History, {2, 5}, SelectionUnit::Character);
    selection.ExtendTo(SelectionArea::History, {19, 2, true});
    std::string expected = "40";
    for (int n = 41; n < 57; ++n) expected += "\nline " + std::to_string(n);
    expected += "\nend";
    EXPECT_EQ(selection.Text(), expected);
    selection.Start(SelectionArea::Screen, {22, 0}, SelectionUnit::Line);
    selection.ExtendTo(SelectionArea::Screen, {24, 1});
    EXPECT_EQ(selection.Text(), "line 55\nline 56\nend");
}

}  // namespace
}  // namespace vosta::test
