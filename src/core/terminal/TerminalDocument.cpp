#include "terminal/TerminalDocument.h"

#include <cstring>

namespace vosta {

TerminalDocument::TerminalDocument() { Reset(); }

void TerminalDocument::Reset() {
    std::memset(serialPort, 0, sizeof serialPort);
    std::memcpy(serialPort, "COM1", 4);
    std::memset(screen, ' ', sizeof screen);
    std::memset(historyStore_, ' ', sizeof historyStore_);
    history = historyStore_;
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

void TerminalDocument::DropOldestHistoryLine() {
    constexpr int kKept = (kHistoryLines - 1) * kColumns;
    if (history + kColumns + kHistoryStoreBytes <= historyStore_ + sizeof historyStore_) {
        history += kColumns;  // the bytes behind the old window are blanks
    } else {
        std::memmove(historyStore_, history + kColumns, kKept);
        history = historyStore_;
        std::memset(historyStore_ + kKept, ' ', sizeof historyStore_ - kKept);
    }
    std::memset(HistoryLine(kHistoryLines - 1), ' ', kColumns);
    ++historyShifts;
}

}  // namespace vosta
