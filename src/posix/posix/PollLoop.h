#pragma once
// A small poll(2) event loop for tests and tools: the read and close
// notifications of watched sockets and the timers' calls, dispatched on the
// calling thread. The Qt front end drives the same handlers through
// QSocketNotifier and QTimer instead.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "os/SocketNotifier.h"
#include "os/Timers.h"

namespace vosta {

class PollLoop : public SocketNotifier, public Timers {
public:
    void Watch(int fd, ReadableHandler& handler) override;
    void SetEnabled(int fd, bool enabled) override;
    void Unwatch(int fd) override;

    void StartTimer(TimerHandler& handler, int milliseconds) override;
    void StopTimer(TimerHandler& handler) override;
    // Milliseconds until the handler's call is due (0 when overdue), or -1
    // when none is.
    long long TimerDueIn(const TimerHandler& handler) const;

    // One round: waits up to timeoutMs (0: not at all), or until the next
    // timer is due, for a watched, enabled descriptor to poll readable; calls
    // the handlers of those that do, then the timers that are due. Returns the
    // number of handlers called.
    int RunOnce(int timeoutMs);

    // Rounds until done() holds or timeoutMs has passed; whether done() held.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);

    // Rounds for the whole of timeoutMs (for "nothing more happens" checks).
    void RunFor(int timeoutMs);

    int WatchCount() const { return static_cast<int>(watches_.size()); }
    bool IsWatched(int fd) const;

private:
    struct Watched {
        int fd;
        ReadableHandler* handler;
        bool enabled;
        uint64_t serial;  // tells a fd watched anew from the one polled
    };
    struct Timer {
        TimerHandler* handler;
        std::chrono::steady_clock::time_point due;
        uint64_t serial;
    };
    Watched* Find(int fd);
    // The descriptors' part of a round.
    int PollOnce(int timeoutMs);
    // Calls the timers due by now, each once.
    void RunDueTimers();

    std::vector<Watched> watches_;
    uint64_t nextSerial_ = 1;
    std::vector<Timer> timers_;
};

}  // namespace vosta
