#pragma once
// Platform-neutral key codes, with the values of the Windows virtual-key codes,
// onto which the front end maps its own key events. The view acts on the four
// arrows only; the frame's shortcuts use a few more. Every other code reaches
// the view's key-down as whatever the front end passes and sends nothing.

namespace vosta {

enum class VirtualKey : int {
    None = 0,  // a key without a code
    Backspace = 0x08,
    Tab = 0x09,
    Enter = 0x0D,
    Escape = 0x1B,
    Space = 0x20,
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    F1 = 0x70,  // F2 to F24 follow one by one
    F3 = 0x72,
    F4 = 0x73,
    F6 = 0x75,
    F12 = 0x7B,
};

// A letter's or a digit's key: the code is its capital or its digit.
constexpr VirtualKey CharacterKey(char capitalOrDigit) { return static_cast<VirtualKey>(capitalOrDigit); }

}  // namespace vosta
