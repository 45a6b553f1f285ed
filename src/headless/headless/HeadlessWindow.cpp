/*
 * Records what is asked of the window and message boxes, and answers boxes from a prepared queue.
 */
#include "headless/HeadlessWindow.h"

namespace vosta {

void HeadlessWindow::InvalidateView(bool eraseBackground) {
    ++repaints;
    if (eraseBackground) ++erasingRepaints;
}

void HeadlessWindow::SetScrollBar(ScrollBar bar, int maxPosition, int position) {
    Bar& b = bar == ScrollBar::Vertical ? vertical : horizontal;
    b.max = maxPosition;
    b.pos = position;
}

void HeadlessWindow::SetCaretPos(int x, int y) {
    caretX = x;
    caretY = y;
}

BoxAnswer HeadlessMessageBoxes::Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) {
    // The hook runs before the recording, so a box it opens itself comes earlier in shown.
    if (whileShown) whileShown(text);
    shown.push_back({caption, text, style, icon});
    // An Ok box takes nothing from answers.
    if (style == BoxStyle::Ok) return BoxAnswer::Ok;
    if (answers.empty()) return BoxAnswer::No;
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace vosta
