#pragma once
// The selection the mouse makes over the text, and the two commands that
// take text off the screen and put text in: Copy (Alt+C, Ctrl+Insert, the
// context menu) and Paste (Alt+V, Shift+Insert, the context menu, and the
// middle button with the primary selection). Both are the window's own:
// nothing reaches the controller but the pasted text, typed through the
// paste queue.

#include <string>
#include <string_view>

#include "connection/PasteQueue.h"
#include "connection/TerminalView.h"
#include "messages/MessageTable.h"
#include "terminal/WindowServices.h"
#include "transfer/TransferProtocol.h"
#include "view/ClipboardServices.h"
#include "view/ViewRendering.h"

namespace vosta {

// The first line of a paste shown in its question: at most this many bytes.
inline constexpr int kPasteQuestionLineBytes = 60;

class ClipboardEditing {
public:
    ClipboardEditing(ViewRendering& rendering, TerminalView& view, TransferProtocol& transfer, MessageCatalog& messages,
                     WindowServices& window)
        : rendering_(rendering), view_(view), messages_(messages), window_(window), paste_(view, transfer) {}

    // The window's clipboards and paste timer; until then Copy and Paste do nothing.
    void Attach(Clipboard& clipboard, PasteTimer& timer) {
        clipboard_ = &clipboard;
        timer_ = &timer;
    }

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

    // The timer's step; false once the paste is done.
    bool OnPasteStep() { return paste_.Step(); }
    void StopPaste() { paste_.Clear(); }
    const PasteQueue& Queue() const { return paste_; }

private:
    ViewRendering& rendering_;
    TerminalView& view_;
    MessageCatalog& messages_;
    WindowServices& window_;
    PasteQueue paste_;
    Clipboard* clipboard_ = nullptr;
    PasteTimer* timer_ = nullptr;
    bool dragging_ = false;
};

// The question before a paste of several lines, in the language
// (kLanguageJapanese or kLanguageEnglish): how many lines, and the first
// one, cut to kPasteQuestionLineBytes.
std::string PasteQuestion(int language, int lines, std::string_view text);

}  // namespace vosta
