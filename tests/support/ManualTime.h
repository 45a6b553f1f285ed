#pragma once
// Time that moves only when a test moves it: a milliseconds clock, the
// timers on it, and a local time of day the test sets. A test makes the next
// due call, or one that comes early.
//
//   ManualClock clock;
//   ManualWallClock wall;
//   ManualTimers timers{clock};
//   LoopbackTerminal t(LoopbackOptions().WithTime(timers, clock, wall));
//   timers.RunNext();   // the clock moves to the first due call, which is made

#include <map>

#include "os/MillisecondClock.h"
#include "os/Timers.h"
#include "os/WallClock.h"

namespace vosta::test {

class ManualClock : public MillisecondClock {
public:
    long long Now() override { return now; }
    long long now = 1'000'000;
};

class ManualWallClock : public WallClock {
public:
    LocalTime Now() override { return time; }
    LocalTime time{2025, 6, 30, 9, 41, 7, 250};
};

class ManualTimers : public Timers {
public:
    explicit ManualTimers(ManualClock& clock) : clock_(clock) {}

    void StartTimer(TimerHandler& handler, int milliseconds) override { due_[&handler] = clock_.now + milliseconds; }
    void StopTimer(TimerHandler& handler) override { due_.erase(&handler); }

    // The clock time the handler's call is due at, or -1 when none is.
    long long DueAt(const TimerHandler& handler) const {
        const auto found = due_.find(const_cast<TimerHandler*>(&handler));
        return found == due_.end() ? -1 : found->second;
    }
    // Milliseconds from now to the handler's call, or -1.
    long long DueIn(const TimerHandler& handler) const {
        const long long at = DueAt(handler);
        return at < 0 ? -1 : at - clock_.now;
    }
    bool AnyDue() const { return !due_.empty(); }

    // Moves the clock to the earliest due call and makes it; false when none is due.
    bool RunNext() {
        if (due_.empty()) return false;
        auto first = due_.begin();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            if (it->second < first->second) first = it;
        }
        TimerHandler* handler = first->first;
        if (first->second > clock_.now) clock_.now = first->second;
        due_.erase(first);
        handler->OnTimer();
        return true;
    }
    // Makes every call due up to the clock time `time`, in order, then moves
    // the clock there.
    void RunUntil(long long time) {
        for (;;) {
            long long first = -1;
            for (const auto& [handler, at] : due_) {
                if (first < 0 || at < first) first = at;
            }
            if (first < 0 || first > time) break;
            RunNext();
        }
        if (clock_.now < time) clock_.now = time;
    }
    // Makes the handler's call now, before it is due (as a timer may come early).
    bool FireEarly(TimerHandler& handler) {
        if (due_.erase(&handler) == 0) return false;
        handler.OnTimer();
        return true;
    }

private:
    ManualClock& clock_;
    std::map<TimerHandler*, long long> due_;
};

}  // namespace vosta::test
