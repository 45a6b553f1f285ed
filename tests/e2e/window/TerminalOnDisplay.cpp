/*
 * Carries one vostatcp run from an empty folder to its exit, one checked step after another. The
 * settings file has to be in place before the program starts, because it carries the simulator's
 * port; the start then stores the window's id and geometry, which the menu steps and the exit
 * build on. Progress is read from outside: window titles on the X display, the simulator's log and
 * the program's exit status. A step that fails returns an assertion failure naming it, for the
 * calling test to assert on.
 */
#include "TerminalOnDisplay.h"

#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "WindowTestHelpers.h"
#include "headless/SettingsFileName.h"

namespace vosta::test {

using namespace std::chrono_literals;

TerminalOnDisplay::TerminalOnDisplay(std::vector<std::string> moreTools) : tools_{"Xvfb", "xdotool", "xwininfo"} {
    tools_.insert(tools_.end(), moreTools.begin(), moreTools.end());
}

void TerminalOnDisplay::SetUp() {
    for (const std::string& tool : tools_) {
        // GTEST_SKIP returns from SetUp at once, so neither folder exists after a skip; a derived
        // SetUp has to check IsSkipped() before it writes settings.
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    std::filesystem::create_directories(pc_);
    std::filesystem::create_directories(demo_);
}

void TerminalOnDisplay::WriteSettings(const std::string& more) const {
    // Binary mode keeps each CR LF as written. The file is replaced on every call, and sim_ must
    // not be null here.
    std::ofstream(demo_ / kSettingsFileName, std::ios::binary)
        << "[Settings]\r\nIPAddress=127.0.0.1\r\nIPName=SIM\r\nPortNo=" << sim_->Port() << "\r\n"
        << more;
}

::testing::AssertionResult TerminalOnDisplay::StartTerminal() {
    if (!display_.Ok())
        return ::testing::AssertionFailure() << "no X display: " << ReadFile(folder_.Path() / "xvfb.err");
    std::map<std::string, std::string> environment = display_.Environment();
    environment["LSAN_OPTIONS"] = "suppressions=" VOSTA_LSAN_SUPPRESSIONS;  // for the sanitizer build
    terminal_.Start({VOSTATCP_BIN}, environment, demo_, folder_.Path() / "vostatcp");
    const std::optional<std::string> window = display_.FindWindow("Tarnholm Robot Terminal VostaTCP", 15s);
    if (!window) return ::testing::AssertionFailure() << "no main window" << Diagnostics();
    if (!display_.Focus(*window)) return ::testing::AssertionFailure() << "the main window took no focus";
    std::this_thread::sleep_for(500ms);  // the first idle moment: the menu bar
    const std::optional<WindowGeometry> geometry = display_.Geometry(*window);
    if (!geometry) return ::testing::AssertionFailure() << "the main window has no geometry";
    // Stored only when every check above has passed; after a failed start both members keep their
    // earlier values.
    window_ = *window;
    geometry_ = *geometry;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TerminalOnDisplay::ConnectFromTheMenu() {
    // Up to three tries of 5 s each, so about 15 s at worst; a simulator that is already connected
    // skips the loop.
    for (int attempt = 0; attempt < 3 && !SimConnected(); ++attempt) {
        if (!OpenFileMenu(geometry_) || !display_.Key("Right") || !display_.Key("c"))
            return ::testing::AssertionFailure() << "File, Right to Com, C";
        if (WaitUntil([&] { return SimConnected(); }, 5s)) break;
        // Closes a menu left open, so that the next try starts from the bar again.
        display_.Key("Escape");
    }
    if (!SimConnected()) return ::testing::AssertionFailure() << "not connected from Com > Connect" << Diagnostics();
    std::this_thread::sleep_for(300ms);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TerminalOnDisplay::StartConnected() {
    ::testing::AssertionResult started = StartTerminal();
    return started ? ConnectFromTheMenu() : started;
}

::testing::AssertionResult TerminalOnDisplay::ExitWithYes(const std::string& boxShot) {
    const std::optional<WindowGeometry> geometry = display_.Geometry(window_);  // where the window is now
    if (!geometry || !OpenFileMenu(*geometry) || !display_.Key("x"))
        return ::testing::AssertionFailure() << "File > Exit";
    // The anchors matter: the main window's title also ends in VostaTCP, and an unanchored pattern
    // would match it too.
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    if (!box) return ::testing::AssertionFailure() << "no exit question" << Diagnostics();
    if (!boxShot.empty()) Screenshot(boxShot);
    if (!display_.Focus(*box) || !display_.Key("Return"))  // Yes is the default button
        return ::testing::AssertionFailure() << "Yes in the exit question";
    const std::optional<int> status = terminal_.Wait(15s);
    // No status within the 15 s and a nonzero status both count as failure.
    if (!status || *status != 0) return ::testing::AssertionFailure() << "no clean exit" << Diagnostics();
    return ::testing::AssertionSuccess();
}

bool TerminalOnDisplay::SimConnected() const {
    return sim_ && sim_->Log().find("terminal type VT100") != std::string::npos;
}

bool TerminalOnDisplay::SimGotLine(const std::string& line, std::chrono::milliseconds limit) const {
    // The quotes are part of the search, so "one" does not match a logged "one two". An earlier
    // identical line does match, so each wait needs a text not sent before.
    return WaitUntil([&] { return sim_ && sim_->Log().find("line \"" + line + "\"") != std::string::npos; }, limit);
}

QImage TerminalOnDisplay::Screenshot(const std::string& name) {
    // The name alone makes the path, so a polling test that repeats a name reuses one file.
    const std::filesystem::path file = folder_.Path() / (name + ".png");
    if (!display_.Screenshot(VOSTA_SCREENSHOT_BIN, file)) return QImage();
    KeepScreenshot(file);
    return QImage(QString::fromStdString(file.string()));
}

std::string TerminalOnDisplay::Diagnostics() const {
    return "\nsim: " + (sim_ ? sim_->Log() : std::string("(stopped)")) +
           "\nvostatcp: " + ReadFile(folder_.Path() / "vostatcp.err") + "\nscreenshots in " VOSTA_E2E_SHOTS_DIR;
}

}  // namespace vosta::test
