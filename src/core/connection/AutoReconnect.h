#pragma once
// Com > Reconnect Automatically: when the controller closes the connection
// or it breaks (not when the operator ends it), the view tries the same
// address and port again on the schedule of ReconnectSchedule until it is
// connected, the operator connects or disconnects, or the item is turned
// off. An automatic attempt shows no box: a failure only moves the next
// attempt on, and the title and the status bar say which attempt is due.
// The screen keeps its contents; a line says when the connection is back.

#include <string>

#include "connection/ConnectionObserver.h"
#include "connection/ReconnectSchedule.h"
#include "connection/TerminalView.h"
#include "messages/MessageTable.h"
#include "os/MillisecondClock.h"
#include "os/Timers.h"
#include "terminal/LocalTextOutput.h"

namespace vosta {

class AutoReconnect : public ConnectionObserver, public TimerHandler {
public:
    AutoReconnect(TerminalView& view, Timers& timers, MillisecondClock& clock, LocalTextOutput& local,
                  const MessageCatalog& messages);
    ~AutoReconnect() override;
    AutoReconnect(const AutoReconnect&) = delete;
    AutoReconnect& operator=(const AutoReconnect&) = delete;

    // [Settings] AutoReconnect. Turned off, the tries in progress stop.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Tries are going on: an attempt is due or running.
    bool Trying() const { return schedule_.Active(); }
    // The pause before the attempt due goes on: tries are going on and no
    // attempt is running.
    bool Waiting() const { return schedule_.Active() && !attempting_; }
    // The attempt due or running, from 1.
    int Attempt() const { return schedule_.Attempt(); }
    const ReconnectSchedule& Schedule() const { return schedule_; }

    // The operator's own Connect or Disconnect: no more tries.
    void Stop();

    // ConnectionObserver: the controller ended the connection.
    void OnConnectionLost() override;
    // TimerHandler: the attempt is due (or the timer came early: it waits on).
    void OnTimer() override;

private:
    // The title is recomposed at the next paint; the status bar at once.
    void Changed();

    TerminalView& view_;
    Timers& timers_;
    MillisecondClock& clock_;
    LocalTextOutput& local_;
    const MessageCatalog& messages_;
    ReconnectSchedule schedule_;
    bool enabled_ = false;
    bool attempting_ = false;       // an attempt of ours is running
    long long reconnectedAt_ = -1;  // when the last automatic attempt connected, or -1
    int reconnectedAttempt_ = 0;    // and which attempt it was
};

}  // namespace vosta
