// The program vostatcp on a real X display with two terminals in tabs, each
// connected to a simulated controller of its own: one on 127.0.0.1, the
// other on 127.0.0.2 on the same port, the second tab opened through Com >
// Connect in New Tab as an operator opens it. Two saves at once, one in each
// tab (File > Exit and No in between), and a save beside a controller busy
// with its own work end in the PC's files byte for byte; F6, Shift+F6,
// Ctrl+Page Down/Up and a click on a label bring the other tab to the front,
// the window's title names its host, and the keys go to its controller
// alone; Com > Close Tab, and a tab's close button, ask first while the tab
// is connected or saving: No keeps it, Yes ends its connection (a save cut
// off leaves the PC's file as it was) and takes it away, and the window is
// then as it was with one tab. A hidden tab whose controller goes away
// leaves the shown one as it is, and closes without a question.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TerminalOnDisplay.h"
#include "WindowTestHelpers.h"
#include "headless/SettingsFileName.h"

namespace vosta::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSecondAddress = "127.0.0.2";
// The pace of the controllers' saves: some six seconds for a program of
// kProgramSize bytes, time enough for the operator's keys in between.
constexpr const char* kSaveRate = "400000";
constexpr size_t kProgramSize = 2'400'000;

// A program of lines that name their controller, so that a file that got
// the other controller's bytes differs from its own.
std::string ProgramOf(const std::string& cell, size_t size) {
    std::string program;
    for (int line = 0; program.size() < size; ++line)
        program += "  LMOVE " + cell + "_" + std::to_string(line) + "  ; a line of " + cell + ", padded out\r\n";
    return program;
}

bool Connected(const SimProcess& sim) { return sim.Log().find("terminal type VT100") != std::string::npos; }
bool Logged(const SimProcess& sim, const std::string& text) { return sim.Log().find(text) != std::string::npos; }
bool GotLine(const SimProcess& sim, const std::string& line, std::chrono::milliseconds limit = 5s) {
    return WaitUntil([&] { return Logged(sim, "line \"" + line + "\""); }, limit);
}

class TabsEndToEndTest : public TerminalOnDisplay {
protected:
    // The two controllers, started with these options: sim_ on 127.0.0.1,
    // second_ on 127.0.0.2 on the same port (another pair when that port
    // is taken there).
    ::testing::AssertionResult StartControllers(const std::vector<std::string>& options) {
        std::string failure;
        for (int attempt = 0; attempt < 3; ++attempt) {
            sim_ = std::make_unique<SimProcess>(SimBinary(), options);
            std::vector<std::string> second = {"--listen", kSecondAddress, "--port", std::to_string(sim_->Port())};
            second.insert(second.end(), options.begin(), options.end());
            try {
                second_ = std::make_unique<SimProcess>(SimBinary(), second);
                return ::testing::AssertionSuccess();
            } catch (const std::runtime_error& error) {
                failure = error.what();
            }
        }
        return ::testing::AssertionFailure() << "no controller on " << kSecondAddress << ": " << failure;
    }

    // The settings: the first controller the current host, the second the
    // host list's first entry; the program connected to the first from Com
    // > Connect, and to the second in a new tab, which is shown.
    ::testing::AssertionResult StartWithTwoTabs() {
        WriteSettings("WindowPos=0,1,-1,-1,-1,-1,40,40,720,560\r\nIPAddress(0)=" + std::string(kSecondAddress) +
                      "\r\nIPName(0)=SIM2\r\nIPAddress(1)=127.0.0.1\r\nIPName(1)=SIM\r\n");
        if (::testing::AssertionResult connected = StartConnected(); !connected) return connected;
        if (!TitleShows("127.0.0.1")) return ::testing::AssertionFailure() << "the title names no host" << Both();
        const QImage single = Screenshot("one-tab");
        oneTabCanvasTop_ = CanvasTop(single);
        if (oneTabCanvasTop_ < 0) return ::testing::AssertionFailure() << "no terminal grid in the window";
        settingsBeforeTheNewTab_ = ReadFile(demo_ / kSettingsFileName);
        return ConnectInNewTab();
    }

    // Com > Connect in New Tab and Enter in its dialog: the host list's
    // first entry, filled in, connected in a new tab on the current port.
    ::testing::AssertionResult ConnectInNewTab() {
        std::optional<std::string> dialog;
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            if (!ComCommand("t")) return ::testing::AssertionFailure() << "Com > Connect in New Tab";
            dialog = display_.FindWindow("^Sel Connect$", 5s);
            if (!dialog) display_.Key("Escape");
        }
        if (!dialog) return ::testing::AssertionFailure() << "no dialog from Connect in New Tab" << Both();
        if (!display_.Focus(*dialog)) return ::testing::AssertionFailure() << "the dialog took no focus";
        std::this_thread::sleep_for(300ms);
        Screenshot("connect-in-new-tab");
        if (!display_.Key("Return")) return ::testing::AssertionFailure() << "Return in the dialog";
        if (!WaitUntil([&] { return Connected(*second_); }, 10s))
            return ::testing::AssertionFailure() << "the new tab did not connect to " << kSecondAddress << Both();
        if (!TitleShows(kSecondAddress))
            return ::testing::AssertionFailure() << "the title does not name the new tab's host" << Both();
        std::this_thread::sleep_for(300ms);
        return ::testing::AssertionSuccess();
    }

    // An item of the Com menu by its mnemonic: the pointer into the view
    // first, so that it leaves the menu bar, then File by the mouse, Right.
    bool ComCommand(const std::string& mnemonic) {
        return display_.Click(geometry_.x + 200, geometry_.y + 250) && OpenFileMenu(geometry_) &&
               display_.Key("Right") && display_.Key(mnemonic);
    }

    bool Enter(const std::string& line) { return display_.Type(line) && display_.Key("Return"); }

    // The window's title names the host as connected: "VostaTCP - [ADDRESS：".
    bool TitleShows(const std::string& address) {
        return WaitUntil(
            [&] {
                return display_.Title(window_).find("VostaTCP - [" + address + "\xef\xbc\x9a") != std::string::npos;
            },
            5s);
    }

    // The first row of the terminal's white grid under the menu bar (and
    // the tab bar, when there is one), right of the 80 columns.
    int CanvasTop(const QImage& image) const {
        if (image.isNull()) return -1;
        const int x = geometry_.x + 80 * 8 + 20;
        for (int y = geometry_.y; y < geometry_.y + geometry_.height; ++y) {
            if (White(image, x, y) && White(image, x, y + 1) && White(image, x, y + 2)) return y;
        }
        return -1;
    }

    // The tabs' close buttons from left to right: the middle of each "x",
    // the only pure white on the tab bar (the bar is grey, the shown tab
    // off-white), which lies between the grid's top with one tab and its
    // top now.
    std::vector<std::pair<int, int>> CloseButtons(const QImage& image) const {
        std::vector<std::pair<int, int>> buttons;
        if (image.isNull() || oneTabCanvasTop_ < 0) return buttons;
        const int barTop = oneTabCanvasTop_ + 2, barBottom = CanvasTop(image) - 2;
        int first = -1, last = -1, sumY = 0, count = 0;
        const auto close = [&] {
            if (count > 0) buttons.emplace_back((first + last) / 2, sumY / count);
            first = last = -1;
            sumY = count = 0;
        };
        for (int x = geometry_.x; x < geometry_.x + geometry_.width - 20; ++x) {
            for (int y = barTop; y < barBottom && y < image.height(); ++y) {
                if (!White(image, x, y)) continue;
                if (last >= 0 && x - last > 8) close();
                if (first < 0) first = x;
                last = x;
                sumY += y;
                ++count;
            }
        }
        close();
        return buttons;
    }

    // Com > Close Tab and the question it brings: the box's geometry, a
    // screenshot of it kept. A box's text cannot be read back on X (Qt
    // copies it for Ctrl+C on Windows alone): the questions differ in their
    // width, the connected tab's text being three times the transfer's.
    std::optional<WindowGeometry> CloseTabQuestion(const std::string& shot) {
        if (!ComCommand("b")) return std::nullopt;
        const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
        if (!box || !display_.Focus(*box)) return std::nullopt;
        std::this_thread::sleep_for(300ms);
        Screenshot(shot);
        return display_.Geometry(*box);
    }

    std::string Both() const { return Diagnostics() + "\nsecond sim: " + (second_ ? second_->Log() : "(none)"); }

    std::unique_ptr<SimProcess> second_;
    int oneTabCanvasTop_ = -1;
    std::string settingsBeforeTheNewTab_;  // the settings file as it was before Connect in New Tab
};

// A save in each tab at once, the second typed while the first runs, and
// File > Exit and No in the middle of them: both files are their
// controller's program byte for byte. Connect in New Tab writes nothing to
// the settings file.
TEST_F(TabsEndToEndTest, TwoSavesAtOnceInTwoTabsAreByteExact) {
    ASSERT_TRUE(StartControllers({"--save-rate", kSaveRate}));
    const std::string one = ProgramOf("cell one", kProgramSize), two = ProgramOf("cell two", kProgramSize);
    sim_->WriteProgram("one.as", one);
    second_->WriteProgram("two.as", two);
    ASSERT_TRUE(StartWithTwoTabs());
    EXPECT_EQ(ReadFile(demo_ / kSettingsFileName), settingsBeforeTheNewTab_)
        << "Connect in New Tab wrote the settings file";

    // The new tab is shown: its save first, then F6 and the first tab's.
    ASSERT_TRUE(Enter("save " + (pc_ / "two").string()));
    ASSERT_TRUE(WaitUntil([&] { return Logged(*second_, "saving two.as"); }, 10s)) << Both();
    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(TitleShows("127.0.0.1")) << Both();
    ASSERT_TRUE(Enter("save " + (pc_ / "one").string()));
    ASSERT_TRUE(WaitUntil([&] { return Logged(*sim_, "saving one.as"); }, 10s)) << Both();
    ASSERT_FALSE(Logged(*second_, "save two.as: sent"))
        << "the first save ended before the second began, which then proves nothing" << Both();
    Screenshot("two-saves");

    // File > Exit meanwhile asks at once, without the probe that would read
    // the saves' packets away; No, and both go on.
    ASSERT_TRUE(OpenFileMenu(geometry_));
    ASSERT_TRUE(display_.Key("x"));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << "no exit question" << Both();
    Screenshot("exit-during-two-saves");
    ASSERT_FALSE(Logged(*sim_, "save one.as: sent") || Logged(*second_, "save two.as: sent"))
        << "a save ended before the question came, which then proves nothing" << Both();
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Escape"));  // No

    ASSERT_TRUE(
        WaitUntil([&] { return Logged(*sim_, "save one.as: sent") && Logged(*second_, "save two.as: sent"); }, 60s))
        << Both();
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "one.as") == one; }, 10s)) << "one.as differs" << Both();
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "two.as") == two; }, 10s)) << "two.as differs" << Both();
    EXPECT_TRUE(ExitWithYes()) << Both();
}

// One tab's controller busy with its own work, its lines coming all along
// and the keys typed at it meanwhile waiting in its connection, while the
// other tab saves: the save is byte for byte, the keys reach the busy
// controller alone, once its work is done.
TEST_F(TabsEndToEndTest, ASaveBesideABusyControllerIsByteExact) {
    ASSERT_TRUE(StartControllers({"--save-rate", kSaveRate}));
    const std::string one = ProgramOf("cell one", kProgramSize);
    sim_->WriteProgram("one.as", one);
    ASSERT_TRUE(StartWithTwoTabs());

    // The second tab's controller at work for 15 s; the first tab saves.
    ASSERT_TRUE(Enter("busy 15"));
    ASSERT_TRUE(WaitUntil([&] { return Logged(*second_, "operating for 15 s"); }, 10s)) << Both();
    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(TitleShows("127.0.0.1")) << Both();
    ASSERT_TRUE(Enter("save " + (pc_ / "one").string()));
    ASSERT_TRUE(WaitUntil([&] { return Logged(*sim_, "saving one.as"); }, 10s)) << Both();

    // Back at the busy one: a line typed while it works.
    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(TitleShows(kSecondAddress)) << Both();
    ASSERT_TRUE(Enter("dir"));
    Screenshot("save-beside-busy");

    ASSERT_TRUE(WaitUntil([&] { return Logged(*sim_, "save one.as: sent"); }, 60s)) << Both();
    ASSERT_FALSE(Logged(*second_, "line \"dir\""))
        << "the controller's work ended before the save did, which then proves nothing" << Both();
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "one.as") == one; }, 10s)) << "one.as differs" << Both();

    // Its work done, the busy controller takes the line; the other never had it.
    ASSERT_TRUE(GotLine(*second_, "dir", 30s)) << Both();
    EXPECT_FALSE(Logged(*sim_, "line \"dir\"")) << Both();
    EXPECT_TRUE(ExitWithYes()) << Both();
}

// F6, Shift+F6, Ctrl+Page Down, Ctrl+Page Up and a click on a tab's label:
// the tab shown changes, the title names its host, and a line typed then
// reaches its controller alone.
TEST_F(TabsEndToEndTest, TheKeysGoToTheShownTabsControllerAlone) {
    ASSERT_TRUE(StartControllers({}));
    ASSERT_TRUE(StartWithTwoTabs());
    std::vector<std::pair<int, int>> buttons;
    ASSERT_TRUE(WaitUntil([&] { return (buttons = CloseButtons(Screenshot("two-tabs"))).size() == 2; }, 5s))
        << buttons.size() << " close buttons on the tab bar";

    struct Step {
        const char* keys;  // "" for none
        int clickedTab;    // the label clicked, from 0; -1 for none
        bool second;       // the second tab is the one shown then
        const char* line;
    };
    const Step steps[] = {
        {"", -1, true, "first line"},
        {"F6", -1, false, "after f6"},
        {"F6", -1, true, "after f6 again"},
        {"shift+F6", -1, false, "after shift f6"},
        {"ctrl+Next", -1, true, "after ctrl page down"},
        {"ctrl+Prior", -1, false, "after ctrl page up"},
        {"", 1, true, "after a click on the second label"},
        {"", 0, false, "after a click on the first label"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        if (*step.keys) {
            ASSERT_TRUE(display_.Key(step.keys));
        }
        if (step.clickedTab >= 0) {
            // The label's text, left of the tab's close button.
            const auto [x, y] = buttons[step.clickedTab];
            ASSERT_TRUE(display_.Click(x - 40, y));
        }
        ASSERT_TRUE(TitleShows(step.second ? kSecondAddress : "127.0.0.1")) << display_.Title(window_);
        ASSERT_TRUE(Enter(step.line));
        const SimProcess& shown = step.second ? *second_ : *sim_;
        const SimProcess& hidden = step.second ? *sim_ : *second_;
        ASSERT_TRUE(GotLine(shown, step.line)) << Both();
        // The line's last key has reached the shown tab's controller; a
        // stray copy would have reached the other one as soon.
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(Logged(hidden, step.line)) << Both();
    }
    EXPECT_TRUE(ExitWithYes()) << Both();
}

// Com > Close Tab while the tab saves asks the exit's question, and No lets
// the save go on byte for byte; on the connected tab it asks its own: No
// keeps the tab, Yes ends its connection and takes it away, and the window
// is as it was with one tab.
TEST_F(TabsEndToEndTest, ClosingAConnectedTabAsksFirst) {
    ASSERT_TRUE(StartControllers({"--save-rate", kSaveRate}));
    const std::string two = ProgramOf("cell two", kProgramSize);
    second_->WriteProgram("two.as", two);
    ASSERT_TRUE(StartWithTwoTabs());
    const int twoTabsCanvasTop = CanvasTop(Screenshot("two-tabs"));
    EXPECT_GT(twoTabsCanvasTop, oneTabCanvasTop_) << "no tab bar over the grid with two tabs";

    // During the save: the transfer's question ("Now opreating. Abort ?"); No.
    ASSERT_TRUE(Enter("save " + (pc_ / "two").string()));
    ASSERT_TRUE(WaitUntil([&] { return Logged(*second_, "saving two.as"); }, 10s)) << Both();
    const std::optional<WindowGeometry> duringSave = CloseTabQuestion("close-tab-during-save");
    ASSERT_TRUE(duringSave) << "no box from Close Tab" << Both();
    ASSERT_FALSE(Logged(*second_, "save two.as: sent"))
        << "the save ended before the question came, which then proves nothing" << Both();
    ASSERT_TRUE(display_.Key("Escape"));  // No
    ASSERT_TRUE(WaitUntil([&] { return Logged(*second_, "save two.as: sent"); }, 60s)) << Both();
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "two.as") == two; }, 10s)) << "two.as differs" << Both();
    EXPECT_FALSE(Logged(*second_, "session ended")) << Both();

    // Five seconds after its last packet a save counts as ended (a
    // controller that saves several files opens the next one right after).
    std::this_thread::sleep_for(6s);

    // Connected and idle: the tab's own question ("The controller is
    // connected. Disconnect it and close the tab?"), a wider box; No keeps
    // the tab and its connection.
    const std::optional<WindowGeometry> connected = CloseTabQuestion("close-tab-question");
    ASSERT_TRUE(connected) << "no box from Close Tab" << Both();
    EXPECT_GT(connected->width, duringSave->width * 3 / 2) << "the same question as during the save";
    ASSERT_TRUE(display_.Key("Escape"));  // No
    ASSERT_TRUE(TitleShows(kSecondAddress)) << display_.Title(window_);
    ASSERT_TRUE(Enter("still here"));
    ASSERT_TRUE(GotLine(*second_, "still here")) << Both();
    EXPECT_FALSE(Logged(*second_, "session ended")) << Both();

    // Yes: the controller sees the connection end; the first tab is shown,
    // alone, without the tab bar, and has the keys.
    const std::optional<WindowGeometry> again = CloseTabQuestion("close-tab-again");
    ASSERT_TRUE(again) << "no box from Close Tab" << Both();
    EXPECT_EQ(again->width, connected->width);
    ASSERT_TRUE(display_.Key("Return"));  // Yes
    ASSERT_TRUE(WaitUntil([&] { return Logged(*second_, "session ended"); }, 10s)) << Both();
    ASSERT_TRUE(TitleShows("127.0.0.1")) << display_.Title(window_);
    ASSERT_TRUE(Enter("back at one"));
    ASSERT_TRUE(GotLine(*sim_, "back at one")) << Both();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CanvasTop(Screenshot("one-tab-again")), oneTabCanvasTop_) << "the grid is not where it was with one tab";
    EXPECT_TRUE(ExitWithYes()) << Both();
}

// The close button of a tab that is not shown, while that tab saves: the
// transfer's question, and Yes ends that tab's connection in the middle of
// its save; the PC's old file stays as it was, the shown tab stays shown,
// alone now, and keeps the keys.
TEST_F(TabsEndToEndTest, ClosingASavingTabByItsButtonKeepsThePcsFile) {
    ASSERT_TRUE(StartControllers({"--save-rate", kSaveRate}));
    sim_->WriteProgram("one.as", ProgramOf("cell one", kProgramSize));
    const std::string old = ProgramOf("the old one", 2000);
    std::ofstream(pc_ / "one.as", std::ios::binary) << old;
    ASSERT_TRUE(StartWithTwoTabs());

    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(TitleShows("127.0.0.1")) << Both();
    ASSERT_TRUE(Enter("save " + (pc_ / "one").string()));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "one.as.part").size() > 100'000; }, 20s)) << Both();
    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(TitleShows(kSecondAddress)) << Both();

    // The first tab's close button: the first of the buttons on the bar.
    std::vector<std::pair<int, int>> buttons;
    ASSERT_TRUE(
        WaitUntil([&] { return (buttons = CloseButtons(Screenshot("saving-in-the-other-tab"))).size() == 2; }, 5s))
        << buttons.size() << " close buttons on the tab bar";
    ASSERT_TRUE(display_.Click(buttons[0].first, buttons[0].second));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << "no question from the close button" << Both();
    Screenshot("close-button-during-save");
    ASSERT_FALSE(Logged(*sim_, "save one.as: sent"))
        << "the save ended before the question came, which then proves nothing" << Both();
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Return"));  // Yes

    ASSERT_TRUE(WaitUntil([&] { return Logged(*sim_, "session ended"); }, 10s)) << Both();
    EXPECT_FALSE(Logged(*sim_, "save one.as: sent")) << Both();
    EXPECT_EQ(ReadFile(pc_ / "one.as"), old) << "the cut save replaced the PC's file";
    ASSERT_TRUE(TitleShows(kSecondAddress)) << display_.Title(window_);
    ASSERT_TRUE(Enter("still at two"));
    ASSERT_TRUE(GotLine(*second_, "still at two")) << Both();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CanvasTop(Screenshot("the-other-tab-alone")), oneTabCanvasTop_) << "the tab bar is still there";
    EXPECT_FALSE(Logged(*second_, "session ended")) << Both();
    EXPECT_TRUE(ExitWithYes()) << Both();
}

// The controller of the tab that is not shown goes away: the shown tab's
// title and keys stay its own; F6 shows the other as no longer connected,
// and Com > Close Tab then closes it without a question.
TEST_F(TabsEndToEndTest, AHiddenTabsControllerThatGoesAwayLeavesTheShownTabAlone) {
    ASSERT_TRUE(StartControllers({}));
    ASSERT_TRUE(StartWithTwoTabs());

    ASSERT_EQ(sim_->Terminate(), 0);
    ASSERT_TRUE(Enter("after the first went"));
    ASSERT_TRUE(GotLine(*second_, "after the first went")) << Both();
    EXPECT_TRUE(TitleShows(kSecondAddress)) << display_.Title(window_);

    ASSERT_TRUE(display_.Key("F6"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string title = display_.Title(window_);
            return title.find("VostaTCP - [") != std::string::npos &&
                   title.find("VostaTCP - [127.0.0.") == std::string::npos;
        },
        5s))
        << "the title of a tab no longer connected: " << display_.Title(window_);
    Screenshot("the-first-gone");

    ASSERT_TRUE(ComCommand("b"));
    ASSERT_TRUE(TitleShows(kSecondAddress)) << display_.Title(window_);
    EXPECT_FALSE(display_.FindWindow("^VostaTCP$", 0ms)) << "a question for a tab not connected";
    EXPECT_TRUE(WaitUntil([&] { return CanvasTop(Screenshot("the-second-alone")) == oneTabCanvasTop_; }, 5s))
        << "the tab bar is still there";
    ASSERT_TRUE(Enter("alone now"));
    EXPECT_TRUE(GotLine(*second_, "alone now")) << Both();
    EXPECT_TRUE(ExitWithYes()) << Both();
}

}  // namespace
}  // namespace vosta::test
