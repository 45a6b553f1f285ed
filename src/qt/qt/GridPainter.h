#pragma once
// Draws the rows of one paint into an image of 32-bit pixels: each of a
// row's 80 code page 932 cells placed by its index (x = column × cell
// width), a double-byte character as one glyph exactly two cells wide, black
// on white, the selected cells white on black, the found texts black on
// yellow and the current one black on orange. Each cell's tile is copied;
// the glyphs were drawn once. The rows and cells are laid out in
// device-independent pixels, as the core sees them, and drawn at the
// target's device pixel ratio.

#include <QImage>
#include <QRect>

#include <cmath>

#include "qt/GridGlyphs.h"
#include "view/ViewRendering.h"

namespace vosta::qt {

class GridPainter : public RowPainter {
public:
    // target: RGB32 or premultiplied ARGB32, already filled white where the
    // surface is. surface: where the view's client area lies in target, in
    // the target's own (device) pixels (its top left is the rows' origin);
    // nothing is drawn outside it.
    GridPainter(GridGlyphs& glyphs, QImage& target, const QRect& surface, int cellWidth, int cellHeight);

    void DrawRow(int index, const DrawnRow& row) override;

    // Whether an image can be drawn on.
    static bool Takes(const QImage& image) {
        return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    }

private:
    // A black on white tile in other colours: each pixel (pixel & keep) ^
    // flip; a cell without a tile is filled with the background.
    struct Recolouring {
        uint32_t keep, flip, background;
    };
    static constexpr Recolouring kInverted{0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u};  // white on black
    static constexpr Recolouring kMatch{0xFFFFFF00u, 0, 0xFFFFFF00u};               // black on yellow
    static constexpr Recolouring kCurrentMatch{0xFFFF9900u, 0, 0xFFFF9900u};        // black on orange

    void Copy(const QImage& tile, int x, int y, int cells);
    // A character of `cells` cells in other colours, or where it shows nothing.
    void CopyRecoloured(const QImage* tile, int x, int y, int cells, const Recolouring& colours);
    // A device-independent coordinate in the target's pixels, from the origin.
    int Device(int coordinate) const {
        return ratio_ == 1.0 ? coordinate : static_cast<int>(std::lround(coordinate * ratio_));
    }

    GridGlyphs& glyphs_;
    uchar* bits_;
    qsizetype stride_;
    QPoint origin_;
    QRect clip_;
    int cellWidth_, cellHeight_;
    qreal ratio_;
};

}  // namespace vosta::qt
