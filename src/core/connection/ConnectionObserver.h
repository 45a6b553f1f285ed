#pragma once
// What the terminal view tells those who follow its connection: the status
// bar, the automatic reconnection and the paste.

namespace vosta {

class ConnectionObserver {
public:
    virtual ~ConnectionObserver() = default;
    // An attempt began or ended, the connection was made or ended, or the
    // automatic reconnection's tries changed.
    virtual void OnConnectionStateChanged() {}
    // The controller closed the connection or it broke: the operator did not
    // end it. The closing lines are written and the view is disconnected.
    virtual void OnConnectionLost() {}
    // A receive pass has interpreted what the controller sent (and no box
    // of the pass is open): the moment to act on the controller's answer.
    virtual void OnReceivePassEnded() {}
};

}  // namespace vosta
