#include "hosts/SelConnectDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostDialogFakes.h"
#include "headless/HeadlessWindow.h"

namespace vosta {
namespace {

using test::FakeHostControls;
using test::MapHostSettings;
using test::RecordingConnector;
using test::ScriptedRunner;
using Lines = std::vector<std::string>;

class SelConnectTest : public ::testing::Test {
protected:
    SelConnectTest() {
        connector.settings = &settings;
        settings.SetHost(0, "10.0.0.1", "ONE");
        settings.SetHost(1, "10.0.0.2", "TWO");
    }
    void Open(ScriptedRunner::SelConnectScript script) {
        runner.selConnect = std::move(script);
        settings.writes.clear();
        connector.events.clear();
        RunSelConnect(hosts, settings, connector, messages, runner);
    }

    MapHostSettings settings;
    HostList hosts;
    ScriptedRunner runner;
    RecordingConnector connector;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
};

TEST_F(SelConnectTest, PickingAnEntryMakesItCurrentWritesItAndThenConnects) {
    settings.values["IPAddress"] = "10.0.0.2";
    settings.values["IPName"] = "TWO";
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO"}));
        EXPECT_EQ(c.selected, 1);  // the current host is preselected
        EXPECT_EQ(c.address, "10.0.0.2");
        EXPECT_EQ(c.addressLimit, 0);  // no length limits here
        c.Click(dialog, 0);
        EXPECT_EQ(c.address, "10.0.0.1");
        EXPECT_EQ(c.name, "ONE");
        dialog.OnOK();
    });
    EXPECT_EQ(runner.templateId, 119);
    EXPECT_EQ(connector.events, (Lines{"host 10.0.0.2|TWO", "host 10.0.0.1|ONE", "connect 10.0.0.1"}));
    using Write = std::pair<std::string, std::string>;
    EXPECT_EQ(connector.writesBeforeConnect, (std::vector<Write>{{"IPAddress", "10.0.0.1"}, {"IPName", "ONE"}}));
    EXPECT_EQ(hosts.selectedHostIndex, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SelConnectTest, MissingCurrentHostKeysGiveASingleSpaceWhichIsAccepted) {
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.address, " ");
        EXPECT_EQ(c.selected, 0);  // selectedHostIndex from before: nothing matched " "
        dialog.OnOK();
    });
    EXPECT_EQ(connector.events, (Lines{"host  | ", "host  | ", "connect  "}));
    EXPECT_EQ(settings.values["IPAddress"], " ");
}

TEST_F(SelConnectTest, AnEmptyAddressShowsTheBoxAndKeepsTheDialogOpenWithItsList) {
    messages.currentLanguage = kLanguageJapanese;
    Open([this](SelConnectDialog& dialog, FakeHostControls& c) {
        c.Type("", "NAME");
        dialog.OnOK();
        EXPECT_FALSE(dialog.IsEnded());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, messages.GetMessageText(-210));
        EXPECT_EQ(boxes.shown[0].style, BoxStyle::Ok);
        c.Click(dialog, 1);
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO"}));
        EXPECT_EQ(c.address, "10.0.0.2");
        dialog.OnOK();
        EXPECT_TRUE(dialog.IsEnded());
    });
    EXPECT_EQ(runner.templateId, 118);
    EXPECT_EQ(connector.events.back(), "connect 10.0.0.2");
}

TEST_F(SelConnectTest, OkWithoutASelectionPreselectsNothingNextTime) {
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        c.SetCurSel(-1);
        c.Type("172.16.0.1", "TYPED");
        dialog.OnOK();
    });
    EXPECT_EQ(hosts.selectedHostIndex, -1);
    EXPECT_EQ(connector.events.back(), "connect 172.16.0.1");
    // The typed host is now the current one; it is not in the list.
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries.size(), 2u);  // filled again, once
        EXPECT_EQ(c.selected, -1);
        EXPECT_EQ(c.address, "172.16.0.1");
        dialog.OnCancel();
    });
}

TEST_F(SelConnectTest, CancelConnectsNothingWritesNothingButTheSettingsHostIsCurrent) {
    settings.values["IPAddress"] = "10.0.0.7";
    settings.values["IPName"] = "SEVEN";
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        c.Click(dialog, 0);
        dialog.OnCancel();
    });
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(connector.events, (Lines{"host 10.0.0.7|SEVEN"}));
    EXPECT_FALSE(hosts.selConnectListFilled);
}

}  // namespace
}  // namespace vosta
