/*
 * Turns rows of code page 932 bytes into pixels by fetching a ready-drawn tile for each character
 * and writing it straight into the target's memory. DrawRow splits a row into characters and picks
 * their colours; Copy moves a tile unchanged, and CopyRecoloured alters its pixels on the way or
 * fills the cells when there is no tile. Both measure from the same origin and cut at the same
 * clip rectangle, which lies within the image.
 */
#include "qt/GridPainter.h"

#include <algorithm>
#include <cstring>

#include "terminal/TerminalDocument.h"
#include "text/CodePage932.h"

namespace vosta::qt {

// Keeps a raw pointer to the target's pixels, so the image must outlive the painter and not be
// reallocated meanwhile. The origin is that of the uncut surface: one starting at x = -5 still has
// column 0 at -5, and only the drawing is clipped.
GridPainter::GridPainter(GridGlyphs& glyphs, QImage& target, const QRect& surface, int cellWidth, int cellHeight)
    : glyphs_(glyphs),
      bits_(target.bits()),
      stride_(target.bytesPerLine()),
      origin_(surface.topLeft()),
      clip_(surface.intersected(target.rect())),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      ratio_(target.devicePixelRatio()) {}

void GridPainter::DrawRow(int /*index*/, const DrawnRow& row) {
    if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
    // QRect's bottom() is the last row inside, while a row's end is one past it, hence > in one
    // test and <= in the other.
    if (origin_.y() + Device(row.y) > clip_.bottom() || origin_.y() + Device(row.y + cellHeight_) <= clip_.top())
        return;
    for (int column = 0; column < kColumns;) {
        const uint8_t b = row.cells[column];
        const int x = row.x + column * cellWidth_;
        // A lead byte in the last column has no partner to read, so it is drawn as a single cell.
        const bool pair = IsDBCSLeadByte(b) && column + 1 < kColumns;
        const int cells = pair ? 2 : 1;
        const QImage* tile = pair ? glyphs_.PairTile(b, row.cells[column + 1], cellWidth_, cellHeight_, ratio_)
                                  : glyphs_.SingleTile(b, cellWidth_, cellHeight_, ratio_);
        // The lead cell alone decides a pair's colours, and the selection, a half-open range, wins
        // over a found mark.
        if (column >= row.selected.from && column < row.selected.to) {
            CopyRecoloured(tile, x, row.y, cells, kInverted);
        } else if (row.found[column] == FoundMark::Current) {
            CopyRecoloured(tile, x, row.y, cells, kCurrentMatch);
        } else if (row.found[column] == FoundMark::Match) {
            CopyRecoloured(tile, x, row.y, cells, kMatch);
        } else if (tile) {
            Copy(*tile, x, row.y, cells);
        }
        column += pair ? 2 : 1;
    }
}

void GridPainter::Copy(const QImage& tile, int x, int y, int cells) {
    // The cells' own device pixels: at a fractional ratio a tile may be a
    // pixel larger than its cells.
    const int cellsRight = origin_.x() + Device(x + cells * cellWidth_);
    // Both edges are rounded from layout coordinates, before x and y are overwritten, so that
    // neighbouring cells meet: at ratio 1.25, cells 9 wide start at 0, 11, 23 and 34.
    const int cellsBottom = origin_.y() + Device(y + cellHeight_);
    x = origin_.x() + Device(x);
    y = origin_.y() + Device(y);
    const int left = std::max(x, clip_.left());
    const int right = std::min({x + tile.width(), cellsRight, clip_.right() + 1});
    const int top = std::max(y, clip_.top());
    const int bottom = std::min({y + tile.height(), cellsBottom, clip_.bottom() + 1});
    // Besides skipping hidden cells, this keeps a negative width from becoming a huge size_t
    // below.
    if (left >= right || top >= bottom) return;
    // Tiles are RGB32: 0xFFRRGGBB, the same bytes as opaque premultiplied ARGB32.
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    const qsizetype tileStride = tile.bytesPerLine();
    // Where the clip cuts the tile's left or top, reading starts as far inside the tile.
    const uchar* from = tile.constBits() + (top - y) * tileStride + (left - x) * 4;
    uchar* to = bits_ + top * stride_ + left * 4;
    for (int line = top; line < bottom; ++line, from += tileStride, to += stride_) std::memcpy(to, from, bytes);
}

void GridPainter::CopyRecoloured(const QImage* tile, int x, int y, int cells, const Recolouring& colours) {
    // In the cells' own device pixels, as Copy: the tile recoloured, or the
    // background where the cells show nothing.
    const int cellsRight = origin_.x() + Device(x + cells * cellWidth_);
    const int cellsBottom = origin_.y() + Device(y + cellHeight_);
    x = origin_.x() + Device(x);
    y = origin_.y() + Device(y);
    const int width = tile ? tile->width() : cellsRight - x;
    const int height = tile ? tile->height() : cellsBottom - y;
    const int left = std::max(x, clip_.left());
    const int right = std::min({x + width, cellsRight, clip_.right() + 1});
    const int top = std::max(y, clip_.top());
    const int bottom = std::min({y + height, cellsBottom, clip_.bottom() + 1});
    if (left >= right || top >= bottom) return;
    for (int line = top; line < bottom; ++line) {
        auto* to = reinterpret_cast<uint32_t*>(bits_ + line * stride_) + left;
        if (!tile) {
            std::fill(to, to + (right - left), colours.background);
            continue;
        }
        const auto* from = reinterpret_cast<const uint32_t*>(tile->constScanLine(line - y)) + (left - x);
        // For kMatch, white 0xFFFFFFFF becomes 0xFFFFFF00 and black 0xFF000000 stays; kInverted's
        // flip swaps the two.
        for (int i = 0; i < right - left; ++i) to[i] = (from[i] & colours.keep) ^ colours.flip;  // opaque
    }
}

}  // namespace vosta::qt
