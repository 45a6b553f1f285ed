// The window's selection, Copy and Paste and the history's wheel and page
// keys, as the front end drives them: the mouse in client pixels, the
// frame's shortcuts, the right button's menu, a clipboard that records what
// it was given, and the paste's timer on the test's own time. Nothing of it
// sends a byte but the paste.

#include "view/ClipboardEditing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/ManualTime.h"
#include "support/WindowedRig.h"
#include "window/ContextMenu.h"

namespace vosta::test {
namespace {

// Feeds controller output and user gestures into a window shell and compares what comes out on
// three sides: the clipboard, the bytes sent to the controller, and the message boxes, beeps and
// menus. An `Editing` joins the shell to this clipboard and to timers that stand still by
// themselves. Controller text enters through `headless.Receive`, and everything sent piles up in
// `headless.line.sent`, so expected strings hold the whole exchange so far. A running paste moves
// on when the echo or answer is received or when `RunPaste` fires its timer, so a test has to do
// one of these before it expects more output. The last test calls `PasteQuestion` directly,
// without a window.
class RecordingClipboard : public Clipboard {
public:
    // Any kind other than `Clipboard` counts as the primary selection. Both kinds raise the same
    // counter, so `puts == 0` shows that neither was touched.
    void Put(ClipboardKind kind, std::string_view text) override {
        (kind == ClipboardKind::Clipboard ? clipboard : primary) = std::string(text);
        ++puts;
    }
    // Pastes read from fields of their own, never from what `Put` stored, so a selection made
    // during a test can't change what a later paste receives. The text is handed out as a copy and
    // the held one stays for the next paste.
    ClipboardText Get(ClipboardKind kind) override { return kind == ClipboardKind::Clipboard ? held : heldPrimary; }

    std::string clipboard, primary;  // what was put
    int puts = 0;
    ClipboardText held, heldPrimary;  // what a paste gets
};

// Taken from the recording fonts, so that the pixel positions below stay on the intended cells if
// the font's cell size changes.
constexpr int kCellWidth = RecordingFonts::kCell.width, kCellHeight = RecordingFonts::kCell.height;

// The rig on its in-memory connection, its view 25 rows high, with the
// recording clipboard attached and the core's timers on the test's time
// (made before the rig, which runs on them).
struct TestTime {
    ManualClock clock;
    // Has to stay below `clock`: members are initialised in the order of their declaration, and
    // the timers are built on the clock.
    ManualTimers timers{clock};
};
// The order of the bases matters. `TestTime` is constructed first, so `&timers` already points to
// a live object when it is passed to `WindowedRig`.
struct Editing : TestTime, WindowedRig {
    Editing() : WindowedRig("", &timers) {
        shell.CreateView();
        Paint();
        // Done in the body, where the member `clipboard` is already constructed; the base
        // initialisers run before that.
        shell.AttachClipboard(clipboard);
    }
    // The middle of a cell, or its left edge.
    static int X(int column) { return column * kCellWidth + kCellWidth / 2; }
    // The left edge matters at the end of a drag to the right: a drag from `Left(0)` to `Left(5)`
    // takes columns 0 to 4, without the cell that begins at the pointer.
    static int Left(int column) { return column * kCellWidth; }
    static int Y(int row) { return row * kCellHeight + kCellHeight / 2; }
    // A double or triple click is one press that carries its count, not two or three presses in a
    // row.
    void Click(int x, int y, int clicks = 1) {
        shell.OnLeftButtonDown(x, y, clicks);
        shell.OnLeftButtonUp();
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        shell.OnLeftButtonDown(fromX, fromY, 1);
        shell.OnLeftButtonDrag(toX, toY);
        shell.OnLeftButtonUp();
    }
    // Builds the menu anew at each call, so the enabled state is that of the moment. The result
    // refers into `menu` and is valid only until the next call. A command that isn't in the menu
    // gives a disabled entry with `CommandId::None`, so a check for `enabled` fails instead of
    // reading past the end.
    const MenuEntry& ContextItem(CommandId command) {
        menu = shell.ContextMenu();
        for (const MenuEntry& entry : menu) {
            if (entry.command == command) return entry;
        }
        static const MenuEntry none{MenuEntryKind::Separator, CommandId::None, "", false};
        return none;
    }
    // The paste's quiet runs out: its timer, as the event loop makes it, at most `calls` times.
    void RunPaste(int calls = 5) {
        // `DueIn` gives -1 when the paste has no timer, which ends the loop early. The limit keeps
        // a paste that rearms its timer from running on, and lets a test take an exact number of
        // steps.
        for (int i = 0; i < calls && timers.DueIn(shell.editing.Queue()) >= 0; ++i) timers.RunNext();
    }
    bool Pasting() const { return shell.editing.Queue().Pending(); }
    const std::string& Sent() const { return headless.line.sent; }

    RecordingClipboard clipboard;
    std::vector<MenuEntry> menu;
};

TEST(ClipboardEditingTest, TheMouseSelectsAndItsSelectionBecomesThePrimaryOne) {
    const struct Case {
        const char* what;
        // Works on two rows, "hello world" and "second". Dragging up from column 3 of row 1 to
        // column 6 of row 0 gives "world\nseco": the pressed "o" is included, as is everything
        // from the "w" on.
        std::function<void(Editing&)> gesture;
        std::string primary;
    } cases[] = {
        {"a drag from a cell's left edge over five cells",
         [](Editing& e) { e.Drag(Editing::Left(0), Editing::Y(0), Editing::Left(5), Editing::Y(0)); }, "hello"},
        {"a drag beyond the right edge onto the next row",
         [](Editing& e) { e.Drag(Editing::Left(6), Editing::Y(0), 2000, Editing::Y(1)); }, "world\nsecond"},
        {"a drag upwards: the pressed cell is in",
         [](Editing& e) { e.Drag(Editing::Left(3), Editing::Y(1), Editing::Left(6), Editing::Y(0)); }, "world\nseco"},
        {"a double click: the word", [](Editing& e) { e.Click(Editing::X(8), Editing::Y(0), 2); }, "world"},
        {"a triple click: the line", [](Editing& e) { e.Click(Editing::X(1), Editing::Y(1), 3); }, "second"},
        {"a click alone selects nothing", [](Editing& e) { e.Click(Editing::X(2), Editing::Y(0)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so an empty primary selection means that this gesture put
        // nothing there, not that an older text was replaced.
        Editing e;
        e.headless.Receive("hello world\r\nsecond\r\n");
        c.gesture(e);
        EXPECT_EQ(e.clipboard.primary, c.primary);
        EXPECT_EQ(e.clipboard.clipboard, "");  // only Copy fills the clipboard
        // Copy is offered exactly when the gesture selected something; the plain click leaves it
        // disabled.
        EXPECT_EQ(e.shell.OnUpdateCommand(CommandId::EditCopy), !c.primary.empty());
        EXPECT_EQ(e.headless.line.sent, "");
    }
}

// As in common terminals, the cell under the pointer at the press is
// selected, wherever in the cell the press was.
TEST(ClipboardEditingTest, APressAnywhereInACellSelectsFromThatCell) {
    // Tries each pixel column of the cell, since rounding to the nearest cell border would pass in
    // one half of the cell and fail in the other.
    for (int offset = 0; offset < kCellWidth; ++offset) {
        SCOPED_TRACE(offset);
        Editing e;
        e.headless.Receive("0123456789 beta-gamma\r\n");  // column 10 the blank before "beta-"
        // Ends at the left edge of column 16, so columns 10 to 15 are taken: the blank, "beta" and
        // the "-".
        e.Drag(Editing::Left(10) + offset, Editing::Y(0), Editing::Left(16), Editing::Y(0));
        EXPECT_EQ(e.clipboard.primary, " beta-");
        // Backwards from the '-' in column 15.
        e.Drag(Editing::Left(15) + offset, Editing::Y(0), Editing::Left(11), Editing::Y(0));
        EXPECT_EQ(e.clipboard.primary, "beta-");
    }
}

TEST(ClipboardEditingTest, AltCCtrlInsertAndTheContextMenusCopyPutTheSelectionOnBothClipboards) {
    const struct Case {
        const char* what;
        std::function<void(Editing&)> copy;
    } cases[] = {
        {"Alt+C",
         [](Editing& e) {
             // The three flags after the key are Alt, Ctrl and Shift, in this order. The lambda
             // runs both with and without a selection, so the shortcut must count as handled even
             // when there is nothing to copy.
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
        // The three blanks at the end are there to be dropped: the copied line ends at "abc",
        // while its bytes above 0x7F come out unchanged.
        e.headless.Receive("> \x8a\xbf\x8e\x9a abc   \r\n");
        // Nothing selected: the item is disabled and the command puts nothing.
        EXPECT_FALSE(e.ContextItem(CommandId::EditCopy).enabled);
        c.copy(e);
        EXPECT_EQ(e.clipboard.puts, 0);
        e.Click(Editing::X(3), Editing::Y(0), 3);
        // The triple click has already filled the primary selection. Without clearing it, the
        // comparison below would pass even if Copy filled only the clipboard.
        e.clipboard.primary.clear();
        EXPECT_TRUE(e.ContextItem(CommandId::EditCopy).enabled);
        c.copy(e);
        EXPECT_EQ(e.clipboard.clipboard, "> \x8a\xbf\x8e\x9a abc");
        EXPECT_EQ(e.clipboard.primary, e.clipboard.clipboard);
        EXPECT_EQ(e.headless.line.sent, "");
        // Output that scrolls the row away leaves nothing to copy.
        std::string lines;
        // The cursor stands on row 1, so 23 line ends take it to the last of the 25 rows and the
        // other 7 scroll. The first of those already moves the selected row off the screen.
        for (int k = 0; k < 30; ++k) lines += "\r\n";
        e.headless.Receive(lines);
        EXPECT_FALSE(e.shell.OnUpdateCommand(CommandId::EditCopy));
    }
}

TEST(ClipboardEditingTest, PasteTypesTheClipboardAndAsksBeforeMoreThanOneLine) {
    const struct Case {
        const char* what;
        // The second value is the number of characters that were left out of the text. Any number
        // above zero gives a single beep, also when no text remains to be typed.
        ClipboardText held;
        std::vector<BoxAnswer> answers;
        int beeps;
        std::string question;  // empty: none asked
        // Stops before the first line end even where the text has one: the Enter waits for the
        // controller's echo, which this test never sends.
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
        // An assertion rather than an expectation, because the checks below index the first box
        // and must not run when none was shown.
        ASSERT_EQ(e.headless.boxes.shown.size(), c.question.empty() ? 0u : 1u);
        if (!c.question.empty()) {
            EXPECT_EQ(e.headless.boxes.shown[0].text, c.question);
            EXPECT_EQ(e.headless.boxes.shown[0].style, BoxStyle::YesNoQuestion);
        }
        EXPECT_EQ(e.headless.window.beeps, c.beeps);
        // The first line at once.
        EXPECT_EQ(e.headless.line.sent, c.sent);
    }
}

TEST(ClipboardEditingTest, EveryWayToPasteTakesItsClipboardAndNothingIsPastedWhileNotConnected) {
    Editing e;
    // Different letters tell the sources apart: "aab" means that Shift+Insert and the menu read
    // the clipboard and the middle button read the primary selection.
    e.clipboard.held = {"a", 0};
    e.clipboard.heldPrimary = {"b", 0};
    EXPECT_TRUE(e.shell.TranslateAccelerator({VirtualKey::Insert, false, false, true}));  // Shift+Insert
    // Lets each paste finish before the next one starts, so the three can't overlap and their
    // letters arrive in the order of the calls.
    e.RunPaste();
    e.shell.OnCommand(e.ContextItem(CommandId::EditPaste).command);
    e.RunPaste();
    e.shell.OnMiddleButtonUp();
    e.RunPaste();
    EXPECT_EQ(e.headless.line.sent, "aab");
    EXPECT_TRUE(e.ContextItem(CommandId::EditPaste).enabled);

    e.shell.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(e.ContextItem(CommandId::EditPaste).enabled);
    // This text would raise a question for its two lines and a beep for its one character left
    // out. With neither seen, the paste was refused before it got that far.
    e.clipboard.held = {"x\ny", 1};
    e.shell.OnCommand(CommandId::EditPaste);
    e.shell.OnMiddleButtonUp();
    EXPECT_TRUE(e.headless.boxes.shown.empty());
    EXPECT_EQ(e.headless.window.beeps, 0);
    EXPECT_FALSE(e.Pasting());
}

TEST(ClipboardEditingTest, ThePasteFollowsTheControllersAnswersItsLinesShowInTheStatusBarAndDisconnectEndsIt) {
    Editing e;
    e.headless.app.messages.currentLanguage = Language::English;
    e.clipboard.held = {"dir\nhelp\ntype p", 0};
    e.headless.boxes.answers.assign({BoxAnswer::Yes});
    e.shell.OnCommand(CommandId::EditPaste);
    EXPECT_EQ(e.Sent(), "dir");
    // The test's clock has not moved since the line was sent, so the timer still shows the full
    // wait for the echo.
    EXPECT_EQ(e.timers.DueIn(e.shell.editing.Queue()), kPasteEchoWaitMs);
    // While the paste runs, the status line is brought up to date by this call before it is read.
    // The count is still 0 although "dir" was sent, because its Enter has not gone out.
    e.shell.status.Update();
    EXPECT_EQ(e.shell.status.Line().paste, "Pasting 0 of 3 lines (Esc stops)");
    e.headless.Receive("dir");  // the echo: the Enter
    EXPECT_EQ(e.Sent(), "dir\r\n");
    e.headless.Receive("\r\n>");  // the answer: the next line
    EXPECT_EQ(e.Sent(), "dir\r\nhelp");
    // Only the echo arrives here, not the answer, so "type p" stays unsent. That leaves two lines
    // finished out of three, and a paste still running for Disconnect to end.
    e.headless.Receive("help");
    EXPECT_EQ(e.Sent(), "dir\r\nhelp\r\n");
    e.shell.status.Update();
    EXPECT_EQ(e.shell.status.Line().paste, "Pasting 2 of 3 lines (Esc stops)");
    e.headless.app.messages.currentLanguage = Language::Japanese;
    e.shell.status.Update();
    // 貼り付け中 2 / 3 行 (Esc で中止)
    EXPECT_EQ(e.shell.status.Line().paste,
              "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x92\x86 2 / 3 \x8d\x73 (Esc \x82\xc5\x92\x86\x8e\x7e)");
    e.headless.app.messages.currentLanguage = Language::English;
    e.shell.OnCommand(CommandId::Disconnect);
    EXPECT_FALSE(e.Pasting());
    EXPECT_EQ(e.timers.DueIn(e.shell.editing.Queue()), -1);
    EXPECT_EQ(e.shell.status.Line().paste, "") << "the field goes with the paste, at once";
    EXPECT_EQ(e.Sent(), "dir\r\nhelp\r\n");
}

TEST(ClipboardEditingTest, EscapeAndStopPasteEndThePasteUnsentAndCtrlCIsSentAndEndsIt) {
    const struct Case {
        const char* what;
        // Escape and Stop Paste send 0x18 only when a line stands partly typed, and nothing
        // between two lines. Ctrl+C sends its own 0x03 in both states.
        std::function<void(Editing&)> stop;
        std::string partly;   // sent after the line partly typed
        std::string between;  // sent after the Enter of the first line
    } cases[] = {
        {"Escape", [](Editing& e) { e.shell.OnChar(0x1B); }, "\x18", ""},
        {"the context menu's Stop Paste",
         [](Editing& e) {
             // The reference stays good through the command below, since nothing in between asks
             // for the menu again.
             const MenuEntry& item = e.ContextItem(CommandId::StopPaste);
             EXPECT_TRUE(item.enabled);
             e.shell.OnCommand(item.command);
         },
         "\x18", ""},
        {"Ctrl+C", [](Editing& e) { e.shell.OnChar(0x03); }, "\x03", "\x03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool partly : {true, false}) {
            SCOPED_TRACE(partly ? "a line partly typed" : "between two lines");
            Editing e;
            e.clipboard.held = {"first\nsecond\n", 0};
            e.headless.boxes.answers.assign({BoxAnswer::Yes});
            e.shell.OnCommand(CommandId::EditPaste);
            std::string sent = "first";
            if (!partly) {
                // The echo brings out the Enter and leaves the paste waiting for the answer, which
                // is the state between two lines. Without the echo, "first" stands typed and not
                // entered.
                e.headless.Receive("first");
                sent += "\r\n";
            }
            ASSERT_EQ(e.Sent(), sent);
            c.stop(e);
            EXPECT_FALSE(e.Pasting());
            EXPECT_FALSE(e.ContextItem(CommandId::StopPaste).enabled);
            // No Enter follows, and the controller's answers bring no more lines.
            e.headless.Receive("first\r\n>");
            e.RunPaste();
            EXPECT_EQ(e.Sent(), sent + (partly ? c.partly : c.between));
            // Once it is over, Escape and Ctrl+C are keys as always.
            e.shell.OnChar(0x1B);
            e.shell.OnChar(0x03);
            EXPECT_EQ(e.Sent(), sent + (partly ? c.partly : c.between) + "\x1b\x03");
        }
    }
}

TEST(ClipboardEditingTest, APasteWithControlBytesOrOver64KiBAsksFirstNamingCountAndSize) {
    // One byte above the limit of 65,536, the smallest size that asks. The cases that put more in
    // front add to it: Escape, "x" and a line end make 65,540.
    const std::string large(kPasteAskAboveBytes + 1, 'a');
    // The first text is put together from pieces because a hex escape takes in every hex digit
    // after it, so "\x1b" followed by "B" in one literal would be a single escape. The NUL is
    // added as a string of its own, since a literal would end there. Its five control bytes are
    // 0x1B, 0x03, NUL, 0x7F and 0x18; Tab and line ends do not count.
    const struct Case {
        const char* what;
        std::string text;
        Language language;
        std::string question;  // empty: none asked
    } cases[] = {
        {"the control bytes of the clipboard",
         "A\x1b"
         "B\x03"
         "C" +
             std::string(1, '\0') +
             "D\x7f"
             "E\x18"
             "F",
         Language::English,
         "The text holds control characters that the controller takes as keys (Escape, Ctrl+C and the like): 5.\n\n"
         "Paste it to the controller?"},
        {"DEL alone", "ab\x7f", Language::English,
         "The text holds control characters that the controller takes as keys (Escape, Ctrl+C and the like): 1.\n\n"
         "Paste it to the controller?"},
        {"Tab and line ends alone ask nothing", "a\tb\r", Language::English, ""},
        {"Tab alone", "a\tb", Language::English, ""},
        {"64 KiB ask nothing", std::string(kPasteAskAboveBytes, 'a'), Language::English, ""},
        {"over 64 KiB", large, Language::English,
         "The text is 65,537 bytes long, more than 64 KiB.\n\nPaste it to the controller?"},
        {"both, and several lines: one box", "\x1bx\n" + large, Language::English,
         "The text holds control characters that the controller takes as keys (Escape, Ctrl+C and the like): 1.\n"
         "The text is 65,540 bytes long, more than 64 KiB.\n\n"
         "Paste 2 lines to the controller?\n\nThe first line:\n\x1bx"},
        // 貼り付ける文字列には、コントローラがキーとして受け取る制御文字 (Esc、Ctrl+C など) が 1 個あります。
        // 貼り付ける文字列は 65,538 バイトで、64 KiB を超えています。 / コントローラに貼り付けますか？
        {"both in Japanese", "\x1b" + large, Language::Japanese,
         "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xe9\x95\xb6\x8e\x9a\x97\xf1\x82\xc9\x82\xcd\x81\x41\x83\x52\x83\x93\x83"
         "\x67\x83\x8d\x81\x5b\x83\x89\x82\xaa\x83\x4c\x81\x5b\x82\xc6\x82\xb5\x82\xc4\x8e\xf3\x82\xaf\x8e\xe6\x82\xe9"
         "\x90\xa7\x8c\xe4\x95\xb6\x8e\x9a (Esc\x81\x41"
         "Ctrl+C \x82\xc8\x82\xc7) \x82\xaa 1 \x8c\xc2\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\n"
         "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xe9\x95\xb6\x8e\x9a\x97\xf1\x82\xcd 65,538 "
         "\x83\x6f\x83\x43\x83\x67\x82\xc5\x81\x41"
         "64 KiB \x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n\n"
         "\x83\x52\x83\x93\x83\x67\x83\x8d\x81\x5b\x83\x89\x82\xc9\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xdc\x82\xb7\x82"
         "\xa9\x81\x48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs each case with both answers. Where no question is expected the answer goes unused,
        // and the text must be typed either way.
        for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
            Editing e;
            e.headless.app.messages.currentLanguage = c.language;
            e.clipboard.held = {c.text, 0};
            e.headless.boxes.answers.assign({answer});
            e.shell.OnCommand(CommandId::EditPaste);
            ASSERT_EQ(e.headless.boxes.shown.size(), c.question.empty() ? 0u : 1u);
            if (!c.question.empty()) {
                EXPECT_EQ(e.headless.boxes.shown[0].text, c.question);
                EXPECT_EQ(e.headless.boxes.shown[0].style, BoxStyle::YesNoQuestion);
            }
            const bool pasted = c.question.empty() || answer == BoxAnswer::Yes;
            // No: nothing at all; else the first line, its control bytes as they are.
            const std::string first = c.text.substr(0, std::min(c.text.find('\n'), c.text.size()));
            // A long line goes out in parts, so right after the command no more than one step's
            // worth can have been sent.
            const std::string typed = first.substr(0, std::min(first.size(), size_t{kPasteBytesPerStep}));
            // A carriage return ends the typed part as well: "a\tb\r" sends "a\tb" at first.
            EXPECT_EQ(e.Sent(), pasted ? typed.substr(0, typed.find('\r')) : "");
            // The paste is over at once only if everything was sent. "a\tb" is done after its 3
            // bytes, while "a\tb\r" has sent 3 of 4 and still waits to enter its line.
            EXPECT_EQ(e.Pasting(), pasted && e.Sent().size() < c.text.size());
        }
    }
}

// A paste of one 10 MB line: the clipboard's bytes become the queue's, so the
// paste holds them once while it runs (the window's conversion from the
// desktop's text comes on top of that, within the three times its size).
TEST(ClipboardEditingTest, ATenMegabyteLineIsHeldOnceWhileItIsPasted) {
    constexpr size_t kSize = 10 * 1024 * 1024;
    Editing e;
    e.clipboard.held = {std::string(kSize, 'x'), 0};
    e.headless.boxes.answers.assign({BoxAnswer::Yes});  // over 64 KiB: asked
    // Measured after `held` is filled, so the clipboard's own 10 MiB are part of the base and only
    // what the paste adds is counted.
    const long long before = LiveBytes();
    ResetPeakLiveBytes();
    e.shell.OnCommand(CommandId::EditPaste);
    ASSERT_EQ(e.headless.boxes.shown.size(), 1u);
    ASSERT_TRUE(e.Pasting());
    e.RunPaste(3);  // three more parts of the line
    // One part went out with the command itself, and the three timer runs sent one more each.
    EXPECT_EQ(e.Sent().size(), 4u * kPasteBytesPerStep);
    // The limit is 15 MiB above the base: room for one copy of the line and the small things
    // around it, but not for a second copy, which would make 20 MiB.
    EXPECT_LE(PeakLiveBytes() - before, static_cast<long long>(kSize + kSize / 2));
    e.shell.OnChar(0x1B);  // Escape: the line cancelled, its memory given back
    EXPECT_FALSE(e.Pasting());
    // At most 5 MiB may remain, so the 10 MiB line must have been released by the cancel and not
    // merely marked as done.
    EXPECT_LE(LiveBytes() - before, static_cast<long long>(kSize / 2));
}

TEST(ClipboardEditingTest, TheWheelAndShiftPageScrollTheHistoryAndSendNothing) {
    Editing e;
    std::string lines;
    for (int k = 0; k < 100; ++k) lines += "line " + std::to_string(k) + "\r\n";
    e.headless.Receive(lines);
    // A reference, so the checks below read the current position after each step.
    const ViewScroll& scroll = e.headless.app.terminal.scroll;
    // The cursor's empty row counts as well: 101 lines less the 25 shown make 76 the newest top
    // line.
    ASSERT_EQ(scroll.TopHistoryLine(), 76);  // 100 completed lines, 25 rows
    ASSERT_FALSE(scroll.HistoryShown());
    // The steps build on each other in one window, so their order matters. A notch moves 3 lines
    // and a page 25: 76, 73, 67, 70, 45, 70. The next page down would reach 95 and stops at 76,
    // and 40 notches up would go 120 lines back and stop at 0.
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
             // Unhandled as shortcuts, the keys are passed on to `OnKeyDown` by hand. That must
             // neither scroll nor send, so the top line stays at 0.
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
        // The scroll bar has to follow the view, whether the wheel or a key moved it.
        EXPECT_EQ(e.headless.window.vertical.pos, s.top);
        // Holds even for the step that ends at 76, the same top line for which it was false before
        // the first step: scrolling down to the newest lines does not by itself leave the history.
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
    // Checked before the entries are indexed, so that a shorter menu ends the test instead of
    // reading past its end.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].caption, "&Copy");
    EXPECT_EQ(entries[1].caption, "&Paste");
    EXPECT_EQ(entries[2].caption, "S&top Paste");
    EXPECT_FALSE(entries[2].enabled);  // no paste runs
    e.headless.app.messages.currentLanguage = Language::Japanese;
    // Has to be fetched again: the captions in the list are those of the language that was set
    // when it was built.
    entries = e.shell.ContextMenu();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].command, CommandId::EditCopy);
    EXPECT_EQ(entries[0].caption, "\x83\x52\x83\x73\x81\x5b(&C)");  // コピー(&C)
    EXPECT_EQ(entries[1].command, CommandId::EditPaste);
    EXPECT_EQ(entries[1].caption, "\x93\x5c\x82\xe8\x95\x74\x82\xaf(&P)");  // 貼り付け(&P)
    EXPECT_EQ(entries[2].command, CommandId::StopPaste);
    EXPECT_EQ(entries[2].caption,
              "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xf0\x92\x86\x8e\x7e(&T)");  // 貼り付けを中止(&T)
}

TEST(ClipboardEditingTest, TheQuestionBeforeAPasteShowsTheCountAndTheFirstLineInBothLanguages) {
    // The count is taken from the caller and not worked out from the text: this one has two lines
    // and is announced as 3. The first line is shown without its "\r\n".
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
