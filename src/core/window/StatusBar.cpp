/*
 * Gathers connection, log, transfer and paste state into one StatusLine and hands it to the
 * display when it differs from the last one. Events call Update at once or UpdateSoon, which
 * spaces frequent calls by kUpdateMs; OnTimer makes the postponed updates, turns the busy mark and
 * follows an open transfer. One timer serves the postponed updates, the transfer and the
 * reconnection countdown, and dueAt_ records the earliest call wanted, so the two must change
 * together while the bar is in use.
 */
#include "window/StatusBar.h"

namespace vosta {

// The order of the tests decides: when both Trying() and Connecting() hold, the phase is
// Reconnecting.
ConnectionPhase ConnectionPhaseOf(const VostaTerminal& terminal) {
    if (terminal.doc.connected) return ConnectionPhase::Connected;
    if (terminal.reconnect.Trying()) return ConnectionPhase::Reconnecting;
    if (terminal.view.Connecting()) return ConnectionPhase::Connecting;
    return ConnectionPhase::NotConnected;
}

StatusBar::StatusBar(VostaTerminal& terminal, StatusBarDisplay& display, PasteQueue* paste)
    : terminal_(terminal), display_(display), paste_(paste) {
    terminal_.view.AddObserver(*this);
    terminal_.transfer.SetObserver(this);
    if (paste_) paste_->SetObserver(this);
}

// Withdraws the constructor's registrations and stops the timer, so that none of them calls a
// destroyed bar. The terminal, and the paste queue if one was given, must outlive the bar.
StatusBar::~StatusBar() {
    if (paste_) paste_->SetObserver(nullptr);
    terminal_.platform.timers.StopTimer(*this);
    terminal_.transfer.SetObserver(nullptr);
    terminal_.view.RemoveObserver(*this);
}

void StatusBar::SetShown(bool shown) {
    shown_ = shown;
    display_.ShowStatusBar(shown_);
    if (shown_) {
        Update();
    } else {
        terminal_.platform.timers.StopTimer(*this);
        // A leftover due time would make CallIn take the stopped call as still coming and start no
        // timer after the bar is shown again.
        dueAt_ = -1;
    }
}

StatusLine StatusBar::Compose(long long now) const {
    const VostaTerminal& t = terminal_;
    const Language language = t.messages.currentLanguage;
    StatusLine line;

    ConnectionStatus connection;
    connection.address = t.view.PeerAddress();
    connection.phase = ConnectionPhaseOf(t);
    if (connection.phase == ConnectionPhase::Connected) {
        connection.name = t.view.hostName;
        connection.since = connectedSince_;
    } else if (connection.phase == ConnectionPhase::Reconnecting) {
        connection.attempt = t.reconnect.Attempt();
        // Outside the pause the seconds stay 0, which makes the text leave out the countdown.
        if (t.reconnect.Waiting()) connection.secondsToAttempt = CountdownSeconds(t.reconnect.Schedule().WaitMs(now));
    }
    line.connection = ConnectionStatusText(language, connection);
    line.logging = LoggingStatusText(language, t.log.IsOpen(), t.log.NameText());

    const TransferSession& session = t.transfer.Session();
    // An open file comes before the failed flag, so a new transfer's figures hide the mark of an
    // earlier failure.
    if (t.transfer.File().IsOpen()) {
        TransferStatus transfer;
        transfer.direction = session.direction;
        transfer.name = session.progress.name;
        transfer.bytes = session.progress.bytes;
        transfer.size = session.progress.size;
        transfer.elapsedMs = now - transferStartMs_;
        transfer.busyStep = busyStep_;
        line.transfer = TransferStatusText(language, transfer);
        line.percent = TransferPercent(transfer);
    } else if (session.progress.failed) {
        // Until the next transfer starts.
        line.transfer = FailedSaveStatusText(language, session.progress.name, session.progress.bytes);
    }
    if (paste_ && paste_->Pending()) line.paste = PasteStatusText(language, paste_->LinesSent(), paste_->Lines());
    return line;
}

void StatusBar::Update() {
    if (!shown_) return;
    const long long now = terminal_.platform.steadyClock.Now();
    lastUpdateMs_ = now;
    // Runs before the comparison below, so that an unchanged line still gets its next countdown
    // call.
    FollowCountdown(now);
    StatusLine line = Compose(now);
    if (line == line_) return;
    line_ = std::move(line);
    display_.SetStatusLine(line_);
}

void StatusBar::UpdateSoon() {
    if (!shown_) return;
    const long long now = terminal_.platform.steadyClock.Now();
    // With no update made yet, the gap counts as a full kUpdateMs and the update is made at once.
    // With the last one 30 ms ago, the timer is asked for 70 ms from now.
    const long long since = lastUpdateMs_ < 0 ? kUpdateMs : now - lastUpdateMs_;
    if (dueAt_ >= 0 && dueAt_ <= now + kUpdateMs - since) return;  // an update comes soon enough
    if (since >= kUpdateMs) {
        Update();
        return;
    }
    CallIn(now, kUpdateMs - since);
}

void StatusBar::CallIn(long long now, long long milliseconds) {
    // A call due no later than the one asked for is enough; a sooner request moves dueAt_ forward
    // and starts the timer again.
    if (dueAt_ >= 0 && dueAt_ <= now + milliseconds) return;
    dueAt_ = now + milliseconds;
    terminal_.platform.timers.StartTimer(*this, static_cast<int>(milliseconds));
}

void StatusBar::FollowCountdown(long long now) {
    // The next update when the figure goes down a second. Only while the
    // pause before an attempt goes on: connected, the bar wakes nothing.
    const AutoReconnect& reconnect = terminal_.reconnect;
    if (!reconnect.Waiting()) return;
    const int wait = reconnect.Schedule().WaitMs(now);
    const int seconds = CountdownSeconds(wait);
    // With 2,300 ms left the figure is 3, and the call comes in 2300 - 2000 = 300 ms, when 2,000
    // ms are left and the figure becomes 2.
    if (seconds > 0) CallIn(now, wait - (seconds - 1) * 1000LL);
}

void StatusBar::OnConnectionStateChanged() {
    const bool connected = terminal_.doc.connected;
    // Taken on the change to connected alone, so a repeated notice during one connection keeps the
    // time. The text shows a time of day, hence the wall clock; intervals use the steady clock.
    if (connected && !connected_) connectedSince_ = terminal_.platform.wallClock.Now();
    connected_ = connected;
    Update();
}

void StatusBar::OnTransferStarted() {
    transferStartMs_ = terminal_.platform.steadyClock.Now();
    busyStep_ = 0;
    Update();
    // The first timer call for this transfer; OnTimer asks for the following ones.
    if (shown_) CallIn(transferStartMs_, kUpdateMs);
}

void StatusBar::OnSaveFailed() { Update(); }

void StatusBar::OnPasteProgress() {
    if (paste_ && paste_->Pending()) {
        UpdateSoon();
    } else {
        Update();
    }
}

void StatusBar::OnTimer() {
    // Cleared first, because a due time already past would make CallIn return early and no further
    // call would be started.
    dueAt_ = -1;
    // The mark turns on timer calls, not in Update, so updates from other events leave it where it
    // is.
    ++busyStep_;
    Update();
    // A transfer is followed until its file closes.
    if (shown_ && terminal_.transfer.File().IsOpen()) CallIn(lastUpdateMs_, kUpdateMs);
}

}  // namespace vosta
