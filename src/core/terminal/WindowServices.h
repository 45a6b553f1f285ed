#pragma once
// What the terminal core tells the view's window. The window shows what it is
// told and is never asked for state. The Qt widget implements it in the
// application; tests and tools use a headless one.

namespace vosta {

enum class ScrollBar { Vertical, Horizontal };

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Repaint of the whole client area; requests are merged until the next paint.
    virtual void InvalidateView(bool eraseBackground) = 0;
    // The bar's range, 0 to maxPosition, and its position inside it (the core
    // keeps both, see ViewScroll). A range of one position shows no bar.
    virtual void SetScrollBar(ScrollBar bar, int maxPosition, int position) = 0;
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
