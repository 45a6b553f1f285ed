#include "terminal/GridWriter.h"

#include <cstring>

#include "text/CodePage932.h"

namespace vosta {

void GridWriter::BeginPass() {
    scroll_.SetHistoryShown(false);
    scroll_.MoveTo(ScrollBar::Horizontal, 0);
}

bool GridWriter::PutByte(uint8_t b, OutputPairState& state) {
    // The cursor is read afresh for every byte (a paint may have moved the
    // row between two bytes) and kept in locals while the cells are written.
    int column = doc_.cursorCol;
    uint8_t* row = doc_.ScreenRow(doc_.cursorRow);
    uint8_t* mirror = doc_.HistoryLine(doc_.historyLine);
    const bool completesPair = state.trailColumn == column;
    const bool lead = IsDBCSLeadByte(b);
    state.trailColumn = -1;
    if (column == kColumns - 1 && lead && !completesPair) {
        // A character that would start in column 79 moves whole to the next
        // line; a NUL takes its place here.
        state.heldLeadByte = b;
        b = 0;
    } else if (column == 0 && state.heldLeadByte != 0) {
        row[0] = mirror[0] = state.heldLeadByte;
        column = 1;
        state.heldLeadByte = 0;  // b is its trail byte
    } else if (lead && !completesPair) {
        state.trailColumn = column + 1;
    }
    row[column] = mirror[column] = b;
    window_.InvalidateView(false);
    if (column >= kColumns - 1) {
        doc_.cursorCol = column;
        return true;
    }
    doc_.cursorCol = column + 1;
    return false;
}

void GridWriter::PutRun(const uint8_t* bytes, int count, OutputPairState& state) {
    const int column = doc_.cursorCol;
    std::memcpy(doc_.ScreenRow(doc_.cursorRow) + column, bytes, static_cast<size_t>(count));
    std::memcpy(doc_.HistoryLine(doc_.historyLine) + column, bytes, static_cast<size_t>(count));
    // Byte by byte, a lead byte begins a pair unless it completes one. So the
    // lead bytes at the end of the run alternate: an odd number of them leaves
    // a pair begun by the last byte. When the run is lead bytes only, a pair
    // begun before it and completed by its first byte counts as one more.
    int leads = 0;
    while (leads < count && IsDBCSLeadByte(bytes[count - 1 - leads])) ++leads;
    if (leads == count && state.trailColumn == column) ++leads;
    state.trailColumn = leads % 2 == 1 ? column + count : -1;
    doc_.cursorCol = column + count;
    window_.InvalidateView(false);
}

void GridWriter::LineFeed(OutputPairState& state) {
    state.ForgetPair();
    ++doc_.lineFeeds;
    const uint8_t* row = doc_.ScreenRow(doc_.cursorRow);
    if (log_.IsOpen()) log_.WriteCompletedLine(row);

    std::memcpy(doc_.HistoryLine(doc_.historyLine), row, kColumns);
    if (doc_.historyLine == doc_.HistoryLines() - 1) {
        doc_.DropOldestHistoryLine();  // full: the oldest line is dropped
    } else {
        ++doc_.historyLine;
    }

    const int rows = doc_.visibleRows;
    if (doc_.historyLine >= rows) {
        const int max = doc_.historyLine - rows + 1;
        scroll_.Set(ScrollBar::Vertical, max, max);
    }

    if (doc_.cursorRow == rows - 1) {
        doc_.ScrollScreenUp(rows);  // the ring turns: no row moves
    } else if (doc_.cursorRow < kScreenRows - 1) {
        // Below the last visible row the line feed advances and stops at row 49.
        ++doc_.cursorRow;
    }
    PlaceCaret();
}

void GridWriter::CarriageReturn(OutputPairState& state) {
    state.ForgetPair();
    doc_.cursorCol = 0;
    PlaceCaret();
}

void GridWriter::Backspace(OutputPairState& state) {
    state.ForgetPair();
    if (doc_.cursorCol > 0) --doc_.cursorCol;
    PlaceCaret();
}

void GridWriter::PlaceCaret() {
    window_.SetCaretPos(doc_.cursorCol * doc_.cellWidth, doc_.cursorRow * doc_.cellHeight);
}

}  // namespace vosta
