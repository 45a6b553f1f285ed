#pragma once
// The window system's clipboards for Copy and Paste, holding text as the
// desktop does (converted from and to code page 932 here), with X11's
// primary selection where the platform has one; and the timer that runs a
// paste's steps from the event loop, so that the window stays live.

#include <QPointer>
#include <QTimer>

#include "view/ClipboardServices.h"

namespace vosta {
class WindowedTerminal;
}

namespace vosta::qt {

class QtClipboard : public Clipboard, public PasteTimer {
public:
    explicit QtClipboard(WindowedTerminal& shell);
    ~QtClipboard() override;
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    void Put(ClipboardKind kind, std::string_view text) override;
    ClipboardText Get(ClipboardKind kind) override;
    void StartPasteSteps() override;

    bool Stepping() const { return steps_ && steps_->isActive(); }

private:
    WindowedTerminal& shell_;
    QPointer<QTimer> steps_;
};

}  // namespace vosta::qt
