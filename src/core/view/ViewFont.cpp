/*
 * Creation makes and measures the font without a repaint; later changes go through Remake, which
 * replaces the font, measures the cell into the document and has the caret and view redrawn from
 * it. The caller's description is edited in place, and a zoom leaves actualHeight_ alone so that
 * ActualSize can return to it.
 */
#include "view/ViewFont.h"

#include <algorithm>

namespace vosta {

int ZoomedPixels(int pixels, int steps, PixelRange range) {
    // Widened so that the sum cannot overflow before the range is applied.
    const long long target = static_cast<long long>(pixels) + steps;
    // The outer max stops a step up from shrinking a height already above the range: with a
    // largest of 48, 60 stays 60.
    if (steps > 0) return std::max(pixels, static_cast<int>(std::min<long long>(target, range.largest)));
    if (steps < 0) return std::min(pixels, static_cast<int>(std::max<long long>(target, range.smallest)));
    return pixels;
}

void ViewFont::CreateAndMeasure(const LogFont& font) {
    actualHeight_ = font.height;
    fonts_.CreateFont(font);
    MeasureCell();  // with the default font when none was made
}

void ViewFont::OnFont(LogFont& font) {
    if (!fonts_.ChooseFont(font)) return;
    actualHeight_ = font.height;
    Remake(font);
}

void ViewFont::Zoom(LogFont& font, int steps) {
    const int pixels = fonts_.CharacterPixels(font);
    const int zoomed = ZoomedPixels(pixels, steps, fonts_.DialogPixels());
    if (zoomed == pixels) return;
    font.height = -zoomed;  // a character height, as the dialog stores it
    Remake(font);
}

void ViewFont::ActualSize(LogFont& font) {
    if (IsActualSize(font)) return;
    font.height = actualHeight_;
    Remake(font);
}

bool ViewFont::CanZoom(const LogFont& font, int steps) const {
    const int pixels = fonts_.CharacterPixels(font);
    return ZoomedPixels(pixels, steps, fonts_.DialogPixels()) != pixels;
}

void ViewFont::Remake(const LogFont& font) {
    if (!fonts_.CreateFont(font)) return;
    // Must come before the caret, whose size and place are computed from the cell.
    MeasureCell();
    rendering_.RecreateCaret();
    window_.InvalidateView(true);
}

void ViewFont::MeasureCell() {
    const CellSize cell = fonts_.MeasureCell();
    doc_.cellWidth = cell.width;
    doc_.cellHeight = cell.height;
}

}  // namespace vosta
