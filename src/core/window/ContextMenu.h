#pragma once
// The menu the right button opens over the text: Copy, Paste and Stop
// Paste (enabled while a paste runs), in the language of the menu bar, as
// finished entries like the bar's.

#include <vector>

#include "messages/MessageTable.h"
#include "window/MenuTable.h"

namespace vosta {

extern const MenuRow kContextMenuRows[3];

// The entries of a language.
std::vector<MenuEntry> ContextMenuEntries(Language language, const CommandEnabling& enabling);

}  // namespace vosta
