#pragma once
// View > Status Bar: the line under the grid that says how the connection
// stands, whether the log is on, and how a save or load goes. It follows the
// view's connection, the transfer protocol and the automatic reconnection
// (whose pause before the next attempt it counts down, second by second),
// and how many lines of a paste have gone, and tells the frame what to show,
// only when a text changed. A transfer's
// counters are read from the session's plain fields at most ten times a
// second, so the transfer's own path does nothing for it.

#include "app/VostaTerminal.h"
#include "connection/ConnectionObserver.h"
#include "connection/PasteQueue.h"
#include "os/Timers.h"
#include "transfer/TransferObserver.h"
#include "window/StatusTexts.h"

namespace vosta {

// The frame's status bar as the core uses it. The window does not count it
// in the grid's rows: those come from the view's own height.
class StatusBarDisplay {
public:
    virtual ~StatusBarDisplay() = default;
    virtual void ShowStatusBar(bool /*shown*/) {}
    virtual void SetStatusLine(const StatusLine& /*line*/) {}
};

// How the terminal's connection stands: connected, else reconnecting (the
// automatic tries), else connecting, else not connected.
ConnectionPhase ConnectionPhaseOf(const VostaTerminal& terminal);

class StatusBar : public ConnectionObserver, public TransferObserver, public PasteObserver, public TimerHandler {
public:
    // The least time between two updates of a transfer's figures.
    static constexpr int kUpdateMs = 100;

    // paste: the window's paste, whose lines the bar shows while it runs.
    StatusBar(VostaTerminal& terminal, StatusBarDisplay& display, PasteQueue* paste = nullptr);
    ~StatusBar() override;
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // [Settings] StatusBar: the frame shows the bar or hides it; shown again,
    // it is brought up to date at once.
    bool Shown() const { return shown_; }
    void SetShown(bool shown);

    // Composes the line now and tells the frame when it changed.
    void Update();
    // The same, unless the last update is less than kUpdateMs ago: then the
    // timer makes it when that time is up (the paint's and the log's call).
    void UpdateSoon();

    // The line as the frame was last told it.
    const StatusLine& Line() const { return line_; }

    // ConnectionObserver: at once, since a connection attempt blocks the
    // thread and only the paint of the bar goes on meanwhile.
    void OnConnectionStateChanged() override;
    // TransferObserver: the transfer's clock starts; updates follow.
    void OnTransferStarted() override;
    // The failed mark at once; it stays until the next transfer starts.
    void OnSaveFailed() override;
    // PasteObserver: the lines at most ten times a second, the end at once.
    void OnPasteProgress() override;
    // TimerHandler
    void OnTimer() override;

private:
    StatusLine Compose(long long now) const;
    // The timer's call in milliseconds from now, unless one is due sooner.
    void CallIn(long long now, long long milliseconds);
    // While the reconnection waits for its next attempt, the call when the
    // seconds counted down change.
    void FollowCountdown(long long now);

    VostaTerminal& terminal_;
    StatusBarDisplay& display_;
    PasteQueue* paste_;
    StatusLine line_;
    bool shown_ = true;
    bool connected_ = false;  // as last seen, to tell when a connection was made
    LocalTime connectedSince_;
    long long transferStartMs_ = 0;
    int busyStep_ = 0;
    long long lastUpdateMs_ = -1;  // when the line was last composed, or -1
    long long dueAt_ = -1;         // when the timer's call is due, or -1
};

}  // namespace vosta
