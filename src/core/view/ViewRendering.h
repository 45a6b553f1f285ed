#pragma once
// How the terminal view draws the grid, without a window system: the view's
// state at window creation, the relayout every paint makes when the window
// height changed, which bytes each of the 50 drawn rows shows and where, the
// two scroll bars' actions, and the caret. The scroll state is the terminal's
// ViewScroll; the front end hands in its client size and the operator's
// scroll actions, draws the rows it is given and shows the caret and the bars
// it is told.

#include <array>
#include <cstdint>

#include "terminal/TerminalDocument.h"
#include "terminal/ViewScroll.h"
#include "terminal/WindowServices.h"
#include "view/Selection.h"
#include "view/TextFind.h"

namespace vosta {

inline constexpr int kScrollPageStep = 5;  // lines or columns, whatever the window size

// What the operator did to a scroll bar; "back" is up or left, "forward" down
// or right.
enum class ScrollAction {
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ThumbReleased,  // the thumb let go at a position
    ThumbDragged,   // the thumb moved while held
    ToStart,        // the top or the left end
    ToEnd,          // the bottom or the right end
    Finished,       // the end of an action
};

// The caret as the window shows it: a solid block.
class CaretDisplay {
public:
    virtual ~CaretDisplay() = default;
    virtual void CreateCaret(int width, int height) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
};

// One row of a paint: 80 cells of code page 932 bytes drawn from x, their top
// at y. The background of the row's rectangle (x 0 to 80 cells) is filled
// first; the text is not clipped to it. The selected cells are drawn
// inverted, white on black; the cells of a found text are marked for a
// highlight of their own (the selection's inversion shows over it).
struct DrawnRow {
    const uint8_t* cells;
    int x;
    int y;
    CellSpan selected{};
    std::array<FoundMark, kColumns> found{};
};

// The cell under the pointer, in the text the view shows.
struct PointedCell {
    SelectionArea area;  // the live screen's rows or the history's lines
    TextPosition at;
};

class RowPainter {
public:
    virtual ~RowPainter() = default;
    virtual void DrawRow(int index, const DrawnRow& row) = 0;
};

class ViewRendering {
public:
    ViewRendering(TerminalDocument& doc, ViewScroll& scroll, WindowServices& window, CaretDisplay& caret)
        : doc_(doc), scroll_(scroll), window_(window), caret_(caret), selection_(doc), find_(doc) {}

    // The view window's creation, after its font and host: cursor (0, 0), no
    // history view, vertical bar 0 to 0, horizontal bar 0 to 79 at 0.
    void OnCreate();

    // How many rows fit (at most 50) and how many columns (not limited). A
    // cell size of 0 counts as 1 pixel, so that no size divides by zero.
    int VisibleRows(int clientHeight) const;
    int VisibleColumns(int clientWidth) const;

    // The paint: Relayout, the 50 rows through the painter, PlaceCaret.
    void Paint(int clientWidth, int clientHeight, RowPainter& painter);

    // The first steps of a paint. visibleRows follows the height; when it changed
    // to a number other than 0 the screen store is rebuilt from the history so
    // that the cursor row stands under the last completed lines, and the
    // vertical bar follows. Then the horizontal bar fits the width.
    void Relayout(int clientWidth, int clientHeight);

    // Row i (0 to 49) of a paint: a history line from the vertical position in
    // the history view, else a screen row; blank from visibleRows on. Visible
    // rows are shifted left by the horizontal position's columns. The cells
    // of the selection and of the found texts that the row shows are marked.
    DrawnRow RowToDraw(int i) const;

    // The cell at a point of the client area, the horizontal offset counted
    // in; a point beyond the visible rows or the 80 columns takes the
    // nearest one.
    PointedCell CellAt(int x, int y) const;
    // The selection the rows show; a move into the history view takes it along.
    Selection& TextSelection() { return selection_; }
    const Selection& TextSelection() const { return selection_; }
    // The text the operator looks for, its current match and its marks.
    TextFind& Find() { return find_; }
    const TextFind& Find() const { return find_; }
    // Scrolls so that a match shows: a history line in the history view
    // (the view moves only as far as it must, as a thumb released there),
    // a screen row in the live screen; the columns follow when the window is
    // narrower than the row.
    void ShowFound(const FoundText& found);

    // The scroll messages, with the thumb's position for the thumb actions.
    // Vertical: any action switches to the history view; horizontal: the
    // columns drawn follow the bar. The new position is pushed to the window.
    void OnVScroll(ScrollAction action, int thumbPosition);
    void OnHScroll(ScrollAction action, int thumbPosition, int clientWidth);
    // Shift+Page Up (back) and Shift+Page Down: the history view moves by
    // the rows the window shows.
    void ScrollPage(bool back);
    // View > History Lines: the history keeps lines lines from now on, its
    // newest lines kept; the vertical bar's range follows what is left and the
    // view is drawn anew.
    void ResizeHistory(int lines);

    // The caret at the cursor cell; the horizontal offset and the history view
    // do not move it.
    void PlaceCaret();
    void OnSetFocus();
    void OnKillFocus();
    // After a font change: the caret anew for the new cell.
    void RecreateCaret();
    int CaretWidth() const { return doc_.cellWidth / 4; }
    int CaretHeight() const { return doc_.cellHeight; }

private:
    void RebuildScreenStore(int rows);
    // The bar's new position for a line, page or thumb action, from the
    // position now and the largest one a line or page step goes to.
    static int ScrolledPosition(int position, int largest, ScrollAction action, int thumbPosition);

    TerminalDocument& doc_;
    ViewScroll& scroll_;
    WindowServices& window_;
    CaretDisplay& caret_;
    Selection selection_;
    TextFind find_;
};

}  // namespace vosta
