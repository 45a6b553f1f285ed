#include "qt/GridPainter.h"

#include <algorithm>
#include <cstring>

#include "terminal/VostaDoc.h"
#include "text/CodePage932.h"

namespace vosta::qt {

GridPainter::GridPainter(GridGlyphs& glyphs, QImage& frame, int cellWidth, int cellHeight)
    : glyphs_(glyphs),
      frame_(frame),
      bits_(frame.bits()),
      stride_(frame.bytesPerLine()),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {}

void GridPainter::DrawRow(int /*index*/, const DrawnRow& row) {
    if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
    if (row.y >= frame_.height() || row.y + cellHeight_ <= 0) return;
    for (int column = 0; column < kColumns;) {
        const uint8_t b = row.cells[column];
        const int x = row.x + column * cellWidth_;
        if (IsDBCSLeadByte(b) && column + 1 < kColumns) {
            if (const QImage* tile = glyphs_.PairTile(b, row.cells[column + 1], cellWidth_, cellHeight_))
                Copy(*tile, x, row.y);
            column += 2;
        } else {
            if (const QImage* tile = glyphs_.SingleTile(b, cellWidth_, cellHeight_)) Copy(*tile, x, row.y);
            column += 1;
        }
    }
}

void GridPainter::Copy(const QImage& tile, int x, int y) {
    const int left = std::max(x, 0), right = std::min(x + tile.width(), frame_.width());
    const int top = std::max(y, 0), bottom = std::min(y + tile.height(), frame_.height());
    if (left >= right || top >= bottom) return;
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    const qsizetype tileStride = tile.bytesPerLine();
    const uchar* from = tile.constBits() + (top - y) * tileStride + (left - x) * 4;
    uchar* to = bits_ + top * stride_ + left * 4;
    for (int line = top; line < bottom; ++line, from += tileStride, to += stride_) std::memcpy(to, from, bytes);
}

}  // namespace vosta::qt
