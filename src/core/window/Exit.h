#pragma once
// The program's end. File > Exit and the window's close (close box, Alt+F4)
// first probe the controller: an idle one answers CR LF with exactly CR, LF,
// ">"; then the operator confirms. During a transfer nothing is probed: the
// controller is busy, and what it sends is the transfer's. After a Yes each
// owner writes its settings, in a fixed order.

#include <functional>
#include <span>

#include "app/VostaTerminal.h"
#include "messages/MessageTable.h"
#include "os/SecondsClock.h"
#include "transfer/ControllerIo.h"

namespace vosta {

// Sends CR LF, pauses one second, then reads for one second: true when the
// answer up to the first ">" holds exactly three bytes 0x01-0x7F and that ">"
// comes within the second, or when no such byte comes at all; false
// otherwise. The bytes read are consumed. Disconnected, nothing is sent and
// the answer is true.
bool ControllerIsIdle(ControllerIo& io, SecondsClock& clock);

// The same probe of several controllers at once, so that it takes one
// probe's time however many there are: CR LF to each, one pause of a
// second, then one second in which each is read until its first ">"; true
// when every one of them is idle as above. pauseBetweenReads gives the
// processor away while nothing comes.
bool ControllersAreIdle(std::span<ControllerIo* const> controllers, SecondsClock& clock,
                        const std::function<void()>& pauseBetweenReads);

// The probe, then the question in a Yes/No box: the text of code 30 for an
// idle controller, 80 for a busy one. True when the operator said Yes.
bool AskBeforeExit(ControllerIo& io, SecondsClock& clock, MessageCatalog& messages);

// How long after the last transfer packet the transfers may still be going
// on: a controller that saves several files opens the next right after.
inline constexpr long long kTransferQuietMs = 5000;

// While a transfer file is open, or while connected and less than
// kTransferQuietMs after the last packet (on the steady clock).
bool TransferUnderway(const VostaTerminal& terminal);

// The exit question as File > Exit and the window's close ask it. While a
// transfer is underway: the text of code 80 at once, without the probe, so
// that the exit neither sends nor reads anything and the transfer goes on
// byte for byte while the box is up; otherwise the probe and its question.
// True when the operator said Yes: the exit then ends the connection as it
// always does.
bool AskBeforeExit(VostaTerminal& terminal);

// The exit question of a window of several terminals, asked in the language
// of `asking` (the one shown): code 80 at once when any of them has a
// transfer underway; otherwise the connected ones are probed together (the
// one shown alone when none is connected, as a single terminal is), and the
// question is code 30 when all are idle, else code 80.
bool AskBeforeExit(std::span<VostaTerminal* const> terminals, VostaTerminal& asking, Pause& pause);

// What happens after the operator has confirmed the exit, in this order: the
// main frame writes its placement; the view disconnects (when connected) and
// writes its font and the current host; the document writes language and port.
// Each owner does its own writing; this holds only the order.
class ExitParticipants {
public:
    virtual ~ExitParticipants() = default;
    // The main frame's close: "WindowPos".
    virtual void WriteWindowPlacement() = 0;
    // The view's destruction.
    virtual bool IsConnected() const = 0;
    virtual void DisconnectAndRedraw() = 0;
    virtual void WriteFont() = 0;         // section "Font"
    virtual void WriteCurrentHost() = 0;  // "IPAddress", "IPName", "PortNo"
    // The document's destruction: "Language", "Port".
    virtual void WriteLanguageAndPort() = 0;
};

void RunExitSequence(ExitParticipants& participants);

}  // namespace vosta
