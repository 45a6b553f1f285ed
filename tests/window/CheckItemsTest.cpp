// The three check items as the window program drives them: each off or on
// from the settings file at start-up, its mark in the menu, toggled by its
// command, written at once (only its own key); and the operator's commands
// while the automatic reconnection tries: Disconnect is enabled and, like
// Connect and Sel Connect, ends the tries; the title says the attempt.

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "support/WindowedRig.h"

namespace vosta::test {
namespace {

// The program's start-up steps on the rig (connected to its in-memory line).
struct Started : WindowedRig {
    explicit Started(const std::string& settings = "") : WindowedRig(settings) {
        shell.CreateDocument();
        shell.CreateFrameMenu();
        shell.CreateView();
        shell.OnIdle();  // the language's bar
        Title();         // the first paint's bare name
    }
    const MenuEntry& Entry(CommandId command) const {
        for (const MenuEntry& entry : frame.menus.back()) {
            if (entry.command == command) return entry;
        }
        throw std::runtime_error("no such item");
    }
    std::string Title() {
        Paint();
        return frame.titles.back();
    }
};

struct CheckItem {
    CommandId command;
    const char* key;
    bool byDefault;
    bool (*isOn)(Started&);  // what the item switches
};

const CheckItem kCheckItems[] = {
    {CommandId::LogTimestamps, "LogTimestamps", false, [](Started& s) { return s.app.log.timestamps; }},
    {CommandId::AutoReconnect, "AutoReconnect", false, [](Started& s) { return s.app.reconnect.Enabled(); }},
    {CommandId::StatusBar, "StatusBar", true, [](Started& s) { return s.shell.status.Shown(); }},
};

TEST(CheckItemsTest, EachStartsFromItsDefaultTogglesAndIsWrittenAtOnce) {
    for (const CheckItem& item : kCheckItems) {
        SCOPED_TRACE(item.key);
        Started s;
        EXPECT_EQ(item.isOn(s), item.byDefault);
        EXPECT_EQ(s.shell.OnUpdateCheck(item.command), item.byDefault);
        EXPECT_EQ(s.Entry(item.command).checked, item.byDefault);
        EXPECT_TRUE(s.Entry(item.command).enabled);
        EXPECT_FALSE(s.dir.Exists(kSettingsFileName));  // reading wrote nothing

        EXPECT_EQ(s.shell.OnCommand(item.command), FrameAction::None);
        EXPECT_EQ(item.isOn(s), !item.byDefault);
        EXPECT_EQ(s.shell.OnUpdateCheck(item.command), !item.byDefault);
        EXPECT_EQ(s.dir.Read(kSettingsFileName),
                  std::string("[Settings]\r\n") + item.key + "=" + (item.byDefault ? "0" : "1") + "\r\n");
        s.shell.OnCommand(item.command);
        EXPECT_EQ(item.isOn(s), item.byDefault);
        EXPECT_EQ(s.dir.Read(kSettingsFileName),
                  std::string("[Settings]\r\n") + item.key + "=" + (item.byDefault ? "1" : "0") + "\r\n");
    }
}

// Every mix of on and off, so that an item read from another's key shows
// the other's value in one of them.
TEST(CheckItemsTest, TheNextStartReadsEachFromItsOwnKeyAndMarksItsItem) {
    constexpr int kItems = static_cast<int>(std::size(kCheckItems));
    for (int mix = 0; mix < (1 << kItems); ++mix) {
        const auto on = [mix](int item) { return (mix >> item & 1) != 0; };
        std::string settings = "[Settings]\r\n";
        for (int i = 0; i < kItems; ++i)
            settings += std::string(kCheckItems[i].key) + "=" + (on(i) ? "1" : "0") + "\r\n";
        SCOPED_TRACE(settings);
        Started s(settings);
        for (int i = 0; i < kItems; ++i) {
            SCOPED_TRACE(kCheckItems[i].key);
            EXPECT_EQ(kCheckItems[i].isOn(s), on(i));
            EXPECT_EQ(s.shell.OnUpdateCheck(kCheckItems[i].command), on(i));
            EXPECT_EQ(s.Entry(kCheckItems[i].command).checked, on(i));
            // The frame shows or hides its bar from the start.
            if (kCheckItems[i].command == CommandId::StatusBar) {
                EXPECT_EQ(s.frame.statusShown.front(), on(i));
            }
        }
    }
}

TEST(CheckItemsTest, TheExitWritesNoneOfThem) {
    Started s;
    s.shell.OnCommand(CommandId::Disconnect);
    s.shell.CloseFrame();
    const std::string ini = s.dir.Read(kSettingsFileName);
    for (const CheckItem& item : kCheckItems) EXPECT_EQ(ini.find(item.key), std::string::npos) << ini;
}

TEST(CheckItemsTest, TheStatusBarItemShowsAndHidesTheFramesBar) {
    Started s;
    ASSERT_FALSE(s.frame.statusLines.empty());
    const std::string connected = "Connected to in-memory (IPNAME) since ";  // and HH:MM:SS
    EXPECT_EQ(s.frame.statusLines.back().connection.rfind(connected, 0), 0u);
    EXPECT_EQ(s.frame.statusLines.back().connection.size(), connected.size() + 8);
    s.shell.OnCommand(CommandId::StatusBar);
    s.shell.OnCommand(CommandId::StatusBar);
    EXPECT_EQ(s.frame.statusShown, (std::vector<bool>{true, false, true}));
}

// The headless line's controller closes while the automatic reconnection is on.
void ControllerCloses(Started& s) {
    s.shell.OnCommand(CommandId::AutoReconnect);
    s.app.view.OnSocketClose();
    ASSERT_TRUE(s.app.reconnect.Trying());
}

TEST(CheckItemsTest, WhileTheTriesGoOnTheTitleSaysTheAttemptAndDisconnectIsEnabled) {
    Started s;
    ControllerCloses(s);
    EXPECT_NE(s.Title().find(" - Reconnecting to in-memory (attempt 1)\x81\x63 - ["), std::string::npos);
    EXPECT_TRUE(s.shell.OnUpdateCommand(CommandId::Disconnect));
    EXPECT_TRUE(s.shell.OnUpdateCommand(CommandId::Connect));
    EXPECT_EQ(s.frame.statusLines.back().connection, "Reconnecting to in-memory (attempt 1 in 2 s)\x81\x63");
    EXPECT_GT(s.headless.loop.TimerDueIn(s.app.reconnect), 1000);  // the poll loop's timer, 2 s away

    s.shell.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(s.app.reconnect.Trying());
    EXPECT_EQ(s.headless.loop.TimerDueIn(s.app.reconnect), -1);
    EXPECT_FALSE(s.shell.OnUpdateCommand(CommandId::Disconnect));
    EXPECT_EQ(s.Title().find("Reconnecting"), std::string::npos);
    EXPECT_EQ(s.frame.statusLines.back().connection, "Not connected");
    EXPECT_TRUE(s.app.reconnect.Enabled());  // the item stays on for the next time
}

TEST(CheckItemsTest, TheOperatorsConnectAndSelConnectEndTheTries) {
    for (const CommandId command : {CommandId::Connect, CommandId::SelConnect}) {
        SCOPED_TRACE(static_cast<int>(command));
        Started s;
        ControllerCloses(s);
        s.shell.OnCommand(command);
        EXPECT_FALSE(s.app.reconnect.Trying());
        EXPECT_EQ(s.headless.loop.TimerDueIn(s.app.reconnect), -1);
    }
}

TEST(CheckItemsTest, TheFramesCloseEndsTheTries) {
    Started s;
    ControllerCloses(s);
    s.shell.CloseFrame();
    EXPECT_FALSE(s.app.reconnect.Trying());
    EXPECT_EQ(s.headless.loop.TimerDueIn(s.app.reconnect), -1);
}

TEST(CheckItemsTest, InJapaneseTheTitleAndTheBarSayItInJapanese) {
    Started s("[Settings]\r\nLanguage=0\r\n");
    ControllerCloses(s);
    // in-memory に再接続しています (1 回目)…, and in the bar (1 回目、2 秒後)…
    const std::string text = "in-memory \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (1 ";
    EXPECT_NE(s.Title().find(text + "\x89\xf1\x96\xda)\x81\x63"), std::string::npos);
    EXPECT_EQ(s.frame.statusLines.back().connection, text +
                                                         "\x89\xf1\x96\xda\x81\x41"
                                                         "2 \x95\x62\x8c\xe3)\x81\x63");
}

}  // namespace
}  // namespace vosta::test
