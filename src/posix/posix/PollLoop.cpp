#include "posix/PollLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace vosta {

PollLoop::Watched* PollLoop::Find(int fd) {
    for (Watched& w : watches_) {
        if (w.fd == fd) return &w;
    }
    return nullptr;
}

bool PollLoop::IsWatched(int fd) const {
    return std::any_of(watches_.begin(), watches_.end(), [fd](const Watched& w) { return w.fd == fd; });
}

void PollLoop::Watch(int fd, ReadableHandler& handler) {
    if (fd < 0) return;
    if (Watched* w = Find(fd)) {
        *w = {fd, &handler, true, nextSerial_++};
        return;
    }
    watches_.push_back({fd, &handler, true, nextSerial_++});
}

void PollLoop::SetEnabled(int fd, bool enabled) {
    if (Watched* w = Find(fd)) w->enabled = enabled;
}

void PollLoop::Unwatch(int fd) {
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [fd](const Watched& w) { return w.fd == fd; }),
                   watches_.end());
}

void PollLoop::StartTimer(TimerHandler& handler, int milliseconds) {
    StopTimer(handler);
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    timers_.push_back({&handler, due, nextSerial_++});
}

void PollLoop::StopTimer(TimerHandler& handler) {
    const auto isHandlers = [&handler](const Timer& t) { return t.handler == &handler; };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), isHandlers), timers_.end());
}

long long PollLoop::TimerDueIn(const TimerHandler& handler) const {
    for (const Timer& t : timers_) {
        if (t.handler != &handler) continue;
        const auto left = t.due - std::chrono::steady_clock::now();
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    }
    return -1;
}

void PollLoop::RunDueTimers() {
    // A call may start or stop any timer, its own included; one started
    // during this pass (a later serial) waits for the next round.
    const auto now = std::chrono::steady_clock::now();
    const uint64_t lastSerial = nextSerial_;
    for (;;) {
        const auto it = std::find_if(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return t.due <= now && t.serial < lastSerial; });
        if (it == timers_.end()) return;
        TimerHandler* handler = it->handler;
        timers_.erase(it);
        handler->OnTimer();
    }
}

int PollLoop::RunOnce(int timeoutMs) {
    if (!timers_.empty()) {
        // The wait ends when the next timer is due.
        auto next = timers_.front().due;
        for (const Timer& t : timers_) next = std::min(next, t.due);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        const long long untilDue = std::max<long long>(0, left.count());
        if (timeoutMs < 0 || untilDue < timeoutMs) timeoutMs = static_cast<int>(untilDue);
    }
    const int called = PollOnce(timeoutMs);
    if (!timers_.empty()) RunDueTimers();
    return called;
}

int PollLoop::PollOnce(int timeoutMs) {
    // A round allocates nothing while few descriptors are watched, so that a
    // long run (a flood of output) keeps its memory. Locals, not members: a
    // handler may run a round of its own (a box's modal loop).
    constexpr size_t kInline = 16;
    pollfd inlinePolled[kInline];
    uint64_t inlineSerials[kInline];
    std::vector<pollfd> morePolled;
    std::vector<uint64_t> moreSerials;
    pollfd* polled = inlinePolled;
    uint64_t* serials = inlineSerials;
    if (watches_.size() > kInline) {
        morePolled.resize(watches_.size());
        moreSerials.resize(watches_.size());
        polled = morePolled.data();
        serials = moreSerials.data();
    }
    size_t count = 0;
    for (const Watched& w : watches_) {
        if (!w.enabled) continue;
        polled[count] = {w.fd, POLLIN, 0};
        serials[count] = w.serial;
        ++count;
    }
    if (count == 0) {
        if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
        return 0;
    }
    const int r = ::poll(polled, count, timeoutMs);
    if (r <= 0) return 0;  // time out, or interrupted

    int called = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        // A handler called earlier in this round may have unwatched, watched
        // anew or held back this descriptor: look again before calling.
        Watched* w = Find(polled[i].fd);
        if (w == nullptr || w->serial != serials[i] || !w->enabled) continue;
        ReadableHandler* handler = w->handler;
        ++called;
        handler->OnReadable();  // may change watches_; nothing of w is used after
    }
    return called;
}

bool PollLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return done();
        RunOnce(static_cast<int>(std::min<long long>(left.count(), 20)));
    }
    return true;
}

void PollLoop::RunFor(int timeoutMs) {
    RunUntil([] { return false; }, timeoutMs);
}

}  // namespace vosta
