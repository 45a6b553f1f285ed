// The document's Save and New on real files: the Save As dialog the first
// time, the same file without asking afterwards, New forgetting it, and a
// file that cannot be written.

#include "files/DocumentSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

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

class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = CurrentWorkingDirectory().value_or("/");
        ASSERT_TRUE(ChangeWorkingDirectory(dir.Path().string()));
    }
    void TearDown() override { ChangeWorkingDirectory(before); }
    std::string File(const char* name) { return dir.PathOf(name); }

    test::TempDirectory dir;
    std::string before;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
    ScriptedSaveAs dialog;
    DocumentSave document{test::DiskFiles(), test::DiskDirectories()};
};

TEST_F(DocumentSaveTest, TheFirstSaveAsksThenLaterSavesEmptyTheSameFileWithoutAsking) {
    const std::string path = File("robot.doc");
    dir.Write("robot.doc", "old contents");
    dialog.answer = path;
    document.OnFileSave(dialog, messages);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.title, "Save As");
    EXPECT_EQ(dialog.initialName, "Vosta");
    EXPECT_TRUE(dialog.overwritePrompt);
    EXPECT_EQ(dir.Read("robot.doc"), "");  // the saved form of the document is empty
    EXPECT_EQ(document.PathName(), path);

    dir.Write("robot.doc", "written meanwhile");
    document.OnFileSave(dialog, messages);
    EXPECT_EQ(dialog.runs, 1);  // not asked again
    EXPECT_EQ(dir.Read("robot.doc"), "");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DocumentSaveTest, CancelWritesNothingAndNewForgetsTheFile) {
    dialog.cancel = true;
    document.OnFileSave(dialog, messages);
    EXPECT_EQ(document.PathName(), "");
    EXPECT_FALSE(dir.Exists("Vosta"));

    dialog.cancel = false;
    dialog.answer = File("first");
    document.OnFileSave(dialog, messages);
    document.OnFileNew();
    EXPECT_EQ(document.PathName(), "");
    dialog.answer = File("second");
    document.OnFileSave(dialog, messages);
    EXPECT_EQ(dialog.runs, 3);  // asked again after New
    EXPECT_TRUE(dir.Exists("second"));
    EXPECT_EQ(document.PathName(), File("second"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DocumentSaveTest, AFileThatCannotBeWrittenShowsTheBoxKeepsItsContentsAndIsNotKept) {
    const std::string held = File("held");
    dir.Write("held", "theirs");
    const int holder = ::open(held.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);  // the open log file, say
    messages.currentLanguage = kLanguageJapanese;
    const struct {
        std::string path;
        bool keepsTheirs;
    } cases[] = {{held, true}, {File("no-such-folder/x"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.shown.clear();
        dialog.answer = c.path;
        document.OnFileSave(dialog, messages);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // ドキュメントを保存できませんでした。
        EXPECT_EQ(boxes.shown[0].text,
                  "\x83\x68\x83\x4c\x83\x85\x83\x81\x83\x93\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc"
                  "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42");
        EXPECT_EQ(boxes.shown[0].style, BoxStyle::Ok);
        EXPECT_EQ(document.PathName(), "");  // the next Save asks again
    }
    ::close(holder);
    EXPECT_EQ(dir.Read("held"), "theirs");
    EXPECT_EQ(dialog.title, "\x96\xbc\x91\x4f\x82\xf0\x95\x74\x82\xaf\x82\xc4\x95\xdb\x91\xb6");  // 名前を付けて保存
}

TEST_F(DocumentSaveTest, TheWorkingDirectoryIsTheOneFromBeforeTheDialog) {
    test::TempDirectory other;
    dialog.browseTo = other.Path().string();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "saved");
        dialog.cancel = cancel;
        dialog.answer = other.PathOf("Vosta");
        document.OnFileSave(dialog, messages);
        EXPECT_EQ(CurrentWorkingDirectory(), dir.Path().string());
    }
    EXPECT_TRUE(other.Exists("Vosta"));
    EXPECT_EQ(other.Read("Vosta"), "");
}

}  // namespace
}  // namespace vosta
