/*
 * Connects the view to a listening peer and waits for its first three bytes.
 */
#include "support/ScriptedPeerView.h"

namespace vosta::test {

bool ScriptedPeerView::Connect() {
    if (!peer.IsListening()) return false;
    view.ConnectToHost("127.0.0.1", peer.Port());
    return doc.connected && peer.WaitUntilReceived(3);
}

}  // namespace vosta::test
