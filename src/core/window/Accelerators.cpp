#include "window/Accelerators.h"

namespace vosta {

const Accelerator kAcceleratorTable[19] = {
    {{CharacterKey('C'), true, false, false}, CommandId::EditCopy},
    {{CharacterKey('N'), true, false, false}, CommandId::FileNew},
    {{CharacterKey('O'), true, false, false}, CommandId::FileOpen},
    {{CharacterKey('S'), true, false, false}, CommandId::FileSave},
    {{CharacterKey('V'), true, false, false}, CommandId::EditPaste},
    {{VirtualKey::Backspace, true, false, false}, CommandId::EditUndo},
    {{VirtualKey::Delete, false, false, true}, CommandId::EditCut},
    {{VirtualKey::F6, false, false, false}, CommandId::NextPane},
    {{VirtualKey::F6, false, false, true}, CommandId::PreviousPane},
    {{VirtualKey::Insert, false, true, false}, CommandId::EditCopy},
    {{VirtualKey::Insert, false, false, true}, CommandId::EditPaste},
    {{CharacterKey('X'), true, false, false}, CommandId::EditCut},
    {{CharacterKey('Z'), true, false, false}, CommandId::EditUndo},
    // Page Up and Page Down alone send nothing; with Shift they page the history.
    {{VirtualKey::PageUp, false, false, true}, CommandId::HistoryPageBack},
    {{VirtualKey::PageDown, false, false, true}, CommandId::HistoryPageForward},
    // With Ctrl they switch tabs, as F6 and Shift+F6 do.
    {{VirtualKey::PageUp, false, true, false}, CommandId::PreviousPane},
    {{VirtualKey::PageDown, false, true, false}, CommandId::NextPane},
    // F3 sends nothing to the controller; with and without Shift it steps through the found texts.
    {{VirtualKey::F3, false, false, false}, CommandId::FindNext},
    {{VirtualKey::F3, false, false, true}, CommandId::FindPrevious},
};

CommandId TranslateAccelerator(const KeyChord& keys) {
    for (const Accelerator& a : kAcceleratorTable) {
        if (a.keys.virtualKey == keys.virtualKey && a.keys.alt == keys.alt && a.keys.ctrl == keys.ctrl &&
            a.keys.shift == keys.shift)
            return a.command;
    }
    return CommandId::None;
}

}  // namespace vosta
