#pragma once
// A window without a display, for tools and tests: it keeps what it was told
// last of the scroll bars and the caret, counts the repaint requests, and
// records message boxes.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "messages/MessageBox.h"
#include "terminal/WindowServices.h"

namespace vosta {

class HeadlessWindow : public WindowServices {
public:
    // A bar as shown: its range is 0 to max.
    struct Bar {
        int max = 0, pos = 0;
    };

    void InvalidateView(bool eraseBackground) override;
    void SetScrollBar(ScrollBar bar, int maxPosition, int position) override;
    void SetCaretPos(int x, int y) override;
    void MessageBeep() override { ++beeps; }
    void RepaintNow() override { ++directPaints; }

    const Bar& BarOf(ScrollBar bar) const { return bar == ScrollBar::Vertical ? vertical : horizontal; }

    Bar vertical;
    Bar horizontal;
    int caretX = 0, caretY = 0;
    long long repaints = 0;
    long long erasingRepaints = 0;
    int beeps = 0;
    int directPaints = 0;
};

class HeadlessMessageBoxes : public MessageBoxDisplay {
public:
    struct Box {
        std::string caption;
        std::string text;
        BoxStyle style;
        BoxIcon icon;
    };

    BoxAnswer Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) override;

    // Answers for Yes/No boxes, taken in order; No once they run out.
    std::deque<BoxAnswer> answers;
    std::vector<Box> shown;
    // Runs while a box is shown, as the platform's modal loop runs other
    // handlers (it gets the box's text).
    std::function<void(const std::string& text)> whileShown;
};

}  // namespace vosta
