#pragma once
// Collects the bytes after ESC and runs the cursor and erase sequences
// ESC [ params H f A B C D J K m on the grid. One collection is shared by the
// receive interpreter and the local text output.

#include <array>
#include <cstdint>

#include "terminal/VostaDoc.h"

namespace vosta {

using SequenceHandler = void (*)(CVostaDoc& doc, const char* parameters);

struct SequenceEntry {
    uint8_t finalByte;  // 0xFF ends the table
    SequenceHandler handler;
};

extern const SequenceEntry SequenceTable[10];

// What one byte after ESC did to the sequence.
enum class EscapeStep {
    Continues,  // collected; the sequence goes on
    Ran,        // it was the final byte: the sequence ran
    Abandoned,  // not a control sequence, or one too long: the byte is dropped
};

class EscapeSequenceInterpreter {
public:
    // Takes one data byte after ESC. A parameter byte is only stored, here;
    // the first byte, a final byte and a full collection go out of line.
    EscapeStep CollectEscapeByte(CVostaDoc& doc, uint8_t b) {
        if (EscapeLength == 0 || EscapeLength >= kBufferLimit || HandlerOf[b] != nullptr) return EndOrBegin(doc, b);
        EscapeBuffer[EscapeLength++] = b;
        return EscapeStep::Continues;
    }

    // "[" at index 0, then up to 15 collected bytes; index 16 is always 0.
    uint8_t EscapeBuffer[17] = {};
    int EscapeLength = 0;  // 0 when no sequence is being collected

private:
    static constexpr int kBufferLimit = 16;
    // The handler of each final byte of SequenceTable; null for every other byte.
    static const std::array<SequenceHandler, 256> HandlerOf;

    EscapeStep EndOrBegin(CVostaDoc& doc, uint8_t b);
    void Abandon();
};

}  // namespace vosta
