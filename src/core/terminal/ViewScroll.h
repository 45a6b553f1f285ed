#pragma once
// The view's scroll state, the one place it is kept: each bar's range and
// position (the vertical one is the first history line the history view
// shows, the horizontal one the first column drawn) and whether the history
// view is shown. The line feed moves the vertical bar with the history and
// every output pass returns to the live screen; the rendering reads the state
// for each drawn row and changes it on the scroll messages. Every change is
// pushed to the window, which only shows it.

#include "terminal/WindowServices.h"

namespace vosta {

class ViewScroll {
public:
    explicit ViewScroll(WindowServices& window) : window_(window) {}
    ViewScroll(const ViewScroll&) = delete;
    ViewScroll& operator=(const ViewScroll&) = delete;

    // A range of 0 to maxPosition (0 when below) with the position inside it.
    void Set(ScrollBar bar, int maxPosition, int position);
    // A new range; the position is kept inside it.
    void SetRange(ScrollBar bar, int maxPosition) { Set(bar, maxPosition, Position(bar)); }
    // A new position, kept inside the range.
    void MoveTo(ScrollBar bar, int position) { Set(bar, MaxPosition(bar), position); }

    int Position(ScrollBar bar) const { return Of(bar).position; }
    int MaxPosition(ScrollBar bar) const { return Of(bar).maxPosition; }
    int TopHistoryLine() const { return vertical_.position; }
    int ColumnOffset() const { return horizontal_.position; }

    // Shown from a vertical scroll message until the next output pass.
    bool HistoryShown() const { return historyShown_; }
    void SetHistoryShown(bool shown) { historyShown_ = shown; }

private:
    struct Bar {
        int maxPosition = 0;
        int position = 0;
    };
    Bar& Of(ScrollBar bar) { return bar == ScrollBar::Vertical ? vertical_ : horizontal_; }
    const Bar& Of(ScrollBar bar) const { return bar == ScrollBar::Vertical ? vertical_ : horizontal_; }

    WindowServices& window_;
    Bar vertical_;
    Bar horizontal_;
    bool historyShown_ = false;
};

}  // namespace vosta
