#pragma once
// The main frame's keyboard shortcuts. The frame takes these keys before the
// terminal's key handling sees them, so they never reach the controller;
// Ctrl with a letter is not among them and does.

#include "window/CommandIds.h"

namespace vosta {

// Virtual-key codes of the keys in the table (letters are their capitals).
inline constexpr int kKeyBackspace = 0x08;
inline constexpr int kKeyPageUp = 0x21;
inline constexpr int kKeyPageDown = 0x22;
inline constexpr int kKeyInsert = 0x2D;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyF4 = 0x73;
inline constexpr int kKeyF6 = 0x75;

struct KeyChord {
    int virtualKey;
    bool alt, ctrl, shift;
};

struct Accelerator {
    KeyChord keys;
    CommandId command;
};

extern const Accelerator AcceleratorTable[15];

// The command of a shortcut, or None when the keys are none. Alt, Ctrl and
// Shift must be down exactly as the table says.
CommandId TranslateAccelerator(const KeyChord& keys);

}  // namespace vosta
