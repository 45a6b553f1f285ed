#pragma once
// The window system's clipboards for Copy and Paste, holding text as the
// desktop does (converted from and to code page 932 here), with X11's
// primary selection where the platform has one.

#include "view/ClipboardServices.h"

namespace vosta::qt {

class QtClipboard : public Clipboard {
public:
    void Put(ClipboardKind kind, std::string_view text) override;
    ClipboardText Get(ClipboardKind kind) override;
};

}  // namespace vosta::qt
