/*
 * Checks the main window's title, both the text composed from a state and the moments at which it
 * is set. The fixture moves the process into a temporary directory, because the title contains the
 * working directory, and moves it back afterwards. Some tests send states through WindowTitle and
 * read what reached the recording window, where the first update gives the bare name only. The
 * others call ComposeWindowTitle directly, which has no such first step, and compare the whole
 * text for different languages, lengths and directories.
 */
#include "window/WindowTitle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless/HeadlessWindow.h"
#include "posix/WorkingDirectory.h"
#include "support/CaseNames.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

// Keeps every call, not just the last text, so that setting the same title twice would show as an
// extra entry.
class RecordingWindowText : public MainWindowText {
public:
    void SetWindowText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class WindowTitleTest : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so it is saved here for TearDown, with
    // "/" as the place to return to if it cannot be read.
    void SetUp() override {
        saved_ = CurrentWorkingDirectory().value_or("/");
        ASSERT_TRUE(ChangeWorkingDirectory(dir_));
    }
    // Runs before the members are destroyed, so the process has left the temporary directory by
    // the time folder_ goes.
    void TearDown() override { ChangeWorkingDirectory(saved_); }

    test::TempDirectory folder_;
    // Initialised from folder_, and messages_ below from boxes_, so the order of these
    // declarations has to stay.
    const std::string dir_ = folder_.Path();
    std::string saved_;
    HeadlessMessageBoxes boxes_;
    MessageCatalog messages_{boxes_};
    RecordingWindowText window_;
    WindowTitle title_{window_, test::DiskDirectories()};
};

// Four updates give three texts: the bare name, then the idle title, then nothing for the same
// state again, then the title with the logging marker.
TEST_F(WindowTitleTest, FirstTitleIsTheBareNameThenTheComposedTitleOnlyWhenItChanges) {
    const TitleState idle;
    title_.UpdateWindowTitle(messages_, idle);
    title_.UpdateWindowTitle(messages_, idle);
    title_.UpdateWindowTitle(messages_, idle);
    TitleState logging;
    logging.logging = true;
    title_.UpdateWindowTitle(messages_, logging);
    EXPECT_EQ(window_.texts, (std::vector<std::string>{
                                 "Tarnholm Robot Terminal VostaTCP",
                                 "Tarnholm Robot Terminal VostaTCP - [" + dir_ + "]",
                                 "Tarnholm Robot Terminal VostaTCP - [" + dir_ + "]- [Logging Now]",
                             }));
    EXPECT_EQ(title_.LastTitle(), window_.texts.back());
}

TEST_F(WindowTitleTest, FirstTitleIgnoresAConnectedState) {
    // Connected and logging at once, so both the host and the marker would show if the first
    // update composed a title.
    TitleState connected{true, "10.0.0.5", "RC01", true};
    title_.UpdateWindowTitle(messages_, connected);
    EXPECT_EQ(window_.texts, (std::vector<std::string>{"Tarnholm Robot Terminal VostaTCP"}));
}

// The expected title comes in two halves, because the cases are built before the fixture has made
// the directory that stands between them.
struct ComposeCase {
    const char* label;
    Language language;
    TitleState state;
    std::string before;  // the text up to the working directory
    std::string after;   // the text after it
};

class ComposeTitleTest : public WindowTitleTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeTitleTest, JoinsNameHostDirectoryAndMarker) {
    messages_.currentLanguage = GetParam().language;
    EXPECT_EQ(ComposeWindowTitle(messages_, GetParam().state, test::DiskDirectories()),
              GetParam().before + dir_ + GetParam().after);
}

// The host depends on the connection and the marker on logging, each without the other. In the
// Japanese texts some second bytes are written as hex, such as \x62, because a plain "b" after
// \x83 would be read as part of that escape.
INSTANTIATE_TEST_SUITE_P(
    States, ComposeTitleTest,
    ::testing::Values(
        ComposeCase{"connected_logging_english",
                    Language::English,
                    {true, "192.168.0.2", "ROBOT", true},
                    "Tarnholm Robot Terminal VostaTCP - [192.168.0.2\x81\x46ROBOT] - [",
                    "]- [Logging Now]"},
        // Tarnholm ロボットターミナル VostaTCP, the host with the full-width colon.
        ComposeCase{
            "connected_japanese",
            Language::Japanese,
            {true, "10.0.0.5", "RC01", false},
            "Tarnholm \x83\x8d\x83{\x83\x62\x83g\x83^\x81[\x83~\x83i\x83\x8b VostaTCP - [10.0.0.5\x81\x46RC01] - [",
            "]"},
        // - [ﾛｷﾞﾝｸﾞ中]
        ComposeCase{"logging_japanese",
                    Language::Japanese,
                    {false, "10.0.0.5", "RC01", true},
                    "Tarnholm \x83\x8d\x83{\x83\x62\x83g\x83^\x81[\x83~\x83i\x83\x8b VostaTCP - [",
                    "]- [\xdb\xb7\xde\xdd\xb8\xde\x92\x86]"},
        ComposeCase{"disconnected_hides_the_host",
                    Language::English,
                    {false, "10.0.0.5", "RC01", false},
                    "Tarnholm Robot Terminal VostaTCP - [",
                    "]"}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST_F(WindowTitleTest, LongHostAndDirectoryAreShownWhole) {
    std::string deep = dir_;
    // Eight levels of a slash and 60 letters add 488 characters to the path. They are made one by
    // one, since mkdir needs the parent to exist.
    for (int i = 0; i < 8; ++i) {
        deep += "/" + std::string(60, static_cast<char>('a' + i));
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    }
    ASSERT_TRUE(ChangeWorkingDirectory(deep));
    const std::string address(300, '1'), name(300, 'N');
    const std::string composed = ComposeWindowTitle(messages_, {true, address, name, true}, test::DiskDirectories());
    EXPECT_EQ(composed, "Tarnholm Robot Terminal VostaTCP - [" + address + "\x81\x46" + name + "] - [" + deep +
                            "]- [Logging Now]");
}

TEST_F(WindowTitleTest, AWorkingDirectoryThatCannotBeObtainedShowsQuestionMarks) {
    const std::string gone = dir_ + "/gone";
    ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
    ASSERT_TRUE(ChangeWorkingDirectory(gone));
    // Removed while the process is still in it, so the working directory no longer has a path to
    // report.
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    EXPECT_EQ(ComposeWindowTitle(messages_, {}, test::DiskDirectories()), "Tarnholm Robot Terminal VostaTCP - [..?..]");
}

// The working directory's UTF-8 name is shown as its code page 932 text; a
// name without one (Café) shows as an unknown directory does.
TEST_F(WindowTitleTest, TheWorkingDirectoryIsShownAsCodePage932TextOrAsQuestionMarks) {
    struct Case {
        const char* onDisk;
        const char* shown;  // nullptr: "..?.."
    };
    for (const Case& c : {Case{"\xe3\x83\xad\xe3\x83\x9c\xe3\x83\x83\xe3\x83\x88", "\x83\x8d\x83\x7b\x83\x62\x83\x67"},
                          Case{"Caf\xc3\xa9", nullptr}}) {
        const std::string folder = dir_ + "/" + c.onDisk;
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_TRUE(ChangeWorkingDirectory(folder));
        // An unconvertible name replaces the whole path, not just its last part: dir_ is missing
        // from the expected text as well.
        const std::string shown = c.shown ? dir_ + "/" + c.shown : "..?..";
        EXPECT_EQ(ComposeWindowTitle(messages_, {}, test::DiskDirectories()),
                  "Tarnholm Robot Terminal VostaTCP - [" + shown + "]");
    }
}

}  // namespace
}  // namespace vosta
