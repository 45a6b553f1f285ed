/*
 * Drives the Sel Connect dialog with scripted fakes in place of a window and a connection. Each
 * test hands Open a script; RunSelConnect fills the fake controls from the settings, then the
 * script clicks, types and ends the dialog. The outcome is read from the connector's events, the
 * recorded writes and the message boxes shown. The host list and the stored values last for the
 * whole test, so a second Open meets what the first one left, while events and writes start empty
 * each time.
 */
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
        connector_.settings = &settings_;
        settings_.SetHost(0, "10.0.0.1", "ONE");
        settings_.SetHost(1, "10.0.0.2", "TWO");
    }
    void Open(ScriptedRunner::SelConnectScript script) {
        runner_.selConnect = std::move(script);
        settings_.writes.clear();
        connector_.events.clear();
        RunSelConnect(hosts_, settings_, connector_, messages_, runner_);
    }

    MapHostSettings settings_;
    HostList hosts_;
    ScriptedRunner runner_;
    RecordingConnector connector_;
    // Declared before messages_, whose initializer uses it; members are built in the order of
    // their declaration.
    HeadlessMessageBoxes boxes_;
    MessageCatalog messages_{boxes_};
};

TEST_F(SelConnectTest, PickingAnEntryMakesItCurrentWritesItAndThenConnects) {
    settings_.values["IPAddress"] = "10.0.0.2";
    settings_.values["IPName"] = "TWO";
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO"}));
        EXPECT_EQ(c.selected, 1);  // the current host is preselected
        EXPECT_EQ(c.address, "10.0.0.2");
        EXPECT_EQ(c.addressLimit, 0);  // no length limits here
        c.Click(0);
        EXPECT_EQ(c.address, "10.0.0.1");
        EXPECT_EQ(c.name, "ONE");
        dialog.OnOK();
    });
    EXPECT_EQ(runner_.templateId, 119);
    // The first event comes from opening, which hands over the host of the settings; the other two
    // come from OK.
    EXPECT_EQ(connector_.events, (Lines{"host 10.0.0.2|TWO", "host 10.0.0.1|ONE", "connect 10.0.0.1"}));
    using Write = std::pair<std::string, std::string>;
    EXPECT_EQ(connector_.writesBeforeConnect, (std::vector<Write>{{"IPAddress", "10.0.0.1"}, {"IPName", "ONE"}}));
    EXPECT_EQ(hosts_.selectedHostIndex, 0);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SelConnectTest, MissingCurrentHostKeysGiveASingleSpaceWhichIsAccepted) {
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.address, " ");
        EXPECT_EQ(c.selected, 0);  // selectedHostIndex from before: nothing matched " "
        dialog.OnOK();
    });
    // Address and name are both a single space, so each host event reads as a space, the bar and a
    // space. OK takes this address because it is not empty.
    EXPECT_EQ(connector_.events, (Lines{"host  | ", "host  | ", "connect  "}));
    EXPECT_EQ(settings_.values["IPAddress"], " ");
}

TEST_F(SelConnectTest, AnEmptyAddressShowsTheBoxAndKeepsTheDialogOpenWithItsList) {
    messages_.currentLanguage = Language::Japanese;
    Open([this](SelConnectDialog& dialog, FakeHostControls& c) {
        c.Type("", "NAME");
        dialog.OnOK();
        EXPECT_FALSE(dialog.IsEnded());
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, messages_.GetMessageText(-210));
        EXPECT_EQ(boxes_.shown[0].style, BoxStyle::Ok);
        // The script goes on in the same showing: after the refused OK a click must still find the
        // filled list and set the address.
        c.Click(1);
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO"}));
        EXPECT_EQ(c.address, "10.0.0.2");
        dialog.OnOK();
        EXPECT_TRUE(dialog.IsEnded());
    });
    EXPECT_EQ(runner_.templateId, 118);
    EXPECT_EQ(connector_.events.back(), "connect 10.0.0.2");
}

TEST_F(SelConnectTest, OkWithoutASelectionPreselectsNothingNextTime) {
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        c.Click(-1);
        c.Type("172.16.0.1", "TYPED");
        dialog.OnOK();
    });
    EXPECT_EQ(hosts_.selectedHostIndex, -1);
    EXPECT_EQ(connector_.events.back(), "connect 172.16.0.1");
    // The typed host is now the current one; it is not in the list.
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries.size(), 2u);  // filled again, once
        // OK stored -1 as the selection, and the typed address matches no entry, so nothing
        // replaces it.
        EXPECT_EQ(c.selected, -1);
        EXPECT_EQ(c.address, "172.16.0.1");
        dialog.OnCancel();
    });
}

TEST_F(SelConnectTest, CancelConnectsNothingWritesNothingButTheSettingsHostIsCurrent) {
    settings_.values["IPAddress"] = "10.0.0.7";
    settings_.values["IPName"] = "SEVEN";
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        c.Click(0);
        dialog.OnCancel();
    });
    EXPECT_TRUE(settings_.writes.empty());
    // The click on entry 0 leaves no event: a picked host is handed over at OK, and the single
    // event here is the one from opening.
    EXPECT_EQ(connector_.events, (Lines{"host 10.0.0.7|SEVEN"}));
    // The next showing fills its list once more, once.
    Open([](SelConnectDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO"}));
        EXPECT_EQ(c.rowPushes, 1);
        dialog.OnCancel();
    });
}

}  // namespace
}  // namespace vosta
