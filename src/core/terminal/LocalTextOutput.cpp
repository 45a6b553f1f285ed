#include "terminal/LocalTextOutput.h"

namespace vosta {
namespace {

// The length of an escape collection that is full: the next byte abandons it.
constexpr int kFullEscapeLength = static_cast<int>(sizeof EscapeSequenceInterpreter::EscapeBuffer) - 1;

}  // namespace

void LocalTextOutput::PutLocalText(const char* text) {
    writer_.BeginPass();
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
        const uint8_t b = *p;
        if (b == '\n') {
            writer_.LineFeed(LocalHeldLeadByte);
        } else if (b == '\r') {
            writer_.CarriageReturn(LocalHeldLeadByte);
        } else if (b == 27) {
            LocalEscapeMode = 1;
        } else if (LocalEscapeMode) {
            const int collected = escape_.EscapeLength;  // collecting and not full: b may run the sequence
            if (escape_.CollectEscapeByte(doc_, b) == 0) {
                LocalEscapeMode = 0;
                // Only a sequence that ran ends the pair in progress; an abandoned one moved nothing.
                if (collected != 0 && collected < kFullEscapeLength) LocalHeldLeadByte.ForgetPair();
            }
        } else if (writer_.PutByte(b, LocalHeldLeadByte)) {
            PutLocalText("\r\n");  // the wrap after column 79
        }
    }
    writer_.RequestRepaint();
}

}  // namespace vosta
