#pragma once
// The document: the character grid of the controller's console, its history,
// the cursor, the cell size and the connected flag. It stores nothing on disk.

#include <cstdint>

namespace vosta {

inline constexpr int kColumns = 80;        // cells per row, one byte each
inline constexpr int kScreenRows = 50;     // rows of the screen store
inline constexpr int kHistoryLines = 200;  // lines of the history store
inline constexpr int kScreenStoreBytes = 4131;    // rows 0..49, then 131 spare bytes
inline constexpr int kHistoryStoreBytes = 16281;  // lines 0..199, then 281 spare bytes

class CVostaDoc {
public:
    CVostaDoc();
    CVostaDoc(const CVostaDoc&) = delete;  // m_History points into this object
    CVostaDoc& operator=(const CVostaDoc&) = delete;

    // Blanks both stores and sets every field to its initial value.
    void Reset();

    uint8_t* ScreenRow(int row) { return m_Screen + row * kColumns; }
    const uint8_t* ScreenRow(int row) const { return m_Screen + row * kColumns; }
    uint8_t* HistoryLine(int line) { return m_History + line * kColumns; }
    const uint8_t* HistoryLine(int line) const { return m_History + line * kColumns; }

    // The history is full: lines 1..199 move up by one line, line 199 is blanked.
    void DropOldestHistoryLine();

    char m_szPort[8];
    uint8_t m_Screen[kScreenStoreBytes];
    // The history store: kHistoryStoreBytes bytes from m_History, lines 0..199
    // and 281 spare blanks. It is a window onto a store twice its size, so that
    // dropping the oldest line moves the window on by one line instead of
    // moving 199 lines; only when the window reaches the end do the lines move
    // back to the front, once every 200 lines.
    uint8_t* m_History;
    int m_bConnected;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nCursorCol;
    int m_nCursorRow;
    int m_nRows;
    int m_nScrollCol;

    // The two history fields of the view's terminal state. They live beside the
    // grid so that the interpreters and the rendering see one value each; the
    // view's window creation resets them.
    int m_nHistoryLine;
    int m_bShowHistory;

private:
    uint8_t historyStore_[2 * kHistoryLines * kColumns + (kHistoryStoreBytes - kHistoryLines * kColumns)];
};

}  // namespace vosta
