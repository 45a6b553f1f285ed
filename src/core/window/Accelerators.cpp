#include "window/Accelerators.h"

namespace vosta {

const Accelerator AcceleratorTable[13] = {
    {{'C', true, false, false}, kCommandEditCopy},
    {{'N', true, false, false}, kCommandFileNew},
    {{'O', true, false, false}, kCommandFileOpen},
    {{'S', true, false, false}, kCommandFileSave},
    {{'V', true, false, false}, kCommandEditPaste},
    {{kKeyBackspace, true, false, false}, kCommandEditUndo},
    {{kKeyDelete, false, false, true}, kCommandEditCut},
    {{kKeyF6, false, false, false}, kCommandNextPane},
    {{kKeyF6, false, false, true}, kCommandPrevPane},
    {{kKeyInsert, false, true, false}, kCommandEditCopy},
    {{kKeyInsert, false, false, true}, kCommandEditPaste},
    {{'X', true, false, false}, kCommandEditCut},
    {{'Z', true, false, false}, kCommandEditUndo},
};

int TranslateAccelerator(const KeyChord& keys) {
    for (const Accelerator& a : AcceleratorTable) {
        if (a.keys.virtualKey == keys.virtualKey && a.keys.alt == keys.alt && a.keys.ctrl == keys.ctrl &&
            a.keys.shift == keys.shift)
            return a.commandId;
    }
    return 0;
}

}  // namespace vosta
