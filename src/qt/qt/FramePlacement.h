#pragma once
// The main frame's rectangle as "WindowPos" keeps it: the whole window, the
// window manager's frame included. The frame is known only once the shown
// window has been framed, so the size asked for before is corrected then. A
// maximized window's frame is not its normal one (its border goes), so the
// normal state's frame is kept for the rectangle written at exit.

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace vosta::qt {

// The whole window moved, and made smaller where it must, so that it lies on
// the screen's available area; a rectangle that lies on it stays as it is.
QRect FitOnScreen(const QRect& outer, const QRect& available);

class FramePlacement {
public:
    // Before the window shows: the frame's corner at outer's, and outer's
    // size until the frame is known.
    void Place(QWidget& window, const QRect& outer);
    // The window moved or changed its size: in its normal state, its frame
    // is taken, and the first time the frame is known the size is corrected
    // to the one asked for.
    void Update(QWidget& window);
    // The whole window in its normal state, also while it is maximized or
    // minimized.
    QRect NormalRect(const QWidget& window) const;

private:
    std::optional<QRect> asked_;  // placed, but not yet with the frame known
    QMargins normalFrame_;
};

}  // namespace vosta::qt
