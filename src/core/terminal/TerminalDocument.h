#pragma once
// The document: the character grid of the controller's console, its history,
// the cursor, the cell size and the connected flag. It stores nothing on disk.

#include <cstdint>

namespace vosta {

inline constexpr int kColumns = 80;               // cells per row, one byte each
inline constexpr int kScreenRows = 50;            // rows of the screen store
inline constexpr int kHistoryLines = 200;         // lines of the history store
inline constexpr int kScreenStoreBytes = 4131;    // rows 0..49, then 131 spare bytes
inline constexpr int kHistoryStoreBytes = 16281;  // lines 0..199, then 281 spare bytes

class TerminalDocument {
public:
    TerminalDocument();
    TerminalDocument(const TerminalDocument&) = delete;  // history points into this object
    TerminalDocument& operator=(const TerminalDocument&) = delete;

    // Blanks both stores and sets every field to its initial value.
    void Reset();

    uint8_t* ScreenRow(int row) { return screen + row * kColumns; }
    const uint8_t* ScreenRow(int row) const { return screen + row * kColumns; }
    uint8_t* HistoryLine(int line) { return history + line * kColumns; }
    const uint8_t* HistoryLine(int line) const { return history + line * kColumns; }

    // The history is full: lines 1..199 move up by one line, line 199 is blanked.
    void DropOldestHistoryLine();

    char serialPort[8];
    uint8_t screen[kScreenStoreBytes];
    // The history store: kHistoryStoreBytes bytes from history, lines 0..199
    // and 281 spare blanks. It is a window onto a store twice its size, so that
    // dropping the oldest line moves the window on by one line instead of
    // moving 199 lines; only when the window reaches the end do the lines move
    // back to the front, once every 200 lines.
    uint8_t* history;
    bool connected;
    int cellWidth;
    int cellHeight;
    int cursorCol;
    int cursorRow;
    int visibleRows;

    // The history line the cursor row is mirrored into: the number of completed
    // lines kept, up to 199. It lives beside the grid so that the interpreters
    // and the rendering see one value; the view's window creation resets it.
    int historyLine;

    // How often text moved under places kept in it (a selection, a paste
    // waiting for its echo): the line feeds, the times the screen's rows
    // moved up or were laid out anew, the times the history's lines moved up.
    // Counters only, so that the receive path pays an increment.
    uint32_t lineFeeds;
    uint32_t screenShifts;
    uint32_t historyShifts;

private:
    uint8_t historyStore_[2 * kHistoryLines * kColumns + (kHistoryStoreBytes - kHistoryLines * kColumns)];
};

}  // namespace vosta
