// The view's drawing without a window: the relayout at paint time, which
// bytes each drawn row shows, the scroll actions, the caret, and the font
// change and the zoom that resize the cell. The scroll state is the terminal's; the
// headless window keeps what it was told last, which must be that state.

#include "view/ViewRendering.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TestTerminal.h"
#include "support/ViewFakes.h"
#include "view/ViewFont.h"

namespace vosta::test {
namespace {

// Runs the view's drawing through fakes that record what it asks for, and compares the records
// with expected rows, bar positions, caret cells and repaint counts. Received bytes go through the
// terminal into the document and its history. A paint then fits the layout to the client size and
// records one entry for each of the 50 rows. Scroll actions change the shared scroll state, which
// shows in drawn rows only after another paint. The font tests put a font object over the same
// document, window and rendering, so a new cell size reaches the caret and the next paint.
class RecordingCaret : public CaretDisplay {
public:
    void CreateCaret(int width, int height) override {
        ++created;
        // The parameters hide the members of the same name, so without this-> each parameter would
        // be assigned to itself and the record would stay at -1.
        this->width = width;
        this->height = height;
    }
    void ShowCaret() override { shown = true; }
    void HideCaret() override { shown = false; }
    int created = 0, width = -1, height = -1;
    bool shown = false;
};

std::string LineText(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "line %03d", k);
    return text;
}

// A terminal whose view window was created, with `completed` lines received
// ("line 000" ...) and the current line "now" behind them.
struct RenderedView {
    // Creation and a first paint come before any bytes, so the lines arrive on a screen that
    // already has its 25 visible rows. With 100 completed lines the current line then ends on row
    // 24 and the vertical range is 0 to 76.
    explicit RenderedView(int completed = 0) {
        rendering.OnCreate();
        Paint(kWidth80, RowsHigh(25));  // the first paint, at the document's 25 rows
        std::string bytes;
        for (int k = 0; k < completed; ++k) bytes += LineText(k) + "\r\n";
        // "now" has no line feed behind it, so it stays the current line, not a completed one, and
        // leaves the cursor at column 3.
        t.Receive(bytes + "now");
    }
    static int RowsHigh(int rows) { return rows * 20; }  // the document's 20-pixel cell
    // Each paint starts from an empty painter, so its rows are those of the last paint alone. The
    // width is kept because a horizontal scroll action needs it to work out how many columns fit.
    void Paint(int width, int height) {
        painter = RecordingPainter();
        paintedWidth = width;
        rendering.Paint(width, height, painter);
    }
    void VScroll(ScrollAction action, int thumb = 0) { rendering.OnVScroll(action, thumb); }
    void HScroll(ScrollAction action, int thumb = 0) { rendering.OnHScroll(action, thumb, paintedWidth); }
    // The window shows each bar as the scroll state holds it.
    void ExpectBarsShown() const {
        for (const ScrollBar bar : {ScrollBar::Vertical, ScrollBar::Horizontal}) {
            SCOPED_TRACE(bar == ScrollBar::Vertical ? "vertical bar" : "horizontal bar");
            EXPECT_EQ(window.BarOf(bar).max, scroll.MaxPosition(bar));
            EXPECT_EQ(window.BarOf(bar).pos, scroll.Position(bar));
        }
    }
    // The cells are taken as exactly kColumns bytes, with no terminator looked for, so the result
    // compares with a padded text of the same length. A row that was not drawn makes at() throw.
    std::string Drawn(int i) const {
        return std::string(reinterpret_cast<const char*>(painter.rows.at(i).cells), kColumns);
    }

    static constexpr int kWidth80 = 80 * 8;
    // The terminal must stay the first member: the references below bind into it, and rendering is
    // built from its parts and from caret. Members are initialized in the order of declaration, so
    // moving it or caret below rendering would hand over objects not yet constructed.
    TestTerminal t;
    TerminalDocument& doc = t.doc;
    HeadlessWindow& window = t.window;
    ViewScroll& scroll = t.core.scroll;
    RecordingCaret caret;
    ViewRendering rendering{t.doc, t.core.scroll, t.window, caret};
    RecordingPainter painter;
    int paintedWidth = kWidth80;
};

// What a run of drawn rows shows.
struct Rows {
    enum class Kind { Line, Now, Blank, Text } kind;
    // Both ends are included, so a single row has from equal to to.
    int from, to;
    int firstLine;     // Line: row `from` shows completed line firstLine, and so on
    std::string text;  // Text
};
Rows Lines(int from, int to, int firstLine) { return {Rows::Kind::Line, from, to, firstLine, ""}; }
Rows Now(int row) { return {Rows::Kind::Now, row, row, 0, ""}; }
Rows Blank(int from, int to) { return {Rows::Kind::Blank, from, to, 0, ""}; }
Rows Text(int row, std::string text) { return {Rows::Kind::Text, row, row, 0, std::move(text)}; }

// The expected vertical maximum is the completed lines plus the current one, less the visible
// rows, and not below 0. So 100 lines in 25 rows give 101 - 25 = 76, and 3 lines in 30 rows give
// 0. The history holds 200 lines at most, so 250 completed lines give 200 - 25 = 175.
TEST(ViewRenderingTest, EdgeCasesOfRelayoutAndScrolling) {
    const struct Case {
        const char* what;
        int completed;
        // Runs on a view already painted at 80 columns and 25 rows and filled with the completed
        // lines. Each case ends with a paint, since the rows checked are those of the last one.
        std::function<void(RenderedView&)> steps;
        int rows, cursorRow;
        int vMax, vPos;
        // The horizontal maximum is the 80 columns less those that fit: 0 at full width, 20 in a
        // window of 60 columns.
        int hMax, hPos;
        bool historyShown;
        int x;  // where the visible rows start
        // The runs of each case cover rows 0 to 49 between them. A row left out of a new case
        // would go unchecked without any failure.
        std::vector<Rows> drawn;
    } cases[] = {
        {"a window 30 cells high and 80 wide: no horizontal bar, rows 30 to 49 blank",
         3,
         [](RenderedView& v) { v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(30)); },
         30,
         3,
         0,
         0,
         0,
         0,
         false,
         0,
         {Lines(0, 2, 0), Now(3), Blank(4, 49)}},
        {"a window lower than one cell: no row, nothing rebuilt, every row blank",
         100,
         [](RenderedView& v) { v.Paint(RenderedView::kWidth80, 19); },
         0,
         24,
         76,
         76,
         0,
         0,
         false,
         0,
         {Blank(0, 49)}},
        {"higher again after that: the store is rebuilt for the new height",
         100,
         [](RenderedView& v) {
             // 19 pixels hold no whole 20-pixel cell, so this paint sets the visible rows to 0 and
             // leaves cursor row and bar alone. The next one has to rebuild from the history
             // although the height before it was 0: 101 - 10 = 91 becomes the top line.
             v.Paint(RenderedView::kWidth80, 19);
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(10));
         },
         10,
         9,
         91,
         91,
         0,
         0,
         false,
         0,
         {Lines(0, 8, 91), Now(9), Blank(10, 49)}},
        {"growing from 25 to 40 rows after 100 completed lines",
         100,
         [](RenderedView& v) { v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(40)); },
         40,
         39,
         61,
         61,
         0,
         0,
         false,
         0,
         {Lines(0, 38, 61), Now(39), Blank(40, 49)}},
        {"growing with 10 completed lines: rows below the current line keep their bytes",
         10,
         [](RenderedView& v) {
             // Row 30 lies below the 25 visible rows, so nothing received has touched it. After
             // growing to 40 rows it becomes visible, and its bytes show whether the relayout left
             // it alone.
             std::memcpy(v.doc.ScreenRow(30), Padded("kept").data(), kColumns);
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(40));
         },
         40,
         10,
         0,
         0,
         0,
         0,
         false,
         0,
         {Lines(0, 9, 0), Now(10), Blank(11, 29), Text(30, "kept"), Blank(31, 39), Blank(40, 49)}},
        {"growing past the completed lines from the history view: the vertical bar goes to 0 at 0",
         40,
         [](RenderedView& v) {
             v.VScroll(ScrollAction::PageBack);  // from 16 to 11
             // 41 lines fit into 45 rows, so the maximum falls to 0 and takes the position down
             // from 11 with it. The history view itself stays on.
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(45));
         },
         45,
         40,
         0,
         0,
         0,
         0,
         true,
         0,
         {Lines(0, 39, 0), Now(40), Blank(41, 44), Blank(45, 49)}},
        {"shrinking from 25 to 10 rows: the current line moves up under the last 9 lines",
         30,
         [](RenderedView& v) { v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(10)); },
         10,
         9,
         21,
         21,
         0,
         0,
         false,
         0,
         {Lines(0, 8, 21), Now(9), Blank(10, 49)}},
        {"60 columns wide, Page Right from 18 goes to 20; text shifted, not clipped",
         3,
         [](RenderedView& v) {
             // This paint must come before the scrolling. It makes the width 60 columns and the
             // range 0 to 20; at the first paint's 80 columns everything fits and the bar could
             // not leave 0.
             v.Paint(60 * 8, RenderedView::RowsHigh(25));
             v.HScroll(ScrollAction::ThumbReleased, 18);
             v.HScroll(ScrollAction::PageForward);
             // The actions only move the offset. This paint draws with it, 20 columns of 8 pixels
             // to the left, so the visible rows start at x -160.
             v.Paint(60 * 8, RenderedView::RowsHigh(25));
         },
         25,
         3,
         0,
         0,
         20,
         20,
         false,
         -20 * 8,
         {Lines(0, 2, 0), Now(3), Blank(4, 49)}},
        {"one line up: the history from one above the bottom position",
         100,
         [](RenderedView& v) {
             v.VScroll(ScrollAction::LineBack);
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(25));
         },
         25,
         24,
         76,
         75,
         0,
         0,
         true,
         0,
         {Lines(0, 24, 75), Blank(25, 49)}},
        {"and back to the live screen with the next received byte",
         100,
         [](RenderedView& v) {
             v.VScroll(ScrollAction::LineBack);
             v.t.Receive("!");
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(25));
         },
         // The bar stays where it was until the next line feed moves it to the bottom.
         25,
         24,
         76,
         75,
         0,
         0,
         false,
         0,
         {Lines(0, 23, 76), Text(24, "now!"), Blank(25, 49)}},
        {"the end of an action alone shows the history at the unchanged position",
         100,
         [](RenderedView& v) {
             // At position 76 the history's 25 lines are the same as the live rows, so the drawn
             // bytes cannot tell the two views apart. Only the history flag shows that the view
             // was switched.
             v.VScroll(ScrollAction::Finished);
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(25));
         },
         25,
         24,
         76,
         76,
         0,
         0,
         true,
         0,
         {Lines(0, 23, 76), Text(24, "now"), Blank(25, 49)}},
        {"the history view after the history is full ends at line 199",
         250,
         [](RenderedView& v) {
             v.VScroll(ScrollAction::PageBack);
             v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(25));
         },
         25,
         24,
         175,
         170,
         0,
         0,
         true,
         0,
         // history line 0 holds completed line 51 (0-based) once 250 lines went by
         {Lines(0, 24, 51 + 170), Blank(25, 49)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderedView v(c.completed);
        c.steps(v);
        EXPECT_EQ(v.doc.visibleRows, c.rows);
        EXPECT_EQ(v.doc.cursorRow, c.cursorRow);
        EXPECT_EQ(v.scroll.MaxPosition(ScrollBar::Vertical), c.vMax);
        EXPECT_EQ(v.scroll.TopHistoryLine(), c.vPos);
        EXPECT_EQ(v.scroll.MaxPosition(ScrollBar::Horizontal), c.hMax);
        EXPECT_EQ(v.scroll.ColumnOffset(), c.hPos);
        EXPECT_EQ(v.scroll.HistoryShown(), c.historyShown);
        v.ExpectBarsShown();
        // A fatal check, because the loop below indexes the rows directly. A failure here leaves
        // the whole test, so later cases do not run.
        ASSERT_EQ(v.painter.rows.size(), 50u);
        for (const Rows& run : c.drawn) {
            for (int i = run.from; i <= run.to; ++i) {
                SCOPED_TRACE("drawn row " + std::to_string(i));
                EXPECT_EQ(v.painter.indexes[i], i);
                EXPECT_EQ(v.painter.rows[i].y, i * 20);
                std::string expected;
                switch (run.kind) {
                    case Rows::Kind::Line:
                        expected = LineText(run.firstLine + i - run.from);
                        break;
                    case Rows::Kind::Now:
                        expected = "now";
                        break;
                    case Rows::Kind::Blank:
                        expected = "";
                        break;
                    case Rows::Kind::Text:
                        expected = run.text;
                        break;
                }
                EXPECT_EQ(v.Drawn(i), Padded(expected));
                // Rows from visibleRows on are spaces at x 0; visible rows carry the offset.
                EXPECT_EQ(v.painter.rows[i].x, i < c.rows ? c.x : 0);
            }
        }
        // The caret stands at the cursor cell, never shifted by the offset.
        EXPECT_EQ(v.window.caretX, v.doc.cursorCol * 8);
        // This holds in the history view too: one line up, the current line is no longer drawn,
        // yet the caret is still expected at row 24, y 480.
        EXPECT_EQ(v.window.caretY, v.doc.cursorRow * 20);
    }
}

// A line step is 1 and a vertical page step is 5, as 30 to 25 and 30 to 35 show, with each result
// held within the range. ToStart, ToEnd and Finished leave the position where it was, and Finished
// ignores its thumb value of 99.
TEST(ViewRenderingTest, ScrollActionsMoveTheBarWithinLineAndPageLimits) {
    // 100 completed lines in 25 rows: positions 0 to 76 for the vertical bar;
    // 60 columns: 0 to 20 for the horizontal one.
    using A = ScrollAction;
    const struct {
        bool vertical;
        int start;
        ScrollAction action;
        int thumb, expected;
    } cases[] =
        {
            {true, 76, A::LineBack, 0, 75},      {true, 0, A::LineBack, 0, 0},
            {true, 75, A::LineForward, 0, 76},   {true, 76, A::LineForward, 0, 76},
            {true, 30, A::PageBack, 0, 25},      {true, 3, A::PageBack, 0, 0},
            {true, 30, A::PageForward, 0, 35},   {true, 74, A::PageForward, 0, 76},
            {true, 76, A::ThumbDragged, 12, 12}, {true, 76, A::ThumbReleased, 40, 40},
            {true, 30, A::ThumbDragged, 99, 76},  // a thumb past the range stops at its end
            {true, 30, A::ToStart, 0, 30},       {true, 30, A::ToEnd, 0, 30},
            {true, 30, A::Finished, 99, 30},     {false, 18, A::PageForward, 0, 20},
            {false, 3, A::PageBack, 0, 0},       {false, 19, A::LineForward, 0, 20},
            {false, 20, A::LineForward, 0, 20},  {false, 0, A::LineBack, 0, 0},
            {false, 5, A::ThumbDragged, 17, 17}, {false, 5, A::ThumbDragged, -3, 0},
            {false, 5, A::ToStart, 0, 5},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical" : "horizontal") << " from " << c.start
                                          << " action " << static_cast<int>(c.action) << " thumb " << c.thumb);
        RenderedView v(100);
        v.Paint(60 * 8, RenderedView::RowsHigh(25));
        // Taken after the constructor's and this case's paints, so those do not count. Setting the
        // start position does fall inside the count: it and the action together may ask for one
        // repaint.
        const long long repaints = v.window.repaints;
        if (c.vertical) {
            v.scroll.MoveTo(ScrollBar::Vertical, c.start);
            v.VScroll(c.action, c.thumb);
            EXPECT_EQ(v.scroll.TopHistoryLine(), c.expected);
            // True for each vertical action in the table, even one that leaves the position
            // unchanged.
            EXPECT_TRUE(v.scroll.HistoryShown());
        } else {
            v.scroll.MoveTo(ScrollBar::Horizontal, c.start);
            v.HScroll(c.action, c.thumb);
            EXPECT_EQ(v.scroll.ColumnOffset(), c.expected);
            EXPECT_FALSE(v.scroll.HistoryShown());  // the horizontal bar leaves the view as it is
        }
        v.ExpectBarsShown();
        EXPECT_EQ(v.window.repaints, repaints + 1);
        EXPECT_EQ(v.window.erasingRepaints, 0);
    }
}

TEST(ViewRenderingTest, HorizontalScrollInAWindowWiderThanTheGridStaysAtZero) {
    RenderedView v(3);
    v.Paint(100 * 8, RenderedView::RowsHigh(25));
    v.HScroll(ScrollAction::PageForward);  // the largest step is 80 - 100, below the range
    EXPECT_EQ(v.scroll.ColumnOffset(), 0);
    v.ExpectBarsShown();
}

// A size of 0 would otherwise divide by zero. Counted as 1, a height of 500 gives 500 rows, held
// to the grid's 50, while 640 columns are reported as they are, not held to 80. A negative client
// size gives 0 of both.
TEST(ViewRenderingTest, ACellOfZeroPixelsCountsAsOne) {
    const struct {
        int cellWidth, cellHeight, width, height, rows, columns;
    } cases[] = {
        {0, 0, 640, 500, 50, 640},
        {8, 0, 640, 30, 30, 80},
        {0, 20, 40, 500, 25, 40},
        {8, 20, -5, -5, 0, 0},  // a window with no client area at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cellWidth << "x" << c.cellHeight);
        RenderedView v(3);
        v.doc.cellWidth = c.cellWidth;
        v.doc.cellHeight = c.cellHeight;
        EXPECT_EQ(v.rendering.VisibleRows(c.height), c.rows);
        EXPECT_EQ(v.rendering.VisibleColumns(c.width), c.columns);
        v.Paint(c.width, c.height);
        EXPECT_EQ(v.doc.visibleRows, c.rows);
        v.HScroll(ScrollAction::PageForward);
        // With 640 columns in view, 80 - 640 is far below 0, and the offset must still not go
        // negative.
        EXPECT_GE(v.scroll.ColumnOffset(), 0);
    }
}

// The steps before the second creation move both bars off 0 and turn the history view on, so that
// each reset can be seen. The 60-column paint is needed for that, as the horizontal bar has no
// range at 80.
TEST(ViewRenderingTest, WindowCreationResetsCursorHistoryFieldsAndBars) {
    RenderedView v(100);
    v.VScroll(ScrollAction::LineBack);
    v.Paint(60 * 8, RenderedView::RowsHigh(25));
    v.HScroll(ScrollAction::PageForward);
    v.rendering.OnCreate();
    EXPECT_EQ(v.doc.cursorRow, 0);
    EXPECT_EQ(v.doc.cursorCol, 0);
    EXPECT_EQ(v.doc.historyLine, 0);
    EXPECT_FALSE(v.scroll.HistoryShown());
    EXPECT_EQ(v.scroll.MaxPosition(ScrollBar::Vertical), 0);
    EXPECT_EQ(v.scroll.TopHistoryLine(), 0);
    // Creation knows no client width yet, so the range is the whole grid, 0 to 79, until a paint
    // narrows it.
    EXPECT_EQ(v.scroll.MaxPosition(ScrollBar::Horizontal), 79);
    EXPECT_EQ(v.scroll.ColumnOffset(), 0);
    v.ExpectBarsShown();
    // The history store itself is not blanked.
    EXPECT_EQ(v.t.HistoryRow(5), Padded(LineText(5)));
}

TEST(ViewRenderingTest, CaretIsAQuarterCellWideAndFollowsTheFocus) {
    RenderedView v(2);
    // Set directly in the document, without a font or a paint: the caret must take its size and
    // place from the cell as it is when the focus comes.
    v.doc.cellWidth = 10;
    v.doc.cellHeight = 22;
    v.rendering.OnSetFocus();
    EXPECT_EQ(v.caret.created, 1);
    EXPECT_EQ(v.caret.width, 2);  // 10 / 4
    EXPECT_EQ(v.caret.height, 22);
    EXPECT_TRUE(v.caret.shown);
    EXPECT_EQ(v.window.caretX, 3 * 10);  // after "now"
    EXPECT_EQ(v.window.caretY, 2 * 22);
    v.rendering.OnKillFocus();
    EXPECT_FALSE(v.caret.shown);
    EXPECT_EQ(v.caret.created, 1);  // hidden, not made anew
}

// Answers the font code from fields a test sets, and counts the calls. The two flags choose
// between a cancelled dialog, a font that cannot be made and a font made.
class ScriptedFonts : public FontServices {
public:
    bool ChooseFont(LogFont& font) override {
        ++dialogs;
        // On a cancel the caller's description is left untouched.
        if (!chooses) return false;
        font = chosen;
        return true;
    }
    bool CreateFont(const LogFont& font) override {
        ++creations;
        // Recorded even when the call is then reported as failed, so a test can see which
        // description was tried.
        created = font;
        return creates;
    }
    CellSize MeasureCell() override { return measured; }
    // 0 is 16 pixels, a cell height 3 pixels more than its character's.
    int CharacterPixels(const LogFont& font) const override {
        // Negative heights are character heights, so -17 gives 17. A positive one is a cell
        // height, so 25 gives 22.
        return font.height == 0 ? 16 : (font.height < 0 ? -font.height : font.height - 3);
    }
    PixelRange DialogPixels() const override { return {11, 48}; }
    bool chooses = true, creates = true;
    LogFont chosen = BuiltInLogFont();
    LogFont created{};
    CellSize measured{12, 30};
    int dialogs = 0, creations = 0;
};

// The view never gets the focus here, so a caret counted in the table comes from the font change
// alone. The middle case sets the two results apart: the chosen description is kept although the
// cell, caret and window stay as they were.
TEST(ViewRenderingTest, FontChoiceChangesTheCellOnlyWhenAFontWasMade) {
    const struct {
        const char* what;
        bool chooses, creates;
        bool descriptionChanged;
        int cellWidth, cellHeight;
        int carets, erasingRepaints;
    } cases[] = {
        {"cancel changes nothing", false, true, false, 8, 20, 0, 0},
        {"a font that cannot be made keeps the cell", true, false, true, 8, 20, 0, 0},
        {"a font made: cell measured, caret anew, erasing repaint", true, true, true, 12, 30, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderedView v(0);
        ScriptedFonts fonts;
        fonts.chooses = c.chooses;
        fonts.creates = c.creates;
        fonts.chosen.height = -16;
        ViewFont font(v.doc, v.window, v.rendering, fonts);
        LogFont description = BuiltInLogFont();
        font.OnFont(description);
        EXPECT_EQ(description.height, c.descriptionChanged ? -16 : 0);
        EXPECT_EQ(v.doc.cellWidth, c.cellWidth);
        EXPECT_EQ(v.doc.cellHeight, c.cellHeight);
        EXPECT_EQ(v.caret.created, c.carets);
        if (c.carets) {
            // A quarter of the new cell's 12 pixels, so the caret is made after the cell was
            // measured.
            EXPECT_EQ(v.caret.width, 3);
            EXPECT_EQ(v.caret.height, 30);
        }
        EXPECT_EQ(v.window.erasingRepaints, c.erasingRepaints);
    }
}

// Inside 11 to 48 the sum stops at the nearer end: 47 by 5 gives 48. A size already outside is not
// pulled in at once: 60 by 1 stays 60, and 60 by -1 gives 59. The INT_MAX case must give 48,
// although the plain int sum 16 + INT_MAX would overflow.
TEST(ViewRenderingTest, AZoomStepIsAPixelWithinTheDialogsSizes) {
    const PixelRange dialog{11, 48};
    const struct {
        int pixels, steps, zoomed;
    } cases[] = {
        {16, 1, 17},       {16, -1, 15},      {16, 3, 19},  {16, 0, 16}, {47, 5, 48}, {48, 1, 48}, {12, -4, 11},
        {11, -1, 11},      {60, 1, 60},       {60, -1, 59}, {8, -1, 8},  {8, 1, 9},  // outside the sizes: only towards them
        {16, INT_MAX, 48}, {16, INT_MIN, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixels << " by " << c.steps);
        EXPECT_EQ(ZoomedPixels(c.pixels, c.steps, dialog), c.zoomed);
    }
}

// The expected font counts run on through the whole test, so a step added in the middle shifts
// those after it. The description is carried along too, and each zoom starts from the height the
// last call left.
TEST(ViewRenderingTest, ZoomRemakesTheFontAndActualSizeGoesBackToTheHeightMadeOrChosen) {
    RenderedView v(0);
    ScriptedFonts fonts;
    ViewFont font(v.doc, v.window, v.rendering, fonts);
    LogFont description = BuiltInLogFont();  // height 0: 16 pixels
    font.CreateAndMeasure(description);
    EXPECT_TRUE(font.IsActualSize(description));
    // Each step that changes the size: a font of that character height, the
    // cell measured, the caret anew, an erasing repaint.
    const auto step = [&](int steps, int height, int creations) {
        SCOPED_TRACE(::testing::Message() << "steps " << steps);
        const long long repaints = v.window.erasingRepaints;
        const int carets = v.caret.created;
        // A different size before each step, so a cell that was not measured again cannot match by
        // keeping the last one.
        fonts.measured = {fonts.measured.width + 1, fonts.measured.height + 1};
        font.Zoom(description, steps);
        EXPECT_EQ(description.height, height);
        EXPECT_EQ(fonts.creations, creations);
        // Holds for a step that makes nothing as well, since the last font made already has that
        // height.
        EXPECT_EQ(fonts.created.height, height);
        // A new caret is the sign that a font was made. The repaint and cell checks follow from
        // it, so one helper serves steps with and without a change.
        const bool made = v.caret.created != carets;
        EXPECT_EQ(v.window.erasingRepaints - repaints, made ? 1 : 0);
        if (made) {
            EXPECT_EQ(v.doc.cellHeight, fonts.measured.height);
        }
    };
    step(1, -17, 2);
    // 17 - 3 = 14, counted from the zoomed size and not from the actual 16.
    step(-3, -14, 3);
    EXPECT_FALSE(font.IsActualSize(description));
    font.ActualSize(description);
    EXPECT_EQ(description.height, 0);  // as it was, so nothing of it is stored
    EXPECT_EQ(fonts.creations, 4);
    font.ActualSize(description);
    EXPECT_EQ(fonts.creations, 4);  // already there: no font made

    // 16 + 40 = 56, held to 48.
    step(40, -48, 5);  // the dialog's largest
    EXPECT_FALSE(font.CanZoom(description, 1));
    EXPECT_TRUE(font.CanZoom(description, -1));
    step(1, -48, 5);  // nothing made, nothing repainted

    // A choice in the dialog is the actual size from then on; a cancel is not.
    fonts.chosen.height = -20;
    font.OnFont(description);
    // The choice made the sixth font, so this is the seventh, and it steps from the chosen 20
    // pixels to 22.
    step(2, -22, 7);
    fonts.chooses = false;
    font.OnFont(description);
    // Back from 22 to the 20 chosen before the cancel, which makes the eighth font.
    font.ActualSize(description);
    EXPECT_EQ(description.height, -20);

    // A cell height steps from its character's height.
    description.height = 25;  // 22 pixels
    // 22 - 1 = 21, stored as a negative character height although the description held a positive
    // cell height.
    step(-1, -21, 9);
    // A zoomed font that cannot be made keeps the cell, as after the dialog.
    fonts.creates = false;
    const int cellHeight = v.doc.cellHeight;
    // The description still moves on from 21 to 22 pixels; only the cell keeps its old size.
    font.Zoom(description, 1);
    EXPECT_EQ(description.height, -22);
    EXPECT_EQ(v.doc.cellHeight, cellHeight);
}

TEST(ViewRenderingTest, ATallerCellShowsFewerRowsRebuiltFromTheHistory) {
    RenderedView v(100);
    ScriptedFonts fonts;
    fonts.measured = {8, 25};
    ViewFont font(v.doc, v.window, v.rendering, fonts);
    LogFont description = BuiltInLogFont();
    font.OnFont(description);
    v.Paint(RenderedView::kWidth80, RenderedView::RowsHigh(25));  // 500 pixels: 20 rows of 25
    EXPECT_EQ(v.doc.visibleRows, 20);
    EXPECT_EQ(v.doc.cursorRow, 19);
    EXPECT_EQ(v.Drawn(0), Padded(LineText(81)));
    EXPECT_EQ(v.Drawn(19), Padded("now"));
    EXPECT_EQ(v.painter.rows[19].y, 19 * 25);
    EXPECT_EQ(v.scroll.MaxPosition(ScrollBar::Vertical), 81);
    v.ExpectBarsShown();
}

// Unlike a dialog choice or a zoom, which keep the cell when the font cannot be made, this call
// measures in either case, so the document's cell becomes 7 by 14.
TEST(ViewRenderingTest, CreationMeasuresTheCellEvenWithoutAFont) {
    RenderedView v(0);
    ScriptedFonts fonts;
    fonts.creates = false;
    fonts.measured = {7, 14};  // the default font's metrics
    ViewFont font(v.doc, v.window, v.rendering, fonts);
    LogFont description = BuiltInLogFont();
    description.height = -12;
    font.CreateAndMeasure(description);
    EXPECT_EQ(fonts.creations, 1);
    EXPECT_EQ(fonts.created.height, -12);
    EXPECT_EQ(v.doc.cellWidth, 7);
    EXPECT_EQ(v.doc.cellHeight, 14);
}

}  // namespace
}  // namespace vosta::test
