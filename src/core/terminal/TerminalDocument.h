#pragma once
// The document: the character grid of the controller's console, its history,
// the cursor, the cell size and the connected flag. It stores nothing on disk.
//
// The screen and the history are rings: a line feed turns the screen's ring
// of visible rows by one row and the history's ring by one line instead of
// moving the rows and lines themselves. So row r and line l are found through
// ScreenRow and HistoryLine only; where their bytes lie in memory is no
// business of any reader.

#include <cstdint>
#include <vector>

namespace vosta {

inline constexpr int kColumns = 80;                   // cells per row, one byte each
inline constexpr int kScreenRows = 50;                // rows of the screen store
inline constexpr int kDefaultHistoryLines = 200;      // lines of the history store unless set
inline constexpr int kMinimumHistoryLines = 1;        // "HistoryLines" from 1 ...
inline constexpr int kMaximumHistoryLines = 100'000;  // ... to 100,000 (8 MB of lines)

class TerminalDocument {
public:
    // historyLines: the lines of the history store, kMinimumHistoryLines to
    // kMaximumHistoryLines (a value outside is brought inside).
    explicit TerminalDocument(int historyLines = kDefaultHistoryLines);
    TerminalDocument(const TerminalDocument&) = delete;
    TerminalDocument& operator=(const TerminalDocument&) = delete;

    // Blanks both stores and sets every field to its initial value; the
    // history keeps its number of lines.
    void Reset();

    // Row 0..49 of the screen.
    uint8_t* ScreenRow(int row) { return screen_ + ScreenOffset(row); }
    const uint8_t* ScreenRow(int row) const { return screen_ + ScreenOffset(row); }
    // Line 0..HistoryLines() - 1 of the history, the oldest first.
    uint8_t* HistoryLine(int line) { return history_.data() + HistoryOffset(line); }
    const uint8_t* HistoryLine(int line) const { return history_.data() + HistoryOffset(line); }
    int HistoryLines() const { return historyLines_; }

    // Rows 1..rows - 1 become rows 0..rows - 2 and row rows - 1 is blank; the
    // rows from rows on stay where they are. Nothing moves but one row's blanks
    // (and the rows once after the number of visible rows changed).
    void ScrollScreenUp(int rows);

    // The history is full: lines 1..last become lines 0..last - 1 and the last
    // line is blank. Only the one line is blanked.
    void DropOldestHistoryLine();

    // A history of lines lines (brought inside 1..100,000), keeping the newest
    // lines it can hold: when the cursor's line (historyLine) is past its
    // end, the oldest lines are dropped and historyLine comes down with them.
    // Allocates the new store: for the operator's setting, never on the
    // receive path. Returns the number of lines dropped.
    int SetHistoryLines(int lines);

    char serialPort[8];
    bool connected;
    int cellWidth;
    int cellHeight;
    int cursorCol;
    int cursorRow;
    int visibleRows;

    // The history line the cursor row is mirrored into: the number of completed
    // lines kept, up to HistoryLines() - 1. It lives beside the grid so that the
    // interpreters and the rendering see one value; the view's window creation
    // resets it.
    int historyLine;

    // How often text moved under places kept in it (a selection, a paste
    // waiting for its echo): the line feeds, the times the screen's rows
    // moved up or were laid out anew, the times the history's lines moved up.
    // Counters only, so that the receive path pays an increment.
    uint32_t lineFeeds;
    uint32_t screenShifts;
    uint32_t historyShifts;

private:
    int ScreenOffset(int row) const {
        if (row >= ringRows_) return row * kColumns;
        const int at = row + screenTop_;
        return (at >= ringRows_ ? at - ringRows_ : at) * kColumns;
    }
    int HistoryOffset(int line) const {
        const int at = line + historyHead_;
        return (at >= historyLines_ ? at - historyLines_ : at) * kColumns;
    }
    // The rows back in order: row r at r * kColumns again.
    void StraightenScreen();

    uint8_t screen_[kScreenRows * kColumns];
    // Rows 0..ringRows_ - 1 turn: row r lies in slot (screenTop_ + r) mod
    // ringRows_. ringRows_ follows the visible rows at the first scroll after
    // they changed.
    int ringRows_;
    int screenTop_;
    // Line l lies in slot (historyHead_ + l) mod historyLines_.
    std::vector<uint8_t> history_;
    int historyLines_;
    int historyHead_;
};

}  // namespace vosta
