#include "window/Exit.h"

#include "text/ControlBytes.h"

namespace vosta {

bool ControllerIsIdle(ControllerIo& io, SecondsClock& clock) {
    io.SendByte(kCr);
    io.SendByte(kLf);

    // Give the controller a second to answer.
    const long long pauseEnd = clock.Now() + 1;
    while (clock.Now() < pauseEnd) io.PauseBetweenReads();

    const long long deadline = clock.Now() + 1;
    int count = 0;
    bool seen = false;
    bool idle = false;
    for (;;) {
        const int value = io.ReceiveByte();  // signed: 0x80 and above are negative
        if (value > 0) {
            ++count;
            seen = true;
        }
        if (clock.Now() >= deadline) {
            idle = false;
            break;
        }
        if (value == '>') {
            idle = count == 3;
            break;
        }
        if (value <= 0) io.PauseBetweenReads();
    }
    return seen ? idle : true;
}

bool AskBeforeExit(ControllerIo& io, SecondsClock& clock, MessageCatalog& messages) {
    const MessageCode question = ControllerIsIdle(io, clock) ? kTextCloseQuestion : kTextAbortQuestion;
    return messages.ShowMessage(question, BoxStyle::YesNo) != BoxAnswer::No;
}

bool TransferUnderway(const VostaTerminal& terminal) {
    const TransferProtocol& transfer = terminal.transfer;
    if (transfer.File().IsOpen()) return true;
    const long long last = transfer.LastPacketMs();
    return terminal.doc.connected && last >= 0 && terminal.platform.steadyClock.Now() - last < kTransferQuietMs;
}

bool AskBeforeExit(VostaTerminal& terminal) {
    if (TransferUnderway(terminal)) {
        return terminal.messages.ShowMessage(kTextAbortQuestion, BoxStyle::YesNo) != BoxAnswer::No;
    }
    return AskBeforeExit(terminal.view, terminal.platform.clock, terminal.messages);
}

void RunExitSequence(ExitParticipants& participants) {
    participants.WriteWindowPlacement();
    // The connection ends before any setting of the view is written.
    if (participants.IsConnected()) participants.DisconnectAndRedraw();
    participants.WriteFont();
    participants.WriteCurrentHost();
    participants.WriteLanguageAndPort();
}

}  // namespace vosta
