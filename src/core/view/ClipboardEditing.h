#pragma once
// The selection the mouse makes over the text, and the two commands that
// take text off the screen and put text in: Copy (Alt+C, Ctrl+Insert, the
// context menu) and Paste (Alt+V, Shift+Insert, the context menu, and the
// middle button with the primary selection). Both are the window's own:
// nothing reaches the controller but the pasted text, typed through the
// paste queue a step at a time on the core's timers.

#include <string>
#include <string_view>

#include "connection/PasteQueue.h"
#include "connection/TerminalView.h"
#include "messages/MessageTable.h"
#include "os/Timers.h"
#include "terminal/WindowServices.h"
#include "transfer/TransferProtocol.h"
#include "view/ClipboardServices.h"
#include "view/ViewRendering.h"

namespace vosta {

// The first line of a paste shown in its question: at most this many bytes.
inline constexpr int kPasteQuestionLineBytes = 60;

class ClipboardEditing : public TimerHandler {
public:
    ClipboardEditing(ViewRendering& rendering, TerminalView& view, TransferProtocol& transfer, MessageCatalog& messages,
                     WindowServices& window, Timers& timers)
        : rendering_(rendering),
          view_(view),
          messages_(messages),
          window_(window),
          timers_(timers),
          paste_(view, transfer) {}
    ~ClipboardEditing() override { timers_.StopTimer(*this); }
    ClipboardEditing(const ClipboardEditing&) = delete;
    ClipboardEditing& operator=(const ClipboardEditing&) = delete;

    // The window's clipboards; until then Copy and Paste do nothing.
    void Attach(Clipboard& clipboard) { clipboard_ = &clipboard; }

    // The left button over the text, in client pixels: pressed (clicks 1
    // selects by cells, 2 a word, 3 or more a line), moved while held, let
    // go. A drag above the rows scrolls the history a line back, below them
    // in the history a line on. The selection made becomes the primary one.
    void OnLeftButtonDown(int x, int y, int clicks);
    void OnLeftButtonDrag(int x, int y);
    void OnLeftButtonUp();

    // The selection onto the clipboard and the primary selection; nothing
    // without one.
    void Copy();
    // The text of a clipboard typed into the controller while connected. A
    // text with characters left out beeps once; one of more than one line
    // asks first.
    void Paste(ClipboardKind kind);
    bool CanCopy() const { return !rendering_.TextSelection().IsEmpty(); }
    bool CanPaste() const { return view_.Terminal().doc.connected; }

    // Forgets the rest of the paste; its steps end.
    void StopPaste();
    const PasteQueue& Queue() const { return paste_; }

    // TimerHandler: a step of the paste, every kPasteStepMilliseconds until
    // it is done.
    void OnTimer() override;

private:
    ViewRendering& rendering_;
    TerminalView& view_;
    MessageCatalog& messages_;
    WindowServices& window_;
    Timers& timers_;
    PasteQueue paste_;
    Clipboard* clipboard_ = nullptr;
    bool dragging_ = false;
};

// The question before a paste of several lines, in the language: how many
// lines, and the first one, cut to kPasteQuestionLineBytes.
std::string PasteQuestion(Language language, int lines, std::string_view text);

}  // namespace vosta
