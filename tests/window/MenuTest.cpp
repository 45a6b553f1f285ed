/*
 * Checks the menu bars as plain data, with no real window: a bar is a flat list of entries built
 * for a language and an enabling, and the tests compare it with one table of expected rows.
 * Captions are compared in code page 932, so the UTF-8 expectations pass through ToCp932 first.
 * Recording doubles take the place of the frame and the help viewer and keep what they are handed.
 * That lets the tests check which bar is installed, how often and in what order, and which help
 * file a language opens.
 */
#include "window/MenuTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "headless/HeadlessWindow.h"
#include "support/CaseNames.h"
#include "support/CodePageText.h"
#include "window/Help.h"
#include "window/LanguageMenu.h"

namespace vosta {
namespace {

using test::ToCp932;

// The menu resource's ids, kept by the command ids.
struct ExpectedRow {
    MenuEntryKind kind;
    // 0 for popups and separators. The test compares it with the command cast to int, so
    // renumbering a command fails here.
    int id;
    // The ampersand stands before the mnemonic letter; a separator's caption is empty.
    const char* english;
    const char* japanese;  // UTF-8, as the frame shows it
};

// Rows are matched by index, so their order is part of what is tested. A Popup row starts a
// drop-down and the rows after it belong to that one until the next Popup: 32773 falls under
// "&Com". A new menu entry needs its row at the same place here.
const ExpectedRow kExpectedBar[] = {
    {MenuEntryKind::Popup, 0, "&File", "ﾌｧｲﾙ(&F)"},
    {MenuEntryKind::Item, 32776, "&Open Log File", "ログファイルを開く(&O)"},
    {MenuEntryKind::Item, 32777, "&Close Log File", "ログファイルを閉じる(&C)"},
    {MenuEntryKind::CheckItem, 32800, "Log &Timestamps", "ログのタイムスタンプ(&T)"},
    {MenuEntryKind::Item, 32811, "Save &History As...", "履歴を保存(&H)..."},
    {MenuEntryKind::Item, 32812, "Save History As Shift-&JIS...", "履歴を Shift-JIS で保存(&J)..."},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 57665, "E&xit", "終了(&X)"},
    {MenuEntryKind::Popup, 0, "&Com", "通信(&C)"},
    {MenuEntryKind::Item, 32773, "&Connect", "前接続(&C)"},
    {MenuEntryKind::Item, 32785, "&Sel Connect", "選択接続(&E)"},
    {MenuEntryKind::Item, 32830, "Connect in New &Tab...", "新しいタブで接続(&T)..."},
    {MenuEntryKind::Item, 32774, "&Disconnect", "切断(&D)"},
    {MenuEntryKind::Item, 32831, "Close Ta&b", "タブを閉じる(&B)"},
    {MenuEntryKind::CheckItem, 32801, "&Reconnect Automatically", "自動再接続(&R)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 32775, "&Options", "設定(&O)"},
    {MenuEntryKind::Popup, 0, "&View", "表示(&V)"},
    {MenuEntryKind::Item, 32782, "&Font...", "ﾌｫﾝﾄ(&F)..."},
    {MenuEntryKind::Item, 32820, "Zoom &In", "拡大(&I)"},
    {MenuEntryKind::Item, 32821, "Zoom &Out", "縮小(&O)"},
    {MenuEntryKind::Item, 32822, "&Actual Size", "実際のサイズ(&A)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::CheckItem, 32802, "&Status Bar", "ステータスバー(&S)"},
    {MenuEntryKind::Item, 32803, "Fi&nd...", "検索(&N)..."},
    {MenuEntryKind::Item, 32810, "History &Lines...", "履歴の行数(&L)..."},
    {MenuEntryKind::Popup, 0, "&Help", "ﾍﾙﾌﾟ(&H)"},
    {MenuEntryKind::Item, 32781, "&Contents", "目次(&C)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 57664, "&About Vosta...", "バージョン情報(&A)..."},
};

// Enabling as a set of update handlers would answer.
class EnabledUnless : public CommandEnabling {
public:
    // With the second list left out nothing is checked, and with an empty first list everything is
    // enabled.
    explicit EnabledUnless(std::vector<CommandId> disabled, std::vector<CommandId> checked = {})
        : disabled_(std::move(disabled)), checked_(std::move(checked)) {}
    bool IsEnabled(CommandId command) const override {
        // Not found means enabled; IsChecked below has the opposite sense, where found means
        // checked.
        return std::find(disabled_.begin(), disabled_.end(), command) == disabled_.end();
    }
    bool IsChecked(CommandId command) const override {
        return std::find(checked_.begin(), checked_.end(), command) != checked_.end();
    }

private:
    std::vector<CommandId> disabled_;
    std::vector<CommandId> checked_;
};

TEST(MenuTableTest, BothBarsHoldTheSameEntriesWithTheirOwnCaptions) {
    // These are the ids 32774 and 32777 that the loop expects disabled. Popups and separators must
    // come out enabled like the other items.
    const EnabledUnless enabling({CommandId::Disconnect, CommandId::CloseLogFile});
    const std::vector<MenuEntry> english = LanguageMenuBar(Language::English, enabling);
    const std::vector<MenuEntry> japanese = LanguageMenuBar(Language::Japanese, enabling);
    // The sizes are asserted before the loop, which indexes both bars by the table's length and
    // would read past the end of a shorter one.
    ASSERT_EQ(english.size(), std::size(kExpectedBar));
    ASSERT_EQ(japanese.size(), std::size(kExpectedBar));
    for (size_t i = 0; i < std::size(kExpectedBar); ++i) {
        const ExpectedRow& row = kExpectedBar[i];
        for (const MenuEntry* entry : {&english[i], &japanese[i]}) {
            EXPECT_EQ(entry->kind, row.kind) << i;
            EXPECT_EQ(static_cast<int>(entry->command), row.id) << i;
            EXPECT_EQ(entry->enabled, row.id != 32774 && row.id != 32777) << i;
        }
        EXPECT_EQ(english[i].caption, row.english) << i;
        EXPECT_EQ(japanese[i].caption, ToCp932(row.japanese)) << i;
    }
}

TEST(MenuTableTest, CheckItemsShowTheirMarkAndOtherEntriesNever) {
    // Every command named checked: only the three check items show it.
    std::vector<CommandId> all;
    // Takes the command of each row whatever its kind, so a mark on a plain item would turn up as
    // an extra id below.
    for (const MenuRow& row : kLanguageMenuRows) all.push_back(row.command);
    const EnabledUnless enabling({}, all);
    for (const Language language : {Language::English, Language::Japanese}) {
        std::vector<int> checked;
        for (const MenuEntry& entry : LanguageMenuBar(language, enabling)) {
            if (entry.checked) checked.push_back(static_cast<int>(entry.command));
        }
        // The ids are gathered in bar order, so a missing, an extra or a misplaced mark fails.
        EXPECT_EQ(checked, (std::vector<int>{32800, 32801, 32802}))
            << (language == Language::English ? "English" : "Japanese");
    }
    // The reverse case: the one command named checked is a plain item, and the check items are not
    // named, so no entry may show a mark.
    const EnabledUnless noneChecked({}, {CommandId::Connect});
    for (const MenuEntry& entry : LanguageMenuBar(Language::English, noneChecked)) EXPECT_FALSE(entry.checked);
}

// The key after Alt (or in an open drop-down) names one entry: the popups'
// letters differ on the bar, and the items' within each drop-down.
TEST(MenuTableTest, EveryEntryHasAMnemonicOfItsOwnWhereItShows) {
    for (const Language language : {Language::English, Language::Japanese}) {
        // Starts with the bar's own list at the front; each popup met adds one at the back for the
        // items that follow it.
        std::vector<std::vector<char>> letters(1);  // the bar's, then each drop-down's
        for (const MenuEntry& entry : LanguageMenuBar(language, EnabledUnless({}))) {
            if (entry.kind == MenuEntryKind::Separator) continue;
            const size_t mark = entry.caption.find('&');
            // Must end the test when there is no mark: npos + 1 wraps to 0, and the caption's
            // first byte would be taken for the letter.
            ASSERT_NE(mark, std::string::npos) << entry.caption;
            ASSERT_LT(mark + 1, entry.caption.size()) << entry.caption;
            // Upper case, because case makes no difference to the key: "Fi&nd..." takes N. The
            // cast to unsigned char is needed since toupper is undefined for negative values,
            // which code page 932 bytes can be in a signed char.
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry.caption[mark + 1])));
            // A popup's letter competes with the other popups, an item's with those of the
            // drop-down opened last. So C may serve "&Com" on the bar and "&Connect" inside it.
            std::vector<char>& taken = entry.kind == MenuEntryKind::Popup ? letters.front() : letters.back();
            EXPECT_EQ(std::count(taken.begin(), taken.end(), letter), 0)
                << (language == Language::Japanese ? "Japanese" : "English") << ": " << letter << " twice, at "
                << static_cast<int>(entry.command);
            // Has to come before emplace_back, which may move the inner vectors and leave the
            // reference dangling.
            taken.push_back(letter);
            if (entry.kind == MenuEntryKind::Popup) letters.emplace_back();
        }
    }
}

TEST(MenuTableTest, ThePlaceholderBarHoldsOneBlankItem) {
    // The blank item is disabled through the enabling passed in, like any other entry.
    const std::vector<MenuEntry> bar = PlaceholderMenuBar(EnabledUnless({CommandId::Placeholder}));
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].kind, MenuEntryKind::Item);
    EXPECT_EQ(bar[0].caption, " ");
    EXPECT_EQ(static_cast<int>(bar[0].command), 65535);
    EXPECT_FALSE(bar[0].enabled);
}

struct RenderCase {
    const char* label;
    // Either marked with 0x1E before the Latin letter and 0x1F after it, followed by a kana
    // letter, or already written with an ampersand.
    std::string caption;  // UTF-8
    std::string shown;    // UTF-8
};

class RenderCaptionTest : public ::testing::TestWithParam<RenderCase> {};

// In "(0x1E F 0x1F ﾌ)" the first mark becomes the ampersand, F stays, and the second mark goes
// together with the kana after it, giving "(&F)". The kana may take one byte, as ﾌ does, or two,
// as リ does. A caption without the marks comes back unchanged.
TEST_P(RenderCaptionTest, ShowsTheLatinLetterAsTheMnemonic) {
    EXPECT_EQ(RenderMnemonicCaption(ToCp932(GetParam().caption)), ToCp932(GetParam().shown));
}

// The literals are split after \x1e where F or A follows, since these are hex digits and would be
// read as part of the escape; X is not one and needs no split.
INSTANTIATE_TEST_SUITE_P(
    Captions, RenderCaptionTest,
    ::testing::Values(RenderCase{"file",
                                 "ﾌｧｲﾙ(\x1e"
                                 "F\x1fﾌ)",
                                 "ﾌｧｲﾙ(&F)"},
                      RenderCase{"about",
                                 "バージョン情報(\x1e"
                                 "A\x1fﾊ)...",
                                 "バージョン情報(&A)..."},
                      RenderCase{"double_byte_kana_mark", "終了(\x1eX\x1fリ)", "終了(&X)"},
                      // 表 ends in the byte 0x5C and 示 in 0xA6: bytes of pairs are kept as they are.
                      RenderCase{"ampersand_kept", "表示(&V)", "表示(&V)"}, RenderCase{"english", "E&xit", "E&xit"}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// The first caption of each bar the frame was given: " " for the
// placeholder, "&File" or the Japanese one.
class RecordingFrameMenu : public MainFrameMenu {
public:
    // at(0) throws on an empty bar, so installing one fails the test instead of reading past the
    // end.
    void SetMenu(const std::vector<MenuEntry>& bar) override { installed.push_back(bar.at(0).caption); }
    // One entry for each call, so its length also counts the installations.
    std::vector<std::string> installed;
};

const std::string kJapaneseFile = "\xcc\xa7\xb2\xd9(&F)";  // ﾌｧｲﾙ(&F)

// Members are built in the order they are declared, and menu is constructed from four of those
// above it, so it must stay last. The constructor's body runs after that: the language is set when
// menu already exists.
struct LanguageMenuRig {
    LanguageMenuRig() { messages.currentLanguage = Language::Japanese; }
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
    RecordingFrameMenu frame;
    HeadlessWindow view;
    EnabledUnless enabling{{}};
    LanguageMenu menu{messages, frame, view, enabling};
};

TEST(LanguageMenuTest, ThePlaceholderUntilTheFirstIdlePassInstallsTheConfiguredBarOnce) {
    LanguageMenuRig r;
    r.menu.InstallPlaceholder();
    EXPECT_TRUE(r.menu.MenuPending());
    // The first pass replaces the placeholder and paints the view; the second must find nothing
    // pending. Hence two bars but one direct paint: the placeholder causes none.
    r.menu.OnIdle();
    r.menu.OnIdle();
    EXPECT_EQ(r.frame.installed, (std::vector<std::string>{" ", kJapaneseFile}));
    EXPECT_EQ(r.view.directPaints, 1);
    EXPECT_FALSE(r.menu.MenuPending());
}

TEST(LanguageMenuTest, ApplyingALanguageSetsItAndReplacesTheBar) {
    LanguageMenuRig r;
    // Takes effect within the call, with no placeholder and no idle pass before it; each call
    // installs one bar and paints the view once.
    r.menu.ApplyLanguageMenu(Language::English);
    EXPECT_EQ(r.messages.currentLanguage, Language::English);
    r.menu.ApplyLanguageMenu(Language::Japanese);
    EXPECT_EQ(r.messages.currentLanguage, Language::Japanese);
    EXPECT_EQ(r.frame.installed, (std::vector<std::string>{"&File", kJapaneseFile}));
    EXPECT_EQ(r.view.directPaints, 2);
}

class RecordingHelpViewer : public HelpViewer {
public:
    // Stores a copy as std::string, so the list does not depend on how long the caller's pointer
    // lives.
    void ShowContents(const char* fileName) override { shown.push_back(fileName); }
    std::vector<std::string> shown;
};

TEST(HelpTest, OpensTheHelpFileOfTheLanguageByItsBareName) {
    RecordingHelpViewer viewer;
    OnHelpContents(viewer, Language::English);
    OnHelpContents(viewer, Language::Japanese);
    // The names differ in the last letter before the dot, E or J; a folder in front of either
    // would fail the comparison.
    EXPECT_EQ(viewer.shown, (std::vector<std::string>{"VOSTATCPE.HLP", "VOSTATCPJ.HLP"}));
}

}  // namespace
}  // namespace vosta
