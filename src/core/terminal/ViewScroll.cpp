/*
 * Clamps a bar's range and position before storing them, then pushes the stored values to the
 * window.
 */
#include "terminal/ViewScroll.h"

#include <algorithm>

namespace vosta {

void ViewScroll::Set(ScrollBar bar, int maxPosition, int position) {
    Bar& b = Of(bar);
    b.maxPosition = std::max(maxPosition, 0);
    b.position = std::clamp(position, 0, b.maxPosition);
    window_.SetScrollBar(bar, b.maxPosition, b.position);
}

}  // namespace vosta
