// Select, copy, paste and the wheel in the program vostatcp on a private
// Xvfb against the simulated controller, as an operator does them: the
// mouse and keys through xdotool, the clipboard read and filled by xclip as
// another program on the desktop would.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "XDisplay.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "headless/SettingsFileName.h"

namespace vosta::test {
namespace {

using namespace std::chrono_literals;

constexpr int kCellWidth = 8;  // "Fixedsys" as IPAGothic at 16 pixels
constexpr int kCellHeight = 17;
constexpr int kProgramLines = 60;

// Line k of the program the controller lists: code page 932 as stored, and
// the UTF-8 text the clipboard is to hold.
std::string ProgramLine(int k) {
    // ' NN 搬送プログラムの注釈 step NN
    const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
    return "' " + n + " \x94\xc0\x91\x97\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcc\x92\x8d\x8e\xdf step " + n;
}
std::string ProgramLineUtf8(int k) {
    const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
    return "' " + n + " 搬送プログラムの注釈 step " + n;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
bool White(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

class SelectAndPasteEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xclip"}) {
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        std::filesystem::create_directories(demo);
        std::ofstream(demo / kSettingsFileName, std::ios::binary)
            << "[Settings]\r\nIPAddress=127.0.0.1\r\nIPName=SIM\r\nPortNo=" << sim.Port() << "\r\n";
        std::string program;
        for (int k = 0; k < kProgramLines; ++k) program += ProgramLine(k) + "\r\n";
        sim.WriteProgram("japanese.as", program);
    }

    std::string Diagnostics() {
        return "\nsim: " + sim.Log() + "\nvostatcp: " + ReadFile(folder.Path() / "vostatcp.err") +
               "\nscreenshots in " VOSTA_E2E_SHOTS_DIR;
    }

    QImage Screenshot(const std::string& name) {
        const std::filesystem::path file = folder.Path() / (name + ".png");
        if (!display.Screenshot(VOSTA_SCREENSHOT_BIN, file)) return QImage();
        std::error_code ignored;
        std::filesystem::create_directories(VOSTA_E2E_SHOTS_DIR, ignored);
        std::filesystem::copy_file(file, std::filesystem::path(VOSTA_E2E_SHOTS_DIR) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        return QImage(QString::fromStdString(file.string()));
    }

    // The program started and connected from Com > Connect, its window focused.
    bool StartConnected() {
        if (!display.Ok()) return false;
        std::map<std::string, std::string> environment = display.Environment();
        environment["LSAN_OPTIONS"] = "suppressions=" VOSTA_LSAN_SUPPRESSIONS;
        terminal.Start({VOSTATCP_BIN}, environment, demo, folder.Path() / "vostatcp");
        const std::optional<std::string> window = display.FindWindow("Tarnholm Robot Terminal VostaTCP", 15s);
        if (!window || !display.Focus(*window)) return false;
        std::this_thread::sleep_for(500ms);  // the first idle moment: the menu bar
        const std::optional<WindowGeometry> found = display.Geometry(*window);
        if (!found) return false;
        geometry = *found;
        const auto connected = [&] { return sim.Log().find("terminal type VT100") != std::string::npos; };
        for (int attempt = 0; attempt < 3 && !connected(); ++attempt) {
            display.Click(geometry.x + 20, geometry.y + 10);  // File, then Right to Com and its C
            display.Key("Right");
            display.Key("c");
            if (WaitUntil(connected, 5s)) break;
            display.Key("Escape");
        }
        if (!connected()) return false;
        std::this_thread::sleep_for(300ms);
        return true;
    }

    // Lists the program and waits for the prompt after it: the canvas's top
    // and the prompt's row, the last row with ink in column 0.
    bool ListTheProgram() {
        display.Type("type japanese");
        display.Key("Return");
        return WaitUntil(
            [&] {
                const QImage image = Screenshot("listed");
                if (image.isNull()) return false;
                top = -1;
                const int x = geometry.x + 80 * kCellWidth + 10;
                for (int y = geometry.y; y < geometry.y + geometry.height && top < 0; ++y) {
                    if (White(image, x, y) && White(image, x, y + 1) && White(image, x, y + 2)) top = y;
                }
                if (top < 0) return false;
                // The surface's last white row right of the text; the status bar comes under it.
                int bottom = top;
                while (bottom + 1 < geometry.y + geometry.height && White(image, x, bottom + 1)) ++bottom;
                promptRow = -1;
                for (int row = 0; top + (row + 1) * kCellHeight <= bottom + 1; ++row) {
                    for (int y = top + row * kCellHeight; y < top + (row + 1) * kCellHeight; ++y) {
                        for (int px = geometry.x; px < geometry.x + kCellWidth; ++px) {
                            if (Dark(image, px, y)) promptRow = row;
                        }
                    }
                }
                // The prompt alone on the last row, under the program's last line.
                return promptRow > 5 && sim.Log().find("line \"type japanese\"") != std::string::npos;
            },
            15s);
    }

    int RowY(int row) const { return top + row * kCellHeight + kCellHeight / 2; }

    TempDirectory folder;
    std::filesystem::path demo = folder.Path() / "demo";
    SimProcess sim{SimBinary()};
    XDisplay display{folder.Path()};
    Child terminal;
    WindowGeometry geometry;
    int top = -1, promptRow = -1;
};

TEST_F(SelectAndPasteEndToEndTest, TheFirstRowSelectedWithTheMouseIsCopiedByCtrlInsertJapaneseIncluded) {
    ASSERT_TRUE(StartConnected()) << Diagnostics();
    ASSERT_TRUE(ListTheProgram()) << Diagnostics();
    // The rows above the prompt hold the program's last lines.
    const int firstLine = kProgramLines - promptRow;
    ASSERT_GE(firstLine, 0);
    const auto linesRun = [&] {
        const std::string log = sim.Log();
        size_t count = 0;
        for (size_t at = log.find("line \""); at != std::string::npos; at = log.find("line \"", at + 1)) ++count;
        return count;
    };
    const size_t linesBefore = linesRun();

    // From the left edge of the first cell to beyond the 80th, on row 0.
    ASSERT_TRUE(display.Drag(geometry.x + 1, RowY(0), geometry.x + 80 * kCellWidth + 4, RowY(0)));
    const QImage selected = Screenshot("selected");
    ASSERT_FALSE(selected.isNull());
    EXPECT_TRUE(Dark(selected, geometry.x + 70 * kCellWidth, RowY(0))) << "the selection is drawn inverted";
    // The selection is X's primary one at once; Ctrl+Insert copies it.
    EXPECT_EQ(display.ReadSelection("primary").value_or("(none)"), ProgramLineUtf8(firstLine)) << Diagnostics();
    ASSERT_TRUE(display.Key("ctrl+Insert"));
    EXPECT_TRUE(WaitUntil([&] { return display.ReadSelection("clipboard") == ProgramLineUtf8(firstLine); }, 5s))
        << display.ReadSelection("clipboard").value_or("(none)") << Diagnostics();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(linesRun(), linesBefore) << "the controller got a line" << Diagnostics();
}

TEST_F(SelectAndPasteEndToEndTest, DirPastedWithShiftInsertAndHelpWithTheMiddleButtonAreRun) {
    ASSERT_TRUE(StartConnected()) << Diagnostics();
    ASSERT_TRUE(display.OfferSelection("clipboard", "dir\n")) << "xclip did not serve the clipboard";
    ASSERT_TRUE(display.Key("shift+Insert"));
    EXPECT_TRUE(WaitUntil([&] { return sim.Log().find("line \"dir\"") != std::string::npos; }, 10s)) << Diagnostics();
    std::this_thread::sleep_for(500ms);  // the listing on the screen, to look at
    Screenshot("pasted");
    // The middle button pastes the primary selection.
    ASSERT_TRUE(display.OfferSelection("primary", "help\n")) << "xclip did not serve the primary selection";
    ASSERT_TRUE(display.ClickButton(geometry.x + 200, geometry.y + 200, 2));
    EXPECT_TRUE(WaitUntil([&] { return sim.Log().find("line \"help\"") != std::string::npos; }, 10s))
        << Diagnostics();
}

// Pasted file commands with a path on the PC go the way typed ones go: the
// save is served into the path's folder, and the load waits for it to end.
TEST_F(SelectAndPasteEndToEndTest, PastedSaveAndLoadAreInterceptedAndServedOneAfterTheOther) {
    const std::filesystem::path pc = folder.Path() / "pc";
    std::filesystem::create_directories(pc);
    const std::string program = sim.ReadProgram("prog1.as");
    ASSERT_TRUE(StartConnected()) << Diagnostics();
    const std::string path = (pc / "prog1").string();
    ASSERT_TRUE(display.OfferSelection("clipboard", "save " + path + "\nload " + path + "\n"));
    // Two lines: the question first, Yes its default button.
    ASSERT_TRUE(display.Key("shift+Insert"));
    const std::optional<std::string> box = display.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    Screenshot("paste-question");
    ASSERT_TRUE(display.Focus(*box));
    ASSERT_TRUE(display.Key("Return"));
    EXPECT_TRUE(WaitUntil([&] { return sim.Log().find("Loaded prog1.as") != std::string::npos; }, 20s))
        << Diagnostics();
    EXPECT_EQ(ReadFile(pc / "prog1.as"), program);
    const std::string log = sim.Log();
    EXPECT_LT(log.find("line \"save prog1\""), log.find("Saved prog1.as")) << log;
    EXPECT_LT(log.find("Saved prog1.as"), log.find("line \"load prog1\"")) << log;
}

TEST_F(SelectAndPasteEndToEndTest, TheWheelRolledUpOverTheTextShowsTheHistory) {
    ASSERT_TRUE(StartConnected()) << Diagnostics();
    ASSERT_TRUE(ListTheProgram()) << Diagnostics();
    const int firstLine = kProgramLines - promptRow;
    ASSERT_GE(firstLine, 6);
    // Two notches up: six lines back. A triple click on row 0 and Alt+C show
    // which line it holds now.
    ASSERT_TRUE(display.Wheel(geometry.x + 200, RowY(5), 2));
    std::this_thread::sleep_for(300ms);
    Screenshot("wheel");
    ASSERT_TRUE(display.Click(geometry.x + 40, RowY(0), 3));
    ASSERT_TRUE(display.Key("alt+c"));
    EXPECT_TRUE(WaitUntil([&] { return display.ReadSelection("clipboard") == ProgramLineUtf8(firstLine - 6); }, 5s))
        << display.ReadSelection("clipboard").value_or("(none)") << Diagnostics();
}

}  // namespace
}  // namespace vosta::test
