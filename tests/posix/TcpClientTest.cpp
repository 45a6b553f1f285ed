// The wait hook of the connection's socket, over a real loopback connection
// whose peer stops reading, so that a large send waits and calls the hook.

#include "posix/TcpClient.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vosta::test
