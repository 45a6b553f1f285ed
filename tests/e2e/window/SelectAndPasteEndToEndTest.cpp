// Select, copy, paste, the wheel and the find bar in the program vostatcp on
// a private Xvfb against the simulated controller, as an operator does them:
// the mouse and keys through xdotool, the clipboard read and filled by xclip
// as another program on the desktop would.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TerminalOnDisplay.h"
#include "WindowTestHelpers.h"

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

class SelectAndPasteEndToEndTest : public TerminalOnDisplay {
protected:
    SelectAndPasteEndToEndTest() : TerminalOnDisplay({"xclip"}) {}

    void SetUp() override {
        TerminalOnDisplay::SetUp();
        if (IsSkipped()) return;
        WriteSettings();
        std::string program;
        for (int k = 0; k < kProgramLines; ++k) program += ProgramLine(k) + "\r\n";
        sim_->WriteProgram("japanese.as", program);
    }

    // Lists the program and waits for the prompt after it: the canvas's top
    // and the prompt's row, the last row with ink in column 0.
    bool ListTheProgram() {
        display_.Type("type japanese");
        display_.Key("Return");
        return WaitUntil(
            [&] {
                const QImage image = Screenshot("listed");
                if (image.isNull()) return false;
                top_ = -1;
                const int x = geometry_.x + 80 * kCellWidth + 10;
                for (int y = geometry_.y; y < geometry_.y + geometry_.height && top_ < 0; ++y) {
                    if (White(image, x, y) && White(image, x, y + 1) && White(image, x, y + 2)) top_ = y;
                }
                if (top_ < 0) return false;
                // The surface's last white row right of the text; the status bar comes under it.
                int bottom = top_;
                while (bottom + 1 < geometry_.y + geometry_.height && White(image, x, bottom + 1)) ++bottom;
                promptRow_ = -1;
                for (int row = 0; top_ + (row + 1) * kCellHeight <= bottom + 1; ++row) {
                    for (int y = top_ + row * kCellHeight; y < top_ + (row + 1) * kCellHeight; ++y) {
                        for (int px = geometry_.x; px < geometry_.x + kCellWidth; ++px) {
                            if (Dark(image, px, y)) promptRow_ = row;
                        }
                    }
                }
                // The prompt alone on the last row, under the program's last line.
                return promptRow_ > 5 && sim_->Log().find("line \"type japanese\"") != std::string::npos;
            },
            15s);
    }

    int RowY(int row) const { return top_ + row * kCellHeight + kCellHeight / 2; }

    int top_ = -1, promptRow_ = -1;
};

TEST_F(SelectAndPasteEndToEndTest, TheFirstRowSelectedWithTheMouseIsCopiedByCtrlInsertJapaneseIncluded) {
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(ListTheProgram()) << Diagnostics();
    // The rows above the prompt hold the program's last lines.
    const int firstLine = kProgramLines - promptRow_;
    ASSERT_GE(firstLine, 0);
    const auto linesRun = [&] {
        const std::string log = sim_->Log();
        size_t count = 0;
        for (size_t at = log.find("line \""); at != std::string::npos; at = log.find("line \"", at + 1)) ++count;
        return count;
    };
    const size_t linesBefore = linesRun();

    // From the left edge of the first cell to beyond the 80th, on row 0.
    ASSERT_TRUE(display_.Drag(geometry_.x + 1, RowY(0), geometry_.x + 80 * kCellWidth + 4, RowY(0)));
    const QImage selected = Screenshot("selected");
    ASSERT_FALSE(selected.isNull());
    EXPECT_TRUE(Dark(selected, geometry_.x + 70 * kCellWidth, RowY(0))) << "the selection is drawn inverted";
    // The selection is X's primary one at once; Ctrl+Insert copies it.
    EXPECT_EQ(display_.ReadSelection("primary").value_or("(none)"), ProgramLineUtf8(firstLine)) << Diagnostics();
    ASSERT_TRUE(display_.Key("ctrl+Insert"));
    EXPECT_TRUE(WaitUntil([&] { return display_.ReadSelection("clipboard") == ProgramLineUtf8(firstLine); }, 5s))
        << display_.ReadSelection("clipboard").value_or("(none)") << Diagnostics();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(linesRun(), linesBefore) << "the controller got a line" << Diagnostics();
}

TEST_F(SelectAndPasteEndToEndTest, DirPastedWithShiftInsertAndHelpWithTheMiddleButtonAreRun) {
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(display_.OfferSelection("clipboard", "dir\n")) << "xclip did not serve the clipboard";
    ASSERT_TRUE(display_.Key("shift+Insert"));
    EXPECT_TRUE(SimGotLine("dir", 10s)) << Diagnostics();
    std::this_thread::sleep_for(500ms);  // the listing on the screen, to look at
    Screenshot("pasted");
    // The middle button pastes the primary selection.
    ASSERT_TRUE(display_.OfferSelection("primary", "help\n")) << "xclip did not serve the primary selection";
    ASSERT_TRUE(display_.ClickButton(geometry_.x + 200, geometry_.y + 200, 2));
    EXPECT_TRUE(SimGotLine("help", 10s)) << Diagnostics();
}

// Pasted file commands with a path on the PC go the way typed ones go: the
// save is served into the path's folder, and the load waits for it to end.
TEST_F(SelectAndPasteEndToEndTest, PastedSaveAndLoadAreInterceptedAndServedOneAfterTheOther) {
    const std::string program = sim_->ReadProgram("prog1.as");
    ASSERT_TRUE(StartConnected());
    const std::string path = (pc_ / "prog1").string();
    ASSERT_TRUE(display_.OfferSelection("clipboard", "save " + path + "\nload " + path + "\n"));
    // Two lines: the question first, Yes its default button.
    ASSERT_TRUE(display_.Key("shift+Insert"));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    Screenshot("paste-question");
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Return"));
    EXPECT_TRUE(WaitUntil([&] { return sim_->Log().find("Loaded prog1.as") != std::string::npos; }, 20s))
        << Diagnostics();
    EXPECT_EQ(ReadFile(pc_ / "prog1.as"), program);
    const std::string log = sim_->Log();
    EXPECT_LT(log.find("line \"save prog1\""), log.find("Saved prog1.as")) << log;
    EXPECT_LT(log.find("Saved prog1.as"), log.find("line \"load prog1\"")) << log;
}

// How many lines the controller has run.
size_t LinesRun(const std::string& log) {
    size_t count = 0;
    for (size_t at = log.find("line \""); at != std::string::npos; at = log.find("line \"", at + 1)) ++count;
    return count;
}

// A long paste goes at the controller's pace; Escape ends it at once: the
// controller runs no more lines than it had when the key went (the one it
// is given then at most).
TEST_F(SelectAndPasteEndToEndTest, EscapeStopsALongPasteWithinOneLine) {
    constexpr size_t kLines = 20000;
    ASSERT_TRUE(StartConnected());
    std::string text;
    for (size_t k = 0; k < kLines; ++k) text += "xx\n";
    ASSERT_TRUE(display_.OfferSelection("clipboard", text));
    ASSERT_TRUE(display_.Key("shift+Insert"));
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Return"));  // Yes
    ASSERT_TRUE(WaitUntil([&] { return LinesRun(sim_->Log()) >= 100; }, 20s)) << Diagnostics();
    Screenshot("pasting");
    ASSERT_TRUE(display_.Focus(window_));
    ASSERT_TRUE(display_.Key("Escape"));
    const size_t atEscape = LinesRun(sim_->Log());
    // Still for half a second: the paste has ended.
    size_t last = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const size_t now = LinesRun(sim_->Log());
            const bool still = now == last;
            last = now;
            if (still) std::this_thread::sleep_for(500ms);
            return still && LinesRun(sim_->Log()) == now;
        },
        10s));
    EXPECT_LT(last, kLines) << "the paste ran to its end";
    EXPECT_GE(last, atEscape);
    Screenshot("stopped");
    // The controller is at its prompt and takes a typed line as always.
    display_.Type("help");
    display_.Key("Return");
    EXPECT_TRUE(SimGotLine("help", 10s)) << Diagnostics();
}

// An ESC in the clipboard asks first: No pastes nothing, Yes pastes it.
TEST_F(SelectAndPasteEndToEndTest, APastedEscapeAsksFirst) {
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(display_.OfferSelection("clipboard", "dir\x1b\n"));
    for (const bool yes : {false, true}) {
        ASSERT_TRUE(display_.Key("shift+Insert"));
        const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
        ASSERT_TRUE(box) << Diagnostics();
        Screenshot(yes ? "escape-question-yes" : "escape-question");
        ASSERT_TRUE(display_.Focus(*box));
        ASSERT_TRUE(display_.Key(yes ? "Return" : "Escape"));  // Yes is the default button, Escape the No
        if (yes) {
            EXPECT_TRUE(SimGotLine("dir", 10s)) << Diagnostics();
        } else {
            std::this_thread::sleep_for(1s);
            EXPECT_EQ(sim_->Log().find("line \"dir\""), std::string::npos) << "pasted after No";
            ASSERT_TRUE(display_.Focus(window_));
        }
    }
}

TEST_F(SelectAndPasteEndToEndTest, TheWheelRolledUpOverTheTextShowsTheHistory) {
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(ListTheProgram()) << Diagnostics();
    const int firstLine = kProgramLines - promptRow_;
    ASSERT_GE(firstLine, 6);
    // Two notches up: six lines back. A triple click on row 0 and Alt+C show
    // which line it holds now.
    ASSERT_TRUE(display_.Wheel(geometry_.x + 200, RowY(5), 2));
    std::this_thread::sleep_for(300ms);
    Screenshot("wheel");
    ASSERT_TRUE(display_.Click(geometry_.x + 40, RowY(0), 3));
    ASSERT_TRUE(display_.Key("alt+c"));
    EXPECT_TRUE(WaitUntil([&] { return display_.ReadSelection("clipboard") == ProgramLineUtf8(firstLine - 6); }, 5s))
        << display_.ReadSelection("clipboard").value_or("(none)") << Diagnostics();
}

// The pixels of a screenshot in one colour, inside the window.
int PixelsOf(const QImage& image, const WindowGeometry& window, QRgb colour) {
    int count = 0;
    for (int y = window.y; y < window.y + window.height && y < image.height(); ++y) {
        for (int x = window.x; x < window.x + window.width && x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

constexpr QRgb kCurrentMatch = 0xFF9900;  // black on orange

TEST_F(SelectAndPasteEndToEndTest, ViewFindShowsALineOnlyTheHistoryHoldsAndEscapeClosesTheBar) {
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(ListTheProgram()) << Diagnostics();
    const int firstLine = kProgramLines - promptRow_;
    ASSERT_GT(firstLine, 3) << "line 03 is still on the screen";
    const auto linesRun = [&] {
        const std::string log = sim_->Log();
        size_t count = 0;
        for (size_t at = log.find("line \""); at != std::string::npos; at = log.find("line \"", at + 1)) ++count;
        return count;
    };
    const size_t linesBefore = linesRun();
    const QImage before = Screenshot("find-before");
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(PixelsOf(before, geometry_, kCurrentMatch), 0);

    // View > Find (File opened by the mouse, Right twice to View, N; Alt+V
    // is the frame's paste), then the text: the one line that holds it is
    // shown, its match in orange.
    ASSERT_TRUE(OpenFileMenu(geometry_));
    ASSERT_TRUE(display_.Key("Right"));
    ASSERT_TRUE(display_.Key("Right"));
    ASSERT_TRUE(display_.Key("n"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display_.Type("step 03"));
    QImage found;
    EXPECT_TRUE(WaitUntil(
        [&] {
            found = Screenshot("find-shown");
            return !found.isNull() && PixelsOf(found, geometry_, kCurrentMatch) > 0;
        },
        10s))
        << Diagnostics();
    // F3 with the only match: still shown; Escape closes the bar and the marks go.
    ASSERT_TRUE(display_.Key("F3"));
    ASSERT_TRUE(display_.Key("Escape"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage closed = Screenshot("find-closed");
            return !closed.isNull() && PixelsOf(closed, geometry_, kCurrentMatch) == 0;
        },
        10s))
        << Diagnostics();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(linesRun(), linesBefore) << "the controller got a line" << Diagnostics();
    EXPECT_EQ(sim_->Log().find("step 03\""), std::string::npos) << Diagnostics();
    // The keys are the terminal's again.
    ASSERT_TRUE(display_.Type("dir"));
    ASSERT_TRUE(display_.Key("Return"));
    EXPECT_TRUE(SimGotLine("dir", 10s)) << Diagnostics();
}

}  // namespace
}  // namespace vosta::test
