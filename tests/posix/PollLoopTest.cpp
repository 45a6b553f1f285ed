// The poll loop that delivers the socket notifications in tests and tools:
// level-triggered calls, held-back descriptors, and handlers that unwatch
// themselves or others from inside a call; its timers: once each, not
// before they are due, restarted or stopped from inside a call.

#include "posix/PollLoop.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace vosta {
namespace {

struct Pair {
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~Pair() {
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
    void Write() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    int fds[2] = {-1, -1};
    int reader() const { return fds[0]; }
};

struct Handler : ReadableHandler {
    void OnReadable() override {
        ++calls;
        if (action) action();
    }
    int calls = 0;
    std::function<void()> action;
};

TEST(PollLoopTest, CallsAgainAndAgainWhileSomethingWaits) {
    PollLoop loop;
    Pair pair;
    Handler handler;
    loop.Watch(pair.reader(), handler);
    EXPECT_EQ(loop.RunOnce(0), 0);
    pair.Write();
    EXPECT_EQ(loop.RunOnce(100), 1);
    EXPECT_EQ(loop.RunOnce(100), 1);  // not read: still readable
    EXPECT_EQ(handler.calls, 2);
}

TEST(PollLoopTest, AHeldBackDescriptorIsNotCalledUntilResumed) {
    PollLoop loop;
    Pair pair;
    Handler handler;
    loop.Watch(pair.reader(), handler);
    pair.Write();
    loop.SetEnabled(pair.reader(), false);
    EXPECT_EQ(loop.RunOnce(20), 0);
    loop.SetEnabled(pair.reader(), true);
    EXPECT_EQ(loop.RunOnce(100), 1);
}

TEST(PollLoopTest, AHandlerMayUnwatchItselfAndOthersInsideItsCall) {
    PollLoop loop;
    Pair a, b;
    Handler first, second;
    loop.Watch(a.reader(), first);
    loop.Watch(b.reader(), second);
    a.Write();
    b.Write();
    first.action = [&] {
        loop.Unwatch(a.reader());
        loop.Unwatch(b.reader());
    };
    second.action = [&] {
        loop.Unwatch(a.reader());
        loop.Unwatch(b.reader());
    };
    EXPECT_EQ(loop.RunOnce(100), 1);  // whichever came first; the other is gone
    EXPECT_EQ(first.calls + second.calls, 1);
    EXPECT_EQ(loop.WatchCount(), 0);
}

TEST(PollLoopTest, EndOfStreamPollsReadable) {
    PollLoop loop;
    Pair pair;
    Handler handler;
    loop.Watch(pair.reader(), handler);
    ::close(pair.fds[1]);
    pair.fds[1] = -1;
    EXPECT_EQ(loop.RunOnce(100), 1);
}

TEST(PollLoopTest, RunUntilStopsAtItsTimeOut) {
    PollLoop loop;
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 30));
    EXPECT_TRUE(loop.RunUntil([] { return true; }, 30));
}

struct Tick : TimerHandler {
    void OnTimer() override {
        calls.push_back(std::chrono::steady_clock::now());
        if (action) action();
    }
    std::vector<std::chrono::steady_clock::time_point> calls;
    std::function<void()> action;
};

TEST(PollLoopTest, ATimerIsCalledOnceWhenDueAndTheWaitEndsForIt) {
    PollLoop loop;
    Tick tick;
    const auto started = std::chrono::steady_clock::now();
    loop.StartTimer(tick, 40);
    EXPECT_GE(loop.TimerDueIn(tick), 0);
    EXPECT_LE(loop.TimerDueIn(tick), 40);
    loop.RunOnce(5000);  // returns once the timer has been called, long before 5 s
    ASSERT_EQ(tick.calls.size(), 1u);
    EXPECT_GE(tick.calls[0] - started, std::chrono::milliseconds(40));
    EXPECT_EQ(loop.TimerDueIn(tick), -1);
    loop.RunFor(80);
    EXPECT_EQ(tick.calls.size(), 1u);  // one-shot
}

TEST(PollLoopTest, AStartReplacesTheCallStillDueAndAStopDropsIt) {
    PollLoop loop;
    Tick moved, stopped;
    loop.StartTimer(moved, 10);
    loop.StartTimer(moved, 60);  // one call, at the later time
    loop.StartTimer(stopped, 10);
    loop.StopTimer(stopped);
    loop.RunFor(30);
    EXPECT_TRUE(moved.calls.empty());
    EXPECT_TRUE(loop.RunUntil([&] { return !moved.calls.empty(); }, 2000));
    loop.RunFor(30);
    EXPECT_EQ(moved.calls.size(), 1u);
    EXPECT_TRUE(stopped.calls.empty());
}

TEST(PollLoopTest, ATimerRestartedFromItsOwnCallRunsAgainInALaterRound) {
    PollLoop loop;
    Tick tick, other;
    tick.action = [&] {
        if (tick.calls.size() < 3) loop.StartTimer(tick, 0);
        loop.StopTimer(other);  // stops a timer that was due in the same round
    };
    loop.StartTimer(tick, 0);
    loop.StartTimer(other, 0);  // due in the same round, after tick
    EXPECT_EQ(loop.RunOnce(0), 0);
    EXPECT_EQ(tick.calls.size(), 1u);  // its restart waits for the next round
    EXPECT_TRUE(loop.RunUntil([&] { return tick.calls.size() == 3; }, 2000));
    EXPECT_TRUE(other.calls.empty());
}

TEST(PollLoopTest, TimersAndSocketsShareTheRound) {
    PollLoop loop;
    Pair pair;
    Handler handler;
    Tick tick;
    loop.Watch(pair.reader(), handler);
    tick.action = [&] { pair.Write(); };
    loop.StartTimer(tick, 20);
    EXPECT_TRUE(loop.RunUntil([&] { return handler.calls > 0; }, 2000));
    EXPECT_EQ(tick.calls.size(), 1u);
}

}  // namespace
}  // namespace vosta
