#include "window/Accelerators.h"

namespace vosta {

const Accelerator AcceleratorTable[15] = {
    {{'C', true, false, false}, CommandId::EditCopy},
    {{'N', true, false, false}, CommandId::FileNew},
    {{'O', true, false, false}, CommandId::FileOpen},
    {{'S', true, false, false}, CommandId::FileSave},
    {{'V', true, false, false}, CommandId::EditPaste},
    {{kKeyBackspace, true, false, false}, CommandId::EditUndo},
    {{kKeyDelete, false, false, true}, CommandId::EditCut},
    {{kKeyF6, false, false, false}, CommandId::NextPane},
    {{kKeyF6, false, false, true}, CommandId::PreviousPane},
    {{kKeyInsert, false, true, false}, CommandId::EditCopy},
    {{kKeyInsert, false, false, true}, CommandId::EditPaste},
    {{'X', true, false, false}, CommandId::EditCut},
    {{'Z', true, false, false}, CommandId::EditUndo},
    // Page Up and Page Down alone send nothing; with Shift they page the history.
    {{kKeyPageUp, false, false, true}, CommandId::HistoryPageBack},
    {{kKeyPageDown, false, false, true}, CommandId::HistoryPageForward},
};

CommandId TranslateAccelerator(const KeyChord& keys) {
    for (const Accelerator& a : AcceleratorTable) {
        if (a.keys.virtualKey == keys.virtualKey && a.keys.alt == keys.alt && a.keys.ctrl == keys.ctrl &&
            a.keys.shift == keys.shift)
            return a.command;
    }
    return CommandId::None;
}

}  // namespace vosta
