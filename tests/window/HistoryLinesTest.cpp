// View > History Lines and File > Save History As on the window program's
// rig: "HistoryLines" read at start (a value outside 1..100,000 or no number
// is the default), the dialog's number taken at once and written only when
// it changed; the saved text of the history and the screen in both encodings.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "support/TestTerminal.h"
#include "support/WindowedRig.h"
#include "window/HistoryLinesDialog.h"

namespace vosta::test {
namespace {

struct WithHistory : WindowedRig {
    explicit WithHistory(const std::string& settings = "") : WindowedRig(settings) {
        shell.CreateDocument();
        shell.CreateFrameMenu();
        shell.CreateView();
        shell.OnIdle();
        Paint();  // 25 rows
    }
    void Receive(const std::string& bytes) { headless.Receive(bytes); }
};

struct ReadCase {
    const char* value;  // nullptr: no key
    int lines;
};

TEST(HistoryLinesTest, TheStartReadsTheSettingOrTheDefault) {
    const ReadCase cases[] = {
        {nullptr, 200},  {"1", 1},     {"100000", 100000}, {"2000", 2000}, {"0", 200},  {"-5", 200},
        {"100001", 200}, {"abc", 200}, {"", 200},          {"750x", 750},  {" 42", 42},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        WithHistory s(c.value ? std::string("[Settings]\r\nHistoryLines=") + c.value + "\r\n" : "");
        EXPECT_EQ(s.app.doc.HistoryLines(), c.lines);
    }
}

struct DialogCase {
    const char* typed;  // nullptr: cancelled
    int lines;          // afterwards
    bool written;
};

// The dialog starts with the current number; OK takes a new one at once and
// writes it, the same number, Cancel or a text that is no number in range
// (OK disabled) leave the history and the file as they were.
TEST(HistoryLinesTest, TheDialogsNumberTakesEffectAtOnceAndIsWrittenOnlyWhenChanged) {
    const DialogCase cases[] = {
        {"1000", 1000, true}, {" 50 ", 50, true},     {"200", 200, false}, {nullptr, 200, false},
        {"0", 200, false},    {"100001", 200, false}, {"12a", 200, false}, {"", 200, false},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancel)");
        WithHistory s;
        if (c.typed) s.dialogs.historyLinesTyped = c.typed;
        s.shell.OnCommand(CommandId::HistoryLines);
        ASSERT_EQ(s.dialogs.shown, std::vector<std::string>{"history lines 200 ok"});
        EXPECT_EQ(s.app.doc.HistoryLines(), c.lines);
        if (c.written) {
            EXPECT_EQ(s.dir.Read(kSettingsFileName), "[Settings]\r\nHistoryLines=" + std::to_string(c.lines) + "\r\n");
            WithHistory next(s.dir.Read(kSettingsFileName));  // and the next start reads it
            EXPECT_EQ(next.app.doc.HistoryLines(), c.lines);
        } else {
            EXPECT_FALSE(s.dir.Exists(kSettingsFileName));
        }
    }
}

// Shrinking keeps the newest lines; the bar's range follows and the cursor
// row's mirror stays the cursor row's.
TEST(HistoryLinesTest, ShrinkingKeepsTheNewestLinesAndTheBarFollows) {
    WithHistory s;
    for (int line = 0; line < 150; ++line) s.Receive("line " + std::to_string(line) + "\r\n");
    s.Receive("prompt>");
    ASSERT_EQ(s.app.doc.historyLine, 150);
    s.dialogs.historyLinesTyped = "100";
    s.shell.OnCommand(CommandId::HistoryLines);
    ASSERT_EQ(s.app.doc.HistoryLines(), 100);
    EXPECT_EQ(s.app.doc.historyLine, 99);
    EXPECT_EQ(TrimmedRow(s.app.doc.HistoryLine(0)), "line 51");
    EXPECT_EQ(TrimmedRow(s.app.doc.HistoryLine(98)), "line 149");
    EXPECT_EQ(TrimmedRow(s.app.doc.HistoryLine(99)), "prompt>");
    EXPECT_EQ(s.app.terminal.scroll.MaxPosition(ScrollBar::Vertical), 99 - 25 + 1);
    s.Receive("x\r\n");  // the mirror goes on into the line
    EXPECT_EQ(TrimmedRow(s.app.doc.HistoryLine(98)), "prompt>x");
    EXPECT_EQ(TrimmedRow(s.app.doc.HistoryLine(0)), "line 52");
}

TEST(HistoryLinesDialogTest, ParsesOnlyNumbersInRange) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"100000", 100000},
        {"  7  ", 7},
        {"0", std::nullopt},
        {"100001", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(HistoryLinesDialog::Parse(text), expected) << text;
}

struct SaveCase {
    CommandId command;
    const char* name;
};

// The history's completed lines, then the cursor row and the rows under it
// that hold text; no trailing blanks; CR LF; a double-byte character as
// UTF-8 or as its code page 932 pair.
TEST(SaveHistoryTest, WritesEachLineOnceInTheChosenEncoding) {
    const std::string robot = "\x83\x8d\x83\x7b\x83\x62\x83\x67";  // ロボット
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page 932");
        WithHistory s;
        s.Receive("first   \r\n" + robot + " axis\r\n\r\nlast line\r\nprompt> ");
        s.Receive("\x1b[10;1Hstatus row   \x1b[5;9H");  // a row below the cursor, the cursor back on "prompt> "
        ASSERT_EQ(s.app.doc.cursorRow, 4);
        s.dialogs.savePath = s.dir.PathOf("saved.txt");
        s.shell.OnCommand(utf8 ? CommandId::SaveHistoryAs : CommandId::SaveHistoryAsCodePage932);
        const std::string character = utf8 ? "ロボット" : robot;
        const std::string expected = "first\r\n" + character +
                                     " axis\r\n\r\nlast line\r\nprompt>\r\n\r\n\r\n\r\n\r\n"
                                     "status row\r\n";
        EXPECT_EQ(s.dir.Read("saved.txt"), expected);
        EXPECT_EQ(s.dialogs.shown, std::vector<std::string>{"save Save History As"});
    }
}

// A full history that wrapped many times: the lines come out oldest first,
// and a NUL left by a character moved off column 79 is a blank.
TEST(SaveHistoryTest, AWrappedHistoryComesOutOldestFirst) {
    WithHistory s("[Settings]\r\nHistoryLines=10\r\n");
    for (int line = 0; line < 37; ++line) s.Receive("line " + std::to_string(line) + "\r\n");
    s.Receive(std::string(79, 'w') + "\x83\x8d");  // wraps: the NUL in column 79
    s.dialogs.savePath = s.dir.PathOf("saved.txt");
    s.shell.OnCommand(CommandId::SaveHistoryAsCodePage932);
    std::string expected;
    for (int line = 29; line < 37; ++line) expected += "line " + std::to_string(line) + "\r\n";
    expected += std::string(79, 'w') + "\r\n\x83\x8d\r\n";
    EXPECT_EQ(s.dir.Read("saved.txt"), expected);
}

TEST(SaveHistoryTest, AFileThatCannotBeWrittenIsReported) {
    WithHistory s;
    s.dialogs.savePath = s.dir.PathOf("no-such-folder/saved.txt");
    s.shell.OnCommand(CommandId::SaveHistoryAs);
    ASSERT_EQ(s.headless.boxes.shown.size(), 1u);
    EXPECT_EQ(s.headless.boxes.shown[0].text, "Failed to save the history.");
}

}  // namespace
}  // namespace vosta::test
