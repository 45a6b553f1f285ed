/*
 * Checks where received escape sequences leave the cursor and which screen cells they blank. Two
 * tables, one of moves and one of erases, drive a parameterized test each: it sets the cursor,
 * receives ESC plus the case's bytes, then compares the results. The single tests between them
 * cover collection: what ends a sequence, how long it may grow, and that it continues across
 * receives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/CaseNames.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

struct MoveCase {
    const char* name;
    int startRow, startCol;
    // A std::string rather than a C string, so that the NUL inside NulEndsTheParameterText reaches
    // the terminal.
    std::string afterEsc;  // the bytes after ESC
    int row, col;
};

class EscapeMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(EscapeMoveTest, MovesTheCursor) {
    const MoveCase& c = GetParam();
    TestTerminal t;
    t.doc.cursorRow = c.startRow;
    t.doc.cursorCol = c.startCol;
    t.Receive("\x1b" + c.afterEsc);
    EXPECT_EQ(t.doc.cursorRow, c.row);
    EXPECT_EQ(t.doc.cursorCol, c.col);
    // Holds for sequences that ran and for the over-long one that was abandoned: leftover bytes
    // would mix with the next sequence.
    EXPECT_EQ(t.core.escape.escapeLength, 0);
    EXPECT_EQ(t.Row(0), Padded(""));  // nothing of a sequence is stored
}

// Parameters count from 1 and the cursor from 0, so [10;20H gives 9 and 19. Results stay within
// rows 0 to 49 and columns 0 to 79; a move down is bounded by the stored rows, not the visible
// ones. A missing count moves by 1, while a written 0 or the unreadable ?1 moves by 0. A negative
// count reverses the direction: [-2A takes row 3 to 5.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EscapeMoveTest,
    ::testing::Values(
        MoveCase{"HomeWithoutParameters", 7, 7, "[H", 0, 0}, MoveCase{"Position10And20", 0, 0, "[10;20H", 9, 19},
        MoveCase{"PositionBoundedTo50And80", 0, 0, "[99;999f", 49, 79}, MoveCase{"ZerosHome", 5, 5, "[0;0H", 0, 0},
        MoveCase{"MissingRowHomes", 5, 5, "[;5H", 0, 0}, MoveCase{"RowOnly", 0, 9, "[5H", 4, 0},
        MoveCase{"SpaceBeforeSecondNumber", 0, 0, "[5; 3H", 4, 2},
        MoveCase{"SpaceBeforeSemicolonEndsReading", 0, 0, "[5 ;3H", 4, 0},
        MoveCase{"ThirdNumberIgnored", 0, 0, "[3;4;5H", 2, 3}, MoveCase{"SignedNumbers", 0, 0, "[+3;-4H", 2, 0},
        MoveCase{"HugePositionSaturates", 0, 0, "[99999999999;99H", 49, 79}, MoveCase{"UpFive", 3, 0, "[5A", 0, 0},
        MoveCase{"UpOneWhenEmpty", 3, 0, "[A", 2, 0}, MoveCase{"UpZeroMovesNothing", 3, 0, "[0A", 3, 0},
        MoveCase{"NulEndsTheParameterText", 3, 0, "["s + '\0' + "A", 2, 0},
        MoveCase{"AtoiStopsAtSemicolon", 30, 0, "[12;5A", 18, 0}, MoveCase{"NegativeUpMovesDown", 3, 0, "[-2A", 5, 0},
        MoveCase{"DownSixty", 0, 0, "[60B", 49, 0},
        MoveCase{"DownHugeWithoutOverflow", 0, 0, "[99999999999999B", 49, 0},
        MoveCase{"DownBelowVisibleRows", 20, 0, "[10B", 30, 0}, MoveCase{"ForwardBounded", 0, 70, "[20C", 0, 79},
        MoveCase{"ForwardMinIntWithoutOverflow", 0, 70, "[-99999999999C", 0, 0},
        MoveCase{"BackwardBounded", 0, 5, "[9D", 0, 0}, MoveCase{"QuestionMarkReadsAsZero", 4, 4, "[?1A", 4, 4},
        MoveCase{"AttributesDoNothing", 2, 2, "[31m", 2, 2},
        MoveCase{"FourteenParameterBytesStillRun", 0, 0, "[00000000000007H", 6, 0},
        MoveCase{"FifteenParameterBytesAbandon", 4, 4, "[000000000000007H", 4, 4}),
    [](const auto& info) { return test::CaseName(info.index, info.param.name); });

TEST(EscapeSequenceTest, EscapeFollowedByOtherByteSwallowsIt) {
    TestTerminal t;
    t.Receive("\x1b\x37Z");
    EXPECT_EQ(t.RowText(0), "Z");
}

TEST(EscapeSequenceTest, UnknownFinalByteCollectsUntilAKnownOne) {
    TestTerminal t;
    t.Receive("abc\x1b[?25hHello");
    // "H" of Hello ends the sequence as a cursor position: home, then "ello".
    EXPECT_EQ(t.RowText(0), "ello");
    EXPECT_EQ(t.doc.cursorCol, 4);
}

// Fifteen digits after the bracket leave no room for the final byte, one digit more than
// FourteenParameterBytesStillRun. Collection stops there, so the x is plain text again.
TEST(EscapeSequenceTest, FullBufferDropsTheNextByteAndEnds) {
    TestTerminal t;
    t.Receive("\x1b[" + std::string(15, '1') + "Hx");
    EXPECT_EQ(t.RowText(0), "x");  // the H was dropped, nothing moved
    EXPECT_EQ(t.doc.cursorCol, 1);
}

TEST(EscapeSequenceTest, SequenceSpansBursts) {
    TestTerminal t;
    t.Receive("\x1b[1");
    t.Receive("0;2");
    t.Receive("0H");
    EXPECT_EQ(t.doc.cursorRow, 9);
    EXPECT_EQ(t.doc.cursorCol, 19);
}

// Erase cases on a screen full of "#" with the history written too.
struct EraseCase {
    const char* name;
    std::string afterEsc;
    int firstBlank, lastBlank;  // cell indexes in the screen store, inclusive
    int row, col;               // cursor afterwards
};

class EraseTest : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraseTest, BlanksExactlyTheCells) {
    const EraseCase& c = GetParam();
    TestTerminal t;
    for (int row = 0; row < kScreenRows; ++row) std::memset(t.doc.ScreenRow(row), '#', kColumns);
    for (int line = 0; line < t.doc.HistoryLines(); ++line) std::memset(t.doc.HistoryLine(line), '#', kColumns);
    t.doc.cursorRow = 2;
    t.doc.cursorCol = 5;
    t.Receive("\x1b" + c.afterEsc);
    // Walks the whole store, so an erase that runs one cell too far fails just like one that stops
    // short.
    for (int i = 0; i < kScreenRows * kColumns; ++i) {
        const uint8_t expected = (i >= c.firstBlank && i <= c.lastBlank) ? ' ' : '#';
        ASSERT_EQ(t.doc.ScreenRow(i / kColumns)[i % kColumns], expected) << "cell " << i;
    }
    EXPECT_EQ(t.doc.HistoryLine(0)[0], '#');  // the history is never erased
    EXPECT_EQ(t.doc.cursorRow, c.row);
    EXPECT_EQ(t.doc.cursorCol, c.col);
}

// The cursor at row 2, column 5 is cell 2 * 80 + 5 = 165, and its row spans cells 160 to 239.
// Erasing from the cursor and erasing up to it both include cell 165. Only the erases of the whole
// display home the cursor; [2K leaves it in place.
INSTANTIATE_TEST_SUITE_P(Erases, EraseTest,
                         ::testing::Values(EraseCase{"DisplayFromCursor", "[J", 165, 3999, 2, 5},
                                           EraseCase{"DisplayToCursor", "[1J", 0, 165, 2, 5},
                                           EraseCase{"DisplayAllAndHome", "[2J", 0, 3999, 0, 0},
                                           EraseCase{"DisplayNegativeIsAll", "[-1J", 0, 3999, 0, 0},
                                           EraseCase{"LineFromCursor", "[K", 165, 239, 2, 5},
                                           EraseCase{"LineToCursor", "[1K", 160, 165, 2, 5},
                                           EraseCase{"LineAll", "[2K", 160, 239, 2, 5}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.name); });

}  // namespace
}  // namespace vosta::test
