// The document's Save and New on real files: the Save As dialog the first
// time, the same file without asking afterwards, New forgetting it, and a
// file that cannot be written.

#include "files/DocumentSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <string>

#include "headless/HeadlessWindow.h"
#include "posix/WorkingDirectory.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

// Answers with a path or cancels, and keeps what it was asked with. Like a
// real dialog it may leave the process in the folder the operator browsed to.
class ScriptedSaveAs : public SaveFileDialog {
public:
    // The folder change comes before the cancel check, so a cancelled dialog moves the process
    // too. chosenPath is left untouched on cancel.
    bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) override {
        ++runs;
        title = options.title;
        initialName = options.initialName;
        overwritePrompt = options.overwritePrompt;
        if (!browseTo.empty()) ChangeWorkingDirectory(browseTo);
        if (cancel) return false;
        chosenPath = answer;
        return true;
    }
    std::string answer, browseTo, title, initialName;
    bool cancel = false, overwritePrompt = false;
    int runs = 0;
};

// Each test runs inside a fresh temporary directory, with one document, a scripted dialog and
// message boxes that are recorded in boxes_.
class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = CurrentWorkingDirectory().value_or("/");
        // Makes the temporary directory the current one, so a file saved under a bare name such as
        // "Vosta" would land where the tests look for it.
        ASSERT_TRUE(ChangeWorkingDirectory(dir_.Path().string()));
    }
    // Runs before dir_ is destroyed, so the process is no longer inside the temporary directory
    // when that happens.
    void TearDown() override { ChangeWorkingDirectory(before_); }
    std::string File(const char* name) { return dir_.PathOf(name); }

    test::TempDirectory dir_;
    std::string before_;
    // Declared before messages_, which is constructed from it; members are built in this order.
    HeadlessMessageBoxes boxes_;
    MessageCatalog messages_{boxes_};
    ScriptedSaveAs dialog_;
    DocumentSave document_{test::DiskFiles(), test::DiskDirectories()};
};

TEST_F(DocumentSaveTest, TheFirstSaveAsksThenLaterSavesEmptyTheSameFileWithoutAsking) {
    const std::string path = File("robot.doc");
    // The old contents make the check below meaningful: an empty file shows that the save
    // truncated it.
    dir_.Write("robot.doc", "old contents");
    dialog_.answer = path;
    document_.OnFileSave(dialog_, messages_);
    EXPECT_EQ(dialog_.runs, 1);
    EXPECT_EQ(dialog_.title, "Save As");
    EXPECT_EQ(dialog_.initialName, "Vosta");
    EXPECT_TRUE(dialog_.overwritePrompt);
    EXPECT_EQ(dir_.Read("robot.doc"), "");  // the saved form of the document is empty
    EXPECT_EQ(document_.PathName(), path);

    // Filled again, since the file is already empty after the first save and a second one that did
    // nothing would go unnoticed.
    dir_.Write("robot.doc", "written meanwhile");
    document_.OnFileSave(dialog_, messages_);
    EXPECT_EQ(dialog_.runs, 1);  // not asked again
    EXPECT_EQ(dir_.Read("robot.doc"), "");
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(DocumentSaveTest, CancelWritesNothingAndNewForgetsTheFile) {
    dialog_.cancel = true;
    document_.OnFileSave(dialog_, messages_);
    EXPECT_EQ(document_.PathName(), "");
    // "Vosta" is the name the dialog is offered first, so this is where a save that ignored the
    // cancel could show up.
    EXPECT_FALSE(dir_.Exists("Vosta"));

    dialog_.cancel = false;
    dialog_.answer = File("first");
    document_.OnFileSave(dialog_, messages_);
    document_.OnFileNew();
    EXPECT_EQ(document_.PathName(), "");
    dialog_.answer = File("second");
    document_.OnFileSave(dialog_, messages_);
    // The three runs are the cancelled one, "first" and "second"; OnFileNew opens no dialog
    // itself.
    EXPECT_EQ(dialog_.runs, 3);  // asked again after New
    EXPECT_TRUE(dir_.Exists("second"));
    EXPECT_EQ(document_.PathName(), File("second"));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(DocumentSaveTest, AFileThatCannotBeWrittenShowsTheBoxKeepsItsContentsAndIsNotKept) {
    const std::string held = File("held");
    dir_.Write("held", "theirs");
    const int holder = ::open(held.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description, so this lock also conflicts with a separate open
    // of the file in the same process. LOCK_NB makes the test fail instead of hang if the lock is
    // not free.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);  // the open log file, say
    // Both the box's text and the dialog's title are expected in this language.
    messages_.currentLanguage = Language::Japanese;
    const struct {
        std::string path;
        bool keepsTheirs;
    } cases[] = {{held, true}, {File("no-such-folder/x"), false}};
    // Both cases use the same document. Because a failed path is not kept, the second save asks
    // the dialog again and gets the second path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the count of 1 below belongs to this save alone.
        boxes_.shown.clear();
        dialog_.answer = c.path;
        document_.OnFileSave(dialog_, messages_);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        // ドキュメントを保存できませんでした。
        EXPECT_EQ(boxes_.shown[0].text,
                  "\x83\x68\x83\x4c\x83\x85\x83\x81\x83\x93\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc"
                  "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42");
        EXPECT_EQ(boxes_.shown[0].style, BoxStyle::Ok);
        EXPECT_EQ(document_.PathName(), "");  // the next Save asks again
    }
    ::close(holder);
    // Checked after both failures: the refused save must not have truncated the locked file.
    EXPECT_EQ(dir_.Read("held"), "theirs");
    EXPECT_EQ(dialog_.title, "\x96\xbc\x91\x4f\x82\xf0\x95\x74\x82\xaf\x82\xc4\x95\xdb\x91\xb6");  // 名前を付けて保存
}

// The dialog moves the process to another folder, and OnFileSave has to bring it back whether the
// dialog was cancelled or answered.
TEST_F(DocumentSaveTest, TheWorkingDirectoryIsTheOneFromBeforeTheDialog) {
    test::TempDirectory other;
    dialog_.browseTo = other.Path().string();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "saved");
        dialog_.cancel = cancel;
        // A full path, so the file goes to the other folder even though the working directory is
        // restored.
        dialog_.answer = other.PathOf("Vosta");
        document_.OnFileSave(dialog_, messages_);
        EXPECT_EQ(CurrentWorkingDirectory(), dir_.Path().string());
    }
    // Shows that the second round really saved, and did not merely leave the directory alone.
    EXPECT_TRUE(other.Exists("Vosta"));
    EXPECT_EQ(other.Read("Vosta"), "");
}

}  // namespace
}  // namespace vosta
