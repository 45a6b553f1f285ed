#pragma once
// What happens after the operator has confirmed the exit, in this order: the
// main frame writes its placement; the view disconnects (when connected) and
// writes its font and the current host; the document writes language and port.
// Each owner does its own writing; this holds only the order.

namespace vosta {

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
