// One run of the terminal as the settings file sees it: what a first start
// reads in an empty folder, what an exit writes, and what the next start
// reads back. Reads and writes come in the order of start-up and exit:
// document, main frame, view (font, then current host); at exit the frame,
// the view, then the document.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "messages/MessageTable.h"
#include "settings/TerminalSettings.h"
#include "settings/WindowPosSettings.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"
#include "view/FontDescription.h"

namespace vosta {
namespace {

using test::TempDirectory;

// What the program holds in memory between start-up and exit.
struct RunState {
    std::unique_ptr<TerminalDocument> doc = std::make_unique<TerminalDocument>();
    Language language = Language::English;
    std::optional<WindowPlacementFields> window;
    LogFont font = BuiltInLogFont();
    std::string hostAddress, hostName;
    int hostPort = 0;
};

RunState StartUp(const SettingsFile& settings) {
    RunState run;
    ReadDocumentSettings(settings, *run.doc, run.language);
    run.window = ReadWindowPos(settings);
    ReadFontSettings(settings, kSectionFont, run.font);
    ReadCurrentHost(settings, run.hostAddress, run.hostName, run.hostPort);
    return run;
}

void Exit(const SettingsFile& settings, const RunState& run, bool maximized) {
    WriteWindowPos(settings, run.window.value_or(WindowPlacementFields{}), maximized);
    WriteFontSettings(settings, kSectionFont, run.font);
    WriteCurrentHost(settings, run.hostAddress, run.hostName, run.hostPort);
    WriteDocumentSettings(settings, *run.doc, run.language);
}

class SettingsLifecycleTest : public ::testing::Test {
protected:
    TempDirectory dir_;
    SettingsFile settings_ = SettingsFile::InDirectory(test::DiskSettings(), dir_.Path(), kSettingsFileName);
};

TEST_F(SettingsLifecycleTest, FirstStartReadsDefaultsAndCreatesNothing) {
    RunState run = StartUp(settings_);
    EXPECT_EQ(run.language, Language::English);
    EXPECT_STREQ(run.doc->serialPort, "COM1");
    ASSERT_TRUE(run.window.has_value());
    EXPECT_EQ(run.window->left, 165);
    EXPECT_EQ(run.window->top, 85);
    EXPECT_EQ(run.window->right - run.window->left, 864);
    EXPECT_EQ(run.window->bottom - run.window->top, 630);
    EXPECT_EQ(run.font.height, 0);
    EXPECT_STREQ(run.font.faceName, "Fixedsys");
    EXPECT_EQ(run.hostAddress, "111.111.111.111");
    EXPECT_EQ(run.hostName, "IPNAME");
    EXPECT_EQ(run.hostPort, 23);
    EXPECT_EQ(dir_.Names().size(), 0u);
}

TEST_F(SettingsLifecycleTest, ExitWritesSettingsButNoFontUntilOneIsChosen) {
    RunState run = StartUp(settings_);
    Exit(settings_, run, false);
    const std::string afterFirstExit =
        "[Settings]\r\n"
        "WindowPos=0,1,-1,-1,-1,-1,165,85,1029,715\r\n"
        "IPAddress=111.111.111.111\r\n"
        "IPName=IPNAME\r\n"
        "PortNo=23\r\n"
        "Language=1\r\n"
        "Port=COM1\r\n";
    EXPECT_EQ(dir_.Read(kSettingsFileName), afterFirstExit);

    // Second run: Japanese, a host, a font chosen, the window maximized.
    RunState second = StartUp(settings_);
    second.language = Language::Japanese;
    second.hostAddress = "192.168.0.10";
    second.hostName = "ROBOT1";
    second.hostPort = 10023;
    second.font.height = -16;
    second.font.weight = 700;
    second.font.charSet = 0;  // not saved: the next start has 128 again
    std::memcpy(second.font.faceName, "Terminal", 9);
    second.window->left = 10;
    second.window->top = 20;
    second.window->right = 410;
    second.window->bottom = 320;
    Exit(settings_, second, true);
    EXPECT_EQ(dir_.Read(kSettingsFileName),
              "[Settings]\r\n"
              "WindowPos=2,1,-1,-1,-1,-1,10,20,410,320\r\n"
              "IPAddress=192.168.0.10\r\n"
              "IPName=ROBOT1\r\n"
              "PortNo=10023\r\n"
              "Language=0\r\n"
              "Port=COM1\r\n"
              "[Font]\r\n"
              "Height=-16\r\n"
              "Weight=700\r\n"
              "Italic=0\r\n"
              "Underline=0\r\n"
              "PitchAndFamily=49\r\n"
              "FaceName=Terminal\r\n");

    RunState third = StartUp(settings_);
    EXPECT_EQ(third.language, Language::Japanese);
    EXPECT_EQ(third.hostAddress, "192.168.0.10");
    EXPECT_EQ(third.hostName, "ROBOT1");
    EXPECT_EQ(third.hostPort, 10023);
    ASSERT_TRUE(third.window.has_value());
    EXPECT_EQ(third.window->left, 10);
    EXPECT_EQ(third.window->bottom, 320);
    EXPECT_EQ(third.font.height, -16);
    EXPECT_EQ(third.font.weight, 700);
    EXPECT_EQ(third.font.charSet, kShiftJisCharSet);
    EXPECT_STREQ(third.font.faceName, "Terminal");
}

TEST_F(SettingsLifecycleTest, FailedWritesKeepTheValuesInMemory) {
    SettingsFile nowhere =
        SettingsFile::InDirectory(test::DiskSettings(), dir_.PathOf("missing-folder"), kSettingsFileName);
    RunState run = StartUp(nowhere);
    run.hostName = "ROBOT9";
    Exit(nowhere, run, false);  // nothing reported, nothing thrown
    EXPECT_EQ(run.hostName, "ROBOT9");
    EXPECT_EQ(dir_.Names().size(), 0u);
}

}  // namespace
}  // namespace vosta
