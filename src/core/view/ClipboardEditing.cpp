#include "view/ClipboardEditing.h"

#include "messages/MessageBox.h"
#include "text/CodePage932.h"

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
    if (clipboard_ && !selection.IsEmpty()) clipboard_->Put(ClipboardKind::Primary, selection.Text());
}

void ClipboardEditing::Copy() {
    const Selection& selection = rendering_.TextSelection();
    if (!clipboard_ || selection.IsEmpty()) return;
    const std::string text = selection.Text();
    clipboard_->Put(ClipboardKind::Clipboard, text);
    clipboard_->Put(ClipboardKind::Primary, text);
}

void ClipboardEditing::Paste(ClipboardKind kind) {
    if (!clipboard_ || !CanPaste()) return;
    const ClipboardText pasted = clipboard_->Get(kind);
    if (pasted.leftOut > 0) window_.MessageBeep();
    if (pasted.bytes.empty()) return;
    const int lines = PastedLineCount(pasted.bytes);
    if (lines > 1) {
        const std::string question = PasteQuestion(messages_.currentLanguage, lines, pasted.bytes);
        if (ShowMessageBox(messages_.Boxes(), question.c_str(), BoxStyle::YesNoQuestion) != BoxAnswer::Yes) return;
        if (!CanPaste()) return;  // the connection ended while the box was open
    }
    paste_.Add(pasted.bytes);
    timers_.StartTimer(*this, kPasteStepMilliseconds);
}

void ClipboardEditing::StopPaste() {
    paste_.Clear();
    timers_.StopTimer(*this);
}

void ClipboardEditing::OnTimer() {
    if (paste_.Step()) timers_.StartTimer(*this, kPasteStepMilliseconds);
}

std::string PasteQuestion(Language language, int lines, std::string_view text) {
    std::string_view first = text.substr(0, text.find_first_of("\r\n"));
    const std::string_view cut = CutAtCharacterBoundary(first, kPasteQuestionLineBytes);
    std::string line(cut);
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

}  // namespace vosta
