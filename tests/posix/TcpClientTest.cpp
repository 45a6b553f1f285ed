// The wait hook of the connection's socket, over a real loopback connection
// whose peer stops reading, so that a large send waits and calls the hook;
// and the give-up of a send that hands nothing on, on a clock the hook moves;
// and TCP_NODELAY, set only when asked for.

#include "posix/TcpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "support/ScriptedPeer.h"

namespace vosta::test {
namespace {

// Enough to fill both sides' socket buffers many times over.
const std::string kBig(32 << 20, 'x');

struct StalledPeer {
    StalledPeer() {
        peer.SetReading(false);
        EXPECT_TRUE(client.Create());
        EXPECT_TRUE(client.Connect("127.0.0.1", peer.Port()));
        EXPECT_TRUE(peer.WaitForConnection());
    }
    int SendBig() { return client.Send(reinterpret_cast<const uint8_t*>(kBig.data()), static_cast<int>(kBig.size())); }

    ScriptedPeer peer;
    TcpClient client;
};

TEST(TcpClientWaitHookTest, AHookThatThrowsLeavesTheWaitingSend) {
    StalledPeer t;
    int calls = 0;
    t.client.SetWaitHook([&] {
        if (++calls == 3) throw std::runtime_error("stop");
    });
    EXPECT_THROW(t.SendBig(), std::runtime_error);
    EXPECT_EQ(calls, 3);
}

TEST(TcpClientWaitHookTest, AHookThatReplacesItselfRunsToItsEnd) {
    StalledPeer t;
    int replacedCalls = 0;
    std::string seenAfterReplacing;
    // The first hook's state lives in its own closure: were the running hook
    // destroyed by the replacement, reading it afterwards would read freed memory.
    auto label = std::make_shared<std::string>("first hook, still running");
    t.client.SetWaitHook([&t, &seenAfterReplacing, &replacedCalls, label] {
        t.client.SetWaitHook([&t, &replacedCalls] {
            if (++replacedCalls == 2) t.peer.SetReading(true);
        });
        seenAfterReplacing = *label;
    });
    label.reset();
    EXPECT_EQ(t.SendBig(), static_cast<int>(kBig.size()));
    EXPECT_EQ(seenAfterReplacing, "first hook, still running");
    EXPECT_GE(replacedCalls, 2);
}

// Nagle's wait stays on unless asked off, and the choice holds for each
// socket a later Create makes.
TEST(TcpClientNoDelayTest, TcpNoDelayIsSetOnlyWhenAskedFor) {
    auto noDelay = [](const TcpClient& client) {
        int on = -1;
        socklen_t length = sizeof on;
        EXPECT_EQ(::getsockopt(client.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, &length), 0);
        return on != 0;
    };
    TcpClient client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(noDelay(client));
    client.SetNoDelay(true);
    ASSERT_TRUE(client.Create());
    EXPECT_TRUE(noDelay(client));
    ScriptedPeer peer;
    ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port()));
    EXPECT_TRUE(noDelay(client)) << "kept once connected";
    client.SetNoDelay(false);
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(noDelay(client));
}

// A clock that moves only when told.
class HandClock : public MillisecondClock {
public:
    long long Now() override { return now; }
    long long now = 1000000;
};

// The stall limit counts only the time since the last byte handed on: the
// hook lets the first ten slices pass while the buffers settle, then moves
// the clock to 1 ms short of the limit, then by that 1 ms (and on by a
// second a slice, should the send still wait).
TEST(TcpClientSendStallTest, ASendThatHandsNothingOnGivesUpExactlyAtTheLimit) {
    StalledPeer t;
    HandClock clock;
    t.client.SetSendStallLimit(clock, 15000);
    int calls = 0;
    t.client.SetWaitHook([&] {
        ++calls;
        if (calls == 11) clock.now += 14999;
        if (calls == 12) clock.now += 1;
        if (calls > 12) clock.now += 1000;
    });
    EXPECT_EQ(t.SendBig(), StreamSocket::kSendStalled);
    EXPECT_EQ(calls, 12);
}

}  // namespace
}  // namespace vosta::test
