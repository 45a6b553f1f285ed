/*
 * Feeds a text byte by byte to the grid; escape mode and pair state outlive the call, so a
 * sequence cut by the text's end continues in the next.
 */
#include "terminal/LocalTextOutput.h"

#include "text/ControlBytes.h"

namespace vosta {

void LocalTextOutput::PutLocalText(const char* text) {
    writer_.BeginPass();
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
        const uint8_t b = *p;
        if (b == kLf) {
            writer_.LineFeed(localHeldLeadByte);
        } else if (b == kCr) {
            writer_.CarriageReturn(localHeldLeadByte);
        } else if (b == kEsc) {
            localEscapeMode = true;
        } else if (localEscapeMode) {
            if (!escape_.CollectEscapeByte(doc_, b, localHeldLeadByte)) localEscapeMode = false;
        } else if (writer_.PutByte(b, localHeldLeadByte)) {
            // Nests one level only: CR and LF store no byte, so the inner call cannot wrap.
            PutLocalText("\r\n");  // the wrap after column 79
        }
    }
    writer_.RequestRepaint();
}

}  // namespace vosta
