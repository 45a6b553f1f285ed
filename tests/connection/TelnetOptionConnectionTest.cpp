// Telnet option answers over a real loopback connection: they go out on the
// connection's socket, each once per connection, and every connect (Com >
// Connect or Sel Connect) starts the negotiation anew.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hosts/ViewHostConnector.h"
#include "support/ScriptedPeerView.h"
#include "support/SimProcess.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

const std::string kOffer = "\xff\xfb\x18"s;                 // IAC WILL TERMINAL-TYPE, at every connect
const std::string kRequests = "\xff\xfb\x01\xff\xfd\x20"s;  // WILL ECHO, DO TSPEED
const std::string kAnswers = "\xff\xfd\x01\xff\xfc\x20"s;   // DO ECHO, WONT TSPEED

TEST(TelnetOptionConnectionTest, EachConnectStartsANewNegotiation) {
    ScriptedPeerView t;
    ViewHostConnector selConnect(t.view);
    const struct {
        const char* how;
        std::function<void()> connect;
    } connects[] = {
        {"Com > Connect", [&] { t.view.OnConnect(); }},
        {"Sel Connect",
         [&] {
             selConnect.SetCurrentHost("127.0.0.1", "peer");
             selConnect.ResetAndConnect();
         }},
    };
    t.view.hostAddress = "127.0.0.1";
    t.view.hostPort = t.peer.Port();
    int connections = 0;
    for (const auto& c : connects) {
        SCOPED_TRACE(c.how);
        const size_t before = t.peer.Received().size();
        c.connect();
        ASSERT_TRUE(t.doc.connected);
        ASSERT_TRUE(t.peer.WaitForConnection(++connections));
        // The same requests twice in one connection: answered the first time only.
        const std::string line = "line " + std::to_string(connections);
        t.peer.Send(kRequests + line + kRequests + "!\r\n");
        ASSERT_TRUE(
            t.RunUntil([&] { return t.doc.historyLine > 0 && t.HistoryText(t.doc.historyLine - 1) == line + "!"; }));
        t.view.Disconnect();
        ASSERT_TRUE(t.peer.WaitForTerminalClose());  // everything the terminal sent has arrived
        EXPECT_EQ(Escaped(t.peer.ReceivedSince(before)), Escaped(kOffer + kAnswers));
    }
    EXPECT_TRUE(t.boxes.shown.empty());
}

}  // namespace
}  // namespace vosta::test
