#pragma once
// Where every end-to-end test of the window starts: vostatcp in a demo
// folder of its own on a private X display (XDisplay), against the simulated
// controller. The fixture checks the X tools, writes the settings file,
// starts the program and connects it from its Com menu as an operator
// does, keeps screenshots, answers File > Exit with Yes, and says what the
// simulator and the program wrote when a step fails.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "XDisplay.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"

namespace vosta::test {

class TerminalOnDisplay : public ::testing::Test {
protected:
    // moreTools: programs a test needs besides Xvfb, xdotool and xwininfo.
    explicit TerminalOnDisplay(std::vector<std::string> moreTools = {});
    // Skips the test when a tool is missing; makes the demo and the pc folder.
    void SetUp() override;

    // The settings file in the demo folder: the simulator as the current
    // host, then more.
    void WriteSettings(const std::string& more = "") const;

    // The program started in the demo folder; window_ and geometry_ once its
    // main window is there, focused, and its first idle moment has brought
    // the menu bar.
    ::testing::AssertionResult StartTerminal();
    // Com > Connect from the keyboard, File opened by the mouse; a click that
    // came before the menu bar was ready is repeated.
    ::testing::AssertionResult ConnectFromTheMenu();
    ::testing::AssertionResult StartConnected();  // the two above

    // Opens File with the mouse; keys then move through the menus.
    bool OpenFileMenu(const WindowGeometry& window) { return display_.Click(window.x + 20, window.y + 10); }
    // File > Exit and Yes in its box (a screenshot of the box first, when
    // named): the program ends with status 0.
    ::testing::AssertionResult ExitWithYes(const std::string& boxShot = "");

    // The simulator has had the terminal's type: the connection is up.
    bool SimConnected() const;
    // The controller has received the line within limit.
    bool SimGotLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // The whole screen as a PNG in the test's folder, kept in the build's
    // screenshot folder too; a null image when it could not be taken.
    QImage Screenshot(const std::string& name);
    std::string Diagnostics() const;

    TempDirectory folder_;
    std::filesystem::path pc_ = folder_.Path() / "pc";
    std::filesystem::path demo_ = folder_.Path() / "demo";
    std::unique_ptr<SimProcess> sim_ = std::make_unique<SimProcess>(SimBinary());
    XDisplay display_{folder_.Path()};
    Child terminal_;
    std::string window_;
    WindowGeometry geometry_;

private:
    std::vector<std::string> tools_;
};

}  // namespace vosta::test
