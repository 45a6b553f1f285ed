/*
 * Holds back an exit request until the operator has confirmed it. PreTranslateMessage lets other
 * messages pass with the framework's result, and for an exit request probes the controller and
 * picks the question from the answer.
 */
#include "window/ExitCheck.h"

namespace vosta {

bool IsExitRequest(const QueuedMessage& message) {
    return (message.kind == MessageKind::Command && message.id == kAppExitCommand) ||
           (message.kind == MessageKind::SystemCommand && message.id == kCloseSystemCommand);
}

int ControllerIsIdle(ControllerIo& io, SecondsClock& clock) {
    io.SendByte('\r');
    io.SendByte('\n');

    // Give the controller a second to answer.
    const long long pauseEnd = clock.Now() + 1;
    while (clock.Now() < pauseEnd) io.PauseBetweenReads();

    const long long deadline = clock.Now() + 1;
    int count = 0;
    bool seen = false;
    int result = 0;
    for (;;) {
        const int value = io.ReceiveByte();  // signed: 0x80 and above are negative
        if (value > 0) {
            ++count;
            seen = true;
        }
        // Time is checked before the byte, so a late ">" gives 0 even as the third byte.
        if (clock.Now() >= deadline) {
            result = 0;
            break;
        }
        if (value == '>') {
            result = count == 3 ? 1 : 0;
            break;
        }
        if (value <= 0) io.PauseBetweenReads();
    }
    // With no byte from 0x01 to 0x7F received, the 0 set at the deadline is overridden: silence
    // counts as idle.
    return seen ? result : 1;
}

bool PreTranslateMessage(const QueuedMessage& message, bool frameworkResult, ControllerIo& io, SecondsClock& clock,
                         MessageCatalog& messages) {
    if (!IsExitRequest(message)) return frameworkResult;
    const MessageCode question = ControllerIsIdle(io, clock) == 1 ? kTextCloseQuestion : kTextAbortQuestion;
    // After a Yes the framework's own result decides whether the message goes on.
    if (messages.ShowMessage(question, BoxStyle::YesNo) == BoxAnswer::No)
        return true;
    return frameworkResult;
}

}  // namespace vosta
