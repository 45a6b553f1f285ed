// The find bar as the window drives it: View > Find shows it for typing,
// each edit finds the newest match, F3 and Shift+F3 step on and back, the
// choice of case and a text that cannot be in the grid, the close that takes
// the marks with it; the bar's captions in each language; and no key of
// it reaches the controller.

#include "window/FindBar.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CodePageText.h"
#include "support/WindowedRig.h"

namespace vosta::test {
namespace {

constexpr KeyChord kF3{VirtualKey::F3, false, false, false};
constexpr KeyChord kShiftF3{VirtualKey::F3, false, false, true};

FoundText History(int line, int column, int length) { return {SelectionArea::History, line, column, length}; }

bool AnyMark(const ViewRendering& rendering) {
    for (int i = 0; i < kScreenRows; ++i) {
        for (const FoundMark m : rendering.RowToDraw(i).found) {
            if (m != FoundMark::None) return true;
        }
    }
    return false;
}

TEST(FindBarTest, TheBarFindsStepsAndClosesAndNoneOfItIsSent) {
    WindowedRig w;
    w.shell.CreateView();
    w.Paint();
    w.headless.Receive("one mark\r\ntwo MARK\r\nthree mark\r\nnow");
    FindBar& find = w.shell.find;

    w.shell.OnCommand(CommandId::Find);
    ASSERT_FALSE(w.frame.findBars.empty());
    EXPECT_TRUE(w.frame.findBars.back().shown);
    EXPECT_TRUE(w.frame.findFocus.back());           // the typing goes to the field
    EXPECT_TRUE(w.frame.findBars.back().matchCase);  // case matches until the operator says otherwise

    const ViewScroll& scroll = w.app.terminal.scroll;
    const auto current = [&] { return w.shell.rendering.Find().Current(); };
    find.OnTextEdited("mark", true);
    EXPECT_EQ(current(), History(2, 6, 4));  // the newest
    EXPECT_TRUE(scroll.HistoryShown());
    EXPECT_FALSE(w.frame.findBars.back().notFound);
    EXPECT_TRUE(AnyMark(w.shell.rendering));

    EXPECT_TRUE(w.shell.TranslateAccelerator(kF3));
    EXPECT_EQ(current(), History(0, 4, 4));  // round to the first
    EXPECT_TRUE(w.shell.TranslateAccelerator(kShiftF3));
    EXPECT_EQ(current(), History(2, 6, 4));
    EXPECT_FALSE(w.frame.findFocus.back());  // a step leaves the keys where they are

    find.OnMatchCaseChanged(false);
    EXPECT_EQ(current(), History(2, 6, 4));
    find.Previous();
    EXPECT_EQ(current(), History(1, 4, 4));  // "MARK" now too
    EXPECT_FALSE(w.frame.findBars.back().matchCase);

    find.OnTextEdited("gone", true);
    EXPECT_EQ(current(), std::nullopt);
    EXPECT_TRUE(w.frame.findBars.back().notFound);
    EXPECT_EQ(w.frame.findBars.back().notFoundText, "Not found");
    // "mark" with a character of no code page 932 form beside it: nothing matches.
    find.OnTextEdited("mark", false);
    EXPECT_EQ(current(), std::nullopt);
    EXPECT_TRUE(w.frame.findBars.back().notFound);
    find.OnTextEdited("", false);  // such a character alone: not found, no empty text
    EXPECT_TRUE(w.frame.findBars.back().notFound);

    find.OnTextEdited("mark", true);
    find.Close();
    EXPECT_FALSE(w.frame.findBars.back().shown);
    EXPECT_FALSE(find.Shown());
    EXPECT_FALSE(AnyMark(w.shell.rendering));
    // F3 with the bar closed shows it again at the next match, the field left as it is.
    EXPECT_TRUE(w.shell.TranslateAccelerator(kF3));
    EXPECT_TRUE(w.frame.findBars.back().shown);
    EXPECT_EQ(w.frame.findBars.back().text, "mark");
    EXPECT_EQ(current(), History(0, 4, 4));

    EXPECT_EQ(w.headless.line.sent, "");
    EXPECT_TRUE(w.app.doc.connected);
}

TEST(FindBarTest, F3WithNothingToLookForOpensTheBarForTyping) {
    WindowedRig w;
    w.shell.CreateView();
    w.Paint();
    EXPECT_TRUE(w.shell.TranslateAccelerator(kShiftF3));
    ASSERT_FALSE(w.frame.findBars.empty());
    EXPECT_TRUE(w.frame.findBars.back().shown);
    EXPECT_TRUE(w.frame.findFocus.back());
    EXPECT_FALSE(w.frame.findBars.back().notFound);
    EXPECT_FALSE(w.app.terminal.scroll.HistoryShown());  // nothing moved
}

TEST(FindBarTest, TheCaptionsAreThoseOfTheLanguage) {
    const struct {
        const char* language;
        const char* label;
        const char* next;
        const char* previous;
        const char* matchCase;
        const char* close;
        const char* notFound;
    } cases[] = {
        {"1", "Find:", "Next", "Previous", "Match case", "Close", "Not found"},
        {"0", "検索:", "次へ", "前へ", "大文字と小文字を区別", "閉じる", "見つかりません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        WindowedRig w(std::string("[Settings]\r\nLanguage=") + c.language + "\r\n");
        w.shell.CreateDocument();
        w.shell.OnCommand(CommandId::Find);
        ASSERT_FALSE(w.frame.findBars.empty());
        const FindBarState& bar = w.frame.findBars.back();
        EXPECT_EQ(bar.label, ToCp932(c.label));
        EXPECT_EQ(bar.next, ToCp932(c.next));
        EXPECT_EQ(bar.previous, ToCp932(c.previous));
        EXPECT_EQ(bar.matchCaseCaption, ToCp932(c.matchCase));
        EXPECT_EQ(bar.close, ToCp932(c.close));
        EXPECT_EQ(bar.notFoundText, ToCp932(c.notFound));
    }
}

}  // namespace
}  // namespace vosta::test
