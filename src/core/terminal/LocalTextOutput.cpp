#include "terminal/LocalTextOutput.h"

namespace vosta {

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
            if (!escape_.CollectEscapeByte(doc_, b, LocalHeldLeadByte)) LocalEscapeMode = 0;
        } else if (writer_.PutByte(b, LocalHeldLeadByte)) {
            PutLocalText("\r\n");  // the wrap after column 79
        }
    }
    writer_.RequestRepaint();
}

}  // namespace vosta
