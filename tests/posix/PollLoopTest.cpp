// The poll loop that delivers the socket notifications in tests and tools:
// level-triggered calls, held-back descriptors, and handlers that unwatch
// themselves or others from inside a call.

#include "posix/PollLoop.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
}  // namespace vosta
