#pragma once
// What the terminal core asks of the view's window. The Qt widget implements it
// in the application; tests and tools use a headless one.

namespace vosta {

enum class ScrollBar { Vertical, Horizontal };

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Repaint of the whole client area; requests are merged until the next paint.
    virtual void InvalidateView(bool eraseBackground) = 0;
    virtual void SetScrollRange(ScrollBar bar, int minPos, int maxPos, bool redraw) = 0;
    // The position is kept inside the bar's range, as the platform does.
    virtual void SetScrollPos(ScrollBar bar, int pos, bool redraw) = 0;
    virtual int GetScrollPos(ScrollBar bar) const = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void MessageBeep() = 0;
    // Paints the view at once (the view's OnPaint called directly).
    virtual void RepaintNow() = 0;
    // Called again and again while a connection attempt or a send blocks the
    // thread: the front end dispatches paint events only (no input, no socket
    // notifications) so that the window keeps being drawn.
    virtual void PumpPaintEvents() {}
};

}  // namespace vosta
