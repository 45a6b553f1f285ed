// Sel Connect through the terminal view over loopback: the picked entry is
// connected to on the current port after the view's reset.

#include <gtest/gtest.h>

#include "HostDialogFakes.h"
#include "hosts/ViewHostConnector.h"
#include "support/ScriptedPeerView.h"

namespace vosta {
namespace {

TEST(SelConnectViewTest, OkConnectsTheViewToThePickedHost) {
    test::ScriptedPeerView t;
    int position = 0;
    ASSERT_EQ(t.transfer.ServeTransferPacket(reinterpret_cast<const uint8_t*>("\x05\x02"), position, 2), 0);
    t.view.hostPort = t.peer.Port();
    test::MapHostSettings settings;
    settings.SetHost(0, "10.255.255.1", "FAR");
    settings.SetHost(1, "127.0.0.1", "LOCAL");
    test::ScriptedRunner runner;
    runner.selConnect = [](SelConnectDialog& dialog, test::FakeHostControls& controls) {
        controls.Click(1);
        dialog.OnOK();
    };
    HostList hosts;
    ViewHostConnector connector(t.view);
    RunSelConnect(hosts, settings, connector, t.messages, runner);

    EXPECT_EQ(t.view.hostAddress, "127.0.0.1");
    EXPECT_EQ(t.view.hostName, "LOCAL");
    EXPECT_EQ(settings.values["IPAddress"], "127.0.0.1");
    EXPECT_EQ(t.transfer.ReaderState(), 0);  // the view's reset came first
    EXPECT_TRUE(t.doc.connected);
    ASSERT_TRUE(t.peer.WaitUntilReceived(3));
    EXPECT_EQ(t.peer.ReceivedSince(0), "\xff\xfb\x18");
    EXPECT_FALSE(t.view.OnUpdateConnect());
    EXPECT_TRUE(t.boxes.shown.empty());
}

}  // namespace
}  // namespace vosta
