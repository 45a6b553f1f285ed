#pragma once
// One-shot callbacks the core asks for: the next reconnection attempt, the
// status bar's next update, a paste's next step. The front end's event loop
// delivers them on the user-interface thread (a QTimer in the window, the
// poll loop in tools and tests); nothing is called while no call is due.

namespace vosta {

class TimerHandler {
public:
    virtual ~TimerHandler() = default;
    virtual void OnTimer() = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // handler.OnTimer() once, about milliseconds from now (0: at the next
    // turn of the event loop). Replaces a call still due for the handler.
    virtual void StartTimer(TimerHandler& handler, int milliseconds) = 0;
    // The call still due for the handler is dropped. Safe from inside its
    // OnTimer and when none is due; a handler stops its timer before it goes.
    virtual void StopTimer(TimerHandler& handler) = 0;
};

}  // namespace vosta
