/*
 * Probes the controllers with CR LF, turns their answers into one of two Yes/No questions, and
 * runs the confirmed exit in a fixed order. The terminal overloads of AskBeforeExit look for a
 * transfer first and go on to ControllersAreIdle when there is none; the single-controller forms
 * pass a list of one into the same probe. A probe consumes the bytes it reads, so it must not run
 * while a transfer is waiting for them.
 */
#include "window/Exit.h"

#include <vector>

#include "text/ControlBytes.h"

namespace vosta {

bool ControllerIsIdle(ControllerIo& io, SecondsClock& clock) {
    ControllerIo* const controllers[] = {&io};
    return ControllersAreIdle(controllers, clock, [&io] { io.PauseBetweenReads(); });
}

bool ControllersAreIdle(std::span<ControllerIo* const> controllers, SecondsClock& clock,
                        const std::function<void()>& pauseBetweenReads) {
    for (ControllerIo* io : controllers) {
        io->SendByte(kCr);
        io->SendByte(kLf);
    }

    // Give the controllers a second to answer.
    const long long pauseEnd = clock.Now() + 1;
    while (clock.Now() < pauseEnd) pauseBetweenReads();

    struct Answer {
        int count = 0;
        bool seen = false;
        bool idle = false;
        bool decided = false;
    };
    // One answer per controller, at the same index; a decided one is not read again, so whatever
    // follows its first ">" stays unread.
    std::vector<Answer> answers(controllers.size());
    const long long deadline = clock.Now() + 1;
    for (size_t undecided = controllers.size(); undecided > 0;) {
        bool anyByte = false;
        for (size_t i = 0; i < controllers.size(); ++i) {
            Answer& answer = answers[i];
            if (answer.decided) continue;
            const int value = controllers[i]->ReceiveByte();  // signed: 0x80 and above are negative
            if (value > 0) {
                ++answer.count;
                answer.seen = true;
                anyByte = true;
            }
            // The deadline is tested before the byte, so a ">" read once the second is over still
            // counts as busy.
            if (clock.Now() >= deadline) {
                answer.idle = false;
            } else if (value == '>') {
                // CR, LF, ">" makes 3 and is idle; a lone ">" makes 1 and an answer with a further
                // line more than 3, both busy.
                answer.idle = answer.count == 3;
            } else {
                continue;
            }
            answer.decided = true;
            --undecided;
        }
        // Pausing just after a round without a byte lets a longer answer be drained without delay.
        if (undecided > 0 && !anyByte) pauseBetweenReads();
    }
    for (const Answer& answer : answers) {
        // A silent controller also ends undecided at the deadline with idle false; seen keeps it
        // from blocking a plain close.
        if (answer.seen && !answer.idle) return false;
    }
    return true;
}

bool AskBeforeExit(ControllerIo& io, SecondsClock& clock, MessageCatalog& messages) {
    const MessageCode question = ControllerIsIdle(io, clock) ? kTextCloseQuestion : kTextAbortQuestion;
    return messages.ShowMessage(question, BoxStyle::YesNo) != BoxAnswer::No;
}

bool TransferUnderway(const VostaTerminal& terminal) {
    const TransferProtocol& transfer = terminal.transfer;
    // An open file counts even when the connection is down.
    if (transfer.File().IsOpen()) return true;
    // A negative time means no packet to measure from. With the last packet 4999 ms ago the
    // transfer still counts as underway, at 5000 ms no longer.
    const long long last = transfer.LastPacketMs();
    return terminal.doc.connected && last >= 0 && terminal.platform.steadyClock.Now() - last < kTransferQuietMs;
}

bool AskBeforeExit(VostaTerminal& terminal) {
    VostaTerminal* const alone[] = {&terminal};
    return AskBeforeExit(alone, terminal, terminal.platform.pause);
}

bool AskBeforeExit(std::span<VostaTerminal* const> terminals, VostaTerminal& asking, Pause& pause) {
    std::vector<ControllerIo*> probed;
    for (VostaTerminal* terminal : terminals) {
        // All terminals are checked before the first byte is sent, so a transfer in the last one
        // still keeps the others from being probed.
        if (TransferUnderway(*terminal)) {
            return asking.messages.ShowMessage(kTextAbortQuestion, BoxStyle::YesNo) != BoxAnswer::No;
        }
        if (terminal->doc.connected) probed.push_back(&terminal->view);
    }
    if (probed.empty()) probed.push_back(&asking.view);
    const bool idle = ControllersAreIdle(probed, asking.platform.clock, [&pause] { pause.Sleep(1); });
    return asking.messages.ShowMessage(idle ? kTextCloseQuestion : kTextAbortQuestion, BoxStyle::YesNo) !=
           BoxAnswer::No;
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
