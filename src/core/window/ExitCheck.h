#pragma once
// The question before the program ends. File > Exit and the window's close
// (close box, system menu, Alt+F4) first probe the controller: an idle one
// answers CR LF with exactly CR, LF, ">"; then the operator confirms.

#include "transfer/ControllerIo.h"
#include "os/SecondsClock.h"
#include "messages/MessageTable.h"

namespace vosta {

inline constexpr int kAppExitCommand = 57665;     // File > Exit
inline constexpr int kCloseSystemCommand = 0xF060;  // the window's close

// A message taken from the queue, as far as the exit check looks at it.
enum class MessageKind { Command, SystemCommand, Other };
struct QueuedMessage {
    MessageKind kind = MessageKind::Other;
    int id = 0;  // the command id, or the system command's code
};

bool IsExitRequest(const QueuedMessage& message);

// Sends CR LF, pauses one second, then reads for one second: 1 when the answer
// up to the first ">" holds exactly three bytes 0x01-0x7F and that ">" comes
// within the second, or when no such byte comes at all; 0 otherwise. The
// bytes read are consumed. Disconnected, nothing is sent and the result is 1.
int ControllerIsIdle(ControllerIo& io, SecondsClock& clock);

// The application's pre-translation after the framework's own (whose result
// is passed in): an exit request is probed and asked about with the text of
// code 30 (idle) or 80 (busy) in a Yes/No box. True drops the message (No).
bool PreTranslateMessage(const QueuedMessage& message, bool frameworkResult, ControllerIo& io, SecondsClock& clock,
                         MessageCatalog& messages);

}  // namespace vosta
