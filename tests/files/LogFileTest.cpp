/*
 * Exercises the log file against real files on disk: opening through the save dialog, writing rows
 * of 80 bytes, closing, and failures of an open or a write. The fixture gives a test two folders,
 * one that the process works in and one that the dialog can browse to, since a dialog may move the
 * working directory. A scripted dialog supplies the path, the headless boxes show whether a
 * message came up, and the file is read back independently of the log. TearDown closes the log and
 * leaves the temporary folder before that folder object is destroyed.
 */
#include "files/LogFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "headless/HeadlessWindow.h"
#include "posix/WorkingDirectory.h"
#include "support/CaseNames.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

// Binary mode keeps CR and LF as they were written. A file that cannot be opened also gives an
// empty string, so an empty result alone does not prove that the file exists.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on.
void WriteWhole(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Answers with a path, or cancels; like a real dialog it may leave the
// process in the folder the operator browsed to.
class ScriptedSaveDialog : public SaveFileDialog {
public:
    bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) override {
        shownTitle = options.title;
        ++runs;
        // The folder changes before the cancel check, so a cancelled run moves the process too;
        // chosenPath is set only when the run is not cancelled.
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
        home_ = dir_ + "/home";
        other_ = dir_ + "/other";
        ASSERT_EQ(::mkdir(home_.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(other_.c_str(), 0755), 0);
        // Read before the change to home_, so that TearDown can put the process back where the
        // test program started.
        saved_ = CurrentWorkingDirectory().value_or("/");
        ASSERT_TRUE(ChangeWorkingDirectory(home_));
    }
    void TearDown() override {
        log_.Close();
        ChangeWorkingDirectory(saved_);
    }
    // Pads with spaces to the 80 bytes of a full row. The text must not be longer than 80 bytes:
    // the subtraction is unsigned and would wrap to a huge count.
    std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
    void WriteRow(const std::string& text) {
        const std::string row = Row(text);
        log_.WriteCompletedLine(reinterpret_cast<const uint8_t*>(row.data()));
    }

    // Members are built in this order: dir_ asks folder_ for its path, and messages_ takes boxes_,
    // so both sources must be declared first.
    test::TempDirectory folder_;
    const std::string dir_ = folder_.Path();
    std::string home_, other_, saved_;
    HeadlessMessageBoxes boxes_;
    MessageCatalog messages_{boxes_};
    ScriptedSaveDialog dialog_;
    LogFile log_{test::DiskFiles(), test::DiskDirectories(), test::Disk().wallClock};
};

TEST_F(LogFileTest, AnExistingFileIsEmptiedAndHoldsOnlyTheLinesSince) {
    const std::string path = other_ + "/run.log";
    WriteWhole(path, "old contents\r\n");
    dialog_.answer = path;
    log_.OnOpenLogFile(dialog_, messages_);
    ASSERT_TRUE(log_.IsOpen());
    EXPECT_TRUE(boxes_.shown.empty());  // no question about the existing file
    EXPECT_EQ(dialog_.shownTitle, "Open Log File.");
    EXPECT_FALSE(log_.OpenLogFileEnabled());
    EXPECT_TRUE(log_.CloseLogFileEnabled());
    WriteRow("READY");
    EXPECT_EQ(ReadWhole(path), Row("READY") + "\r\n");
    // 80 bytes of row plus CR and LF.
    EXPECT_EQ(ReadWhole(path).size(), 82u);
}

TEST_F(LogFileTest, AFileHeldByAnotherOpenerShowsTheBoxAndKeepsItsContents) {
    const std::string path = other_ + "/held.log";
    WriteWhole(path, "theirs");
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, so this second descriptor conflicts with the
    // log's own even though both are in one process. LOCK_NB makes the test fail instead of hang
    // if the lock is not free.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    messages_.currentLanguage = Language::Japanese;
    dialog_.answer = path;
    log_.OnOpenLogFile(dialog_, messages_);
    ::close(holder);
    EXPECT_FALSE(log_.IsOpen());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // The expected text is fetched from the same catalog after the language was switched, so box
    // and title are both checked in Japanese.
    EXPECT_EQ(boxes_.shown[0].text, messages_.GetMessageText(-20));
    EXPECT_EQ(boxes_.shown[0].style, BoxStyle::Ok);
    EXPECT_EQ(dialog_.shownTitle, messages_.GetMessageText(20));
    EXPECT_EQ(ReadWhole(path), "theirs");
    EXPECT_TRUE(log_.OpenLogFileEnabled());
    EXPECT_FALSE(log_.CloseLogFileEnabled());
}

// One way for the dialog to end, with the state expected afterwards: whether the log is open and
// how many message boxes were shown.
struct DirectoryCase {
    const char* label;
    bool cancel;
    const char* chosenName;  // inside the other folder
    bool opens;
    size_t boxes;
};

class LogFileDirectoryTest : public LogFileTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(LogFileDirectoryTest, TheWorkingDirectoryIsTheOneFromBeforeTheDialog) {
    dialog_.browseTo = other_;
    dialog_.cancel = GetParam().cancel;
    dialog_.answer = other_ + "/" + GetParam().chosenName;
    log_.OnOpenLogFile(dialog_, messages_);
    // The dialog has moved the process to other_ by now, in the cancelled case as well, so home_
    // can only come from the log restoring it.
    EXPECT_EQ(CurrentWorkingDirectory(), home_);
    EXPECT_EQ(log_.IsOpen(), GetParam().opens);
    EXPECT_EQ(boxes_.shown.size(), GetParam().boxes);
}

// The open_failed case names a folder that SetUp does not create, so the path cannot be opened and
// one box is expected.
INSTANTIATE_TEST_SUITE_P(Outcomes, LogFileDirectoryTest,
                         ::testing::Values(DirectoryCase{"opened", false, "x.log", true, 0},
                                           DirectoryCase{"open_failed", false, "missing-folder/x.log", false, 1},
                                           DirectoryCase{"cancelled", true, "x.log", false, 0}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST_F(LogFileTest, CancellingCreatesNothing) {
    dialog_.cancel = true;
    dialog_.answer = other_ + "/never.log";
    log_.OnOpenLogFile(dialog_, messages_);
    EXPECT_EQ(::access((other_ + "/never.log").c_str(), F_OK), -1);
}

TEST_F(LogFileTest, CloseKeepsTheLinesRepaintsAtOnceAndReopeningEmpties) {
    const std::string path = home_ + "/same.log";
    dialog_.answer = path;
    log_.OnOpenLogFile(dialog_, messages_);
    WriteRow("LINE 1");
    HeadlessWindow view;
    log_.OnCloseLogFile(view);
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_EQ(view.directPaints, 1);
    EXPECT_EQ(ReadWhole(path), Row("LINE 1") + "\r\n");
    log_.OnOpenLogFile(dialog_, messages_);
    ASSERT_TRUE(log_.IsOpen());
    EXPECT_EQ(ReadWhole(path), "");
}

TEST_F(LogFileTest, AFailedWriteClosesTheLogWithoutAMessage) {
    const std::string path = home_ + "/full.log";
    ASSERT_TRUE(log_.Open(path));
    // A file size limit of 100 bytes: the second line cannot be written whole.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the log can notice.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    WriteRow("FIRST");
    // The state is kept in variables and checked only after the limit is lifted, so that the
    // test's own output is not subject to it.
    const bool openAfterFirst = log_.IsOpen();
    WriteRow("SECOND");
    const bool openAfterSecond = log_.IsOpen();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(openAfterFirst);
    EXPECT_FALSE(openAfterSecond);
    EXPECT_TRUE(boxes_.shown.empty());
    // The first row fills 82 bytes and the second would end at 164, past the limit of 100. Up to
    // 18 bytes of it may have reached the file, so only the first 82 are compared.
    EXPECT_EQ(ReadWhole(path).substr(0, 82), Row("FIRST") + "\r\n");
    // The file is free again for the next opening.
    EXPECT_TRUE(log_.Open(path));
}

}  // namespace
}  // namespace vosta
