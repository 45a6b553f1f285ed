#pragma once
// The main frame's keyboard shortcuts. The frame takes these keys before the
// terminal's key handling sees them, so they never reach the controller;
// Ctrl with a letter is not among them and does.

namespace vosta {

// Virtual-key codes of the keys in the table (letters are their capitals).
inline constexpr int kKeyBackspace = 0x08;
inline constexpr int kKeyInsert = 0x2D;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyF4 = 0x73;
inline constexpr int kKeyF6 = 0x75;

// The commands the shortcuts raise.
inline constexpr int kCommandFileNew = 57600;
inline constexpr int kCommandFileOpen = 57601;
inline constexpr int kCommandFileSave = 57603;
inline constexpr int kCommandEditCopy = 57634;
inline constexpr int kCommandEditCut = 57635;
inline constexpr int kCommandEditPaste = 57637;
inline constexpr int kCommandEditUndo = 57643;
inline constexpr int kCommandNextPane = 57680;
inline constexpr int kCommandPrevPane = 57681;

struct KeyChord {
    int virtualKey;
    bool alt, ctrl, shift;
};

struct Accelerator {
    KeyChord keys;
    int commandId;
};

extern const Accelerator AcceleratorTable[13];

// The command of a shortcut, or 0 when the keys are none. Alt, Ctrl and
// Shift must be down exactly as the table says.
int TranslateAccelerator(const KeyChord& keys);

}  // namespace vosta
