/*
 * Turns mouse presses and drags over the text into a selection, and carries text between that
 * selection, the clipboards and the queue that types into the controller. A press sets the drag
 * flag that moves and the release require, so without a press they do nothing. Release and Copy
 * hand the selected text out. A paste must pass the connection check and, when the functions at
 * the end produce a question, a Yes before its bytes enter the queue. While the queue has work,
 * typed characters are examined here first.
 */
#include "view/ClipboardEditing.h"

#include "messages/MessageBox.h"
#include "text/CodePage932.h"
#include "text/ControlBytes.h"

namespace vosta {

void ClipboardEditing::OnLeftButtonDown(int x, int y, int clicks) {
    const PointedCell cell = rendering_.CellAt(x, y);
    const SelectionUnit unit =
        clicks >= 3 ? SelectionUnit::Line : (clicks == 2 ? SelectionUnit::Word : SelectionUnit::Character);
    rendering_.TextSelection().Start(cell.area, cell.at, unit);
    dragging_ = true;
    window_.InvalidateView(false);
}

void ClipboardEditing::OnLeftButtonDrag(int x, int y) {
    if (!dragging_) return;
    const TerminalDocument& doc = view_.Terminal().doc;
    if (y < 0) {
        // Each move event scrolls one line at most. The scroll comes before CellAt below, so the
        // selection extends to the cell under the pointer after the text has moved.
        rendering_.OnVScroll(ScrollAction::LineBack, 0);
    } else if (y >= doc.visibleRows * doc.cellHeight && view_.Terminal().scroll.HistoryShown()) {
        rendering_.OnVScroll(ScrollAction::LineForward, 0);
    }
    const PointedCell cell = rendering_.CellAt(x, y);
    rendering_.TextSelection().ExtendTo(cell.area, cell.at);
    window_.InvalidateView(false);
}

void ClipboardEditing::OnLeftButtonUp() {
    if (!dragging_) return;
    dragging_ = false;
    const Selection& selection = rendering_.TextSelection();
    // An empty selection is not put, so the primary selection keeps what it held.
    if (clipboard_ && !selection.IsEmpty()) clipboard_->Put(ClipboardKind::Primary, selection.Text());
}

void ClipboardEditing::Copy() {
    const Selection& selection = rendering_.TextSelection();
    if (!clipboard_ || selection.IsEmpty()) return;
    const std::string text = selection.Text();
    clipboard_->Put(ClipboardKind::Clipboard, text);
    // The same string goes to both, so the middle button and Paste then give the same text.
    clipboard_->Put(ClipboardKind::Primary, text);
}

void ClipboardEditing::Paste(ClipboardKind kind) {
    if (!clipboard_ || !CanPaste()) return;
    ClipboardText pasted = clipboard_->Get(kind);
    // The beep comes before the empty check: a text whose characters were all left out pastes
    // nothing but is still heard.
    if (pasted.leftOut > 0) window_.MessageBeep();
    if (pasted.bytes.empty()) return;
    const std::string question = PasteQuestionText(messages_, pasted.bytes);
    if (!question.empty()) {
        if (ShowMessageBox(messages_.Boxes(), question.c_str(), BoxStyle::YesNoQuestion) != BoxAnswer::Yes) return;
        if (!CanPaste()) return;  // the connection ended while the box was open
    }
    paste_.Add(std::move(pasted.bytes));  // the clipboard's bytes become the queue's: no copy of a large paste
}

bool ClipboardEditing::OnTypedCharacter(int character) {
    // With no paste pending even Escape is left to the keyboard.
    if (!paste_.Pending()) return false;
    const uint8_t b = static_cast<uint8_t>(character & 0xFF);
    if (b == kEsc) {
        paste_.Stop();
        return true;
    }
    // The controller drops the line itself at its interrupt.
    if (b == kEtx) paste_.Clear();
    return false;
}

std::string PasteQuestion(Language language, int lines, std::string_view text) {
    // Without a line break find_first_of gives npos and the whole text is the first line; a text
    // that starts with a break has an empty one.
    std::string_view first = text.substr(0, text.find_first_of("\r\n"));
    const std::string_view cut = CutAtCharacterBoundary(first, kPasteQuestionLineBytes);
    std::string line(cut);
    // The dots come on top of the cut, so the line shown can reach 63 bytes.
    if (cut.size() < first.size()) line += "...";
    const std::string count = std::to_string(lines);
    if (language == Language::Japanese) {
        // コントローラにN行を貼り付けますか？ / 1行目:
        return "\x83\x52\x83\x93\x83\x67\x83\x8d\x81\x5b\x83\x89\x82\xc9" + count +
               "\x8d\x73\x82\xf0\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xdc\x82\xb7\x82\xa9\x81\x48\n\n"
               "1\x8d\x73\x96\xda:\n" +
               line;
    }
    return "Paste " + count + " lines to the controller?\n\nThe first line:\n" + line;
}

int PastedControlBytes(std::string_view text) {
    int count = 0;
    for (const char c : text) {
        // The cast matters where char is signed: 0x83 would be -125 there, pass as below 0x20 and
        // be counted.
        const auto b = static_cast<uint8_t>(c);
        // A trail byte is 0x40 or above: every byte counted is a character of its own.
        if ((b < 0x20 && b != kHt && b != kCr && b != kLf) || b == 0x7F) ++count;
    }
    return count;
}

namespace {

// The message's text with %1 replaced by the value. No trail byte of code
// page 932 is a "%".
std::string WithValue(const char* text, const std::string& value) {
    std::string filled(text);
    const size_t at = filled.find("%1");
    // Only the first %1 is replaced, and a text without one comes back unchanged.
    if (at != std::string::npos) filled.replace(at, 2, value);
    return filled;
}

// 10485760 as "10,485,760".
std::string Grouped(size_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right, so the places still to come do not shift: 10485760 has 8
    // digits, gets one at 5, then at 2, and stops at -1. The index is signed because one or two
    // digits start it below 0.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

}  // namespace

std::string PasteQuestionText(const MessageCatalog& messages, std::string_view text) {
    std::string warnings;
    const int controls = PastedControlBytes(text);
    if (controls > 0) warnings += WithValue(messages.GetMessageText(kTextPasteControlBytes), std::to_string(controls));
    // Exactly 65536 bytes raise no warning; 65537 do, shown as 65,537.
    if (text.size() > kPasteAskAboveBytes) {
        if (!warnings.empty()) warnings += "\n";
        warnings += WithValue(messages.GetMessageText(kTextPasteLarge), Grouped(text.size()));
    }
    const int lines = PastedLineCount(text);
    // Paste takes the empty string as leave to go on without asking. One line holding an Escape
    // byte does not end here: it gets the warning, a blank line and the general question.
    if (lines <= 1 && warnings.empty()) return {};
    const std::string question =
        lines > 1 ? PasteQuestion(messages.currentLanguage, lines, text) : messages.GetMessageText(kTextPasteQuestion);
    return warnings.empty() ? question : warnings + "\n\n" + question;
}

}  // namespace vosta
