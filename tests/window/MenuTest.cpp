#include "window/MenuTable.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "headless/HeadlessWindow.h"
#include "window/Help.h"
#include "window/LanguageMenu.h"
#include "support/CaseNames.h"

namespace vosta {
namespace {

// The expected captions are written readably here and converted with the C
// library's own code page 932 table, a check independent of the escaped bytes.
std::string ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

struct ExpectedRow {
    MenuEntryKind kind;
    int id;
    const char* english;
    const char* japanese;  // UTF-8, with \x1e and \x1f as they stand in the bar
};

const ExpectedRow kExpectedBar[] = {
    {MenuEntryKind::Popup, 0, "&File", "ﾌｧｲﾙ(\x1e" "F\x1fﾌ)"},
    {MenuEntryKind::Item, 32776, "&Open Log File", "ログファイルを開く(&O)"},
    {MenuEntryKind::Item, 32777, "&Close Log File", "ログファイルを閉じる(&C)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 57665, "E&xit", "終了(\x1eX\x1fﾘ)"},
    {MenuEntryKind::Popup, 0, "&Com", "通信(&C)"},
    {MenuEntryKind::Item, 32773, "&Connect", "前接続(&C)"},
    {MenuEntryKind::Item, 32785, "&Sel Connect", "選択接続(&E)"},
    {MenuEntryKind::Item, 32774, "&Disconnect", "切断(&D)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 32775, "&Options", "設定(&O)"},
    {MenuEntryKind::Popup, 0, "&View", "表示(&V)"},
    {MenuEntryKind::Item, 32782, "&Font...", "ﾌｫﾝﾄ(&F)..."},
    {MenuEntryKind::Popup, 0, "&Help", "ﾍﾙﾌﾟ(\x1eH\x1fﾍ)"},
    {MenuEntryKind::Item, 32781, "&Contents", "目次(&C)"},
    {MenuEntryKind::Separator, 0, "", ""},
    {MenuEntryKind::Item, 57664, "&About Vosta...", "バージョン情報(\x1e" "A\x1fﾊ)..."},
};

TEST(MenuTableTest, BothBarsHoldTheSameEntriesWithTheirOwnCaptions) {
    const std::vector<MenuEntry> english = LoadMenu(kEnglishMenu);
    const std::vector<MenuEntry> japanese = LoadMenu(kJapaneseMenu);
    ASSERT_EQ(english.size(), std::size(kExpectedBar));
    ASSERT_EQ(japanese.size(), std::size(kExpectedBar));
    for (size_t i = 0; i < std::size(kExpectedBar); ++i) {
        const ExpectedRow& row = kExpectedBar[i];
        for (const MenuEntry* entry : {&english[i], &japanese[i]}) {
            EXPECT_EQ(entry->kind, row.kind) << i;
            EXPECT_EQ(entry->commandId, row.id) << i;
        }
        EXPECT_EQ(english[i].caption, row.english) << i;
        EXPECT_EQ(japanese[i].caption, ToCp932(row.japanese)) << i;
    }
}

TEST(MenuTableTest, ThePlaceholderBarHoldsOneBlankItem) {
    const std::vector<MenuEntry> bar = LoadMenu(kPlaceholderMenu);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].caption, " ");
    EXPECT_EQ(bar[0].commandId, 65535);
    EXPECT_TRUE(LoadMenu(5).empty());
}

struct RenderCase {
    const char* label;
    std::string caption;  // UTF-8
    std::string shown;    // UTF-8
};

class RenderCaptionTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderCaptionTest, ShowsTheLatinLetterAsTheMnemonic) {
    EXPECT_EQ(RenderMnemonicCaption(ToCp932(GetParam().caption)), ToCp932(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Captions, RenderCaptionTest,
    ::testing::Values(RenderCase{"file", "ﾌｧｲﾙ(\x1e" "F\x1fﾌ)", "ﾌｧｲﾙ(&F)"},
                      RenderCase{"about", "バージョン情報(\x1e" "A\x1fﾊ)...", "バージョン情報(&A)..."},
                      RenderCase{"double_byte_kana_mark", "終了(\x1eX\x1fリ)", "終了(&X)"},
                      // 表 ends in the byte 0x5C and 示 in 0xA6: bytes of pairs are kept as they are.
                      RenderCase{"ampersand_kept", "表示(&V)", "表示(&V)"},
                      RenderCase{"english", "E&xit", "E&xit"}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

class RecordingFrameMenu : public MainFrameMenu {
public:
    void SetMenu(int resourceId) override { installed.push_back(resourceId); }
    std::vector<int> installed;
};

TEST(LanguageMenuTest, TheFirstIdlePassInstallsTheConfiguredBarOnce) {
    HeadlessMessageBoxes boxes;
    MessageCatalog messages(boxes);
    messages.currentLanguage = kLanguageJapanese;
    RecordingFrameMenu frame;
    HeadlessWindow view;
    LanguageMenu menu(messages, frame, view);
    EXPECT_TRUE(menu.MenuPending());
    EXPECT_EQ(menu.InstalledMenu(), 0);  // the placeholder bar shows
    EXPECT_TRUE(menu.OnIdle(true));
    EXPECT_FALSE(menu.OnIdle(false));
    EXPECT_EQ(frame.installed, (std::vector<int>{kJapaneseMenu}));
    EXPECT_EQ(view.directPaints, 1);
    EXPECT_FALSE(menu.MenuPending());
}

TEST(LanguageMenuTest, ApplyingALanguageSetsItAndReplacesTheBar) {
    HeadlessMessageBoxes boxes;
    MessageCatalog messages(boxes);
    messages.currentLanguage = kLanguageJapanese;
    RecordingFrameMenu frame;
    HeadlessWindow view;
    LanguageMenu menu(messages, frame, view);
    menu.ApplyLanguageMenu(kLanguageEnglish);
    EXPECT_EQ(messages.currentLanguage, kLanguageEnglish);
    EXPECT_EQ(menu.InstalledMenu(), kEnglishMenu);
    menu.ApplyLanguageMenu(kLanguageJapanese);
    EXPECT_EQ(frame.installed, (std::vector<int>{kEnglishMenu, kJapaneseMenu}));
    EXPECT_EQ(view.directPaints, 2);
}

class RecordingHelpViewer : public HelpViewer {
public:
    void ShowContents(const char* fileName) override { shown.push_back(fileName); }
    std::vector<std::string> shown;
};

TEST(HelpTest, OpensTheHelpFileOfTheLanguageByItsBareName) {
    RecordingHelpViewer viewer;
    OnHelpContents(viewer, kLanguageEnglish);
    OnHelpContents(viewer, kLanguageJapanese);
    EXPECT_EQ(viewer.shown, (std::vector<std::string>{"VOSTATCPE.HLP", "VOSTATCPJ.HLP"}));
}

}  // namespace
}  // namespace vosta
