#pragma once
// The terminal emulation as one unit: the grid, the view's scroll state, the
// shared escape collection, the receive interpreter and the local text output,
// wired to a window, the message table, the connection, the transfer protocol
// and the log file.

#include "messages/MessageTable.h"
#include "terminal/EscapeSequenceInterpreter.h"
#include "terminal/GridWriter.h"
#include "terminal/LocalTextOutput.h"
#include "terminal/ReceiveInterpreter.h"
#include "terminal/TerminalDocument.h"
#include "terminal/TerminalLinks.h"
#include "terminal/ViewScroll.h"
#include "terminal/WindowServices.h"

namespace vosta {

struct TerminalCore {
    TerminalCore(WindowServices& window, MessageCatalog& catalog, const TerminalLinks& links)
        : messages(catalog),
          scroll(window),
          writer(doc, scroll, window, links.log),
          receiver(doc, writer, escape, messages, links.connection, links.transfer),
          local(doc, writer, escape) {}

    TerminalDocument doc;
    MessageCatalog& messages;
    ViewScroll scroll;
    EscapeSequenceInterpreter escape;
    GridWriter writer;
    ReceiveInterpreter receiver;
    LocalTextOutput local;
};

}  // namespace vosta
