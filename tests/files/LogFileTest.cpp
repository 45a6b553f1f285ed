#include "files/LogFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "headless/HeadlessWindow.h"
#include "support/CaseNames.h"
#include "support/DiskServices.h"
#include "posix/WorkingDirectory.h"

namespace vosta {
namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Answers with a path, or cancels; like a real dialog it may leave the
// process in the folder the operator browsed to.
class ScriptedSaveDialog : public SaveFileDialog {
public:
    bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) override {
        shownTitle = options.title;
        ++runs;
        if (!browseTo.empty()) ChangeWorkingDirectory(browseTo);
        if (cancel) return false;
        chosenPath = answer;
        return true;
    }
    std::string answer, browseTo, shownTitle;
    bool cancel = false;
    int runs = 0;
};

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vosta-log-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        home = dir + "/home";
        other = dir + "/other";
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
        saved = CurrentWorkingDirectory().value_or("/");
        ASSERT_TRUE(ChangeWorkingDirectory(home));
    }
    void TearDown() override {
        log.Close();
        ChangeWorkingDirectory(saved);
        std::system(("rm -rf " + dir).c_str());
    }
    std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
    void WriteRow(const std::string& text) {
        const std::string row = Row(text);
        log.WriteCompletedLine(reinterpret_cast<const uint8_t*>(row.data()));
    }

    std::string dir, home, other, saved;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
    ScriptedSaveDialog dialog;
    LogFile log{test::DiskFiles(), test::DiskDirectories()};
};

TEST_F(LogFileTest, AnExistingFileIsEmptiedAndHoldsOnlyTheLinesSince) {
    const std::string path = other + "/run.log";
    WriteWhole(path, "old contents\r\n");
    dialog.answer = path;
    log.OnOpenLogFile(dialog, messages);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(boxes.shown.empty());  // no question about the existing file
    EXPECT_EQ(dialog.shownTitle, "Open Log File.");
    EXPECT_FALSE(log.OpenLogFileEnabled());
    EXPECT_TRUE(log.CloseLogFileEnabled());
    WriteRow("READY");
    EXPECT_EQ(ReadWhole(path), Row("READY") + "\r\n");
    EXPECT_EQ(ReadWhole(path).size(), 82u);
}

TEST_F(LogFileTest, AFileHeldByAnotherOpenerShowsTheBoxAndKeepsItsContents) {
    const std::string path = other + "/held.log";
    WriteWhole(path, "theirs");
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    messages.currentLanguage = kLanguageJapanese;
    dialog.answer = path;
    log.OnOpenLogFile(dialog, messages);
    ::close(holder);
    EXPECT_FALSE(log.IsOpen());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, messages.GetMessageText(-20));
    EXPECT_EQ(boxes.shown[0].style, BoxStyle::Ok);
    EXPECT_EQ(dialog.shownTitle, messages.GetMessageText(20));
    EXPECT_EQ(ReadWhole(path), "theirs");
    EXPECT_TRUE(log.OpenLogFileEnabled());
    EXPECT_FALSE(log.CloseLogFileEnabled());
}

struct DirectoryCase {
    const char* label;
    bool cancel;
    const char* chosenName;  // inside the other folder
    bool opens;
    size_t boxes;
};

class LogFileDirectoryTest : public LogFileTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(LogFileDirectoryTest, TheWorkingDirectoryIsTheOneFromBeforeTheDialog) {
    dialog.browseTo = other;
    dialog.cancel = GetParam().cancel;
    dialog.answer = other + "/" + GetParam().chosenName;
    log.OnOpenLogFile(dialog, messages);
    EXPECT_EQ(CurrentWorkingDirectory(), home);
    EXPECT_EQ(log.IsOpen(), GetParam().opens);
    EXPECT_EQ(boxes.shown.size(), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LogFileDirectoryTest,
    ::testing::Values(DirectoryCase{"opened", false, "x.log", true, 0},
                      DirectoryCase{"open_failed", false, "missing-folder/x.log", false, 1},
                      DirectoryCase{"cancelled", true, "x.log", false, 0}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST_F(LogFileTest, CancellingCreatesNothing) {
    dialog.cancel = true;
    dialog.answer = other + "/never.log";
    log.OnOpenLogFile(dialog, messages);
    EXPECT_EQ(::access((other + "/never.log").c_str(), F_OK), -1);
}

TEST_F(LogFileTest, CloseKeepsTheLinesRepaintsAtOnceAndReopeningEmpties) {
    const std::string path = home + "/same.log";
    dialog.answer = path;
    log.OnOpenLogFile(dialog, messages);
    WriteRow("LINE 1");
    HeadlessWindow view;
    log.OnCloseLogFile(view);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(view.directPaints, 1);
    EXPECT_EQ(ReadWhole(path), Row("LINE 1") + "\r\n");
    log.OnOpenLogFile(dialog, messages);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(ReadWhole(path), "");
}

TEST_F(LogFileTest, AFailedWriteClosesTheLogWithoutAMessage) {
    const std::string path = home + "/full.log";
    ASSERT_TRUE(log.Open(path));
    // A file size limit of 100 bytes: the second line cannot be written whole.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    WriteRow("FIRST");
    const bool openAfterFirst = log.IsOpen();
    WriteRow("SECOND");
    const bool openAfterSecond = log.IsOpen();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(openAfterFirst);
    EXPECT_FALSE(openAfterSecond);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ReadWhole(path).substr(0, 82), Row("FIRST") + "\r\n");
    // The file is free again for the next opening.
    EXPECT_TRUE(log.Open(path));
}

}  // namespace
}  // namespace vosta
