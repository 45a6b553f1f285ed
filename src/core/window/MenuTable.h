#pragma once
// The menu bars: both languages have the same entries and command ids; only
// the captions differ. The frame is given each bar as finished entries: the
// caption as it shows it, the command and whether the item is enabled.

#include <string>
#include <vector>

#include "messages/MessageTable.h"
#include "window/CommandIds.h"

namespace vosta {

// A popup opens a new drop-down; the items and separators after it belong to
// it. A check item shows a mark while its setting is on.
enum class MenuEntryKind { Popup, Item, Separator, CheckItem };

// A row of both language bars, its captions as the menu resource holds them:
// code page 932 bytes, "&" before the mnemonic, and in Japanese captions 0x1E
// before the Latin mnemonic letter and 0x1F before its kana counterpart.
struct MenuRow {
    MenuEntryKind kind;
    CommandId command;  // None for popups and separators
    const char* english;
    const char* japanese;
};

extern const MenuRow kLanguageMenuRows[30];

// An entry as the frame shows it: the caption in code page 932 with "&"
// before the mnemonic (the kana counterpart left out).
struct MenuEntry {
    MenuEntryKind kind;
    CommandId command;
    std::string caption;
    bool enabled;
    bool checked = false;  // a check item's mark; false for every other kind
};

// Whether a command's item is enabled now (its update handler), and whether
// a check item's mark shows.
class CommandEnabling {
public:
    virtual ~CommandEnabling() = default;
    virtual bool IsEnabled(CommandId command) const = 0;
    virtual bool IsChecked(CommandId /*command*/) const { return false; }
};

// The bar the main frame is created with: one blank item without a handler.
std::vector<MenuEntry> PlaceholderMenuBar(const CommandEnabling& enabling);
// The bar of a language.
std::vector<MenuEntry> LanguageMenuBar(Language language, const CommandEnabling& enabling);

// A caption for a platform without the 0x1E/0x1F notation: "(\x1eF\x1f<kana>)"
// becomes "(&F)"; every other byte stays.
std::string RenderMnemonicCaption(const std::string& caption);

}  // namespace vosta
