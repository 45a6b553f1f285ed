#pragma once
// Draws the rows of one paint into the view's frame image: each of a row's
// 80 code page 932 cells placed by its index (x = column × cell width), a
// double-byte character as one glyph exactly two cells wide, black on
// white. Each cell's tile is copied; the glyphs were drawn once.

#include <QImage>

#include "connection/ViewRendering.h"
#include "qt/GridGlyphs.h"

namespace vosta::qt {

class GridPainter : public RowPainter {
public:
    // frame: filled white by the caller, in Format_RGB32.
    GridPainter(GridGlyphs& glyphs, QImage& frame, int cellWidth, int cellHeight);

    void DrawRow(int index, const DrawnRow& row) override;

private:
    void Copy(const QImage& tile, int x, int y);

    GridGlyphs& glyphs_;
    QImage& frame_;
    uchar* bits_;
    qsizetype stride_;
    int cellWidth_, cellHeight_;
};

}  // namespace vosta::qt
