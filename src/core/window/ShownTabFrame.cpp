/*
 * Stores what a tab tells the frame and passes it on while the tab is shown; SetShown(true)
 * replays the stored values. SetMenu stores nothing, so a bar set while hidden is not replayed.
 */
#include "window/ShownTabFrame.h"

namespace vosta {

void ShownTabFrame::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (!shown_) return;
    if (statusBarShown_) frame_.ShowStatusBar(*statusBarShown_);
    frame_.SetStatusLine(line_);
    // Replayed without taking the focus, whatever focusField was when the state was stored.
    frame_.ShowFindBar(find_, false);
    if (title_) frame_.SetWindowText(*title_);
}

void ShownTabFrame::SetWindowText(const std::string& text) {
    title_ = text;
    if (shown_) frame_.SetWindowText(text);
}

void ShownTabFrame::ShowStatusBar(bool shown) {
    statusBarShown_ = shown;
    if (shown_) frame_.ShowStatusBar(shown);
}

void ShownTabFrame::SetStatusLine(const StatusLine& line) {
    line_ = line;
    if (shown_) frame_.SetStatusLine(line);
}

void ShownTabFrame::ShowFindBar(const FindBarState& state, bool focusField) {
    find_ = state;
    if (shown_) frame_.ShowFindBar(state, focusField);
}

}  // namespace vosta
