/*
 * Keeps the screen and the history as rings, so a scroll advances a start index and blanks one row
 * instead of copying text. ScreenRow and HistoryLine add that index, so callers work with plain
 * row and line numbers. Only a changed row count or history size lays the text out afresh.
 */
#include "terminal/TerminalDocument.h"

#include <algorithm>
#include <cstring>

namespace vosta {

TerminalDocument::TerminalDocument(int historyLines)
    : historyLines_(std::clamp(historyLines, kMinimumHistoryLines, kMaximumHistoryLines)) {
    // Sized before Reset, which fills the store but never resizes it.
    history_.resize(static_cast<size_t>(historyLines_) * kColumns);
    Reset();
}

void TerminalDocument::Reset() {
    std::memset(serialPort, 0, sizeof serialPort);
    std::memcpy(serialPort, "COM1", 4);
    std::memset(screen_, ' ', sizeof screen_);
    ringRows_ = kScreenRows;
    screenTop_ = 0;
    std::fill(history_.begin(), history_.end(), ' ');
    historyHead_ = 0;
    connected = false;
    cellWidth = 8;
    cellHeight = 20;
    cursorCol = 0;
    cursorRow = 0;
    visibleRows = 25;
    historyLine = 0;
    lineFeeds = 0;
    screenShifts = 0;
    historyShifts = 0;
}

void TerminalDocument::StraightenScreen() {
    std::rotate(screen_, screen_ + screenTop_ * kColumns, screen_ + ringRows_ * kColumns);
    screenTop_ = 0;
}

void TerminalDocument::ScrollScreenUp(int rows) {
    rows = std::clamp(rows, 1, kScreenRows);
    // Slots wrap at ringRows_, so the rows return to plain order before it changes; otherwise row
    // numbers would map to the wrong slots.
    if (rows != ringRows_) {
        StraightenScreen();
        ringRows_ = rows;
    }
    screenTop_ = screenTop_ + 1 == ringRows_ ? 0 : screenTop_ + 1;
    std::memset(ScreenRow(rows - 1), ' ', kColumns);  // the slot row 0 had
    ++screenShifts;
}

void TerminalDocument::DropOldestHistoryLine() {
    historyHead_ = historyHead_ + 1 == historyLines_ ? 0 : historyHead_ + 1;
    std::memset(HistoryLine(historyLines_ - 1), ' ', kColumns);  // the slot line 0 had
    ++historyShifts;
}

int TerminalDocument::SetHistoryLines(int lines) {
    lines = std::clamp(lines, kMinimumHistoryLines, kMaximumHistoryLines);
    if (lines == historyLines_) return 0;
    const int dropped = std::max(historyLine + 1 - lines, 0);
    const int kept = std::min(historyLines_ - dropped, lines);
    std::vector<uint8_t> store(static_cast<size_t>(lines) * kColumns, ' ');
    for (int line = 0; line < kept; ++line)
        std::memcpy(store.data() + static_cast<size_t>(line) * kColumns, HistoryLine(dropped + line), kColumns);
    history_.swap(store);
    historyLines_ = lines;
    historyHead_ = 0;
    historyLine -= dropped;
    if (dropped > 0) ++historyShifts;
    return dropped;
}

}  // namespace vosta
