#pragma once
// Shows a text of the terminal's own in the grid as if the controller had sent
// it: the same storing, wrapping and line completion as received text, but no
// Telnet, no transfer packets, and only LF, CR and ESC act.

#include <cstdint>

#include "terminal/EscapeSequenceInterpreter.h"
#include "terminal/GridWriter.h"
#include "terminal/TerminalDocument.h"

namespace vosta {

class LocalTextOutput {
public:
    LocalTextOutput(TerminalDocument& doc, GridWriter& writer, EscapeSequenceInterpreter& escape)
        : doc_(doc), writer_(writer), escape_(escape) {}

    // The text ends at its first zero byte (code page 932).
    void PutLocalText(const char* text);

    bool localEscapeMode = false;
    OutputPairState localHeldLeadByte;

private:
    TerminalDocument& doc_;
    GridWriter& writer_;
    EscapeSequenceInterpreter& escape_;
};

}  // namespace vosta
