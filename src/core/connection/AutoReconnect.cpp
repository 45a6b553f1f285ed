#include "connection/AutoReconnect.h"

#include "connection/ReconnectTexts.h"

namespace vosta {

AutoReconnect::AutoReconnect(TerminalView& view, Timers& timers, MillisecondClock& clock, LocalTextOutput& local,
                             const MessageCatalog& messages)
    : view_(view), timers_(timers), clock_(clock), local_(local), messages_(messages) {
    view_.AddObserver(*this);
}

AutoReconnect::~AutoReconnect() {
    timers_.StopTimer(*this);
    view_.RemoveObserver(*this);
}

void AutoReconnect::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) Stop();
}

void AutoReconnect::Stop() {
    reconnectedAt_ = -1;
    if (!schedule_.Active()) return;
    timers_.StopTimer(*this);
    schedule_.Stop();
    Changed();
}

void AutoReconnect::OnConnectionLost() {
    // A connection lost inside an attempt of ours (its offer could not be
    // sent) is that attempt's failure, which the attempt itself schedules.
    if (!enabled_ || attempting_) return;
    const long long now = clock_.Now();
    // A connection made again that did not last goes on where its tries had come.
    const bool settled = reconnectedAt_ < 0 || now - reconnectedAt_ >= kSettledConnectionMs;
    schedule_.Begin(now, settled ? 1 : reconnectedAttempt_ + 1);
    reconnectedAt_ = -1;
    timers_.StartTimer(*this, schedule_.WaitMs(now));
    Changed();
}

void AutoReconnect::OnTimer() {
    if (!schedule_.Active()) return;
    const long long now = clock_.Now();
    if (schedule_.WaitMs(now) > 0) {
        timers_.StartTimer(*this, schedule_.WaitMs(now));
        return;
    }
    // The attempt blocks with paint-only waits, as the operator's does; the
    // title says which attempt it is meanwhile.
    attempting_ = true;
    view_.ConnectQuietly();
    attempting_ = false;
    if (view_.OnUpdateDisconnect()) {  // connected, and still so after the offer
        reconnectedAt_ = clock_.Now();
        reconnectedAttempt_ = schedule_.Attempt();
        schedule_.Stop();
        local_.PutLocalText(ReconnectedLine(messages_.currentLanguage, view_.PeerAddress()).c_str());
    } else {
        const long long failedAt = clock_.Now();
        schedule_.Failed(failedAt);
        timers_.StartTimer(*this, schedule_.WaitMs(failedAt));
    }
    Changed();
}

void AutoReconnect::Changed() {
    view_.Window().InvalidateView(false);
    view_.NotifyConnectionState();
}

}  // namespace vosta
