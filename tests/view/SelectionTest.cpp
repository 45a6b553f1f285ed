// The mouse's selection over the text: cell ranges across rows of the live
// screen and lines of the history from the pressed cell on, double-byte
// characters taken whole (also at the column-79 rule), the word and line
// rules, the text a copy takes (a blank wherever the grid draws nothing),
// the rows of a paint that show it, and its end once output moves the
// selected text.

#include "view/Selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestTerminal.h"
#include "support/ViewFakes.h"
#include "view/ViewRendering.h"

namespace vosta::test {
namespace {

using Span = std::pair<int, int>;  // cells from, to

// A terminal with its view created and painted 25 rows high (the document's
// cell of 8 by 20 pixels); rows written straight into the stores.
struct SelectedView {
    SelectedView() {
        rendering.OnCreate();
        Paint();
    }
    void Paint() {
        painter = RecordingPainter();
        rendering.Paint(80 * 8, 25 * 20, painter);
    }
    void PutRow(int row, const std::string& bytes) {
        bytes.copy(reinterpret_cast<char*>(t.doc.ScreenRow(row)), kColumns);
    }
    void PutLine(int line, const std::string& bytes) {
        bytes.copy(reinterpret_cast<char*>(t.doc.HistoryLine(line)), kColumns);
    }
    Selection& selection() { return rendering.TextSelection(); }
    std::vector<Span> Spans(SelectionArea area, int lines) const {
        std::vector<Span> spans;
        for (int line = 0; line < lines; ++line) {
            const CellSpan s = rendering.TextSelection().SpanOn(area, line);
            spans.push_back(s.Empty() ? Span{0, 0} : Span{s.from, s.to});
        }
        return spans;
    }

    TestTerminal t;
    NoCaret caret;
    ViewRendering rendering{t.doc, t.core.scroll, t.window, caret};
    RecordingPainter painter;
};

TextPosition At(int line, int column, bool rightHalf = false) { return {line, column, rightHalf}; }

TEST(SelectionTest, ADragSelectsTheCellsBetweenItsTwoPlacesInReadingOrder) {
    const struct Case {
        const char* what;
        SelectionArea area;
        TextPosition anchor, extent;
        std::vector<Span> spans;  // lines 0 to 2
        std::string text;
    } cases[] = {
        {"left to right on one row",
         SelectionArea::Screen,
         At(0, 0),
         At(0, 4, true),
         {{0, 5}, {0, 0}, {0, 0}},
         "hello"},
        {"right to left: the same cells",
         SelectionArea::Screen,
         At(0, 4, true),
         At(0, 0),
         {{0, 5}, {0, 0}, {0, 0}},
         "hello"},
        {"the left half of a cell is the place before it",
         SelectionArea::Screen,
         At(0, 6),
         At(0, 8),
         {{6, 8}, {0, 0}, {0, 0}},
         "wo"},
        {"across three rows: the middle one whole, blanks at each row's end dropped",
         SelectionArea::Screen,
         At(0, 6),
         At(2, 2, true),
         {{6, 80}, {0, 80}, {0, 3}},
         "world\n  indented\nlas"},
        {"beyond the 80th column: to the end of the row",
         SelectionArea::Screen,
         At(1, 2),
         At(1, 85),
         {{0, 0}, {2, 80}, {0, 0}},
         "indented"},
        {"a row of blanks in the middle is an empty line",
         SelectionArea::History,
         At(0, 0),
         At(2, 3, true),
         {{0, 80}, {0, 80}, {0, 4}},
         "history 0\n\nhist"},
        {"press and release at one place selects nothing",
         SelectionArea::Screen,
         At(0, 3, true),
         At(0, 4),
         {{0, 0}, {0, 0}, {0, 0}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        v.PutRow(0, "hello world");
        v.PutRow(1, "  indented   ");
        v.PutRow(2, "last row");
        v.PutLine(0, "history 0");
        v.PutLine(2, "history 2");
        v.selection().Start(c.area, c.anchor, SelectionUnit::Character);
        v.selection().ExtendTo(c.area, c.extent);
        EXPECT_EQ(v.Spans(c.area, 3), c.spans);
        EXPECT_EQ(v.selection().Text(), c.text);
        EXPECT_EQ(v.selection().IsEmpty(), c.text.empty());
        // The other area shows none of it.
        const SelectionArea other = c.area == SelectionArea::Screen ? SelectionArea::History : SelectionArea::Screen;
        EXPECT_EQ(v.Spans(other, 3), (std::vector<Span>{{0, 0}, {0, 0}, {0, 0}}));
    }
}

TEST(SelectionTest, ThePressedCellIsSelectedWhicheverHalfWasPressedAndWhicheverWayTheDragGoes) {
    // Column 10 is the blank before "beta-".
    const std::string row = "0123456789 beta-gamma";
    const struct Case {
        const char* what;
        TextPosition anchor, extent;
        std::string text;
    } cases[] = {
        {"left half, on to the right", At(0, 10), At(0, 16), " beta-"},
        {"right half, on to the right", At(0, 10, true), At(0, 16), " beta-"},
        {"right half, into the right half of the next cell", At(0, 10, true), At(0, 11, true), " b"},
        {"left half, into the right half of the same cell", At(0, 15), At(0, 15, true), "-"},
        {"right half, into the left half of the same cell", At(0, 15, true), At(0, 15), "-"},
        {"left half, back to the left", At(0, 15), At(0, 11), "beta-"},
        {"right half, back to the left", At(0, 15, true), At(0, 11), "beta-"},
        {"back onto the row before", At(1, 2), At(0, 16), "gamma\nnex"},
        {"right half, to the next cell's left half: the same place, nothing yet", At(0, 10, true), At(0, 11), ""},
        {"left half, not out of it", At(0, 12), At(0, 12), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        v.PutRow(0, row);
        v.PutRow(1, "next");
        v.selection().Start(SelectionArea::Screen, c.anchor, SelectionUnit::Character);
        v.selection().ExtendTo(SelectionArea::Screen, c.extent);
        EXPECT_EQ(v.selection().Text(), c.text);
        EXPECT_EQ(v.selection().IsEmpty(), c.text.empty());
    }
}

TEST(SelectionTest, ADoubleByteCharacterIsAlwaysSelectedWhole) {
    // "ab漢字cd": 漢 in cells 2-3, 字 in 4-5.
    const std::string row =
        "ab\x8a\xbf\x8e\x9a"
        "cd";
    const struct Case {
        const char* what;
        TextPosition anchor, extent;
        Span span;
        std::string text;
    } cases[] = {
        {"from inside the first pair to its end", At(0, 3), At(0, 3, true), {2, 4}, "\x8a\xbf"},
        {"to the middle of the second pair", At(0, 0), At(0, 4, true), {0, 6}, "ab\x8a\xbf\x8e\x9a"},
        {"both places inside pairs", At(0, 3), At(0, 4, true), {2, 6}, "\x8a\xbf\x8e\x9a"},
        {"backwards from a trail cell", At(0, 5), At(0, 1, true), {2, 6}, "\x8a\xbf\x8e\x9a"},
        {"the single cells after the pairs", At(0, 6), At(0, 7, true), {6, 8}, "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        v.PutRow(0, row);
        v.selection().Start(SelectionArea::Screen, c.anchor, SelectionUnit::Character);
        v.selection().ExtendTo(SelectionArea::Screen, c.extent);
        EXPECT_EQ(v.Spans(SelectionArea::Screen, 1)[0], c.span);
        EXPECT_EQ(v.selection().Text(), c.text);
    }
}

TEST(SelectionTest, TheColumn79RuleOfTheGridIsRespected) {
    // Received: 79 letters, then 漢, which does not fit into column 79 and
    // moves whole to the next row, a NUL taking its place.
    SelectedView v;
    v.t.Receive(std::string(79, 'x') +
                "\x8a\xbf"
                "y");
    ASSERT_EQ(v.t.doc.ScreenRow(0)[79], 0);
    ASSERT_EQ(v.t.RowText(1), "\x8a\xbfy");
    // From column 78 to the middle of the pair on the next row.
    v.selection().Start(SelectionArea::Screen, At(0, 78), SelectionUnit::Character);
    v.selection().ExtendTo(SelectionArea::Screen, At(1, 0, true));
    EXPECT_EQ(v.Spans(SelectionArea::Screen, 2), (std::vector<Span>{{78, 80}, {0, 2}}));
    EXPECT_EQ(v.selection().Text(), "x\n\x8a\xbf");  // the NUL is a blank, dropped at the row's end

    // A lead byte standing in column 79 has no trail cell: it is one cell,
    // drawn as nothing, and copied as a blank.
    SelectedView alone;
    alone.PutRow(0, std::string(79, 'z') + "\x8a");
    alone.PutRow(1, "\xbf");
    alone.selection().Start(SelectionArea::Screen, At(0, 79), SelectionUnit::Character);
    alone.selection().ExtendTo(SelectionArea::Screen, At(1, 0));
    EXPECT_EQ(alone.Spans(SelectionArea::Screen, 2), (std::vector<Span>{{79, 80}, {0, 0}}));
    EXPECT_EQ(alone.selection().Text(), "\n");
    alone.selection().ExtendTo(SelectionArea::Screen, At(0, 78));
    EXPECT_EQ(alone.selection().Text(), "z");
}

// A copy holds what the screen shows: where a cell is drawn as nothing, the
// text has a blank, so it never carries bytes that are no character.
TEST(SelectionTest, WhatTheGridDrawsAsNothingIsCopiedAsBlanks) {
    const struct Case {
        const char* what;
        std::string received;  // from the top left corner of an empty screen
        std::string line;      // row 0 by a triple click
    } cases[] = {
        {"a lead byte alone, then a move on", "\x88\x1b[1;4Hz", "   z"},
        {"a lead byte and a blank: two blanks", "\x41\xee\x20\x42", "A  B"},
        {"a lead byte and a letter it makes nothing with", "x\x88yz", "x  z"},
        {"a lead byte and a control byte", "\x88\x01\x41", "  A"},
        {"a pair of an empty row of the code page", "\x85\x40.", "  ."},
        {"a valid pair stays as it is", "\x88\x9f\xea\xa4\xfc\x4b", "\x88\x9f\xea\xa4\xfc\x4b"},
        {"bytes that are no character alone",
         "a\x80\xa0\xfd\xfe"
         "b",
         "a    b"},  // 0xFF begins a Telnet command
        {"control bytes",
         "a\x01\x7f\x1c"
         "b",
         "a   b"},
        {"half-width katakana are characters", "\xa1\xb1\xdf", "\xa1\xb1\xdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        v.t.Receive(c.received);
        v.selection().Start(SelectionArea::Screen, At(0, 1), SelectionUnit::Line);
        EXPECT_EQ(v.selection().Text(), c.line);
    }

    // A burst that ends after a lead byte: the next one begins a new line,
    // so the lead byte stands before a blank.
    SelectedView v;
    v.t.Receive("ab\x88");
    v.t.Receive("\r\ncd");
    v.selection().Start(SelectionArea::Screen, At(0, 3), SelectionUnit::Character);
    v.selection().ExtendTo(SelectionArea::Screen, At(1, 1, true));
    EXPECT_EQ(v.selection().Text(), "\ncd");  // the pair's two blanks end the line, dropped
    v.selection().Start(SelectionArea::Screen, At(0, 0), SelectionUnit::Character);
    v.selection().ExtendTo(SelectionArea::Screen, At(0, 3, true));
    EXPECT_EQ(v.Spans(SelectionArea::Screen, 1)[0], (Span{0, 4}));  // the pair still whole
    EXPECT_EQ(v.selection().Text(), "ab");
    // A double click on the pair takes the blanks around it: nothing to copy.
    v.selection().Start(SelectionArea::Screen, At(0, 2), SelectionUnit::Word);
    EXPECT_EQ(v.selection().Text(), "");
}

TEST(SelectionTest, ADoubleClickSelectsAWordAndATripleClickALine) {
    // Cells: "> save ~/robot/prog1.as  ;搬送ﾌﾟﾛｸﾞﾗﾑ x:=;" (the Japanese in 26-36)
    const std::string row = "> save ~/robot/prog1.as  ;\x94\xc0\x91\x97\xcc\xdf\xdb\xb8\xde\xd7\xd1 x:=;";
    const struct Case {
        const char* what;
        SelectionUnit unit;
        TextPosition anchor, extent;
        std::string text;
    } cases[] = {
        {"a path is one word", SelectionUnit::Word, At(0, 10), At(0, 10), "~/robot/prog1.as"},
        {"the word's first letter", SelectionUnit::Word, At(0, 2), At(0, 2), "save"},
        {"a mark alone", SelectionUnit::Word, At(0, 0), At(0, 0), ">"},
        {"a mark between a blank and Japanese", SelectionUnit::Word, At(0, 25), At(0, 25), ";"},
        {"Japanese: double-byte and half-width together, from a trail cell", SelectionUnit::Word, At(0, 27), At(0, 27),
         "\x94\xc0\x91\x97\xcc\xdf\xdb\xb8\xde\xd7\xd1"},
        {"marks run together as one word", SelectionUnit::Word, At(0, 40), At(0, 40), ":=;"},
        {"blanks are a word of their own, copied as nothing", SelectionUnit::Word, At(0, 24), At(0, 24), ""},
        {"a drag by words takes whole words at both ends", SelectionUnit::Word, At(0, 4), At(0, 12),
         "save ~/robot/prog1.as"},
        {"a drag by words backwards", SelectionUnit::Word, At(0, 12), At(0, 3), "save ~/robot/prog1.as"},
        {"a triple click: the whole line", SelectionUnit::Line, At(0, 30), At(0, 30), row},
        {"a drag by lines onto the next row", SelectionUnit::Line, At(1, 5), At(0, 70), row + "\nnext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        v.PutRow(0, row);
        v.PutRow(1, "next");
        v.selection().Start(SelectionArea::Screen, c.anchor, c.unit);
        v.selection().ExtendTo(SelectionArea::Screen, c.extent);
        EXPECT_EQ(v.selection().Text(), c.text);
    }
}

TEST(SelectionTest, WordsAtTheEdgesOfTheRow) {
    const std::string row = std::string(78, '-') + "\x8a\xbf";  // a pair in cells 78-79
    EXPECT_EQ(WordAt(reinterpret_cast<const uint8_t*>(row.data()), 79).from, 78);
    EXPECT_EQ(WordAt(reinterpret_cast<const uint8_t*>(row.data()), 79).to, 80);
    EXPECT_EQ(WordAt(reinterpret_cast<const uint8_t*>(row.data()), 0).to, 78);
    EXPECT_EQ(CharacterStart(reinterpret_cast<const uint8_t*>(row.data()), 79), 78);
}

// Output that moves the selected text ends the selection; output that
// leaves it where it is keeps it.
TEST(SelectionTest, OutputThatScrollsTheSelectedTextAwayClearsTheSelection) {
    const struct Case {
        const char* what;
        int linesBefore;  // completed lines before the selection
        SelectionArea area;
        std::string output;  // received after it
        bool kept;
    } cases[] = {
        {"screen: a line feed above the last row moves nothing", 2, SelectionArea::Screen, "more\r\n", true},
        {"screen: text on the cursor row moves nothing", 30, SelectionArea::Screen, "typed", true},
        {"screen: a line feed on the last row scrolls the rows up", 30, SelectionArea::Screen, "\r\n", false},
        {"history: a line added while it has room", 30, SelectionArea::History, "\r\n", true},
        {"history: full, the oldest line dropped moves every line", 205, SelectionArea::History, "\r\n", false},
        {"history: full, no line feed", 205, SelectionArea::History, "typed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedView v;
        std::string lines;
        for (int k = 0; k < c.linesBefore; ++k) lines += "line " + std::to_string(k) + "\r\n";
        v.t.Receive(lines);
        v.selection().Start(c.area, At(0, 0), SelectionUnit::Line);
        const std::string before = v.selection().Text();
        ASSERT_FALSE(before.empty());
        v.t.Receive(c.output);
        EXPECT_EQ(v.selection().IsEmpty(), !c.kept);
        EXPECT_EQ(v.selection().Text(), c.kept ? before : "");
        v.Paint();
        EXPECT_EQ(v.painter.rows.at(0).selected.Empty(), !c.kept || c.area == SelectionArea::History);
    }
}

TEST(SelectionTest, ANewWindowHeightLaysTheRowsOutAnewAndClearsTheScreenSelection) {
    SelectedView v;
    std::string lines;
    for (int k = 0; k < 40; ++k) lines += "line " + std::to_string(k) + "\r\n";
    v.t.Receive(lines);
    v.selection().Start(SelectionArea::Screen, At(3, 0), SelectionUnit::Line);
    ASSERT_FALSE(v.selection().IsEmpty());
    v.rendering.Paint(80 * 8, 20 * 20, v.painter);  // 20 rows: rebuilt from the history
    EXPECT_TRUE(v.selection().IsEmpty());
    // A new selection after that is taken as usual.
    v.selection().Start(SelectionArea::Screen, At(3, 0), SelectionUnit::Line);
    EXPECT_EQ(v.selection().Text(), v.t.RowText(3));
}

TEST(SelectionTest, ThePaintMarksTheSelectedCellsOfTheRowsItShows) {
    SelectedView v;
    std::string lines;
    for (int k = 0; k < 60; ++k) lines += "line " + std::to_string(k) + "\r\n";
    v.t.Receive(lines + "now");
    // Live screen: rows 20 and 21 hold "line 56" and "line 57".
    v.selection().Start(SelectionArea::Screen, At(20, 5), SelectionUnit::Character);
    v.selection().ExtendTo(SelectionArea::Screen, At(21, 1, true));
    const auto marked = [&v] {
        std::vector<Span> spans;
        for (const DrawnRow& row : v.painter.rows) spans.push_back({row.selected.from, row.selected.to});
        return spans;
    };
    std::vector<Span> expected(kScreenRows, Span{0, 0});
    expected[20] = {5, 80};
    expected[21] = {0, 2};
    v.Paint();
    EXPECT_EQ(marked(), expected);
    EXPECT_EQ(v.selection().Text(), "56\nli");

    // Into the history view: the selection goes along to the lines that hold
    // those rows; three lines back, they are drawn three rows lower.
    for (int k = 0; k < 3; ++k) v.rendering.OnVScroll(ScrollAction::LineBack, 0);
    ASSERT_TRUE(v.t.core.scroll.HistoryShown());
    EXPECT_EQ(v.selection().Area(), SelectionArea::History);
    std::vector<Span> lower(kScreenRows, Span{0, 0});
    lower[23] = {5, 80};
    lower[24] = {0, 2};
    v.Paint();
    EXPECT_EQ(marked(), lower);
    EXPECT_EQ(v.selection().Text(), "56\nli");
    // Output returns to the live screen; the selection stays with its lines.
    v.t.Receive("!");
    v.Paint();
    EXPECT_EQ(marked(), std::vector<Span>(kScreenRows, Span{0, 0}));
    EXPECT_EQ(v.selection().Text(), "56\nli");
}

TEST(SelectionTest, TheCellUnderThePointerCountsTheHorizontalOffsetAndStaysInTheText) {
    SelectedView v;
    v.t.Receive("a\r\nb\r\n");
    v.rendering.Paint(40 * 8, 25 * 20, v.painter);  // 40 columns wide: a horizontal bar
    v.rendering.OnHScroll(ScrollAction::ThumbReleased, 10, 40 * 8);
    const struct Case {
        int x, y;
        int line, column;
        bool rightHalf;
    } cases[] = {
        {0, 0, 0, 10, false},     {3, 0, 0, 10, false},       {4, 19, 0, 10, true},          {8, 20, 1, 11, false},
        {-100, -30, 0, 0, false}, {5000, 5000, 24, 79, true}, {69 * 8 + 7, 40, 2, 79, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        const PointedCell cell = v.rendering.CellAt(c.x, c.y);
        EXPECT_EQ(cell.area, SelectionArea::Screen);
        EXPECT_EQ(cell.at.line, c.line);
        EXPECT_EQ(cell.at.column, c.column);
        EXPECT_EQ(cell.at.rightHalf, c.rightHalf);
    }
    // In the history view the lines count from the first one shown.
    v.rendering.OnVScroll(ScrollAction::ToStart, 0);
    const PointedCell history = v.rendering.CellAt(0, 45);
    EXPECT_EQ(history.area, SelectionArea::History);
    EXPECT_EQ(history.at.line, 2);
}

}  // namespace
}  // namespace vosta::test
