#include "headless/HeadlessWindow.h"

#include <algorithm>

namespace vosta {

void HeadlessWindow::InvalidateView(bool eraseBackground) {
    ++repaints;
    if (eraseBackground) ++erasingRepaints;
}

void HeadlessWindow::SetScrollRange(ScrollBar bar, int minPos, int maxPos, bool) {
    Bar& b = BarOf(bar);
    b.min = minPos;
    b.max = maxPos;
    b.pos = std::clamp(b.pos, b.min, std::max(b.min, b.max));
    if (bar == ScrollBar::Vertical) verticalSet = true;
}

void HeadlessWindow::SetScrollPos(ScrollBar bar, int pos, bool) {
    Bar& b = BarOf(bar);
    b.pos = std::clamp(pos, b.min, std::max(b.min, b.max));
    if (bar == ScrollBar::Vertical) verticalSet = true;
}

int HeadlessWindow::GetScrollPos(ScrollBar bar) const { return BarOf(bar).pos; }

void HeadlessWindow::SetCaretPos(int x, int y) {
    caretX = x;
    caretY = y;
}

BoxAnswer HeadlessMessageBoxes::Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) {
    if (whileShown) whileShown(text);
    shown.push_back({caption, text, style, icon});
    if (style == BoxStyle::Ok) return BoxAnswer::Ok;
    if (answers.empty()) return BoxAnswer::No;
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace vosta
