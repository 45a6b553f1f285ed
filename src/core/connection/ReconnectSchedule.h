#pragma once
// When the automatic reconnection tries next: 2 s after the connection was
// lost, then after each failed attempt twice the last pause, up to 30 s.
// Times are a MillisecondClock's.

namespace vosta {

inline constexpr int kFirstReconnectPauseMs = 2000;
inline constexpr int kLongestReconnectPauseMs = 30000;
// A connection made again that ends sooner than this goes on with the
// pauses it had reached, so that a controller that takes the connection and
// drops it at once is not tried every 2 s.
inline constexpr long long kSettledConnectionMs = 30000;

// The pause before attempt n (from 1): 2000, 4000, 8000, 16000, then 30000.
int ReconnectPauseMs(int attempt);

class ReconnectSchedule {
public:
    // The connection was lost at now; the first attempt is number attempt.
    void Begin(long long now, int attempt = 1);
    // The attempt due failed at now: the next one is due after its pause.
    void Failed(long long now);
    void Stop() { active_ = false; }

    bool Active() const { return active_; }
    int Attempt() const { return attempt_; }  // the attempt due, from 1
    long long DueAt() const { return dueAt_; }
    // Milliseconds until the attempt is due; 0 once it is.
    int WaitMs(long long now) const;

private:
    bool active_ = false;
    int attempt_ = 0;
    long long dueAt_ = 0;
};

}  // namespace vosta
