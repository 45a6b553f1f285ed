/*
 * Feeds bytes to the terminal in pieces and gives its rows as strings.
 */
#include "support/TestTerminal.h"

#include <algorithm>

namespace vosta::test {

void TestTerminal::ReceiveSplit(const std::string& bytes, const std::vector<size_t>& cuts) {
    size_t at = 0;
    for (size_t cut : cuts) {
        // A cut at or before the current offset makes no burst: eight bytes cut at 2, 2 and 5
        // arrive as 2, 3 and 3.
        if (cut > at) Receive(bytes.substr(at, cut - at));
        at = std::max(at, cut);
    }
    if (at < bytes.size()) Receive(bytes.substr(at));
}

std::string TestTerminal::Row(int row) const {
    return std::string(reinterpret_cast<const char*>(doc.ScreenRow(row)), kColumns);
}

std::string TestTerminal::HistoryRow(int line) const {
    return std::string(reinterpret_cast<const char*>(doc.HistoryLine(line)), kColumns);
}

std::string TestTerminal::RowText(int row) const { return TrimmedRow(doc.ScreenRow(row)); }

std::string TrimmedRow(const uint8_t* row) {
    std::string text(reinterpret_cast<const char*>(row), kColumns);
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Padded(const std::string& text) {
    std::string row = text;
    row.resize(kColumns, ' ');
    return row;
}

}  // namespace vosta::test
