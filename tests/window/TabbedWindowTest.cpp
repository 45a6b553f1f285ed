// The window of several terminals without a front end: each tab a headless
// terminal on an in-memory line, all on the rig's one frame, fonts and
// dialogs, as the Qt window builds them. What the tabs are, which one the
// menus and the frame follow, the window's settings every tab takes, the
// labels, closing a tab and the new tab's dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/TransferPackets.h"
#include "support/WindowedRig.h"
#include "window/TabbedWindow.h"

namespace vosta {
namespace {

using test::NoCaret;
using test::WindowedRig;

// One more tab: a whole terminal of its own, on the rig's frame, fonts and dialogs.
struct ExtraTab {
    // Each extra tab is given the rig's own directory, so a settings file written there by one tab
    // is the one Settings() reads back.
    explicit ExtraTab(WindowedRig& rig) : headless(rig.dir.Path()) {}
    HeadlessTerminal headless;
    NoCaret caret;
    // Declared last, so it is destroyed before the headless terminal and the caret it was built
    // from. It stays null until AddPage fills it, because its arguments come from the members
    // above.
    std::unique_ptr<WindowedTerminal> shell;
};

// The front end's pages: what was added, removed, shown and labelled.
class RecordingPages : public TabPages {
public:
    // The first page belongs to the rig and does not come through AddPage. Its label slot is made
    // here, so that labels can be indexed by tab from the start.
    explicit RecordingPages(WindowedRig& rig) : rig_(rig) { labels.resize(1); }

    // Each tab is held by pointer, so the terminal returned by reference stays where it is when
    // the vector grows. The first call puts tab 1 at extra[0] and its empty label at labels[1].
    WindowedTerminal& AddPage() override {
        auto tab = std::make_unique<ExtraTab>(rig_);
        tab->shell = std::make_unique<WindowedTerminal>(tab->headless.app, rig_.frame, tab->headless.window, tab->caret,
                                                        rig_.fonts, rig_.dialogs.All());
        extra.push_back(std::move(tab));
        labels.emplace_back();
        return *extra.back()->shell;
    }
    // The index must be 1 or more, since the rig's page has no element in extra. With three tabs,
    // RemovePage(1) erases extra[0] and labels[1], and the former tab 2 becomes tab 1. The erase
    // destroys the terminal, so a reference taken from HeadlessOf for that tab must not be used
    // afterwards.
    void RemovePage(int index) override {
        removed.push_back(index);
        extra.erase(extra.begin() + (index - 1));  // the first page is the rig's
        labels.erase(labels.begin() + index);
    }
    void ShowPage(int index) override { shown.push_back(index); }
    // A label for a page that was not added yet throws from at(), which fails the test instead of
    // writing past the end.
    void SetPageLabel(int index, const std::string& label) override { labels.at(index) = label; }

    // One element shorter than labels: tab n is at n - 1 here and at n there.
    std::vector<std::unique_ptr<ExtraTab>> extra;
    std::vector<int> removed;
    std::vector<int> shown;
    std::vector<std::string> labels;

private:
    WindowedRig& rig_;
};

// Waits that the window asks for return at once, so no test spends real time on them.
class NoPause : public Pause {
public:
    void Sleep(int) override {}
    void Yield() override {}
};

// The keys without a number are the current host, which the first tab takes. The numbered ones are
// the list the new tab's dialog offers. The addresses differ, so a test can tell which of the two
// a tab was opened with.
const char* const kHostList =
    "[Settings]\r\nLanguage=1\r\nIPAddress=127.0.0.1\r\nIPName=SIM\r\nPortNo=23\r\n"
    "IPAddress(0)=10.0.0.5\r\nIPName(0)=R5\r\nIPAddress(1)=10.0.0.6\r\nIPName(1)=R6\r\n";

class TabbedWindowTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so window_ already stands on rig_.shell
    // when the first tab goes through its start-up of document, menu and view.
    explicit TabbedWindowTest(const std::string& settings = kHostList) : rig_(settings) {
        rig_.shell.CreateDocument();
        rig_.shell.CreateFrameMenu();
        rig_.shell.CreateView();
    }

    // Tabs on hosts "R1", "R2" ... after the first.
    void OpenTabs(int count) {
        // The number comes from the count before opening, so while no tab has been closed the
        // host's number is the tab's index: with one tab open, OpenTabs(2) makes R1 at index 1 and
        // R2 at index 2, and a later OpenTabs(1) makes R3.
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(window_.Count());
            window_.OpenTab(HostEntry{"10.0.1." + n, "R" + n});
        }
    }
    VostaTerminal& TerminalOf(int index) { return window_.Tab(index).Terminal(); }
    // Serves the added tabs only: index 0 throws from at(), and the first tab's headless terminal
    // is rig_.headless.
    HeadlessTerminal& HeadlessOf(int index) { return pages_.extra.at(index - 1)->headless; }
    std::string Settings() { return rig_.dir.Read(kSettingsFileName); }

    // The order of these members matters: pages_ is built from the rig, and window_ from the rig's
    // shell, pages_ and pause_. Destruction runs the other way, so the window goes first.
    WindowedRig rig_;
    RecordingPages pages_{rig_};
    NoPause pause_;
    TabbedWindow window_{rig_.shell, pages_, pause_};
};

TEST_F(TabbedWindowTest, WithOneTabTheTabCommandsDoNothingAndTheRestReachTheTerminal) {
    EXPECT_EQ(window_.Count(), 1);
    for (const CommandId command : {CommandId::NextPane, CommandId::PreviousPane, CommandId::CloseTab}) {
        EXPECT_FALSE(window_.OnUpdateCommand(command));
        window_.OnCommand(command);
    }
    // Both chords count as taken although there is no other tab to go to, so the caller does not
    // pass them on as ordinary keys.
    EXPECT_TRUE(window_.TranslateAccelerator({VirtualKey::F6, false, false, false}));
    EXPECT_TRUE(window_.TranslateAccelerator({VirtualKey::PageDown, false, true, false}));
    EXPECT_TRUE(window_.OnUpdateCommand(CommandId::ConnectInNewTab));
    EXPECT_EQ(window_.Count(), 1);
    EXPECT_TRUE(pages_.shown.empty());
    EXPECT_TRUE(rig_.headless.boxes.shown.empty());
    // The terminal's own commands are its own, as without tabs.
    window_.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(rig_.app.doc.connected);
    // Compared with the shell's own answer rather than a fixed value, since the point is that the
    // question is passed on.
    EXPECT_EQ(window_.OnUpdateCommand(CommandId::Connect), rig_.shell.OnUpdateCommand(CommandId::Connect));
}

TEST_F(TabbedWindowTest, ConnectInNewTabOffersTheListsFirstEntryAndWritesNothing) {
    // Read before the command, so that the comparison further down covers everything that opening
    // the tab might write.
    const std::string before = Settings();
    rig_.dialogs.okHostDialogs = true;
    window_.OnCommand(CommandId::ConnectInNewTab);
    ASSERT_EQ(window_.Count(), 2);
    EXPECT_EQ(window_.ShownIndex(), 1);
    EXPECT_EQ(rig_.dialogs.form.address, "10.0.0.5");
    ASSERT_FALSE(rig_.dialogs.form.rows.empty());
    const VostaTerminal& opened = TerminalOf(1);
    EXPECT_EQ(opened.view.hostAddress, "10.0.0.5");
    EXPECT_EQ(opened.view.hostName, "R5");
    // A numbered entry of the list has no port of its own here, so the new tab is expected to have
    // the first tab's.
    EXPECT_EQ(opened.view.hostPort, rig_.app.view.hostPort);
    EXPECT_TRUE(opened.doc.connected);
    // The first tab keeps its host, and the file is as it was.
    EXPECT_EQ(rig_.app.view.hostAddress, "127.0.0.1");
    EXPECT_EQ(Settings(), before);

    // Cancelled, no tab comes.
    rig_.dialogs.okHostDialogs = false;
    window_.OnCommand(CommandId::ConnectInNewTab);
    EXPECT_EQ(window_.Count(), 2);
}

// Settings with neither a current host nor a list, so the dialog has no entry to offer as its
// first address.
class EmptyHostListTest : public TabbedWindowTest {
protected:
    EmptyHostListTest() : TabbedWindowTest("[Settings]\r\nLanguage=1\r\n") {}
};

TEST_F(EmptyHostListTest, ConnectInNewTabWithNoEntryAsksForAnAddressAndOpensNothing) {
    // The dialog is confirmed, not cancelled, so it is the empty address that keeps the tab from
    // opening, and the box says so.
    rig_.dialogs.okHostDialogs = true;
    window_.OnCommand(CommandId::ConnectInNewTab);
    EXPECT_EQ(window_.Count(), 1);
    EXPECT_EQ(rig_.dialogs.form.address, "");
    ASSERT_EQ(rig_.headless.boxes.shown.size(), 1u);
    EXPECT_EQ(rig_.headless.boxes.shown[0].text, rig_.app.messages.GetMessageText(kNoIpAddress));
}

TEST_F(TabbedWindowTest, TheSwitchKeysGoRoundAndTheMenusFollowTheShownTab) {
    OpenTabs(2);
    ASSERT_EQ(window_.ShownIndex(), 2);
    // Each step starts where the one before it ended, so their order matters. From tab 2 of 0 to
    // 2, F6 wraps to 0 and goes on to 1, Shift+F6 goes back to 0 and wraps to 2, Ctrl+PageDown
    // wraps to 0, and Ctrl+PageUp wraps to 2 and ends on 1.
    const struct {
        KeyChord keys;
        int shown;
    } steps[] = {
        {{VirtualKey::F6, false, false, false}, 0},      {{VirtualKey::F6, false, false, false}, 1},
        {{VirtualKey::F6, false, false, true}, 0},       {{VirtualKey::F6, false, false, true}, 2},
        {{VirtualKey::PageDown, false, true, false}, 0}, {{VirtualKey::PageUp, false, true, false}, 2},
        {{VirtualKey::PageUp, false, true, false}, 1},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(window_.TranslateAccelerator(step.keys));
        EXPECT_EQ(window_.ShownIndex(), step.shown);
        EXPECT_EQ(pages_.shown.back(), step.shown);
    }
    // Disconnect acts on the shown tab alone.
    window_.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(TerminalOf(1).doc.connected);
    EXPECT_TRUE(TerminalOf(0).doc.connected);
    EXPECT_TRUE(TerminalOf(2).doc.connected);
    // Tab 1 is shown and now disconnected, so Connect is offered. Showing the connected tab 2
    // takes the offer away again, with no command in between.
    EXPECT_TRUE(window_.OnUpdateCommand(CommandId::Connect));
    window_.Show(2);
    EXPECT_FALSE(window_.OnUpdateCommand(CommandId::Connect));
}

TEST_F(TabbedWindowTest, OnlyTheShownTabReachesTheFrameAndATabShownBringsItsOwn) {
    OpenTabs(1);
    window_.Show(0);
    rig_.Paint();  // the bare name first, then the title of the state
    rig_.Paint();
    ASSERT_FALSE(rig_.frame.titles.empty());
    const std::string firstTitle = rig_.frame.titles.back();
    // Counted before the hidden tab disconnects, so that one more line in the frame would show
    // that a hidden tab had reached it.
    const size_t lines = rig_.frame.statusLines.size();
    // The hidden tab loses its connection: its status changes, the frame's does not.
    TerminalOf(1).view.OnDisconnect();
    EXPECT_EQ(rig_.frame.statusLines.size(), lines);
    rig_.Paint();
    EXPECT_EQ(rig_.frame.titles.back(), firstTitle);
    // Shown, it brings its line: not connected.
    window_.Show(1);
    ASSERT_GT(rig_.frame.statusLines.size(), lines);
    EXPECT_EQ(rig_.frame.statusLines.back().connection, "Not connected");
    EXPECT_EQ(rig_.frame.statusLines.back(), window_.Shown().shownFrame.Line());
    window_.Show(0);
    // Going back replaces the line again, although nothing happened to the first tab's connection
    // in the meantime.
    EXPECT_NE(rig_.frame.statusLines.back().connection, "Not connected");
}

TEST_F(TabbedWindowTest, TheFontTheHistorysSizeAndTheStatusBarAreTheWindowsForEveryTab) {
    OpenTabs(2);
    window_.Show(1);
    // The commands go to the middle tab only, while the checks cover the tabs on both sides of it.
    window_.OnCommand(CommandId::ZoomIn);
    window_.OnCommand(CommandId::ZoomIn);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TerminalOf(i).font, TerminalOf(1).font) << "tab " << i;
    // Without this, three tabs whose font had not changed at all would pass the comparison above.
    EXPECT_NE(TerminalOf(1).font.height, BuiltInLogFont().height);
    // Actual Size goes back to the same size in every tab.
    window_.Show(2);
    window_.OnCommand(CommandId::ActualSize);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TerminalOf(i).font.height, BuiltInLogFont().height) << "tab " << i;

    rig_.dialogs.historyLinesTyped = "500";
    window_.OnCommand(CommandId::HistoryLines);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TerminalOf(i).doc.HistoryLines(), 500) << "tab " << i;

    // The bar starts out shown, so one command hides it. The tabs' own state, the menu's check
    // mark and the last value given to the frame must agree.
    window_.OnCommand(CommandId::StatusBar);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(window_.Tab(i).status.Shown()) << "tab " << i;
    EXPECT_FALSE(window_.OnUpdateCheck(CommandId::StatusBar));
    EXPECT_FALSE(rig_.frame.statusShown.back());

    // A tab opened now starts with them.
    OpenTabs(1);
    EXPECT_EQ(TerminalOf(3).doc.HistoryLines(), 500);
    EXPECT_FALSE(window_.Tab(3).status.Shown());
    EXPECT_EQ(TerminalOf(3).font, TerminalOf(0).font);
}

TEST_F(TabbedWindowTest, LabelsShowTheHostTheStateAndOutputThatCameWhileHidden) {
    OpenTabs(1);
    EXPECT_EQ(pages_.labels[1], "R1 (connected)");
    window_.Show(0);
    // The same tab receives output twice in this test: hidden, it gets the mark, which showing the
    // tab takes away; shown, it gets none.
    HeadlessOf(1).Receive("motor on\r\n");
    EXPECT_EQ(pages_.labels[1], "R1 (connected) *");
    window_.Show(1);
    EXPECT_EQ(pages_.labels[1], "R1 (connected)");
    // Output in the tab shown leaves no mark.
    HeadlessOf(1).Receive(">");
    EXPECT_EQ(pages_.labels[1], "R1 (connected)");
    window_.OnCommand(CommandId::Disconnect);
    EXPECT_EQ(pages_.labels[1], "R1");
}

TEST_F(TabbedWindowTest, ClosingAConnectedTabAsksAndNoKeepsIt) {
    OpenTabs(2);
    window_.Show(1);
    HeadlessTerminal& second = HeadlessOf(1);
    // The question goes to the boxes of the tab being closed, not to the rig's, which the last
    // line of this test finds still empty.
    second.boxes.answers = {BoxAnswer::No};
    window_.OnCommand(CommandId::CloseTab);
    ASSERT_EQ(second.boxes.shown.size(), 1u);
    EXPECT_EQ(second.boxes.shown[0].text, "The controller is connected. Disconnect it and close the tab?");
    EXPECT_EQ(second.boxes.shown[0].style, BoxStyle::YesNo);
    EXPECT_EQ(window_.Count(), 3);
    EXPECT_TRUE(second.doc.connected);

    second.boxes.answers = {BoxAnswer::Yes};
    window_.OnCommand(CommandId::CloseTab);
    // One entry only: the attempt answered with No removed no page. The terminal behind "second"
    // is gone from here on, so the checks below go by index.
    EXPECT_EQ(pages_.removed, std::vector<int>{1});
    ASSERT_EQ(window_.Count(), 2);
    // The one after it is shown; the labels kept their places.
    EXPECT_EQ(window_.ShownIndex(), 1);
    EXPECT_EQ(TerminalOf(1).view.hostName, "R2");

    // A tab that is not connected closes without a question, from its own button too.
    TerminalOf(1).view.OnDisconnect();
    window_.CloseTab(1);
    EXPECT_EQ(window_.Count(), 1);
    // The closed tab was the last in the row, so there is none after it to show and the one before
    // it is shown.
    EXPECT_EQ(window_.ShownIndex(), 0);
    EXPECT_TRUE(rig_.headless.boxes.shown.empty());
}

TEST_F(TabbedWindowTest, ClosingATabWithATransferOpenAsksCode80sQuestion) {
    OpenTabs(1);
    HeadlessTerminal& second = HeadlessOf(1);
    // The controller opens a save ("B" with the file's name), then waits.
    second.app.transfer.SetTransferDirectory(rig_.dir.Path().string() + "/");
    second.Receive(test::Packet('B', "close.as"));
    // The tab is connected as well, so without an open file the close would ask the other question
    // and the test would check the wrong case.
    ASSERT_TRUE(second.app.transfer.File().IsOpen());
    second.boxes.answers = {BoxAnswer::No};
    window_.CloseTab(1);
    ASSERT_EQ(second.boxes.shown.size(), 1u);
    EXPECT_EQ(second.boxes.shown[0].text, second.app.messages.GetMessageText(kTextAbortQuestion));
    EXPECT_EQ(window_.Count(), 2);
}

TEST_F(TabbedWindowTest, AfterYesEveryTabDisconnectsAndTheShownTabsHostIsWritten) {
    OpenTabs(2);
    // The shown tab decides which host is written, so a middle tab is chosen, neither the first
    // nor the last one opened.
    window_.Show(1);
    rig_.headless.boxes.answers = {BoxAnswer::Yes};
    HeadlessOf(1).boxes.answers = {BoxAnswer::Yes};
    window_.CloseFrame();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(TerminalOf(i).doc.connected) << "tab " << i;
    const std::string settings = Settings();
    // Without a number in the key this matches only the current host, not an entry such as
    // IPAddress(0), and the line end keeps a longer address from matching.
    EXPECT_NE(settings.find("IPAddress=10.0.1.1\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("IPName=R1\r\n"), std::string::npos) << settings;
}

// The label only names the test case. The text is compared byte for byte, the Japanese ones in
// code page 932.
struct LabelCase {
    const char* label;
    Language language;
    TabState state;
    std::string text;
};

class TabLabelTextTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TabLabelTextTest, ComposesTheHostAndItsState) {
    EXPECT_EQ(TabLabelText(GetParam().language, "R1", GetParam().state), GetParam().text);
}

// The phase is Connected too, so these cases also show that a running transfer takes the place of
// "connected" in the label. A percent of -1 stands for an unknown share: 42 gives "(loading 42%)",
// while -1 gives "(saving)" without a number.
TabState Transfer(TransferDirection direction, int percent, bool newOutput = false) {
    TabState state;
    state.phase = ConnectionPhase::Connected;
    state.transferring = true;
    state.direction = direction;
    state.percent = percent;
    state.newOutput = newOutput;
    return state;
}

// Leaves the transfer's fields at their defaults, so the label depends on the phase and the output
// mark alone.
TabState Phase(ConnectionPhase phase, bool newOutput = false) {
    TabState state;
    state.phase = phase;
    state.newOutput = newOutput;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    States, TabLabelTextTest,
    ::testing::Values(
        LabelCase{"not_connected", Language::English, Phase(ConnectionPhase::NotConnected), "R1"},
        LabelCase{"connecting", Language::English, Phase(ConnectionPhase::Connecting), "R1 (connecting\x81\x63)"},
        LabelCase{"connected", Language::English, Phase(ConnectionPhase::Connected), "R1 (connected)"},
        LabelCase{"reconnecting", Language::English, Phase(ConnectionPhase::Reconnecting), "R1 (reconnecting)"},
        LabelCase{"new_output", Language::English, Phase(ConnectionPhase::Connected, true), "R1 (connected) *"},
        LabelCase{"loading", Language::English, Transfer(TransferDirection::Reading, 42), "R1 (loading 42%)"},
        LabelCase{"saving", Language::English, Transfer(TransferDirection::Writing, -1, true), "R1 (saving) *"},
        // 接続中, 保存中, 読込中 100%
        LabelCase{"connected_japanese", Language::Japanese, Phase(ConnectionPhase::Connected),
                  "R1 (\x90\xda\x91\xb1\x92\x86)"},
        LabelCase{"saving_japanese", Language::Japanese, Transfer(TransferDirection::Writing, -1),
                  "R1 (\x95\xdb\x91\xb6\x92\x86)"},
        LabelCase{"loaded_japanese", Language::Japanese, Transfer(TransferDirection::Reading, 100),
                  "R1 (\x93\xc7\x8d\x9e\x92\x86 100%)"}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

}  // namespace
}  // namespace vosta
