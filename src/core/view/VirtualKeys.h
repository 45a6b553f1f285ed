#pragma once
// Platform-neutral key codes for the view's OnKeyDown: the four arrow keys
// with the values of the Windows virtual-key codes, onto which the front end
// maps its own key events. Every other key code reaches OnKeyDown as whatever
// the front end passes and sends nothing.

namespace vosta {

enum VirtualKey : int {
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

}  // namespace vosta
