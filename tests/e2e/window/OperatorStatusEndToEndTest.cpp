// The program vostatcp on a real X display against the simulated
// controller: with Com > Reconnect Automatically on, the controller is
// stopped and started again on the same port, and the window is connected
// again within 10 s; during the load of a 2 MB program the status bar shows
// the load's progress; File > Exit and No in the middle of a save leave the
// save to go on byte for byte. Screenshots are kept to look at.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "TerminalOnDisplay.h"
#include "WindowTestHelpers.h"

namespace vosta::test {
namespace {

using namespace std::chrono_literals;

class OperatorStatusEndToEndTest : public TerminalOnDisplay {
protected:
    // vostatcp in the demo folder with these settings, connected from Com > Connect.
    ::testing::AssertionResult StartConnectedWith(const std::string& settings) {
        WriteSettings("WindowPos=0,1,-1,-1,-1,-1,40,40,720,560\r\n" + settings);
        return StartConnected();
    }

    // The dark pixels of the status bar between two x offsets of the window:
    // the bar is the last text line above the window's bottom edge.
    int StatusInk(const QImage& image, int fromX, int toX) const {
        int ink = 0;
        const int bottom = geometry_.y + geometry_.height;
        for (int y = bottom - 20; y < bottom - 2; ++y)
            for (int x = geometry_.x + fromX; x < geometry_.x + toX; ++x) ink += Dark(image, x, y) ? 1 : 0;
        return ink;
    }
};

TEST_F(OperatorStatusEndToEndTest, AControllerThatRestartsOnItsPortIsConnectedAgainWithin10Seconds) {
    ASSERT_TRUE(StartConnectedWith("AutoReconnect=1\r\n"));
    const int port = sim_->Port();
    ASSERT_TRUE(display_.Type("dir"));
    ASSERT_TRUE(display_.Key("Return"));
    ASSERT_TRUE(SimGotLine("dir", 10s)) << Diagnostics();

    // The controller goes away: the title says which attempt is due; the
    // first, 2 s on, is refused, and the title moves on to the second.
    ASSERT_EQ(sim_->Terminate(), 0);
    sim_.reset();
    ASSERT_TRUE(display_.FindWindow("Reconnecting to 127\\.0\\.0\\.1 \\(attempt 1\\)", 10s)) << Diagnostics();
    ASSERT_TRUE(display_.FindWindow("Reconnecting to 127\\.0\\.0\\.1 \\(attempt 2\\)", 10s)) << Diagnostics();
    Screenshot("reconnecting");

    // Back on the same port: connected again within 10 s, the old screen kept.
    sim_ = std::make_unique<SimProcess>(SimBinary(), std::vector<std::string>{"--port", std::to_string(port)});
    ASSERT_EQ(sim_->Port(), port);
    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return SimConnected(); }, 10s)) << Diagnostics();
    EXPECT_LT(std::chrono::steady_clock::now() - restarted, 10s);
    ASSERT_TRUE(display_.FindWindow("VostaTCP - \\[127\\.0\\.0\\.1", 5s))
        << "the title names the host again" << Diagnostics();
    std::this_thread::sleep_for(500ms);
    const QImage again = Screenshot("reconnected");
    ASSERT_FALSE(again.isNull());
    // The status bar says connected: its left part has text, as it did before.
    EXPECT_GT(StatusInk(again, 4, 300), 0) << Diagnostics();
}

TEST_F(OperatorStatusEndToEndTest, TheStatusBarShowsTheProgressOfATwoMegabyteLoad) {
    // About 2 MB of program lines (no NUL or ETB in a block).
    std::string program;
    for (int line = 0; program.size() < 2 * 1024 * 1024; ++line) {
        program += "  GO place" + std::to_string(line) + "  ; a program line of the load test, padded out\r\n";
    }
    std::ofstream(pc_ / "big.as", std::ios::binary) << program;
    // A controller that asks for 400 kB a second: some five seconds for the load.
    sim_ = std::make_unique<SimProcess>(SimBinary(), std::vector<std::string>{"--load-rate", "400000"});
    ASSERT_TRUE(StartConnectedWith(""));
    const QImage idle = Screenshot("status-idle");
    ASSERT_FALSE(idle.isNull());
    const int idleMiddle = StatusInk(idle, 300, 560);

    ASSERT_TRUE(display_.Type("load " + (pc_ / "big").string()));
    ASSERT_TRUE(display_.Key("Return"));
    // Screenshots while the load goes on: the bar's middle shows the load's
    // text and its share (none of it is there while idle).
    const auto stored = [&] { return sim_->Log().find("load big.as: stored") != std::string::npos; };
    int during = 0, withProgress = 0;
    while (!stored() && during < 200) {
        const QImage shot = Screenshot("status-load");
        ++during;
        if (!shot.isNull() && !stored() && StatusInk(shot, 300, 560) > idleMiddle + 50) {
            ++withProgress;
            std::error_code ignored;
            std::filesystem::copy_file(folder_.Path() / "status-load.png",
                                       std::filesystem::path(VOSTA_E2E_SHOTS_DIR) / "status-load-progress.png",
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    }
    ASSERT_TRUE(WaitUntil(stored, 60s)) << Diagnostics();
    EXPECT_EQ(sim_->ReadProgram("big.as"), program);
    EXPECT_GT(withProgress, 0) << during << " screenshots during the load, none with its progress" << Diagnostics();
    // Done: the bar's middle is empty again.
    ASSERT_TRUE(WaitUntil([&] { return StatusInk(Screenshot("status-after"), 300, 560) <= idleMiddle; }, 5s))
        << Diagnostics();
}

// File > Exit in the middle of a save: the question comes at once, without
// the probe that would send CR LF and read the save's packets away; No, and
// the save goes on into the PC's file byte for byte.
TEST_F(OperatorStatusEndToEndTest, ExitAndNoDuringATwoMegabyteSaveLeaveTheFileByteExact) {
    std::string program;
    for (int line = 0; program.size() < 2'438'912; ++line) {
        program += "  GO place" + std::to_string(line) + "  ; a program line of the save test, padded out\r\n";
    }
    program.resize(2'438'912);
    // A controller that sends 400 kB a second: some six seconds for the save.
    sim_ = std::make_unique<SimProcess>(SimBinary(), std::vector<std::string>{"--save-rate", "400000"});
    sim_->WriteProgram("big.as", program);
    ASSERT_TRUE(StartConnectedWith(""));

    ASSERT_TRUE(display_.Type("save " + (pc_ / "big").string()));
    ASSERT_TRUE(display_.Key("Return"));
    // The save's bytes go into its part until the controller ends it.
    const auto fileSize = [&](const char* name) {
        std::error_code error;
        const auto size = std::filesystem::file_size(pc_ / name, error);
        return error ? 0 : size;
    };
    const auto sent = [&] { return sim_->Log().find("save big.as: sent") != std::string::npos; };
    ASSERT_TRUE(WaitUntil([&] { return fileSize("big.as.part") > 200'000; }, 20s)) << Diagnostics();

    ASSERT_TRUE(OpenFileMenu(geometry_));
    ASSERT_TRUE(display_.Key("x"));  // Exit
    const std::optional<std::string> box = display_.FindWindow("^VostaTCP$", 10s);
    ASSERT_TRUE(box) << Diagnostics();
    Screenshot("exit-during-save");
    ASSERT_FALSE(sent()) << "the save ended before the question came, which then proves nothing" << Diagnostics();
    ASSERT_TRUE(display_.Focus(*box));
    ASSERT_TRUE(display_.Key("Escape"));  // No

    ASSERT_TRUE(WaitUntil(sent, 60s)) << Diagnostics();
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(pc_ / "big.as") == program; }, 10s))
        << "the PC's file has " << fileSize("big.as") << " of " << program.size() << " bytes or differs"
        << Diagnostics();
    EXPECT_TRUE(terminal_.Running()) << "No ends nothing" << Diagnostics();
}

}  // namespace
}  // namespace vosta::test
