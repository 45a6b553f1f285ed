#pragma once
// The text the operator selects with the mouse: a run of cells in reading
// order, from one place of the drawn text to another, on the live screen's
// rows or on the history's lines (the view shown when it was begun). A
// double-byte character is always taken whole. The selection is gone once
// output moves its text: the screen's rows up (or laid out anew), or the
// history's lines up when the oldest one is dropped; that is a counter
// compared here, so the receive path does nothing for it.

#include <cstdint>
#include <string>

#include "terminal/TerminalDocument.h"

namespace vosta {

// Which text a selection's lines count in: screen rows or history lines.
enum class SelectionArea { None, Screen, History };

// What a press selects and a drag then extends by: cells (a drag), the word
// under the pointer (a double click), the whole line (a triple click).
enum class SelectionUnit { Character, Word, Line };

// The cell under the pointer: its line in the area, its column (0 to 79),
// and whether the pointer is over the cell's right half, which makes the
// place between cells where a drag stands the one after it.
struct TextPosition {
    int line = 0;
    int column = 0;
    bool rightHalf = false;
};

// The cells from..to-1 of a line; none when from == to.
struct CellSpan {
    int from = 0;
    int to = 0;
    bool Empty() const { return from >= to; }
};

class Selection {
public:
    explicit Selection(const TerminalDocument& doc) : doc_(doc) {}

    // A press of the button: the anchor. By cells nothing is selected until
    // the pointer moves on to another place between cells; from then on the
    // pressed cell is selected, and the cells up to the pointer's place. A
    // word or a line is selected at once.
    void Start(SelectionArea area, TextPosition at, SelectionUnit unit);
    // The pointer moved while the button is held; a position of another
    // area than the selection's is not taken.
    void ExtendTo(SelectionArea area, TextPosition at);
    void Clear() { area_ = SelectionArea::None; }

    // Nothing selected, also once output has moved the text.
    bool IsEmpty() const;
    SelectionArea Area() const { return IsEmpty() ? SelectionArea::None : area_; }
    // The selected cells of a line of an area.
    CellSpan SpanOn(SelectionArea area, int line) const;
    // The selected text as code page 932 bytes: each line's cells with the
    // blanks at its end dropped, the lines joined by LF. What the grid draws
    // as nothing is a blank in each of its cells: a control byte, a byte that
    // is no character, a lead byte without its trail cell (column 79), and a
    // lead byte with a cell after it that makes no character with it (two
    // blanks). So the text holds only characters of the code page.
    std::string Text() const;

    // The view changes from the live screen to the history: a selection on
    // the screen moves to the history lines that hold its rows (the cursor
    // row is mirrored into the current history line). Cleared when no line
    // of it is left in the history.
    void MoveToHistory();

private:
    // A place between cells: before cell `column` of `line` (column 80 ends the line).
    struct Place {
        int line;
        int column;
        bool operator<(const Place& other) const {
            return line != other.line ? line < other.line : column < other.column;
        }
    };
    const uint8_t* Cells(int line) const;
    int LastLine() const;
    // The selected run: start before end, both widened to whole characters.
    void Range(Place& start, Place& end) const;
    uint32_t ShiftsOf(SelectionArea area) const;

    const TerminalDocument& doc_;
    SelectionArea area_ = SelectionArea::None;
    SelectionUnit unit_ = SelectionUnit::Character;
    TextPosition anchor_;
    TextPosition extent_;
    uint32_t shifts_ = 0;  // the area's counter when the selection was begun
};

// The column where the character covering `column` of a row begins: a lead
// byte and the cell after it are one character, read from column 0 on, as
// the row is drawn; a lead byte in column 79 stands alone.
int CharacterStart(const uint8_t* cells, int column);
// The cells of the word at `column`: the run of characters of its class
// around it (blanks; letters, digits and the marks of names and paths
// "_.-/~"; Japanese, double-byte or half-width; any other mark).
CellSpan WordAt(const uint8_t* cells, int column);

}  // namespace vosta
