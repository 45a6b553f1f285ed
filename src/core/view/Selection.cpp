/*
 * Keeps a mouse selection as two positions, the press and the pointer, and works out the selected
 * run from the current cells whenever it is asked for. Start also records the area's shift
 * counter; once the counter differs, the selection counts as empty, because its line numbers no
 * longer point at the same text. Range turns the two positions into a start and an end according
 * to the unit, and IsEmpty, SpanOn and Text build on it. Range reads cells itself, so a missing or
 * outdated selection has to be ruled out before it is called.
 */
#include "view/Selection.h"

#include <algorithm>
#include <cstring>

#include "text/CodePage932.h"

namespace vosta {

namespace {

// The cells of the character that begins at column: two for a pair.
int WidthAt(const uint8_t* cells, int column) { return IsDBCSLeadByte(cells[column]) && column + 1 < kColumns ? 2 : 1; }

enum class CharacterClass { Blank, Name, Japanese, Mark };

// The column must be one where a character begins: a trail byte such as 0x41 would otherwise pass
// for a letter.
CharacterClass ClassAt(const uint8_t* cells, int column) {
    // What the grid draws as nothing is a blank: a pair the code page does
    // not assign, a lead byte with no room for its trail, a control byte.
    if (WidthAt(cells, column) == 2)
        return IsDoubleByteCharacter(cells[column], cells[column + 1]) ? CharacterClass::Japanese
                                                                       : CharacterClass::Blank;
    const uint8_t b = cells[column];
    if (b == ' ' || !IsSingleByteCharacter(b)) return CharacterClass::Blank;
    if (b >= 0x80) return CharacterClass::Japanese;  // half-width katakana and their marks
    // A zero byte has to be gone as a blank by now, since strchr would also find the string's
    // closing NUL.
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || std::strchr("_.-/~", b))
        return CharacterClass::Name;
    return CharacterClass::Mark;
}

// A column off the row becomes the row's outer edge, half included: column 80 turns into the right
// half of 79, which is place 80, so a drag past the margin can take in the last cell.
TextPosition Clamped(TextPosition at, int lastLine) {
    at.line = std::clamp(at.line, 0, lastLine);
    if (at.column < 0) {
        at.column = 0;
        at.rightHalf = false;
    } else if (at.column >= kColumns) {
        at.column = kColumns - 1;
        at.rightHalf = true;
    }
    return at;
}

}  // namespace

// Walks from column 0 because a trail byte can have a lead byte's value, so the neighbouring cell
// alone does not settle it: in 0x83 0x83 0x41 column 1 belongs to the pair at 0, and column 2
// starts a character. The column must be below kColumns, or the walk reads past the row.
int CharacterStart(const uint8_t* cells, int column) {
    int start = 0;
    for (;;) {
        const int width = WidthAt(cells, start);
        if (column < start + width) return start;
        start += width;
    }
}

CellSpan WordAt(const uint8_t* cells, int column) {
    const int start = CharacterStart(cells, column);
    const CharacterClass kind = ClassAt(cells, start);
    CellSpan word{start, start + WidthAt(cells, start)};
    // A row cannot be read backwards, so each step left finds its character from column 0 again;
    // to the right the widths are enough. In "ab cd" column 3 gives 3 to 5.
    while (word.from > 0) {
        const int before = CharacterStart(cells, word.from - 1);
        if (ClassAt(cells, before) != kind) break;
        word.from = before;
    }
    while (word.to < kColumns && ClassAt(cells, word.to) == kind) word.to += WidthAt(cells, word.to);
    return word;
}

void Selection::Start(SelectionArea area, TextPosition at, SelectionUnit unit) {
    area_ = area;
    unit_ = unit;
    // A press outside both areas still ends the previous selection, as area_ is already None.
    if (area == SelectionArea::None) return;
    // LastLine goes by area_, which therefore has to be set first.
    anchor_ = extent_ = Clamped(at, LastLine());
    shifts_ = ShiftsOf(area);
}

void Selection::ExtendTo(SelectionArea area, TextPosition at) {
    // The counter is not renewed here: once output has moved the text, the drag stays without
    // effect until the next Start.
    if (area_ == SelectionArea::None || area != area_ || ShiftsOf(area_) != shifts_) return;
    extent_ = Clamped(at, LastLine());
}

bool Selection::IsEmpty() const {
    if (area_ == SelectionArea::None || ShiftsOf(area_) != shifts_) return true;
    Place start{}, end{};
    Range(start, end);
    return !(start < end);
}

CellSpan Selection::SpanOn(SelectionArea area, int line) const {
    if (area == SelectionArea::None || area != Area()) return {};
    Place start{}, end{};
    Range(start, end);
    if (line < start.line || line > end.line) return {};
    return {line == start.line ? start.column : 0, line == end.line ? end.column : kColumns};
}

std::string Selection::Text() const {
    std::string text;
    if (IsEmpty()) return text;
    Place start{}, end{};
    Range(start, end);
    for (int line = start.line; line <= end.line; ++line) {
        if (line != start.line) text.push_back('\n');
        const uint8_t* cells = Cells(line);
        const size_t lineStart = text.size();
        const int from = line == start.line ? start.column : 0;
        const int to = line == end.line ? end.column : kColumns;
        // Range has widened the run to whole characters, so steps of WidthAt stay on character
        // starts.
        for (int column = from; column < to;) {
            const int width = WidthAt(cells, column);
            if (ClassAt(cells, column) == CharacterClass::Blank) {
                text.append(static_cast<size_t>(width), ' ');  // a blank cell for each drawn blank
            } else {
                text.append(reinterpret_cast<const char*>(cells + column), static_cast<size_t>(width));
            }
            column += width;
        }
        const size_t kept = text.find_last_not_of(' ');
        // The search runs over the whole text, so lineStart limits it: an all-blank line shrinks
        // to nothing instead of taking the LF and the lines before it along.
        text.resize(kept == std::string::npos || kept < lineStart ? lineStart : kept + 1);
    }
    return text;
}

void Selection::MoveToHistory() {
    if (area_ != SelectionArea::Screen) return;
    // An outdated selection must go here, since the fresh counter taken at the end would bring it
    // back to life over other text.
    if (ShiftsOf(area_) != shifts_) {
        Clear();
        return;
    }
    const int offset = doc_.historyLine - doc_.cursorRow;
    anchor_.line += offset;
    extent_.line += offset;
    const auto outside = [this](int line) { return line < 0 || line >= doc_.HistoryLines(); };
    // One end outside the history is enough to clear the selection; it is not trimmed.
    if (outside(anchor_.line) || outside(extent_.line)) {
        Clear();
        return;
    }
    area_ = SelectionArea::History;
    // Read after area_ has changed, so that it is the history's counter.
    shifts_ = ShiftsOf(area_);
}

// Here and in LastLine any area but History means the screen.
const uint8_t* Selection::Cells(int line) const {
    return area_ == SelectionArea::History ? doc_.HistoryLine(line) : doc_.ScreenRow(line);
}

int Selection::LastLine() const { return (area_ == SelectionArea::History ? doc_.HistoryLines() : kScreenRows) - 1; }

uint32_t Selection::ShiftsOf(SelectionArea area) const {
    return area == SelectionArea::History ? doc_.historyShifts : doc_.screenShifts;
}

void Selection::Range(Place& start, Place& end) const {
    switch (unit_) {
        case SelectionUnit::Character: {
            // The pointer's place between cells against the press's: until
            // they differ nothing is selected; then the pressed cell is
            // always in, whichever half was pressed and whichever way the
            // pointer went.
            const Place pressed{anchor_.line, anchor_.column + (anchor_.rightHalf ? 1 : 0)};
            const Place pointer{extent_.line, extent_.column + (extent_.rightHalf ? 1 : 0)};
            // A press on the left half of column 5 (place 5) and a pointer on the right half of 7
            // (place 8) give 5 to 8. A press on the right half of 5 (place 6) and a pointer on the
            // left half of 3 give 3 to 6, with the pressed cell still in.
            if (pressed < pointer) {
                start = {anchor_.line, anchor_.column};
                end = pointer;
            } else if (pointer < pressed) {
                start = pointer;
                end = {anchor_.line, anchor_.column + 1};
            } else {
                start = end = pressed;
            }
            // A place inside a pair moves out of it: the pair is selected whole.
            if (start.column > 0 && start.column < kColumns)
                start.column = CharacterStart(Cells(start.line), start.column);
            // With a pair in columns 4 and 5, a start at 5 moves back to 4 and an end at 5 moves
            // on to 6. Places 0 and 80 are row edges and are left alone; 80 is no cell to look up.
            if (end.column > 0 && end.column < kColumns && CharacterStart(Cells(end.line), end.column) < end.column)
                ++end.column;
            break;
        }
        case SelectionUnit::Word: {
            const CellSpan a = WordAt(Cells(anchor_.line), anchor_.column);
            const CellSpan b = WordAt(Cells(extent_.line), extent_.column);
            // The pressed word stays in whichever way the drag goes: pressed on 10 to 14 with the
            // pointer on 2 to 6 of the same line gives 2 to 14.
            start = std::min(Place{anchor_.line, a.from}, Place{extent_.line, b.from});
            end = std::max(Place{anchor_.line, a.to}, Place{extent_.line, b.to});
            break;
        }
        case SelectionUnit::Line:
            start = {std::min(anchor_.line, extent_.line), 0};
            // Ending at kColumns makes even a single line a run that is not empty.
            end = {std::max(anchor_.line, extent_.line), kColumns};
            break;
    }
}

}  // namespace vosta
