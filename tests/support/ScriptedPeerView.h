#pragma once
// The loopback terminal beside a ScriptedPeer to connect to: the whole
// connection path of the terminal over a real loopback socket, for tests.
//
//   ScriptedPeerView t;
//   ASSERT_TRUE(t.Connect());               // the peer has the offer FF FB 18
//   t.peer.Send(">");
//   ASSERT_TRUE(t.RunUntil([&] { return t.RowText(0) == ">"; }));

#include <string>

#include "support/LoopbackTerminal.h"
#include "support/ScriptedPeer.h"

namespace vosta::test {

struct ScriptedPeerView : LoopbackTerminal {
    // ConnectToHost on the peer's port; true when connected and the peer has
    // received the three bytes of the terminal-type offer.
    bool Connect();
    // Received by the peer after the terminal-type offer.
    std::string SentAfterOffer() const { return peer.ReceivedSince(3); }

    ScriptedPeer peer;
};

}  // namespace vosta::test
