/*
 * Converts between a window's outer rectangle, frame included, and the inner size that Qt's resize
 * takes. Place applies the asked rectangle as if there were no frame and remembers it; Update
 * measures the frame in the normal state and corrects the size once. NormalRect later adds the
 * remembered margins back when the window is not in its normal state.
 */
#include "qt/FramePlacement.h"

#include <QWidget>

#include <algorithm>

namespace vosta::qt {

namespace {

bool Normal(const QWidget& window) {
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

QRect FitOnScreen(const QRect& outer, const QRect& available) {
    if (available.isEmpty() || available.contains(outer)) return outer;
    const QSize size = outer.size().boundedTo(available.size());
    // QRect's right() is left + width - 1, hence the + 1. On an area 1920 wide from 0, a window
    // 800 wide at 1500 moves to 1120. Bounding the size first keeps the upper limit from falling
    // below the lower.
    const int left = std::clamp(outer.left(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(outer.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

void FramePlacement::Place(QWidget& window, const QRect& outer) {
    asked_ = outer;
    window.move(outer.topLeft());  // a window's position is its frame's
    window.resize(std::max(1, outer.width()), std::max(1, outer.height()));
}

void FramePlacement::Update(QWidget& window) {
    // While the window goes to or from maximized, its frame is the other state's.
    if (!Normal(window)) return;
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    normalFrame_ = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    // Margins of zero mean no frame yet, so the request waits for a later call.
    if (!asked_ || normalFrame_.isNull()) return;
    const QRect asked = *asked_;
    // Cleared before the resize, which can itself bring another Update; the correction is made
    // once.
    asked_.reset();
    // With side borders of 4 each, an asked width of 800 leaves 792 inside.
    window.resize(std::max(1, asked.width() - normalFrame_.left() - normalFrame_.right()),
                  std::max(1, asked.height() - normalFrame_.top() - normalFrame_.bottom()));
    if (outer.topLeft() != asked.topLeft()) window.move(asked.topLeft());
}

QRect FramePlacement::NormalRect(const QWidget& window) const {
    if (Normal(window)) return window.frameGeometry();
    // normalGeometry leaves the frame out, so the kept margins are added below.
    const QRect inner = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    return inner.marginsAdded(normalFrame_);
}

}  // namespace vosta::qt
