/*
 * Builds the right-button menu from a fixed table, taking the caption by language and asking the
 * enabling for each command.
 */
#include "window/ContextMenu.h"

#include "messages/MessageTable.h"

namespace vosta {

// Each Japanese caption's comment shows it decoded.
const MenuRow kContextMenuRows[3] = {
    {MenuEntryKind::Item, CommandId::EditCopy, "&Copy", "\x83\x52\x83\x73\x81\x5b(&C)"},            // コピー(&C)
    {MenuEntryKind::Item, CommandId::EditPaste, "&Paste", "\x93\x5c\x82\xe8\x95\x74\x82\xaf(&P)"},  // 貼り付け(&P)
    {MenuEntryKind::Item, CommandId::StopPaste, "S&top Paste",
     "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xf0\x92\x86\x8e\x7e(&T)"},  // 貼り付けを中止(&T)
};

std::vector<MenuEntry> ContextMenuEntries(Language language, const CommandEnabling& enabling) {
    std::vector<MenuEntry> entries;
    for (const MenuRow& row : kContextMenuRows) {
        // The enabled state is fixed here, at the time of the call, so a menu opened later needs a
        // new list for Stop Paste to follow the paste.
        entries.push_back({row.kind, row.command, language == Language::English ? row.english : row.japanese,
                           enabling.IsEnabled(row.command)});
    }
    return entries;
}

}  // namespace vosta
