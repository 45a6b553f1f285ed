// Finding text in the history and on the screen: which lines are searched
// (each once, the cursor row as its history line), where a match may begin
// (never on a trail byte), case, the steps round the matches, the current
// match as the history's lines move up, the scroll that shows a match and
// the marks each drawn row carries.

#include "view/TextFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestTerminal.h"
#include "support/ViewFakes.h"
#include "view/ViewRendering.h"

namespace vosta::test {
namespace {

// Japanese text in code page 932.
const std::string kError = "\x83\x47\x83\x89\x81\x5b";  // エラー
const std::string kLog = "\x83\x8d\x83\x4f";            // ログ
const std::string kA = "\x83\x41";                      // ア, its trail byte the letter A
const std::string kSmallYa = "\x83\x83";                // ャ, its trail byte the lead byte of ア

// A view created and painted 25 rows high, then the bytes received.
struct FoundView {
    explicit FoundView(const std::string& received = "") {
        rendering.OnCreate();
        Paint();
        t.Receive(received);
    }
    void Paint(int width = 80 * 8) {
        painter = RecordingPainter();
        rendering.Paint(width, 25 * 20, painter);
    }
    void PutRow(int row, const std::string& bytes) {
        Padded(bytes).copy(reinterpret_cast<char*>(t.doc.ScreenRow(row)), kColumns);
    }
    TextFind& find() { return rendering.Find(); }

    TestTerminal t;
    NoCaret caret;
    ViewRendering rendering{t.doc, t.core.scroll, t.window, caret};
    RecordingPainter painter;
};

// Four lines: three completed, the current one on the cursor row 3 (its
// history line 3), and a screen row below the cursor that is in no line of
// the history.
const std::string kFourLines = "alpha beta ALPHA\r\n" + kError + kLog + " ok\r\nx" + kA + "A " + kSmallYa +
                               "A\r\n"
                               "now beta";

FoundText History(int line, int column, int length) { return {SelectionArea::History, line, column, length}; }
FoundText Screen(int row, int column, int length) { return {SelectionArea::Screen, row, column, length}; }

TEST(TextFindTest, EachLineIsSearchedOnceAndAMatchBeginsOnACharacter) {
    const struct {
        const char* what;
        std::string text;
        bool matchCase;
        std::vector<FoundText> found;
    } cases[] = {
        {"ASCII over the history, the cursor row once as its history line, then the screen row below",
         "beta",
         true,
         {History(0, 6, 4), History(3, 4, 4), Screen(10, 0, 4)}},
        {"case kept", "alpha", true, {History(0, 0, 5)}},
        {"case kept, capitals", "ALPHA", true, {History(0, 11, 5)}},
        {"case ignored", "aLpHa", false, {History(0, 0, 5), History(0, 11, 5)}},
        {"a double-byte word", kLog, true, {History(1, 6, 4)}},
        {"a double-byte word after another", kError + kLog, true, {History(1, 0, 10)}},
        {"a letter that is also a trail byte: only the letter itself",
         "A",
         true,
         {History(0, 11, 1), History(0, 15, 1), History(2, 3, 1), History(2, 7, 1)}},
        {"the same with case ignored",
         "a",
         false,
         {History(0, 0, 1), History(0, 4, 1), History(0, 9, 1), History(0, 11, 1), History(0, 15, 1), History(2, 3, 1),
          History(2, 7, 1), History(3, 7, 1), Screen(10, 3, 1)}},
        {"a pair whose bytes also stand from a trail byte on", kA, true, {History(2, 1, 2)}},
        {"ignoring case leaves pairs as they are", kA, false, {History(2, 1, 2)}},
        {"no match", "gamma", false, {}},
        {"nothing sought", "", false, {}},
    };
    FoundView v(kFourLines);
    v.PutRow(10, "beta below");
    v.PutRow(30, "beta beyond the visible rows");  // not shown, not searched
    ASSERT_EQ(v.t.doc.cursorRow, 3);
    ASSERT_EQ(v.t.doc.historyLine, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindAll(v.t.doc, {c.text, c.matchCase}), c.found);
    }
}

TEST(TextFindTest, ScreenRowsAboveTheFirstHistoryLineAreSearchedAsScreenRows) {
    // The cursor placed on row 5 with one completed line: rows 0 to 3 are in
    // no history line, row 4 is line 0 and the cursor row line 1.
    FoundView v("first\r\n");
    v.t.Receive("\x1b[6;1Hcursor");
    ASSERT_EQ(v.t.doc.cursorRow, 5);
    ASSERT_EQ(v.t.doc.historyLine, 1);
    v.PutRow(2, "mark on row two");
    v.PutRow(4, "mark on row four");  // searched as history line 0, which does not hold it
    v.PutRow(6, "mark below");
    EXPECT_EQ(FindAll(v.t.doc, {"mark", true}), (std::vector<FoundText>{Screen(2, 0, 4), Screen(6, 0, 4)}));
    EXPECT_EQ(FindAll(v.t.doc, {"cursor", true}), (std::vector<FoundText>{History(1, 0, 6)}));
}

TEST(TextFindTest, StepsGoRoundTheMatchesBothWays) {
    FoundView v(kFourLines);
    v.PutRow(10, "beta below");
    TextFind& find = v.find();
    find.SetPattern({"beta", true});
    const std::vector<FoundText> forward{History(0, 6, 4), History(3, 4, 4), Screen(10, 0, 4), History(0, 6, 4)};
    for (const FoundText& expected : forward) EXPECT_EQ(find.Step(true), expected);
    const std::vector<FoundText> backward{Screen(10, 0, 4), History(3, 4, 4), History(0, 6, 4), Screen(10, 0, 4)};
    for (const FoundText& expected : backward) EXPECT_EQ(find.Step(false), expected);
    // A new text starts again: the last match going back, the first going on.
    find.SetPattern({"beta", true});
    EXPECT_EQ(find.Step(false), Screen(10, 0, 4));
    find.SetPattern({"beta", true});
    EXPECT_EQ(find.Step(true), History(0, 6, 4));
    find.SetPattern({"gamma", true});
    EXPECT_EQ(find.Step(true), std::nullopt);
    EXPECT_EQ(find.Current(), std::nullopt);
}

TEST(TextFindTest, TheCurrentMatchFollowsTheHistoryUpAndEndsWhenItsLineIsDropped) {
    std::string lines;
    for (int k = 0; k < 199; ++k) lines += (k == 5 ? "marked" : "plain") + std::string("\r\n");
    FoundView v(lines);
    ASSERT_EQ(v.t.doc.historyLine, 199);
    TextFind& find = v.find();
    find.SetPattern({"marked", true});
    ASSERT_EQ(find.Step(true), History(5, 0, 6));
    v.t.Receive("plain\r\nplain\r\n");  // the history is full: two oldest lines dropped
    EXPECT_EQ(find.Current(), History(3, 0, 6));
    EXPECT_EQ(find.Step(true), History(3, 0, 6));  // the only match, found again where it now is
    v.t.Receive("plain\r\nplain\r\nplain\r\nplain\r\n");
    EXPECT_EQ(find.Current(), std::nullopt);  // line 3 went past line 0
    EXPECT_EQ(find.Step(true), std::nullopt);
}

TEST(TextFindTest, AMatchIsScrolledIntoView) {
    std::string lines;
    for (int k = 0; k < 100; ++k) lines += "line " + std::to_string(k) + (k % 10 == 0 ? " mark\r\n" : "\r\n");
    FoundView v(lines);
    ViewScroll& scroll = v.t.core.scroll;
    ASSERT_EQ(scroll.MaxPosition(ScrollBar::Vertical), 76);  // 100 lines, 25 rows
    const struct {
        const char* what;
        FoundText found;
        bool historyShown;
        int top;
    } steps[] = {
        {"above the rows shown: the line comes to the top", History(10, 0, 4), true, 10},
        {"among the rows shown: the view stays", History(30, 0, 4), true, 10},
        {"below them: the line comes to the bottom", History(60, 0, 4), true, 36},
        {"a screen row: the live screen, the bar where it was", Screen(24, 0, 4), false, 36},
        {"back to the history from the live screen", History(0, 0, 4), true, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        v.rendering.ShowFound(s.found);
        EXPECT_EQ(scroll.HistoryShown(), s.historyShown);
        EXPECT_EQ(scroll.TopHistoryLine(), s.top);
        EXPECT_EQ(v.t.window.vertical.pos, s.top);  // the window shows the bar as the core keeps it
    }
    // A window 40 columns wide: the columns follow a match past its right edge and back.
    v.Paint(40 * 8);
    ASSERT_EQ(scroll.MaxPosition(ScrollBar::Horizontal), 40);
    v.rendering.ShowFound(History(0, 70, 4));
    EXPECT_EQ(scroll.ColumnOffset(), 34);
    v.rendering.ShowFound(History(0, 36, 4));
    EXPECT_EQ(scroll.ColumnOffset(), 34);
    v.rendering.ShowFound(History(0, 5, 4));
    EXPECT_EQ(scroll.ColumnOffset(), 5);
    EXPECT_EQ(v.t.window.horizontal.pos, 5);
}

std::string Marks(const DrawnRow& row) {
    std::string marks;
    for (const FoundMark m : row.found) marks += m == FoundMark::Current ? 'C' : m == FoundMark::Match ? 'm' : '.';
    marks.erase(marks.find_last_not_of('.') + 1);
    return marks;
}

TEST(TextFindTest, EachDrawnRowCarriesTheMarksOfItsMatches) {
    FoundView v(kFourLines);
    TextFind& find = v.find();
    find.SetPattern({"a", false});
    ASSERT_EQ(find.Step(true), History(0, 0, 1));
    v.Paint();
    for (const DrawnRow& row : v.painter.rows) EXPECT_EQ(Marks(row), "");  // the bar is hidden

    find.SetShown(true);
    v.Paint();
    // The live screen: row 0 is history line 0 and shows its current match.
    EXPECT_EQ(Marks(v.painter.rows[0]), "C...m....m.m...m");
    EXPECT_EQ(Marks(v.painter.rows[1]), "");
    EXPECT_EQ(Marks(v.painter.rows[2]), "...m...m");  // not the trail byte at column 2
    EXPECT_EQ(Marks(v.painter.rows[3]), ".......m");  // "now beta"

    // A pair is marked over both its cells; the history view marks its lines.
    find.SetPattern({kLog, true});
    ASSERT_EQ(find.Step(true), History(1, 6, 4));
    v.rendering.OnVScroll(ScrollAction::ToStart, 0);
    v.Paint();
    EXPECT_EQ(Marks(v.painter.rows[1]), "......CCCC");
    EXPECT_EQ(Marks(v.painter.rows[0]), "");
}

}  // namespace
}  // namespace vosta::test
