/*
 * Matches are not stored: a step collects them anew with FindAll, history lines first and screen
 * rows after, and MarkLine searches just the row being drawn. What persists is the current match
 * and the document's two shift counters as they stood when it was found. Current() compares those
 * with the counters now to move the match or drop it, and both Step and MarkLine ask it for the
 * match's place. Step finds its place in the list by binary search, so Before must order matches
 * exactly as FindAll lists them.
 */
#include "view/TextFind.h"

#include <algorithm>
#include <tuple>

#include "text/CodePage932.h"

namespace vosta {

namespace {

uint8_t FoldedLetter(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b; }

// Whether the pattern's bytes stand at column; both begin on a character's
// first cell, so their characters line up byte for byte and only the
// pattern's own single bytes are folded (a trail byte such as the 0x41 of
// "ア" never is).
bool MatchesAt(const uint8_t* cells, int column, const FindPattern& pattern) {
    const std::string& bytes = pattern.bytes;
    // Tested before the loop, so no cell past the row is read, not even a trail cell: 4 bytes fit
    // at column 76 of 80 but not at 77.
    if (column + static_cast<int>(bytes.size()) > kColumns) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t want = static_cast<uint8_t>(bytes[i]);
        const uint8_t have = cells[column + static_cast<int>(i)];
        // A lead byte that ends the pattern has no trail to compare and takes the single-byte test
        // instead.
        if (IsDBCSLeadByte(want) && i + 1 < bytes.size()) {
            if (have != want || cells[column + static_cast<int>(i) + 1] != static_cast<uint8_t>(bytes[i + 1]))
                return false;
            // The trail byte is compared already; this and the loop's own step pass over both
            // bytes.
            ++i;
        } else if (pattern.matchCase ? have != want : FoldedLetter(have) != FoldedLetter(want)) {
            return false;
        }
    }
    return true;
}

// Must match the order of the two loops in FindAll.
int AreaOrder(SelectionArea area) { return area == SelectionArea::Screen ? 1 : 0; }

// The order the lines are searched in.
bool Before(const FoundText& a, const FoundText& b) {
    return std::make_tuple(AreaOrder(a.area), a.line, a.column) < std::make_tuple(AreaOrder(b.area), b.line, b.column);
}

}  // namespace

std::vector<int> MatchesOnRow(const uint8_t* cells, const FindPattern& pattern) {
    std::vector<int> columns;
    if (pattern.bytes.empty()) return columns;
    const int length = static_cast<int>(pattern.bytes.size());
    for (int column = 0; column + length <= kColumns;) {
        if (MatchesAt(cells, column, pattern)) {
            columns.push_back(column);
            // Going on after the whole match keeps matches apart: "aa" in "aaaa" gives columns 0
            // and 2, not 0, 1 and 2.
            column += length;
            continue;
        }
        // On to the next character: a lead byte takes its trail cell with it.
        column += IsDBCSLeadByte(cells[column]) && column + 1 < kColumns ? 2 : 1;
    }
    return columns;
}

std::optional<int> HistoryLineOfRow(const TerminalDocument& doc, int row) {
    const int line = row + doc.historyLine - doc.cursorRow;
    if (row > doc.cursorRow || line < 0) return std::nullopt;
    return line;
}

std::vector<FoundText> FindAll(const TerminalDocument& doc, const FindPattern& pattern) {
    std::vector<FoundText> found;
    if (pattern.bytes.empty()) return found;
    const int length = static_cast<int>(pattern.bytes.size());
    // Keeps the loop inside the stored lines. std::clamp needs its upper bound not below its
    // lower, so the history must hold at least one line.
    const int lastLine = std::clamp(doc.historyLine, 0, doc.HistoryLines() - 1);
    for (int line = 0; line <= lastLine; ++line) {
        for (const int column : MatchesOnRow(doc.HistoryLine(line), pattern))
            found.push_back({SelectionArea::History, line, column, length});
    }
    const int rows = std::clamp(doc.visibleRows, 0, kScreenRows);
    for (int row = 0; row < rows; ++row) {
        if (HistoryLineOfRow(doc, row)) continue;  // searched as its history line
        for (const int column : MatchesOnRow(doc.ScreenRow(row), pattern))
            found.push_back({SelectionArea::Screen, row, column, length});
    }
    return found;
}

void TextFind::SetPattern(FindPattern pattern) {
    pattern_ = std::move(pattern);
    // The saved counters can stay as they are, since they are read only while there is a current
    // match.
    current_.reset();
}

std::optional<FoundText> TextFind::Current() const {
    if (!current_) return std::nullopt;
    FoundText at = *current_;
    if (at.area == SelectionArea::History) {
        // Each dropped oldest line moved the lines up by one.
        const uint32_t moved = doc_.historyShifts - historyShifts_;
        if (moved > static_cast<uint32_t>(at.line)) return std::nullopt;
        at.line -= static_cast<int>(moved);
    } else if (doc_.screenShifts != screenShifts_) {
        // A screen match is not followed to another row; any change of the counter ends it.
        return std::nullopt;
    }
    return at;
}

std::optional<FoundText> TextFind::Step(bool forward) {
    const std::vector<FoundText> found = FindAll(doc_, pattern_);
    // Read before current_ is cleared, and already moved to the line's present number, so that it
    // compares with the list just made.
    const std::optional<FoundText> from = Current();
    current_.reset();
    if (found.empty()) return std::nullopt;
    FoundText next;
    if (!from) {
        next = forward ? found.front() : found.back();
    } else if (forward) {
        const auto after = std::upper_bound(found.begin(), found.end(), *from, Before);
        next = after == found.end() ? found.front() : *after;
    } else {
        // This is the current match or, if that is gone, the one following it; the element before
        // it is the previous match in both cases.
        const auto notBefore = std::lower_bound(found.begin(), found.end(), *from, Before);
        next = notBefore == found.begin() ? found.back() : *(notBefore - 1);
    }
    // The match and both counters are saved together, because Current() counts later shifts from
    // these values.
    current_ = next;
    historyShifts_ = doc_.historyShifts;
    screenShifts_ = doc_.screenShifts;
    return next;
}

void TextFind::MarkLine(SelectionArea area, int line, FoundMark* marks) const {
    std::fill(marks, marks + kColumns, FoundMark::None);
    if (!shown_ || pattern_.bytes.empty() || area == SelectionArea::None) return;
    const uint8_t* cells = area == SelectionArea::History ? doc_.HistoryLine(line) : doc_.ScreenRow(line);
    const std::optional<FoundText> current = Current();
    // A live screen row that is a history line shows that line's current match.
    std::optional<int> asHistoryLine;
    if (area == SelectionArea::Screen) asHistoryLine = HistoryLineOfRow(doc_, line);
    const auto isCurrent = [&](int column) {
        if (!current || current->column != column) return false;
        if (current->area == area && current->line == line) return true;
        return current->area == SelectionArea::History && asHistoryLine && *asHistoryLine == current->line;
    };
    const int length = static_cast<int>(pattern_.bytes.size());
    for (const int column : MatchesOnRow(cells, pattern_)) {
        const FoundMark mark = isCurrent(column) ? FoundMark::Current : FoundMark::Match;
        // Stays within the row's marks, as MatchesOnRow gives only columns where the whole pattern
        // fits.
        std::fill(marks + column, marks + column + length, mark);
    }
}

}  // namespace vosta
