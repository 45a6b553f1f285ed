#pragma once
// The terminal emulation as one unit: the grid, the shared escape collection,
// the receive interpreter and the local text output, wired to a window and
// the message table.

#include "messages/MessageTable.h"
#include "terminal/EscapeSequenceInterpreter.h"
#include "terminal/GridWriter.h"
#include "terminal/LocalTextOutput.h"
#include "terminal/ReceiveInterpreter.h"
#include "terminal/VostaDoc.h"
#include "terminal/WindowServices.h"

namespace vosta {

struct TerminalCore {
    TerminalCore(WindowServices& window, MessageCatalog& catalog)
        : messages(catalog),
          writer(doc, window),
          receiver(doc, writer, escape, messages),
          local(doc, writer, escape) {}

    CVostaDoc doc;
    MessageCatalog& messages;
    EscapeSequenceInterpreter escape;
    GridWriter writer;
    ReceiveInterpreter receiver;
    LocalTextOutput local;
};

}  // namespace vosta
