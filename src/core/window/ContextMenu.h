#pragma once
// The menu the right button opens over the text: Copy, Paste and Stop
// Paste (enabled while a paste runs), in the language of the menu bar, as
// finished entries like the bar's.

#include <vector>

#include "window/MenuTable.h"

namespace vosta {

extern const MenuRow kContextMenuRows[3];

// The entries of a language (kLanguageEnglish or kLanguageJapanese).
std::vector<MenuEntry> ContextMenuEntries(int language, const CommandEnabling& enabling);

}  // namespace vosta
