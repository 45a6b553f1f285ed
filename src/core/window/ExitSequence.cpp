#include "window/ExitSequence.h"

namespace vosta {

void RunExitSequence(ExitParticipants& participants) {
    participants.WriteWindowPlacement();
    // The connection ends before any setting of the view is written.
    if (participants.IsConnected()) participants.DisconnectAndRedraw();
    participants.WriteFont();
    participants.WriteCurrentHost();
    participants.WriteLanguageAndPort();
}

}  // namespace vosta
