#pragma once
// Collects the bytes after ESC and runs the cursor and erase sequences
// ESC [ params H f A B C D J K m on the grid. One collection is shared by the
// receive interpreter and the local text output.

#include <array>
#include <cstdint>

#include "terminal/GridWriter.h"
#include "terminal/TerminalDocument.h"

namespace vosta {

using SequenceHandler = void (*)(TerminalDocument& doc, const char* parameters);

struct SequenceEntry {
    uint8_t finalByte;  // 0xFF ends the table
    SequenceHandler handler;
};

extern const SequenceEntry kSequenceTable[10];

class EscapeSequenceInterpreter {
public:
    // Takes one data byte after ESC for the output whose pair state is pair.
    // True while the sequence goes on; false once it has ended, either run
    // (its cursor movement ends the pair in progress) or abandoned (not a
    // control sequence, or too long: nothing moved and the pair stays). A
    // parameter byte is only stored, here; the first byte, a final byte and
    // a full collection go out of line.
    bool CollectEscapeByte(TerminalDocument& doc, uint8_t b, OutputPairState& pair) {
        if (escapeLength == 0 || escapeLength >= kBufferLimit || kHandlerOf[b] != nullptr)
            return EndOrBegin(doc, b, pair);
        escapeBuffer[escapeLength++] = b;
        return true;
    }

    // "[" at index 0, then up to 15 collected bytes; index 16 is always 0.
    uint8_t escapeBuffer[17] = {};
    int escapeLength = 0;  // 0 when no sequence is being collected

private:
    static constexpr int kBufferLimit = 16;
    // The handler of each final byte of kSequenceTable; null for every other byte.
    static const std::array<SequenceHandler, 256> kHandlerOf;

    bool EndOrBegin(TerminalDocument& doc, uint8_t b, OutputPairState& pair);
    void Abandon();
};

}  // namespace vosta
