/*
 * A paint first fits visibleRows and the scroll ranges to the client size, then picks the bytes of
 * each row and places the caret; the rows depend on visibleRows, so that order matters. The scroll
 * handlers draw nothing: they change the state in scroll_ and invalidate the view for the next
 * paint. RowToDraw and CellAt both ask scroll_.HistoryShown() whether the live screen or the
 * history is on view, so that a point maps to the text drawn there.
 */
#include "view/ViewRendering.h"

#include <algorithm>
#include <cstring>

namespace vosta {

namespace {

// The 80 spaces drawn for rows at and below visibleRows.
struct BlankRow {
    uint8_t cells[kColumns];
    BlankRow() { std::memset(cells, ' ', sizeof cells); }
};
const BlankRow kBlankRow;

int AtLeastOne(int cell) { return cell > 0 ? cell : 1; }

void CopyRow(uint8_t* to, const uint8_t* from) {
    if (to != from) std::memmove(to, from, kColumns);
}

}  // namespace

void ViewRendering::OnCreate() {
    doc_.cursorRow = 0;
    doc_.cursorCol = 0;
    scroll_.Set(ScrollBar::Vertical, 0, 0);
    doc_.historyLine = 0;
    scroll_.SetHistoryShown(false);
    // Holds until the first paint, when Relayout fits the range to the window's width.
    scroll_.Set(ScrollBar::Horizontal, kColumns - 1, 0);
}

int ViewRendering::VisibleRows(int clientHeight) const {
    // Only whole rows count: 399 pixels at 16 a row give 24, and a negative height gives 0.
    return std::min(std::max(clientHeight, 0) / AtLeastOne(doc_.cellHeight), kScreenRows);
}

int ViewRendering::VisibleColumns(int clientWidth) const {
    return std::max(clientWidth, 0) / AtLeastOne(doc_.cellWidth);
}

void ViewRendering::Paint(int clientWidth, int clientHeight, RowPainter& painter) {
    Relayout(clientWidth, clientHeight);
    for (int i = 0; i < kScreenRows; ++i) painter.DrawRow(i, RowToDraw(i));
    PlaceCaret();
}

void ViewRendering::Relayout(int clientWidth, int clientHeight) {
    const int old = doc_.visibleRows;
    const int rows = VisibleRows(clientHeight);
    doc_.visibleRows = rows;  // also when no row fits
    // With no row there is no place for the cursor row, so the store is left alone. visibleRows is
    // 0 by then, so the next height that fits a row triggers the rebuild.
    if (rows != 0 && rows != old) RebuildScreenStore(rows);

    // A window of 80 columns or more has no horizontal bar, and column 0 comes first.
    const int columns = VisibleColumns(clientWidth);
    // A window showing 60 columns gets positions 0 to 20, the last one showing columns 20 to 79.
    scroll_.SetRange(ScrollBar::Horizontal, columns >= kColumns ? 0 : kColumns - columns);
}

void ViewRendering::RebuildScreenStore(int rows) {
    const int completed = doc_.historyLine;
    const int cursorRow = doc_.cursorRow;
    if (completed < rows) {
        // All completed lines fit above the cursor row; rows below it keep their bytes.
        scroll_.SetRange(ScrollBar::Vertical, 0);
        CopyRow(doc_.ScreenRow(completed), doc_.ScreenRow(cursorRow));
        for (int line = 0; line < completed; ++line) CopyRow(doc_.ScreenRow(line), doc_.HistoryLine(line));
        doc_.cursorRow = completed;
    } else {
        // The cursor row goes to the last visible row under the last rows - 1 completed lines.
        CopyRow(doc_.ScreenRow(rows - 1), doc_.ScreenRow(cursorRow));
        doc_.cursorRow = rows - 1;
        const int first = completed - rows + 1;
        for (int row = 0; row < rows - 1; ++row) CopyRow(doc_.ScreenRow(row), doc_.HistoryLine(first + row));
        // The bar stands at the end of its range, at the line now on the top row.
        scroll_.Set(ScrollBar::Vertical, first, first);
    }
    ++doc_.screenShifts;  // the rows now hold other lines
}

void ViewRendering::ResizeHistory(int lines) {
    doc_.SetHistoryLines(lines);
    const int rows = doc_.visibleRows;
    // Uses historyLine as SetHistoryLines left it, with the same limit as RebuildScreenStore: 0
    // while the completed lines fit above the cursor row.
    scroll_.SetRange(ScrollBar::Vertical, rows > 0 && doc_.historyLine >= rows ? doc_.historyLine - rows + 1 : 0);
    window_.InvalidateView(false);
}

DrawnRow ViewRendering::RowToDraw(int i) const {
    const int y = i * doc_.cellHeight;
    if (i < 0 || i >= doc_.visibleRows) return {kBlankRow.cells, 0, y, {}};
    const int x = -scroll_.ColumnOffset() * doc_.cellWidth;
    if (!scroll_.HistoryShown()) {
        // The selection and the marks are asked for with the same area and number as the cells: a
        // row index here, a history line below.
        DrawnRow row{doc_.ScreenRow(i), x, y, selection_.SpanOn(SelectionArea::Screen, i)};
        find_.MarkLine(SelectionArea::Screen, i, row.found.data());
        return row;
    }
    // The position stays inside its range, so the lines shown end at the
    // current line; a line past the store is drawn blank all the same.
    const int line = scroll_.TopHistoryLine() + i;
    if (line < 0 || line >= doc_.HistoryLines()) return {kBlankRow.cells, x, y, {}};
    DrawnRow row{doc_.HistoryLine(line), x, y, selection_.SpanOn(SelectionArea::History, line)};
    find_.MarkLine(SelectionArea::History, line, row.found.data());
    return row;
}

void ViewRendering::ShowFound(const FoundText& found) {
    if (found.area == SelectionArea::History) {
        // With no visible row, counting 1 puts top on the found line itself instead of one past
        // it.
        const int rows = std::max(doc_.visibleRows, 1);
        int top = scroll_.TopHistoryLine();
        if (found.line < top) {
            top = found.line;
        } else if (found.line >= top + rows) {
            top = found.line - rows + 1;
        }
        // Called even when top is unchanged, because it also switches to the history view and
        // takes the selection along.
        OnVScroll(ScrollAction::ThumbReleased, top);
    } else if (found.area == SelectionArea::Screen) {
        scroll_.SetHistoryShown(false);
    }
    // The horizontal range leaves out the columns the window shows.
    const int largest = scroll_.MaxPosition(ScrollBar::Horizontal);
    // Undoes the subtraction in Relayout: a largest position of 20 means that 60 columns show.
    const int shown = largest > 0 ? kColumns - largest : kColumns;
    int first = scroll_.ColumnOffset();
    // A match wider than the window is lined up on its first cell, since lining up its end would
    // hide its start.
    if (found.column < first || found.length > shown) {
        first = found.column;
    } else if (found.column + found.length > first + shown) {
        // Moves just far enough for the last cell: 4 cells at column 58 with 60 shown give 2, so
        // columns 2 to 61 are in view.
        first = found.column + found.length - shown;
    }
    scroll_.MoveTo(ScrollBar::Horizontal, first);
    window_.InvalidateView(false);
}

PointedCell ViewRendering::CellAt(int x, int y) const {
    const int cellWidth = AtLeastOne(doc_.cellWidth);
    const int row = std::clamp(y / AtLeastOne(doc_.cellHeight), 0, std::max(doc_.visibleRows - 1, 0));
    const int textX = x + scroll_.ColumnOffset() * cellWidth;
    TextPosition at;
    if (textX < 0) {
        at = {row, 0, false};
    } else if (textX >= kColumns * cellWidth) {
        at = {row, kColumns - 1, true};
    } else {
        // The last value tells whether the point is in the right half of the cell: with cells 8
        // wide, offsets 0 to 3 give false and 4 to 7 true.
        at = {row, textX / cellWidth, textX % cellWidth >= cellWidth / 2};
    }
    if (!scroll_.HistoryShown()) return {SelectionArea::Screen, at};
    // The window row becomes a history line here, held to the last stored line because RowToDraw
    // can show blank rows past it.
    at.line = std::min(scroll_.TopHistoryLine() + row, doc_.HistoryLines() - 1);
    return {SelectionArea::History, at};
}

int ViewRendering::ScrolledPosition(int position, int largest, ScrollAction action, int thumbPosition) {
    switch (action) {
        case ScrollAction::LineBack:
            return position > 0 ? position - 1 : position;
        case ScrollAction::LineForward:
            return position < largest ? position + 1 : position;
        case ScrollAction::PageBack:
            return std::max(position - kScrollPageStep, 0);
        case ScrollAction::PageForward:
            return std::min(position + kScrollPageStep, largest);
        // The thumb's position is passed on as given; keeping it inside the range is left to
        // MoveTo.
        case ScrollAction::ThumbReleased:
        case ScrollAction::ThumbDragged:
            return thumbPosition;
        // These leave the position alone, though OnVScroll still turns to the history view for
        // them.
        case ScrollAction::ToStart:
        case ScrollAction::ToEnd:
        case ScrollAction::Finished:
            break;
    }
    return position;
}

void ViewRendering::OnVScroll(ScrollAction action, int thumbPosition) {
    // Must come before SetHistoryShown(true) below, so that the selection is converted once, on
    // leaving the live screen.
    if (!scroll_.HistoryShown()) selection_.MoveToHistory();
    // Negative while the lines do not fill the window: historyLine 5 with 25 rows gives -19. A
    // page forward then aims below 0, and the bar's range holds the position.
    const int largest = doc_.historyLine - doc_.visibleRows + 1;
    scroll_.MoveTo(ScrollBar::Vertical,
                   ScrolledPosition(scroll_.Position(ScrollBar::Vertical), largest, action, thumbPosition));
    scroll_.SetHistoryShown(true);  // until the next output
    window_.InvalidateView(false);
}

void ViewRendering::OnHScroll(ScrollAction action, int thumbPosition, int clientWidth) {
    // The position stays inside the range even where a page step would go
    // below 0 (a window wider than 80 cells).
    const int largest = kColumns - VisibleColumns(clientWidth);
    scroll_.MoveTo(ScrollBar::Horizontal,
                   ScrolledPosition(scroll_.Position(ScrollBar::Horizontal), largest, action, thumbPosition));
    window_.InvalidateView(false);
}

void ViewRendering::ScrollPage(bool back) {
    // The thumb's action with the position a page away: kept inside the range.
    const int rows = std::max(doc_.visibleRows, 1);
    // From position 40 with 25 rows, back goes to 15 and forward to 65, or to the range's end if
    // that is nearer.
    OnVScroll(ScrollAction::ThumbReleased, scroll_.Position(ScrollBar::Vertical) + (back ? -rows : rows));
}

void ViewRendering::PlaceCaret() {
    window_.SetCaretPos(doc_.cursorCol * doc_.cellWidth, doc_.cursorRow * doc_.cellHeight);
}

void ViewRendering::OnSetFocus() {
    caret_.CreateCaret(CaretWidth(), CaretHeight());
    caret_.ShowCaret();
    PlaceCaret();
}

void ViewRendering::OnKillFocus() { caret_.HideCaret(); }

// CaretWidth and CaretHeight read the document at each call, so the focus steps run again pick up
// the newly measured cell.
void ViewRendering::RecreateCaret() { OnSetFocus(); }

}  // namespace vosta
