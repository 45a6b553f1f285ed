// The window's selection, Copy and Paste and the history's wheel and page
// keys, as the front end drives them: the mouse in client pixels, the
// frame's shortcuts, the right button's menu, a clipboard that records what
// it was given, and timers on the test's own time that run the paste's
// steps. Nothing of it sends a byte but the paste.

#include "view/ClipboardEditing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ManualTime.h"
#include "support/WindowedRig.h"
#include "window/ContextMenu.h"

namespace vosta::test {
namespace {

class RecordingClipboard : public Clipboard {
public:
    void Put(ClipboardKind kind, std::string_view text) override {
        (kind == ClipboardKind::Clipboard ? clipboard : primary) = std::string(text);
        ++puts;
    }
    ClipboardText Get(ClipboardKind kind) override { return kind == ClipboardKind::Clipboard ? held : heldPrimary; }

    std::string clipboard, primary;  // what was put
    int puts = 0;
    ClipboardText held, heldPrimary;  // what a paste gets
};

constexpr int kCellWidth = RecordingFonts::kCell.width, kCellHeight = RecordingFonts::kCell.height;

// The rig on its in-memory connection, its view 25 rows high, with the
// recording clipboard attached and the core's timers on the test's time
// (made before the rig, which runs on them).
struct TestTime {
    ManualClock clock;
    ManualTimers timers{clock};
};
struct Editing : TestTime, WindowedRig {
    Editing() : WindowedRig("", &timers) {
        shell.CreateView();
        Paint();
        shell.AttachClipboard(clipboard);
    }
    // The middle of a cell, or its left edge.
    static int X(int column) { return column * kCellWidth + kCellWidth / 2; }
    static int Left(int column) { return column * kCellWidth; }
    static int Y(int row) { return row * kCellHeight + kCellHeight / 2; }
    void Click(int x, int y, int clicks = 1) {
        shell.OnLeftButtonDown(x, y, clicks);
        shell.OnLeftButtonUp();
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        shell.OnLeftButtonDown(fromX, fromY, 1);
        shell.OnLeftButtonDrag(toX, toY);
        shell.OnLeftButtonUp();
    }
    const MenuEntry& ContextItem(CommandId command) {
        menu = shell.ContextMenu();
        for (const MenuEntry& entry : menu) {
            if (entry.command == command) return entry;
        }
        static const MenuEntry none{MenuEntryKind::Separator, CommandId::None, "", false};
        return none;
    }
    // The due timers, the paste's steps among them, as the event loop runs
    // them: until the paste is done, at most `calls`.
    void RunPaste(int calls = 5) {
        for (int i = 0; i < calls && timers.DueIn(shell.editing) >= 0; ++i) timers.RunNext();
    }

    RecordingClipboard clipboard;
    std::vector<MenuEntry> menu;
};

TEST(ClipboardEditingTest, TheMouseSelectsAndItsSelectionBecomesThePrimaryOne) {
    const struct Case {
        const char* what;
        std::function<void(Editing&)> gesture;
        std::string primary;
    } cases[] = {
        {"a drag from a cell's left edge over five cells",
         [](Editing& e) { e.Drag(Editing::Left(0), Editing::Y(0), Editing::Left(5), Editing::Y(0)); }, "hello"},
        {"a drag beyond the right edge onto the next row",
         [](Editing& e) { e.Drag(Editing::Left(6), Editing::Y(0), 2000, Editing::Y(1)); }, "world\nsecond"},
        {"a drag upwards", [](Editing& e) { e.Drag(Editing::Left(3), Editing::Y(1), Editing::Left(6), Editing::Y(0)); },
         "world\nsec"},
        {"a double click: the word", [](Editing& e) { e.Click(Editing::X(8), Editing::Y(0), 2); }, "world"},
        {"a triple click: the line", [](Editing& e) { e.Click(Editing::X(1), Editing::Y(1), 3); }, "second"},
        {"a click alone selects nothing", [](Editing& e) { e.Click(Editing::X(2), Editing::Y(0)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        e.headless.Receive("hello world\r\nsecond\r\n");
        c.gesture(e);
        EXPECT_EQ(e.clipboard.primary, c.primary);
        EXPECT_EQ(e.clipboard.clipboard, "");  // only Copy fills the clipboard
        EXPECT_EQ(e.shell.OnUpdateCommand(CommandId::EditCopy), !c.primary.empty());
        EXPECT_EQ(e.headless.line.sent, "");
    }
}

TEST(ClipboardEditingTest, AltCCtrlInsertAndTheContextMenusCopyPutTheSelectionOnBothClipboards) {
    const struct Case {
        const char* what;
        std::function<void(Editing&)> copy;
    } cases[] = {
        {"Alt+C",
         [](Editing& e) {
             EXPECT_TRUE(e.shell.TranslateAccelerator({CharacterKey('C'), true, false, false}));
         }},
        {"Ctrl+Insert",
         [](Editing& e) {
             EXPECT_TRUE(e.shell.TranslateAccelerator({VirtualKey::Insert, false, true, false}));
         }},
        {"the context menu's Copy", [](Editing& e) { e.shell.OnCommand(e.ContextItem(CommandId::EditCopy).command); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        e.headless.Receive("> \x8a\xbf\x8e\x9a abc   \r\n");
        // Nothing selected: the item is disabled and the command puts nothing.
        EXPECT_FALSE(e.ContextItem(CommandId::EditCopy).enabled);
        c.copy(e);
        EXPECT_EQ(e.clipboard.puts, 0);
        e.Click(Editing::X(3), Editing::Y(0), 3);
        e.clipboard.primary.clear();
        EXPECT_TRUE(e.ContextItem(CommandId::EditCopy).enabled);
        c.copy(e);
        EXPECT_EQ(e.clipboard.clipboard, "> \x8a\xbf\x8e\x9a abc");
        EXPECT_EQ(e.clipboard.primary, e.clipboard.clipboard);
        EXPECT_EQ(e.headless.line.sent, "");
        // Output that scrolls the row away leaves nothing to copy.
        std::string lines;
        for (int k = 0; k < 30; ++k) lines += "\r\n";
        e.headless.Receive(lines);
        EXPECT_FALSE(e.shell.OnUpdateCommand(CommandId::EditCopy));
    }
}

TEST(ClipboardEditingTest, PasteTypesTheClipboardAndAsksBeforeMoreThanOneLine) {
    const struct Case {
        const char* what;
        ClipboardText held;
        std::vector<BoxAnswer> answers;
        int beeps;
        std::string question;  // empty: none asked
        std::string sent;      // after the first steps
    } cases[] = {
        {"one line", {"dir", 0}, {}, 0, "", "dir"},
        {"one line and its line end", {"dir\r\n", 0}, {}, 0, "", "dir"},
        {"two lines, No",
         {"dir\ntype prog1\n", 0},
         {BoxAnswer::No},
         0,
         "Paste 2 lines to the controller?\n\nThe first line:\ndir",
         ""},
        {"two lines, Yes",
         {"dir\ntype prog1", 0},
         {BoxAnswer::Yes},
         0,
         "Paste 2 lines to the controller?\n\nThe first line:\ndir",
         "dir"},
        {"characters left out: one beep for the paste", {"d\x8a\xbfr", 3}, {}, 1, "", "d\x8a\xbfr"},
        {"nothing left to paste but the beep", {"", 2}, {}, 1, "", ""},
        {"an empty clipboard", {"", 0}, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        e.clipboard.held = c.held;
        e.headless.boxes.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_TRUE(e.shell.TranslateAccelerator({CharacterKey('V'), true, false, false}));
        ASSERT_EQ(e.headless.boxes.shown.size(), c.question.empty() ? 0u : 1u);
        if (!c.question.empty()) {
            EXPECT_EQ(e.headless.boxes.shown[0].text, c.question);
            EXPECT_EQ(e.headless.boxes.shown[0].style, BoxStyle::YesNoQuestion);
        }
        EXPECT_EQ(e.headless.window.beeps, c.beeps);
        // The first step a step's time on; none for nothing to type.
        EXPECT_EQ(e.timers.DueIn(e.shell.editing), c.sent.empty() ? -1 : kPasteStepMilliseconds);
        e.RunPaste();
        EXPECT_EQ(e.headless.line.sent, c.sent);
    }
}

TEST(ClipboardEditingTest, EveryWayToPasteTakesItsClipboardAndNothingIsPastedWhileNotConnected) {
    Editing e;
    e.clipboard.held = {"a", 0};
    e.clipboard.heldPrimary = {"b", 0};
    EXPECT_TRUE(e.shell.TranslateAccelerator({VirtualKey::Insert, false, false, true}));  // Shift+Insert
    e.RunPaste();
    e.shell.OnCommand(e.ContextItem(CommandId::EditPaste).command);
    e.RunPaste();
    e.shell.OnMiddleButtonUp();
    e.RunPaste();
    EXPECT_EQ(e.headless.line.sent, "aab");
    EXPECT_TRUE(e.ContextItem(CommandId::EditPaste).enabled);

    e.shell.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(e.ContextItem(CommandId::EditPaste).enabled);
    e.clipboard.held = {"x\ny", 1};
    e.shell.OnCommand(CommandId::EditPaste);
    e.shell.OnMiddleButtonUp();
    EXPECT_TRUE(e.headless.boxes.shown.empty());
    EXPECT_EQ(e.headless.window.beeps, 0);
    EXPECT_EQ(e.timers.DueIn(e.shell.editing), -1);  // no step is due
}

TEST(ClipboardEditingTest, ThePastesStepsComeOnTheTimersUntilItIsDoneAndDisconnectEndsThem) {
    Editing e;
    e.clipboard.held = {"dir\nhelp", 0};
    e.headless.boxes.answers.assign({BoxAnswer::Yes});
    e.shell.OnCommand(CommandId::EditPaste);
    e.RunPaste(1);
    EXPECT_EQ(e.headless.line.sent, "dir");
    EXPECT_EQ(e.timers.DueIn(e.shell.editing), kPasteStepMilliseconds);  // waiting for the echo
    e.headless.Receive("dir");
    e.RunPaste(1);
    EXPECT_EQ(e.headless.line.sent, "dir\r\n");
    EXPECT_EQ(e.timers.DueIn(e.shell.editing), kPasteStepMilliseconds);  // waiting for the answer
    e.headless.Receive("\r\n>");
    e.RunPaste(20);
    EXPECT_EQ(e.headless.line.sent, "dir\r\nhelp");
    EXPECT_EQ(e.timers.DueIn(e.shell.editing), -1);  // done: no more steps

    e.headless.line.sent.clear();
    e.headless.boxes.answers.assign({BoxAnswer::Yes});
    e.shell.OnCommand(CommandId::EditPaste);
    e.RunPaste(1);
    EXPECT_EQ(e.headless.line.sent, "dir");
    e.shell.OnCommand(CommandId::Disconnect);
    EXPECT_EQ(e.timers.DueIn(e.shell.editing), -1);
    e.RunPaste();
    EXPECT_EQ(e.headless.line.sent, "dir");
}

TEST(ClipboardEditingTest, TheWheelAndShiftPageScrollTheHistoryAndSendNothing) {
    Editing e;
    std::string lines;
    for (int k = 0; k < 100; ++k) lines += "line " + std::to_string(k) + "\r\n";
    e.headless.Receive(lines);
    const ViewScroll& scroll = e.headless.app.terminal.scroll;
    ASSERT_EQ(scroll.TopHistoryLine(), 76);  // 100 completed lines, 25 rows
    ASSERT_FALSE(scroll.HistoryShown());
    const struct Step {
        const char* what;
        std::function<void(Editing&)> act;
        int top;
    } steps[] = {
        {"a notch up: three lines back", [](Editing& w) { w.shell.OnWheel(1); }, 73},
        {"two notches up", [](Editing& w) { w.shell.OnWheel(2); }, 67},
        {"a notch down", [](Editing& w) { w.shell.OnWheel(-1); }, 70},
        {"Shift+Page Up: the 25 rows shown",
         [](Editing& w) {
             EXPECT_TRUE(w.shell.TranslateAccelerator({VirtualKey::PageUp, false, false, true}));
         },
         45},
        {"Shift+Page Down",
         [](Editing& w) {
             EXPECT_TRUE(w.shell.TranslateAccelerator({VirtualKey::PageDown, false, false, true}));
         },
         70},
        {"Shift+Page Down at the end stays at the newest lines",
         [](Editing& w) {
             w.shell.TranslateAccelerator({VirtualKey::PageDown, false, false, true});
         },
         76},
        {"many notches up stop at the first line", [](Editing& w) { w.shell.OnWheel(40); }, 0},
        {"Page Up alone is no shortcut and sends nothing",
         [](Editing& w) {
             EXPECT_FALSE(w.shell.TranslateAccelerator({VirtualKey::PageUp, false, false, false}));
             EXPECT_FALSE(w.shell.TranslateAccelerator({VirtualKey::PageDown, false, false, false}));
             w.shell.OnKeyDown(VirtualKey::PageUp);
             w.shell.OnKeyDown(VirtualKey::PageDown);
         },
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(e);
        EXPECT_EQ(scroll.TopHistoryLine(), s.top);
        EXPECT_EQ(e.headless.window.vertical.pos, s.top);
        EXPECT_TRUE(scroll.HistoryShown());
    }
    EXPECT_EQ(e.headless.line.sent, "");
}

TEST(ClipboardEditingTest, ADragAboveTheRowsScrollsIntoTheHistoryAndSelectsAcrossBoth) {
    Editing e;
    std::string lines;
    for (int k = 0; k < 40; ++k) lines += "line " + std::to_string(k) + "\r\n";
    e.headless.Receive(lines + ">");
    // From the prompt row up beyond the top: three moves above, three lines back.
    e.shell.OnLeftButtonDown(Editing::Left(1), Editing::Y(24), 1);
    for (int k = 0; k < 3; ++k) e.shell.OnLeftButtonDrag(Editing::Left(0), -5);
    e.shell.OnLeftButtonUp();
    EXPECT_TRUE(e.headless.app.terminal.scroll.HistoryShown());
    std::string expected;
    for (int k = 13; k < 40; ++k) expected += "line " + std::to_string(k) + "\n";
    EXPECT_EQ(e.clipboard.primary, expected + ">");
}

TEST(ClipboardEditingTest, TheContextMenuInBothLanguages) {
    Editing e;
    e.headless.app.messages.currentLanguage = Language::English;
    std::vector<MenuEntry> entries = e.shell.ContextMenu();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].caption, "&Copy");
    EXPECT_EQ(entries[1].caption, "&Paste");
    e.headless.app.messages.currentLanguage = Language::Japanese;
    entries = e.shell.ContextMenu();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].command, CommandId::EditCopy);
    EXPECT_EQ(entries[0].caption, "\x83\x52\x83\x73\x81\x5b(&C)");  // コピー(&C)
    EXPECT_EQ(entries[1].command, CommandId::EditPaste);
    EXPECT_EQ(entries[1].caption, "\x93\x5c\x82\xe8\x95\x74\x82\xaf(&P)");  // 貼り付け(&P)
}

TEST(ClipboardEditingTest, TheQuestionBeforeAPasteShowsTheCountAndTheFirstLineInBothLanguages) {
    EXPECT_EQ(PasteQuestion(Language::English, 3, "save prog1\r\nload prog2\r\n"),
              "Paste 3 lines to the controller?\n\nThe first line:\nsave prog1");
    // コントローラに12行を貼り付けますか？ / 1行目:
    EXPECT_EQ(PasteQuestion(Language::Japanese, 12, "\x8a\xbf\nb"),
              "\x83\x52\x83\x93\x83\x67\x83\x8d\x81\x5b\x83\x89\x82\xc9"
              "12"
              "\x8d\x73\x82\xf0\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xdc\x82\xb7\x82\xa9\x81\x48\n\n"
              "1\x8d\x73\x96\xda:\n\x8a\xbf");
    // A long first line is cut without splitting a double-byte character.
    const std::string longLine = std::string(kPasteQuestionLineBytes - 1, 'a') + "\x8a\xbf" + "tail";
    EXPECT_EQ(PasteQuestion(Language::English, 2, longLine + "\n"),
              "Paste 2 lines to the controller?\n\nThe first line:\n" + std::string(kPasteQuestionLineBytes - 1, 'a') +
                  "...");
}

}  // namespace
}  // namespace vosta::test
