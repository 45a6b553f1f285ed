#pragma once
// Collects the bytes after ESC and runs the cursor and erase sequences
// ESC [ params H f A B C D J K m on the grid. One collection is shared by the
// receive interpreter and the local text output.

#include <cstdint>

#include "terminal/VostaDoc.h"

namespace vosta {

class EscapeSequenceInterpreter {
public:
    // Takes one data byte after ESC. Returns nonzero while the sequence goes
    // on, 0 when it has ended (run, abandoned, or not a control sequence).
    int CollectEscapeByte(CVostaDoc& doc, uint8_t b);

    // "[" at index 0, then up to 15 collected bytes; index 16 is always 0.
    uint8_t EscapeBuffer[17] = {};
    int EscapeLength = 0;  // 0 when no sequence is being collected

private:
    void Abandon();
};

using SequenceHandler = void (*)(CVostaDoc& doc, const char* parameters);

struct SequenceEntry {
    uint8_t finalByte;  // 0xFF ends the table
    SequenceHandler handler;
};

extern const SequenceEntry SequenceTable[10];

}  // namespace vosta
