#pragma once
// The main frame's keyboard shortcuts. The frame takes these keys before the
// terminal's key handling sees them, so they never reach the controller;
// Ctrl with a letter is not among them and does.

#include "connection/VirtualKeys.h"
#include "window/CommandIds.h"

namespace vosta {

struct KeyChord {
    VirtualKey virtualKey;
    bool alt, ctrl, shift;
};

struct Accelerator {
    KeyChord keys;
    CommandId command;
};

extern const Accelerator kAcceleratorTable[19];

// The command of a shortcut, or None when the keys are none. Alt, Ctrl and
// Shift must be down exactly as the table says.
CommandId TranslateAccelerator(const KeyChord& keys);

}  // namespace vosta
