#pragma once
// The selection the mouse makes over the text, and the two commands that
// take text off the screen and put text in: Copy (Alt+C, Ctrl+Insert, the
// context menu) and Paste (Alt+V, Shift+Insert, the context menu, and the
// middle button with the primary selection). Both are the window's own:
// nothing reaches the controller but the pasted text, typed through the
// paste queue at the controller's pace. While a paste runs, Escape and the
// context menu's Stop Paste end it, and so does Ctrl+C, which is sent too.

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
// A paste larger than this asks first.
inline constexpr size_t kPasteAskAboveBytes = 64 * 1024;

class ClipboardEditing {
public:
    ClipboardEditing(ViewRendering& rendering, TerminalView& view, TransferProtocol& transfer, MessageCatalog& messages,
                     WindowServices& window, Timers& timers)
        : rendering_(rendering), view_(view), messages_(messages), window_(window), paste_(view, transfer, timers) {}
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
    // text with characters left out beeps once; one of more than one line,
    // with control bytes or over kPasteAskAboveBytes asks first.
    void Paste(ClipboardKind kind);
    bool CanCopy() const { return !rendering_.TextSelection().IsEmpty(); }
    bool CanPaste() const { return view_.Terminal().doc.connected; }

    // Stop Paste: the rest of the paste is forgotten, a line partly typed
    // cancelled.
    void StopPaste() { paste_.Stop(); }
    bool CanStopPaste() const { return paste_.Pending(); }
    // A character the operator typed, before the keyboard sends it; true
    // when it is taken here. While a paste runs, Escape stops it and is not
    // sent; Ctrl+C stops it and is sent as always.
    bool OnTypedCharacter(int character);

    PasteQueue& Queue() { return paste_; }
    const PasteQueue& Queue() const { return paste_; }

private:
    ViewRendering& rendering_;
    TerminalView& view_;
    MessageCatalog& messages_;
    WindowServices& window_;
    PasteQueue paste_;
    Clipboard* clipboard_ = nullptr;
    bool dragging_ = false;
};

// The question before a paste of several lines, in the language: how many
// lines, and the first one, cut to kPasteQuestionLineBytes.
std::string PasteQuestion(Language language, int lines, std::string_view text);
// The control bytes of a paste that act as keys: every byte below 0x20 but
// Tab, CR and LF, and DEL.
int PastedControlBytes(std::string_view text);
// The whole question before a paste in the catalog's language, or empty
// when it needs none: how many control bytes it holds, its size when over
// kPasteAskAboveBytes, and the question of several lines or of one.
std::string PasteQuestionText(const MessageCatalog& messages, std::string_view text);

}  // namespace vosta
