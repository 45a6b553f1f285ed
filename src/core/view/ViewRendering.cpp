#include "view/ViewRendering.h"

#include <algorithm>
#include <cstring>

#include "view/ScrollCodes.h"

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
    window_.SetScrollRange(ScrollBar::Vertical, 0, 0, false);
    window_.SetScrollPos(ScrollBar::Vertical, 0, true);
    doc_.historyLine = 0;
    doc_.showHistory = 0;
    window_.SetScrollRange(ScrollBar::Horizontal, 0, kColumns - 1, false);
    window_.SetScrollPos(ScrollBar::Horizontal, 0, true);
}

int ViewRendering::VisibleRows(int clientHeight) const {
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
    if (rows != 0 && rows != old) RebuildScreenStore(rows);

    const int columns = VisibleColumns(clientWidth);
    if (columns >= kColumns) {
        window_.SetScrollRange(ScrollBar::Horizontal, 0, 0, false);
        window_.SetScrollPos(ScrollBar::Horizontal, 0, true);
        doc_.scrollColumn = 0;
    } else {
        window_.SetScrollRange(ScrollBar::Horizontal, 0, kColumns - columns, false);
        doc_.scrollColumn = window_.GetScrollPos(ScrollBar::Horizontal);
        window_.SetScrollPos(ScrollBar::Horizontal, doc_.scrollColumn, true);
    }
}

void ViewRendering::RebuildScreenStore(int rows) {
    const int completed = doc_.historyLine;
    const int cursorRow = doc_.cursorRow;
    if (completed < rows) {
        // All completed lines fit above the cursor row; rows below it keep their bytes.
        window_.SetScrollRange(ScrollBar::Vertical, 0, 0, false);
        CopyRow(doc_.ScreenRow(completed), doc_.ScreenRow(cursorRow));
        for (int line = 0; line < completed; ++line) CopyRow(doc_.ScreenRow(line), doc_.HistoryLine(line));
        doc_.cursorRow = completed;
    } else {
        // The cursor row goes to the last visible row under the last rows - 1 completed lines.
        CopyRow(doc_.ScreenRow(rows - 1), doc_.ScreenRow(cursorRow));
        doc_.cursorRow = rows - 1;
        const int first = completed - rows + 1;
        for (int row = 0; row < rows - 1; ++row) CopyRow(doc_.ScreenRow(row), doc_.HistoryLine(first + row));
        window_.SetScrollRange(ScrollBar::Vertical, 0, first, false);
        window_.SetScrollPos(ScrollBar::Vertical, first, true);
    }
}

DrawnRow ViewRendering::RowToDraw(int i) const {
    const int y = i * doc_.cellHeight;
    if (i < 0 || i >= doc_.visibleRows) return {kBlankRow.cells, 0, y};
    const int x = -doc_.scrollColumn * doc_.cellWidth;
    if (doc_.showHistory != 1) return {doc_.ScreenRow(i), x, y};
    // The bar keeps its position inside its range, so the lines shown end at
    // the current line; a line past the store is drawn blank all the same.
    const int line = window_.GetScrollPos(ScrollBar::Vertical) + i;
    if (line < 0 || line >= kHistoryLines) return {kBlankRow.cells, x, y};
    return {doc_.HistoryLine(line), x, y};
}

int ViewRendering::ScrolledPosition(int p, int m, int nSBCode, int nPos) const {
    switch (nSBCode) {
        case SB_LINEUP: return p > 0 ? p - 1 : p;
        case SB_LINEDOWN: return p < m ? p + 1 : p;
        case SB_PAGEUP: return std::max(p - kScrollPageStep, 0);
        case SB_PAGEDOWN: return std::min(p + kScrollPageStep, m);
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: return nPos;
        default: return p;  // SB_TOP, SB_BOTTOM, SB_ENDSCROLL
    }
}

void ViewRendering::OnVScroll(int nSBCode, int nPos) {
    const int p = window_.GetScrollPos(ScrollBar::Vertical);
    const int m = doc_.historyLine - doc_.visibleRows + 1;
    window_.SetScrollPos(ScrollBar::Vertical, ScrolledPosition(p, m, nSBCode, nPos), true);
    doc_.showHistory = 1;  // until the next output
    window_.InvalidateView(false);
}

void ViewRendering::OnHScroll(int nSBCode, int nPos, int clientWidth) {
    const int p = window_.GetScrollPos(ScrollBar::Horizontal);
    const int m = kColumns - VisibleColumns(clientWidth);
    window_.SetScrollPos(ScrollBar::Horizontal, ScrolledPosition(p, m, nSBCode, nPos), true);
    // The offset is the position the bar took, which stays inside its range
    // even where a page step would go below 0 (a window wider than 80 cells).
    doc_.scrollColumn = window_.GetScrollPos(ScrollBar::Horizontal);
    window_.InvalidateView(false);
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

void ViewRendering::RecreateCaret() { OnSetFocus(); }

}  // namespace vosta
