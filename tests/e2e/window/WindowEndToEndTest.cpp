// The program vostatcp on a real X display against the simulated
// controller, driven as an operator drives it: real X keyboard and mouse
// events through xdotool, a private Xvfb with a small window manager. It
// connects from the menu, saves a program to the PC and loads it back,
// scrolls into the history with the scroll bar, and leaves through File >
// Exit and its Yes/No box; screenshots show the text and the caret. The
// window's own rectangle and the keyboard around its menu bar are checked
// as the window manager and the X keyboard layer make them.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "TerminalOnDisplay.h"
#include "WindowTestHelpers.h"
#include "headless/SettingsFileName.h"

namespace vosta::test {
namespace {

using namespace std::chrono_literals;

constexpr int kCellWidth = 8;  // "Fixedsys" as IPAGothic at 16 pixels
constexpr int kCellHeight = 17;

// Where the terminal's drawing surface begins in a screenshot: the first
// white pixel row under the menu bar, right of the 80 columns.
int CanvasTop(const QImage& image, const WindowGeometry& window) {
    const int x = window.x + 80 * kCellWidth + 20;
    for (int y = window.y; y < window.y + window.height; ++y) {
        if (White(image, x, y) && White(image, x, y + 1) && White(image, x, y + 2)) return y;
    }
    return -1;
}

// Where it ends: the last of its white pixel rows from top down, right of
// the 80 columns; the status bar comes under it.
int CanvasBottom(const QImage& image, const WindowGeometry& window, int top) {
    const int x = window.x + 80 * kCellWidth + 20;
    int y = top;
    while (y + 1 < window.y + window.height && White(image, x, y + 1)) ++y;
    return y + 1;
}

bool RowHasInk(const QImage& image, int left, int top, int row, int fromColumn = 0, int toColumn = 80) {
    for (int y = top + row * kCellHeight; y < top + (row + 1) * kCellHeight; ++y)
        for (int x = left + fromColumn * kCellWidth; x < left + toColumn * kCellWidth; ++x)
            if (Dark(image, x, y)) return true;
    return false;
}

class WindowEndToEndTest : public TerminalOnDisplay {
protected:
    void SetUp() override {
        TerminalOnDisplay::SetUp();
        if (!IsSkipped()) WriteSettings();
    }
};

TEST_F(WindowEndToEndTest, ConnectSaveLoadScrollAndExitLikeAnOperator) {
    // Com > Connect: File opened by the mouse, then Right to Com and its mnemonic.
    ASSERT_TRUE(StartConnected());

    // A save to the PC: the file on disk is the controller's program byte for byte.
    const std::string program = sim_->ReadProgram("prog1.as");
    ASSERT_TRUE(display_.Type("save " + (pc_ / "prog1").string()));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "prog1.as") == program; }, 20s)) << Diagnostics();

    // Changed on the PC and loaded: the controller stores the PC's version.
    const std::string edited = program + "' edited on the PC\r\n";
    std::ofstream(pc_ / "prog1.as", std::ios::binary) << edited;
    ASSERT_TRUE(display_.Type("load " + (pc_ / "prog1").string()));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return sim_->ReadProgram("prog1.as") == edited; }, 20s)) << Diagnostics();

    // Enough lines for the history, then the live screen as it stands.
    ASSERT_TRUE(display_.Type("type prog1"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(SimGotLine("type prog1", 10s));
    // Screenshots until the listing has ended at the prompt: the last row
    // with a mark in column 0 is ">" with the caret right of it.
    const int left = geometry_.x;
    QImage live;
    int top = -1, rows = 0, promptRow = -1;
    const auto caretAfterPrompt = [&](const QImage& image, int row) {
        for (int y = top + row * kCellHeight; y < top + (row + 1) * kCellHeight; ++y) {
            if (!Dark(image, left + kCellWidth, y) || !Dark(image, left + kCellWidth + kCellWidth / 4 - 1, y))
                return false;
        }
        return !RowHasInk(image, left, top, row, 2, 80);
    };
    const bool settled = WaitUntil(
        [&] {
            live = Screenshot("live");
            if (live.isNull()) return false;
            top = CanvasTop(live, geometry_);
            rows = std::min(50, (CanvasBottom(live, geometry_, top) - top) / kCellHeight);
            promptRow = -1;
            for (int row = 0; row < rows; ++row) {
                if (RowHasInk(live, left, top, row, 0, 1)) promptRow = row;
            }
            return top > geometry_.y && promptRow >= 0 && caretAfterPrompt(live, promptRow);
        },
        15s);
    // The caret: a solid quarter cell at the cursor the core keeps, column 1
    // of the cursor row, right of the prompt; nothing after it.
    ASSERT_TRUE(settled) << "no caret after the last prompt" << Diagnostics();
    ASSERT_GT(rows, 10);
    // The rows show text: the screen is full of the program's lines.
    int inked = 0;
    for (int row = 0; row < rows; ++row) inked += RowHasInk(live, left, top, row) ? 1 : 0;
    EXPECT_GE(inked, rows - 2) << Diagnostics();

    // A click into the vertical bar above its slider pages up into the history:
    // the prompt's row shows an older line.
    const int barX = geometry_.x + geometry_.width - 8;
    ASSERT_TRUE(display_.Click(barX, top + 40));
    const bool scrolled = WaitUntil(
        [&] {
            const QImage history = Screenshot("history");
            if (history.isNull()) return false;
            for (int y = top + promptRow * kCellHeight; y < top + (promptRow + 1) * kCellHeight; ++y)
                for (int x = left + 2 * kCellWidth; x < left + 40 * kCellWidth; ++x)
                    if (Dark(history, x, y) != Dark(live, x, y)) return true;
            return false;
        },
        5s);
    EXPECT_TRUE(scrolled) << "the prompt row still shows the prompt" << Diagnostics();

    // File > Exit: the probe, then the box; Yes ends the program.
    ASSERT_TRUE(ExitWithYes("exit-box"));

    // The writes at exit: the frame's placement, the view's current host, the document's keys.
    const std::string ini = ReadFile(demo_ / kSettingsFileName);
    EXPECT_TRUE(ini.find("WindowPos=0,") != std::string::npos || ini.find("WindowPos=2,") != std::string::npos) << ini;
    EXPECT_NE(ini.find("IPAddress=127.0.0.1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("IPName=SIM\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PortNo=" + std::to_string(sim_->Port()) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Port=COM1\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("[Font]"), std::string::npos) << ini;  // no font was chosen
}

// Logging on, then Com > Sel Connect to the simulator picked from the host
// list with the keyboard: the log holds the session's completed lines, 82
// bytes each (the row and CR LF).
TEST_F(WindowEndToEndTest, SelConnectWithLoggingOn) {
    std::ofstream(demo_ / kSettingsFileName, std::ios::binary)
        << "[Settings]\r\nIPAddress=10.0.0.1\r\nIPName=OTHER\r\nPortNo=" << sim_->Port()
        << "\r\nIPAddress(0)=10.0.0.1\r\nIPName(0)=OTHER\r\nIPAddress(1)=127.0.0.1\r\nIPName(1)=SIM\r\n";
    ASSERT_TRUE(StartTerminal());

    // File > Open Log File: a bare name in the dialog's first folder, the working directory.
    std::optional<std::string> saveDialog;
    for (int attempt = 0; attempt < 3 && !saveDialog; ++attempt) {
        ASSERT_TRUE(OpenFileMenu(geometry_));
        ASSERT_TRUE(display_.Key("o"));
        saveDialog = display_.FindWindow("^Open Log File\\.$", 5s);
        if (!saveDialog) display_.Key("Escape");
    }
    ASSERT_TRUE(saveDialog) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*saveDialog));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Key("ctrl+a"));
    ASSERT_TRUE(display_.Type("session.log"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(demo_ / "session.log"); }, 10s)) << Diagnostics();
    ASSERT_TRUE(display_.FindWindow("Logging Now", 10s)) << "the title's logging marker" << Diagnostics();

    // Com > Sel Connect: the current host's entry is preselected; Tab to the
    // list, Down to the simulator's entry, Return for the default button.
    ASSERT_TRUE(display_.Focus(window_));
    ASSERT_TRUE(display_.Click(geometry_.x + 200, geometry_.y + 200));  // into the view: the pointer leaves File
    ASSERT_TRUE(OpenFileMenu(geometry_));
    ASSERT_TRUE(display_.Key("Right"));
    ASSERT_TRUE(display_.Key("s"));
    const std::optional<std::string> selConnect = display_.FindWindow("^Sel Connect$", 10s);
    ASSERT_TRUE(selConnect) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*selConnect));
    std::this_thread::sleep_for(300ms);
    Screenshot("sel-connect");
    ASSERT_TRUE(display_.Key("Tab"));
    ASSERT_TRUE(display_.Key("Tab"));
    ASSERT_TRUE(display_.Key("Down"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return SimConnected(); }, 10s)) << Diagnostics();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Type("dir"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(demo_ / "session.log").find(">dir ") != std::string::npos; }, 10s))
        << ReadFile(demo_ / "session.log") << Diagnostics();
    std::this_thread::sleep_for(500ms);

    // File > Exit and Yes; the log closes with the view.
    ASSERT_TRUE(display_.Click(geometry_.x + 200, geometry_.y + 200));
    ASSERT_TRUE(ExitWithYes());

    const std::string log = ReadFile(demo_ / "session.log");
    ASSERT_GE(log.size(), 2u * 82) << log;
    ASSERT_EQ(log.size() % 82, 0u) << log;
    bool sawDir = false;
    for (size_t at = 0; at < log.size(); at += 82) {
        const std::string row = log.substr(at, 80);
        EXPECT_EQ(log.substr(at + 80, 2), "\r\n") << "line " << at / 82;
        EXPECT_EQ(row.find_first_of("\r\n"), std::string::npos) << "line " << at / 82;
        if (row == ">dir" + std::string(76, ' ')) sawDir = true;
    }
    EXPECT_TRUE(sawDir) << log;
    // Sel Connect wrote the chosen host; the exit wrote it again.
    const std::string ini = ReadFile(demo_ / kSettingsFileName);
    EXPECT_NE(ini.find("IPAddress=127.0.0.1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("IPName=SIM\r\n"), std::string::npos) << ini;
}

// The "WindowPos" rectangle is the whole window, the window manager's frame
// included; a window maximized at exit stores flags 2 and the rectangle it
// had before it was maximized, so that it does not creep from run to run.
TEST_F(WindowEndToEndTest, TheStoredRectangleIsTheWholeWindowThroughAMaximizedExit) {
    ASSERT_TRUE(display_.Ok()) << ReadFile(folder_.Path() / "xvfb.err");
    if (!OnPath("openbox")) GTEST_SKIP() << "without a window manager a window has no frame";
    std::ofstream(demo_ / kSettingsFileName, std::ios::binary)
        << "[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,40,50,740,550\r\n";
    ASSERT_TRUE(StartTerminal());
    std::optional<WindowGeometry> outer;
    const bool placed = WaitUntil(
        [&] {
            outer = display_.OuterGeometry(window_);
            return outer && outer->x == 40 && outer->y == 50 && outer->width == 700 && outer->height == 500;
        },
        5s);
    ASSERT_TRUE(outer);
    EXPECT_TRUE(placed) << "the whole window is " << outer->width << "x" << outer->height << " at " << outer->x << ","
                        << outer->y;

    // Maximized by a double click on its title bar, as the window manager offers it.
    const std::optional<WindowGeometry> inner = display_.Geometry(window_);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(display_.Click(inner->x + 200, (outer->y + inner->y) / 2, 2));
    ASSERT_TRUE(WaitUntil(
        [&] { return display_.Property(window_, "_NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }, 5s))
        << Diagnostics();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ExitWithYes());
    const std::string ini = ReadFile(demo_ / kSettingsFileName);
    EXPECT_NE(ini.find("WindowPos=2,3,-1,-1,-1,-1,40,50,740,550\r\n"), std::string::npos) << ini;
}

// The keyboard around the menu bar: a drop-down closed with Escape gives the
// keys back to the terminal, whether the mouse or Alt+F opened it; Alt alone
// shows the first title highlighted while the bar has the keys, and Escape
// gives them back. Ctrl with Backspace and Enter sends what the X keyboard
// layer yields for them.
TEST_F(WindowEndToEndTest, TheMenuBarShowsTheKeyboardOrGivesItBack) {
    ASSERT_TRUE(StartConnected());

    // The Com title clicked, then Escape: the next line goes to the controller.
    constexpr int kComTitleX = 58;
    ASSERT_TRUE(display_.Click(geometry_.x + kComTitleX, geometry_.y + 10));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Key("Escape"));
    ASSERT_TRUE(display_.Type("one"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(SimGotLine("one")) << "after the Com title and Escape" << Diagnostics();

    ASSERT_TRUE(display_.Key("alt+f"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Key("Escape"));
    ASSERT_TRUE(display_.Type("two"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(SimGotLine("two")) << "after Alt+F and Escape" << Diagnostics();

    // Alt alone: "File" is drawn in the highlight, blue where the bar is grey.
    ASSERT_TRUE(display_.Key("alt"));
    std::this_thread::sleep_for(300ms);
    const QImage shot = Screenshot("menu-mode");
    ASSERT_FALSE(shot.isNull());
    int highlighted = 0;
    for (int y = geometry_.y + 1; y < geometry_.y + 18; ++y)
        for (int x = geometry_.x + 2; x < geometry_.x + 36; ++x)
            highlighted += qBlue(shot.pixel(x, y)) > qRed(shot.pixel(x, y)) + 60 ? 1 : 0;
    EXPECT_GT(highlighted, 100) << "File is not highlighted after Alt" << Diagnostics();
    ASSERT_TRUE(display_.Key("Escape"));
    ASSERT_TRUE(display_.Type("three"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(SimGotLine("three")) << "after Alt and Escape" << Diagnostics();

    // Ctrl+Backspace is BS, which takes the "z" back; Ctrl+Enter is CR, the line's end.
    ASSERT_TRUE(display_.Type("fouz"));
    ASSERT_TRUE(display_.Key("ctrl+BackSpace"));
    ASSERT_TRUE(display_.Type("r"));
    ASSERT_TRUE(display_.Key("ctrl+Return"));
    ASSERT_TRUE(SimGotLine("four")) << "Ctrl+Backspace and Ctrl+Enter" << Diagnostics();

    ASSERT_TRUE(display_.Click(geometry_.x + 200, geometry_.y + 200));  // into the view: the pointer leaves File
    EXPECT_TRUE(ExitWithYes());
}

}  // namespace
}  // namespace vosta::test
