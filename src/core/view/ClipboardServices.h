#pragma once
// What copy and paste ask of the window system: its clipboards, which hold
// text of their own encoding (the front end converts from and to code page
// 932).

#include <string>
#include <string_view>

namespace vosta {

enum class ClipboardKind {
    Clipboard,  // Copy and Paste
    Primary,    // the text last selected, pasted with the middle button (X11)
};

// A clipboard's text as code page 932, and how many of its characters have
// no code page 932 form and were left out.
struct ClipboardText {
    std::string bytes;
    int leftOut = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // text: code page 932. A platform without a primary selection ignores it.
    virtual void Put(ClipboardKind kind, std::string_view text) = 0;
    virtual ClipboardText Get(ClipboardKind kind) = 0;
};

}  // namespace vosta
