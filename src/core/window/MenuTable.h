#pragma once
// The menu bars: 3 English, 4 Japanese, 2 the placeholder the main frame is
// created with. Both language bars have the same entries and command ids;
// only the captions differ. Captions are code page 932 bytes; "&" marks the
// mnemonic, and in Japanese captions 0x1E marks the Latin mnemonic letter and
// 0x1F its kana counterpart.

#include <string>
#include <vector>

namespace vosta {

inline constexpr int kPlaceholderMenu = 2;
inline constexpr int kEnglishMenu = 3;
inline constexpr int kJapaneseMenu = 4;

// Command ids of the menu items.
inline constexpr int kCommandOpenLogFile = 32776;
inline constexpr int kCommandCloseLogFile = 32777;
inline constexpr int kCommandAppExit = 57665;
inline constexpr int kCommandConnect = 32773;
inline constexpr int kCommandSelConnect = 32785;
inline constexpr int kCommandDisconnect = 32774;
inline constexpr int kCommandOptions = 32775;
inline constexpr int kCommandFont = 32782;
inline constexpr int kCommandHelpContents = 32781;
inline constexpr int kCommandAppAbout = 57664;
inline constexpr int kCommandPlaceholder = 65535;

// A popup opens a new drop-down; the items and separators after it belong to it.
enum class MenuEntryKind { Popup, Item, Separator };

struct MenuRow {
    MenuEntryKind kind;
    int commandId;  // 0 for popups and separators
    const char* english;
    const char* japanese;
};

// Both language bars, row by row.
extern const MenuRow LanguageMenuRows[17];

struct MenuEntry {
    MenuEntryKind kind;
    int commandId;
    std::string caption;
};

// The bar of a menu resource (2, 3 or 4); empty for any other id.
std::vector<MenuEntry> LoadMenu(int resourceId);

int MenuResourceFor(int language);

// A caption for a platform without the 0x1E/0x1F notation: "(\x1eF\x1f<kana>)"
// becomes "(&F)"; every other byte stays.
std::string RenderMnemonicCaption(const std::string& caption);

}  // namespace vosta
