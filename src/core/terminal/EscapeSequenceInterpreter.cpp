#include "terminal/EscapeSequenceInterpreter.h"

#include <algorithm>
#include <cstring>

#include "text/RuntimeNumbers.h"

namespace vosta {
namespace {

constexpr int kBufferLimit = 16;

int Bound(long long value, int low, int high) { return static_cast<int>(std::clamp<long long>(value, low, high)); }

// The count of a move: 1 for an empty text, else the text's number (0 moves nothing).
long long MoveCount(const char* parameters) { return *parameters == '\0' ? 1 : RuntimeAtoi(parameters); }

// CUP / HVP: row;column counted from 1.
void CursorPosition(TerminalDocument& doc, const char* parameters) {
    int row = 0;
    int column = 0;
    RuntimeScanTwoInts(parameters, row, column);
    row = std::clamp(row, 1, kScreenRows);
    column = std::clamp(column, 1, kColumns);
    doc.cursorRow = row - 1;
    doc.cursorCol = column - 1;
}

// CUU cursor up
void CursorUp(TerminalDocument& doc, const char* parameters) {
    doc.cursorRow = Bound(doc.cursorRow - MoveCount(parameters), 0, kScreenRows - 1);
}

// CUD cursor down
void CursorDown(TerminalDocument& doc, const char* parameters) {
    doc.cursorRow = Bound(doc.cursorRow + MoveCount(parameters), 0, kScreenRows - 1);
}

// CUF cursor forward
void CursorForward(TerminalDocument& doc, const char* parameters) {
    doc.cursorCol = Bound(doc.cursorCol + MoveCount(parameters), 0, kColumns - 1);
}

// CUB cursor backward
void CursorBackward(TerminalDocument& doc, const char* parameters) {
    doc.cursorCol = Bound(doc.cursorCol - MoveCount(parameters), 0, kColumns - 1);
}

// ED erase in display: 0 cursor to end, 1 start to cursor, other whole store and home.
void EraseInDisplay(TerminalDocument& doc, const char* parameters) {
    const int cursorRow = doc.cursorRow;
    const int column = doc.cursorCol;
    const auto blankRows = [&doc](int from, int to) {
        for (int row = from; row < to; ++row) std::memset(doc.ScreenRow(row), ' ', kColumns);
    };
    switch (RuntimeAtoi(parameters)) {
        case 0:
            std::memset(doc.ScreenRow(cursorRow) + column, ' ', kColumns - column);
            blankRows(cursorRow + 1, kScreenRows);
            break;
        case 1:
            blankRows(0, cursorRow);
            std::memset(doc.ScreenRow(cursorRow), ' ', column + 1);
            break;
        default:
            blankRows(0, kScreenRows);
            doc.cursorRow = 0;
            doc.cursorCol = 0;
    }
}

// EL erase in line: 0 cursor to column 79, 1 column 0 to cursor, other whole row.
void EraseInLine(TerminalDocument& doc, const char* parameters) {
    uint8_t* row = doc.ScreenRow(doc.cursorRow);
    const int column = doc.cursorCol;
    switch (RuntimeAtoi(parameters)) {
        case 0:
            std::memset(row + column, ' ', kColumns - column);
            break;
        case 1:
            std::memset(row, ' ', column + 1);
            break;
        default:
            std::memset(row, ' ', kColumns);
    }
}

// SGR select graphic rendition: the grid keeps no attributes.
void SetGraphicRendition(TerminalDocument&, const char*) {}

}  // namespace

constexpr SequenceEntry kSequenceTable[10] = {
    {'H', CursorPosition}, {'f', CursorPosition}, {'A', CursorUp},    {'B', CursorDown},          {'C', CursorForward},
    {'D', CursorBackward}, {'J', EraseInDisplay}, {'K', EraseInLine}, {'m', SetGraphicRendition}, {0xFF, nullptr},
};

// kSequenceTable as a lookup by final byte, so that a byte needs no walk
// through the table to tell whether it ends the sequence.
const std::array<SequenceHandler, 256> EscapeSequenceInterpreter::kHandlerOf = [] {
    std::array<SequenceHandler, 256> handlers{};
    for (const SequenceEntry* row = kSequenceTable; row->finalByte != 0xFF; ++row)
        handlers[row->finalByte] = row->handler;
    return handlers;
}();

void EscapeSequenceInterpreter::Abandon() {
    std::memset(escapeBuffer, 0, sizeof escapeBuffer);
    escapeLength = 0;
}

bool EscapeSequenceInterpreter::EndOrBegin(TerminalDocument& doc, uint8_t b, OutputPairState& pair) {
    if (escapeLength >= kBufferLimit) {  // full: this byte is dropped
        Abandon();
        return false;
    }
    if (escapeLength == 0) {
        if (b != '[') {  // not a control sequence: the byte is swallowed
            Abandon();
            return false;
        }
        escapeBuffer[0] = b;
        escapeLength = 1;
        return true;
    }
    // A final byte: the parameters collected so far, zero-terminated, go to its handler.
    kHandlerOf[b](doc, reinterpret_cast<const char*>(escapeBuffer + 1));
    pair.ForgetPair();
    Abandon();
    return false;
}

}  // namespace vosta
