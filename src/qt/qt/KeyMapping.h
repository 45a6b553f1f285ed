#pragma once
// Qt's key events as the view's key handlers take them: each key press is a
// key-down with its virtual-key code, and the characters the key yields as
// code page 932 bytes. Keys typed with Alt or the Meta key yield nothing for
// the view (they go to the menu or the desktop); Ctrl with a letter yields
// its control code, Ctrl with any other key the character the keyboard layer
// gives it (Ctrl+[ is ESC); keys without a character yield none.

#include <QString>
#include <Qt>

#include <string>

#include "connection/VirtualKeys.h"
#include "window/Accelerators.h"

namespace vosta::qt {

struct KeyPress {
    bool forView = true;                       // false: Alt or Meta was held, the view sees nothing
    VirtualKey virtualKey = VirtualKey::None;  // the key-down's code
    std::string bytes;                         // the characters, as the bytes of the character messages
    bool unrepresentable = false;              // text with no code page 932 form: send nothing (a beep while connected)
};

// The virtual-key code of a Qt key: letters and digits as their capitals and
// digits, the arrows, editing and function keys as their codes, None otherwise.
VirtualKey VirtualKeyOf(int qtKey);

// The keys as the frame's shortcut table matches them.
KeyChord ChordOf(int qtKey, Qt::KeyboardModifiers modifiers);

KeyPress MapKeyPress(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

// Text committed by an input method, character by character: the bytes of
// those that have a code page 932 form; `skipped` counts those that have none.
std::string CommittedBytes(const QString& text, int& skipped);

}  // namespace vosta::qt
