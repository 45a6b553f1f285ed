/*
 * Turns one bilingual table of rows into the flat list of entries the frame installs.
 * LanguageMenuBar walks the rows in order, picks a caption by language, passes it through
 * RenderMnemonicCaption and asks the CommandEnabling for the state, which is therefore a snapshot
 * from when the bar is built. Row order is the menu's structure: an item belongs to the popup
 * above it. In the caption strings a hex escape takes in any hex digit that follows, so a letter
 * such as F right after one must be escaped too, as \x46 is in the first row.
 */
#include "window/MenuTable.h"

#include <cstdint>

#include "messages/MessageTable.h"
#include "text/CodePage932.h"

namespace vosta {

// Each Japanese caption's comment shows it decoded.
const MenuRow kLanguageMenuRows[30] = {
    {MenuEntryKind::Popup, CommandId::None, "&File", "\xcc\xa7\xb2\xd9(\x1e\x46\x1f\xcc)"},  // ﾌｧｲﾙ(\x1eF\x1fﾌ)
    {MenuEntryKind::Item, CommandId::OpenLogFile, "&Open Log File",
     "\x83\x8d\x83O\x83t\x83@\x83\x43\x83\x8b\x82\xf0\x8aJ\x82\xad(&O)"},  // ログファイルを開く(&O)
    {MenuEntryKind::Item, CommandId::CloseLogFile, "&Close Log File",
     "\x83\x8d\x83O\x83t\x83@\x83\x43\x83\x8b\x82\xf0\x95\xc2\x82\xb6\x82\xe9(&C)"},  // ログファイルを閉じる(&C)
    {MenuEntryKind::CheckItem, CommandId::LogTimestamps, "Log &Timestamps",
     "\x83\x8d\x83O\x82\xcc\x83^\x83\x43\x83\x80\x83X\x83^\x83\x93\x83v(&T)"},  // ログのタイムスタンプ(&T)
    {MenuEntryKind::Item, CommandId::SaveHistoryAs, "Save &History As...",
     "\x97\x9a\x97\xf0\x82\xf0\x95\xdb\x91\xb6(&H)..."},  // 履歴を保存(&H)...
    {MenuEntryKind::Item, CommandId::SaveHistoryAsCodePage932, "Save History As Shift-&JIS...",
     "\x97\x9a\x97\xf0\x82\xf0 Shift-JIS \x82\xc5\x95\xdb\x91\xb6(&J)..."},  // 履歴を Shift-JIS で保存(&J)...
    {MenuEntryKind::Separator, CommandId::None, "", ""},
    {MenuEntryKind::Item, CommandId::Exit, "E&xit", "\x8fI\x97\xb9(\x1eX\x1f\xd8)"},     // 終了(\x1eX\x1fﾘ)
    {MenuEntryKind::Popup, CommandId::None, "&Com", "\x92\xca\x90M(&C)"},                // 通信(&C)
    {MenuEntryKind::Item, CommandId::Connect, "&Connect", "\x91O\x90\xda\x91\xb1(&C)"},  // 前接続(&C)
    {MenuEntryKind::Item, CommandId::SelConnect, "&Sel Connect", "\x91I\x91\xf0\x90\xda\x91\xb1(&E)"},  // 選択接続(&E)
    {MenuEntryKind::Item, CommandId::ConnectInNewTab, "Connect in New &Tab...",
     "\x90\x56\x82\xb5\x82\xa2\x83\x5e\x83\x75\x82\xc5\x90\xda\x91\xb1(&T)..."},  // 新しいタブで接続(&T)...
    {MenuEntryKind::Item, CommandId::Disconnect, "&Disconnect", "\x90\xd8\x92\x66(&D)"},  // 切断(&D)
    {MenuEntryKind::Item, CommandId::CloseTab, "Close Ta&b",
     "\x83\x5e\x83\x75\x82\xf0\x95\xc2\x82\xb6\x82\xe9(&B)"},  // タブを閉じる(&B)
    {MenuEntryKind::CheckItem, CommandId::AutoReconnect, "&Reconnect Automatically",
     "\x8e\xa9\x93\xae\x8d\xc4\x90\xda\x91\xb1(&R)"},  // 自動再接続(&R)
    {MenuEntryKind::Separator, CommandId::None, "", ""},
    {MenuEntryKind::Item, CommandId::Options, "&Options", "\x90\xdd\x92\xe8(&O)"},   // 設定(&O)
    {MenuEntryKind::Popup, CommandId::None, "&View", "\x95\\\x8e\xa6(&V)"},          // 表示(&V)
    {MenuEntryKind::Item, CommandId::Font, "&Font...", "\xcc\xab\xdd\xc4(&F)..."},   // ﾌｫﾝﾄ(&F)...
    {MenuEntryKind::Item, CommandId::ZoomIn, "Zoom &In", "\x8a\x67\x91\xe5(&I)"},    // 拡大(&I)
    {MenuEntryKind::Item, CommandId::ZoomOut, "Zoom &Out", "\x8f\x6b\x8f\xac(&O)"},  // 縮小(&O)
    {MenuEntryKind::Item, CommandId::ActualSize, "&Actual Size",
     "\x8e\xc0\x8d\xdb\x82\xcc\x83\x54\x83\x43\x83\x59(&A)"},  // 実際のサイズ(&A)
    {MenuEntryKind::Separator, CommandId::None, "", ""},
    {MenuEntryKind::CheckItem, CommandId::StatusBar, "&Status Bar",
     "\x83X\x83\x65\x81[\x83^\x83X\x83o\x81[(&S)"},                                 // ステータスバー(&S)
    {MenuEntryKind::Item, CommandId::Find, "Fi&nd...", "\x8c\x9f\x8d\xf5(&N)..."},  // 検索(&N)...
    {MenuEntryKind::Item, CommandId::HistoryLines, "History &Lines...",
     "\x97\x9a\x97\xf0\x82\xcc\x8d\x73\x90\x94(&L)..."},                                  // 履歴の行数(&L)...
    {MenuEntryKind::Popup, CommandId::None, "&Help", "\xcd\xd9\xcc\xdf(\x1eH\x1f\xcd)"},  // ﾍﾙﾌﾟ(\x1eH\x1fﾍ)
    {MenuEntryKind::Item, CommandId::HelpContents, "&Contents", "\x96\xda\x8e\x9f(&C)"},  // 目次(&C)
    {MenuEntryKind::Separator, CommandId::None, "", ""},
    {MenuEntryKind::Item, CommandId::About, "&About Vosta...",
     "\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1(\x1e\x41\x1f\xca)..."},  // バージョン情報(\x1eA\x1fﾊ)...
};

std::vector<MenuEntry> PlaceholderMenuBar(const CommandEnabling& enabling) {
    // The caption is a single space, so the entry shows no text; whether it is enabled is still
    // asked of the CommandEnabling.
    return {{MenuEntryKind::Item, CommandId::Placeholder, " ", enabling.IsEnabled(CommandId::Placeholder), false}};
}

// Gives one entry for each row, separators included. Any language other than English takes the
// Japanese caption.
std::vector<MenuEntry> LanguageMenuBar(Language language, const CommandEnabling& enabling) {
    std::vector<MenuEntry> bar;
    for (const MenuRow& row : kLanguageMenuRows) {
        const bool check = row.kind == MenuEntryKind::CheckItem;
        // Popups and separators carry CommandId::None, so they are marked enabled without a query,
        // and the mark is asked for on check items alone. LogTimestamps thus makes two queries,
        // OpenLogFile one and a separator none.
        const bool item = row.kind == MenuEntryKind::Item || check;
        bar.push_back({row.kind, row.command,
                       RenderMnemonicCaption(language == Language::English ? row.english : row.japanese),
                       !item || enabling.IsEnabled(row.command), check && enabling.IsChecked(row.command)});
    }
    return bar;
}

// One pass over the bytes turns 0x1E into "&" and drops 0x1F with the character after it. The File
// caption ends in "(", 0x1E, "F", 0x1F, 0xCC, ")" and comes out ending in "(&F)". The English
// captions hold neither mark and come out unchanged.
std::string RenderMnemonicCaption(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(caption[i]);
        if (b == 0x1E) {
            shown.push_back('&');  // the Latin letter that follows is the mnemonic
        } else if (b == 0x1F) {
            // Its kana counterpart is not shown: one half-width byte or one pair.
            if (i + 1 < caption.size()) {
                // A pair needs both its bytes present. If a lead byte is the caption's last byte,
                // just that one is skipped, and a 0x1F at the very end is dropped alone, so the
                // index stays within the caption.
                const bool pair = IsDBCSLeadByte(static_cast<uint8_t>(caption[i + 1])) && i + 2 < caption.size();
                // The loop's own ++i then steps past the last skipped byte: in the File caption
                // 0x1F is at index 7 and its one-byte kana at 8, so the scan goes on at 9.
                i += pair ? 2 : 1;
            }
        } else {
            // A lead byte takes its trail byte along at once. In 0x83 0x8B the trail byte is
            // itself in the lead range; tested on its own it would claim the byte after it, and a
            // mark there would be copied instead of converted.
            shown.push_back(caption[i]);
            if (IsDBCSLeadByte(b) && i + 1 < caption.size())
                shown.push_back(caption[++i]);  // a trail byte is never a mark
        }
    }
    return shown;
}

}  // namespace vosta
