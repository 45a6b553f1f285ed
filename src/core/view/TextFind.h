#pragma once
// Finding text in what the controller printed: the operator's text as code
// page 932 bytes, sought in every line once, the history's lines 0 to the
// current one (the cursor row's mirror) and then the visible screen rows that
// are not in the history (below the cursor row, or above the first history
// line's row after the cursor was placed low). A match begins on a
// character's first cell, never on a trail byte, and takes whole characters;
// ignoring case folds the ASCII letters of single-byte characters only.
//
// The find keeps the text, the choice of case and the current match; the
// matches themselves are found again from the grid when they are needed
// (each step, each drawn row), so output that changes a line changes what is
// found on it. The current match follows the history's lines as they move up
// and is gone once its line has left the history or the screen's rows moved.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/TerminalDocument.h"
#include "view/Selection.h"

namespace vosta {

// How a drawn cell shows a match: not at all, as a match, or as the current one.
enum class FoundMark : uint8_t { None, Match, Current };

// A match: its line in the area (a history line or a screen row), its first
// cell and the cells it takes.
struct FoundText {
    SelectionArea area = SelectionArea::None;
    int line = 0;
    int column = 0;
    int length = 0;
    bool operator==(const FoundText& other) const = default;
};

// The text sought, in code page 932 bytes, and whether case must match.
struct FindPattern {
    std::string bytes;
    bool matchCase = true;
};

// The columns of a row of 80 cells where the pattern begins, left to right;
// matches do not overlap. None for an empty pattern.
std::vector<int> MatchesOnRow(const uint8_t* cells, const FindPattern& pattern);

// Every match in the order the lines are searched: history lines 0 to
// doc.historyLine, then the screen rows not in the history, top to bottom.
std::vector<FoundText> FindAll(const TerminalDocument& doc, const FindPattern& pattern);

// Whether screen row `row` is also a history line (the cursor row and the
// rows above it that hold the completed lines), and which.
std::optional<int> HistoryLineOfRow(const TerminalDocument& doc, int row);

class TextFind {
public:
    explicit TextFind(const TerminalDocument& doc) : doc_(doc) {}

    // A new text or choice of case: no current match until the next step.
    void SetPattern(FindPattern pattern);
    const FindPattern& Pattern() const { return pattern_; }

    // The marks are drawn only while the find bar shows.
    void SetShown(bool shown) { shown_ = shown; }
    bool Shown() const { return shown_; }

    // The match after the current one (forward) or before it, round from
    // the last to the first; without a current match, the first (forward)
    // or the last. It becomes the current one; nullopt when nothing matches.
    std::optional<FoundText> Step(bool forward);
    // The current match where it now is, if it is still in the text.
    std::optional<FoundText> Current() const;

    // The marks of the 80 cells of a drawn line (a history line, or a row
    // of the live screen, which shows the current match of its history
    // line too); all None while the bar is hidden.
    void MarkLine(SelectionArea area, int line, FoundMark* marks) const;

private:
    const TerminalDocument& doc_;
    FindPattern pattern_;
    bool shown_ = false;
    std::optional<FoundText> current_;
    uint32_t historyShifts_ = 0;  // the document's counters when current_ was found
    uint32_t screenShifts_ = 0;
};

}  // namespace vosta
