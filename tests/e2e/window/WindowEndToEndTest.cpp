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
#include <map>
#include <string>
#include <thread>

#include "WindowTestHelpers.h"
#include "XDisplay.h"
#include "headless/SettingsFileName.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"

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

class WindowEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo"}) {
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        std::filesystem::create_directories(pc_);
        std::filesystem::create_directories(demo_);
        std::ofstream(demo_ / kSettingsFileName, std::ios::binary)
            << "[Settings]\r\nIPAddress=127.0.0.1\r\nIPName=SIM\r\nPortNo=" << sim_.Port() << "\r\n";
    }

    std::filesystem::path Shot(const std::string& name) const { return folder_.Path() / (name + ".png"); }

    // The screenshots are also kept in the build folder, to look at after a run.
    QImage Screenshot(const std::string& name) {
        const std::filesystem::path file = Shot(name);
        if (!display_.Screenshot(VOSTA_SCREENSHOT_BIN, file)) return QImage();
        KeepScreenshot(file);
        return QImage(QString::fromStdString(file.string()));
    }

    // Opens File with the mouse; keys then move through the menus.
    bool OpenFileMenu(const WindowGeometry& window) { return display_.Click(window.x + 20, window.y + 10); }

    // The program started in the demo folder; its main window, focused, once
    // its first idle moment has brought the English menu bar.
    std::optional<std::string> StartTerminal() {
        std::map<std::string, std::string> environment = display_.Environment();
        environment["LSAN_OPTIONS"] = "suppressions=" VOSTA_LSAN_SUPPRESSIONS;
        terminal_.Start({VOSTATCP_BIN}, environment, demo_, folder_.Path() / "vostatcp");
        const std::optional<std::string> window = display_.FindWindow("Tarnholm Robot Terminal VostaTCP", 15s);
        if (!window || !display_.Focus(*window)) return std::nullopt;
        std::this_thread::sleep_for(500ms);
        return window;
    }

    // Com > Connect from the keyboard, File opened by the mouse; a click that
    // came before the menu bar was ready is repeated.
    bool ConnectFromTheMenu(const WindowGeometry& window) {
        const auto connected = [&] { return sim_.Log().find("terminal type VT100") != std::string::npos; };
        for (int attempt = 0; attempt < 3 && !connected(); ++attempt) {
            if (!OpenFileMenu(window) || !display_.Key("Right") || !display_.Key("c")) return false;
            if (WaitUntil(connected, 5s)) break;
            display_.Key("Escape");
        }
        std::this_thread::sleep_for(300ms);
        return connected();
    }

    // File > Exit and Yes in its box: the program ends with status 0.
    ::testing::AssertionResult ExitWithYes(const std::string& window) {
        const std::optional<WindowGeometry> geometry = display_.Geometry(window);
        if (!geometry || !OpenFileMenu(*geometry) || !display_.Key("x"))
            return ::testing::AssertionFailure() << "File > Exit";
        const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
        if (!box || !display_.Focus(*box) || !display_.Key("Return"))
            return ::testing::AssertionFailure() << "no exit question" << Diagnostics();
        const std::optional<int> status = terminal_.Wait(15s);
        if (!status || *status != 0) return ::testing::AssertionFailure() << "no clean exit" << Diagnostics();
        return ::testing::AssertionSuccess();
    }

    // The controller has received the line.
    bool SimGotLine(const std::string& line) {
        return WaitUntil([&] { return sim_.Log().find("line \"" + line + "\"") != std::string::npos; }, 5s);
    }

    std::string Diagnostics() {
        return "\nsim: " + sim_.Log() + "\nvostatcp: " + ReadFile(folder_.Path() / "vostatcp.err") +
               "\nscreenshots in " VOSTA_E2E_SHOTS_DIR;
    }

    TempDirectory folder_;
    std::filesystem::path pc_ = folder_.Path() / "pc";
    std::filesystem::path demo_ = folder_.Path() / "demo";
    SimProcess sim_{SimBinary()};
    XDisplay display_{folder_.Path()};
    Child terminal_;
};

TEST_F(WindowEndToEndTest, ConnectSaveLoadScrollAndExitLikeAnOperator) {
    ASSERT_TRUE(display_.Ok()) << ReadFile(folder_.Path() / "xvfb.err");
    std::map<std::string, std::string> environment = display_.Environment();
    environment["LSAN_OPTIONS"] = "suppressions=" VOSTA_LSAN_SUPPRESSIONS;  // for the sanitizer build
    terminal_.Start({VOSTATCP_BIN}, environment, demo_, folder_.Path() / "vostatcp");
    const std::optional<std::string> window = display_.FindWindow("Tarnholm Robot Terminal VostaTCP", 15s);
    ASSERT_TRUE(window) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*window));
    std::this_thread::sleep_for(500ms);  // the first idle moment: the English menu bar
    const std::optional<WindowGeometry> geometry = display_.Geometry(*window);
    ASSERT_TRUE(geometry);

    // Com > Connect: File opened by the mouse, then Right to Com and its
    // mnemonic. A click that came before the menu bar was ready is repeated.
    const auto connected = [&] { return sim_.Log().find("terminal type VT100") != std::string::npos; };
    for (int attempt = 0; attempt < 3 && !connected(); ++attempt) {
        ASSERT_TRUE(OpenFileMenu(*geometry));
        ASSERT_TRUE(display_.Key("Right"));
        ASSERT_TRUE(display_.Key("c"));
        if (WaitUntil(connected, 5s)) break;
        display_.Key("Escape");
    }
    ASSERT_TRUE(connected()) << Diagnostics();
    std::this_thread::sleep_for(300ms);

    // A save to the PC: the file on disk is the controller's program byte for byte.
    const std::string program = sim_.ReadProgram("prog1.as");
    ASSERT_TRUE(display_.Type("save " + (pc_ / "prog1").string()));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "prog1.as") == program; }, 20s)) << Diagnostics();

    // Changed on the PC and loaded: the controller stores the PC's version.
    const std::string edited = program + "' edited on the PC\r\n";
    std::ofstream(pc_ / "prog1.as", std::ios::binary) << edited;
    ASSERT_TRUE(display_.Type("load " + (pc_ / "prog1").string()));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return sim_.ReadProgram("prog1.as") == edited; }, 20s)) << Diagnostics();

    // Enough lines for the history, then the live screen as it stands.
    ASSERT_TRUE(display_.Type("type prog1"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return sim_.Log().find("line \"type prog1\"") != std::string::npos; }, 10s));
    // Screenshots until the listing has ended at the prompt: the last row
    // with a mark in column 0 is ">" with the caret right of it.
    const int left = geometry->x;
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
            top = CanvasTop(live, *geometry);
            rows = std::min(50, (CanvasBottom(live, *geometry, top) - top) / kCellHeight);
            promptRow = -1;
            for (int row = 0; row < rows; ++row) {
                if (RowHasInk(live, left, top, row, 0, 1)) promptRow = row;
            }
            return top > geometry->y && promptRow >= 0 && caretAfterPrompt(live, promptRow);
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
    const int barX = geometry->x + geometry->width - 8;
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
    ASSERT_TRUE(OpenFileMenu(*geometry));
    ASSERT_TRUE(display_.Key("x"));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    Screenshot("exit-box");
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Return"));  // Yes is the default button
    const std::optional<int> status = terminal_.Wait(15s);
    ASSERT_TRUE(status) << Diagnostics();
    EXPECT_EQ(*status, 0) << Diagnostics();

    // The writes at exit: the frame's placement, the view's current host, the document's keys.
    const std::string ini = ReadFile(demo_ / kSettingsFileName);
    EXPECT_TRUE(ini.find("WindowPos=0,") != std::string::npos || ini.find("WindowPos=2,") != std::string::npos) << ini;
    EXPECT_NE(ini.find("IPAddress=127.0.0.1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("IPName=SIM\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PortNo=" + std::to_string(sim_.Port()) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Port=COM1\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("[Font]"), std::string::npos) << ini;  // no font was chosen
}

// Logging on, then Com > Sel Connect to the simulator picked from the host
// list with the keyboard: the log holds the session's completed lines, 82
// bytes each (the row and CR LF).
TEST_F(WindowEndToEndTest, SelConnectWithLoggingOn) {
    ASSERT_TRUE(display_.Ok()) << ReadFile(folder_.Path() / "xvfb.err");
    std::ofstream(demo_ / kSettingsFileName, std::ios::binary)
        << "[Settings]\r\nIPAddress=10.0.0.1\r\nIPName=OTHER\r\nPortNo=" << sim_.Port()
        << "\r\nIPAddress(0)=10.0.0.1\r\nIPName(0)=OTHER\r\nIPAddress(1)=127.0.0.1\r\nIPName(1)=SIM\r\n";
    std::map<std::string, std::string> environment = display_.Environment();
    environment["LSAN_OPTIONS"] = "suppressions=" VOSTA_LSAN_SUPPRESSIONS;
    terminal_.Start({VOSTATCP_BIN}, environment, demo_, folder_.Path() / "vostatcp");
    const std::optional<std::string> window = display_.FindWindow("Tarnholm Robot Terminal VostaTCP", 15s);
    ASSERT_TRUE(window) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*window));
    std::this_thread::sleep_for(500ms);
    const std::optional<WindowGeometry> geometry = display_.Geometry(*window);
    ASSERT_TRUE(geometry);

    // File > Open Log File: a bare name in the dialog's first folder, the working directory.
    std::optional<std::string> saveDialog;
    for (int attempt = 0; attempt < 3 && !saveDialog; ++attempt) {
        ASSERT_TRUE(OpenFileMenu(*geometry));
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
    ASSERT_TRUE(display_.Focus(*window));
    ASSERT_TRUE(display_.Click(geometry->x + 200, geometry->y + 200));  // into the view: the pointer leaves File
    ASSERT_TRUE(OpenFileMenu(*geometry));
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
    ASSERT_TRUE(WaitUntil([&] { return sim_.Log().find("terminal type VT100") != std::string::npos; }, 10s))
        << Diagnostics();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Type("dir"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(demo_ / "session.log").find(">dir ") != std::string::npos; }, 10s))
        << ReadFile(demo_ / "session.log") << Diagnostics();
    std::this_thread::sleep_for(500ms);

    // File > Exit and Yes; the log closes with the view.
    ASSERT_TRUE(display_.Click(geometry->x + 200, geometry->y + 200));
    ASSERT_TRUE(OpenFileMenu(*geometry));
    ASSERT_TRUE(display_.Key("x"));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Return"));
    const std::optional<int> status = terminal_.Wait(15s);
    ASSERT_TRUE(status) << Diagnostics();
    EXPECT_EQ(*status, 0) << Diagnostics();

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
    const std::optional<std::string> window = StartTerminal();
    ASSERT_TRUE(window) << Diagnostics();
    std::optional<WindowGeometry> outer;
    const bool placed = WaitUntil(
        [&] {
            outer = display_.OuterGeometry(*window);
            return outer && outer->x == 40 && outer->y == 50 && outer->width == 700 && outer->height == 500;
        },
        5s);
    ASSERT_TRUE(outer);
    EXPECT_TRUE(placed) << "the whole window is " << outer->width << "x" << outer->height << " at " << outer->x << ","
                        << outer->y;

    // Maximized by a double click on its title bar, as the window manager offers it.
    const std::optional<WindowGeometry> inner = display_.Geometry(*window);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(display_.Click(inner->x + 200, (outer->y + inner->y) / 2, 2));
    ASSERT_TRUE(WaitUntil(
        [&] { return display_.Property(*window, "_NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }, 5s))
        << Diagnostics();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ExitWithYes(*window));
    const std::string ini = ReadFile(demo_ / kSettingsFileName);
    EXPECT_NE(ini.find("WindowPos=2,3,-1,-1,-1,-1,40,50,740,550\r\n"), std::string::npos) << ini;
}

// The keyboard around the menu bar: a drop-down closed with Escape gives the
// keys back to the terminal, whether the mouse or Alt+F opened it; Alt alone
// shows the first title highlighted while the bar has the keys, and Escape
// gives them back. Ctrl with Backspace and Enter sends what the X keyboard
// layer yields for them.
TEST_F(WindowEndToEndTest, TheMenuBarShowsTheKeyboardOrGivesItBack) {
    ASSERT_TRUE(display_.Ok()) << ReadFile(folder_.Path() / "xvfb.err");
    const std::optional<std::string> window = StartTerminal();
    ASSERT_TRUE(window) << Diagnostics();
    const std::optional<WindowGeometry> geometry = display_.Geometry(*window);
    ASSERT_TRUE(geometry);
    ASSERT_TRUE(ConnectFromTheMenu(*geometry)) << Diagnostics();

    // The Com title clicked, then Escape: the next line goes to the controller.
    constexpr int kComTitleX = 58;
    ASSERT_TRUE(display_.Click(geometry->x + kComTitleX, geometry->y + 10));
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
    for (int y = geometry->y + 1; y < geometry->y + 18; ++y)
        for (int x = geometry->x + 2; x < geometry->x + 36; ++x)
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

    ASSERT_TRUE(display_.Click(geometry->x + 200, geometry->y + 200));  // into the view: the pointer leaves File
    EXPECT_TRUE(ExitWithYes(*window));
}

}  // namespace
}  // namespace vosta::test
