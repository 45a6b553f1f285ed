/*
 * Computes the capped, doubling pause and keeps the time the next attempt is due, from clock
 * values the caller passes in.
 */
#include "connection/ReconnectSchedule.h"

#include <algorithm>

namespace vosta {

int ReconnectPauseMs(int attempt) {
    long long pause = kFirstReconnectPauseMs;
    // Stopping at the limit keeps the doubling from overflowing; attempt 5 reaches 32000 and is
    // cut to 30000.
    for (int n = 1; n < attempt && pause < kLongestReconnectPauseMs; ++n) pause *= 2;
    return static_cast<int>(std::min<long long>(pause, kLongestReconnectPauseMs));
}

void ReconnectSchedule::Begin(long long now, int attempt) {
    active_ = true;
    attempt_ = std::max(1, attempt);
    dueAt_ = now + ReconnectPauseMs(attempt_);
}

void ReconnectSchedule::Failed(long long now) {
    if (!active_) return;
    ++attempt_;
    dueAt_ = now + ReconnectPauseMs(attempt_);
}

int ReconnectSchedule::WaitMs(long long now) const {
    // An overdue attempt gives 0, not a negative wait.
    return static_cast<int>(std::clamp<long long>(dueAt_ - now, 0, kLongestReconnectPauseMs));
}

}  // namespace vosta
