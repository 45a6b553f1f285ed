#pragma once
// Draws the rows of one paint: each row's 80 code page 932 cells placed by
// their index (x = column × cell width), a double-byte character as one glyph
// exactly two cells wide, black on white. The rows' glyphs are gathered and
// drawn in one glyph run per face.

#include <QGlyphRun>
#include <QList>
#include <QPointF>

#include "connection/ViewRendering.h"
#include "qt/GridGlyphs.h"

class QPainter;

namespace vosta::qt {

class GridPainter : public RowPainter {
public:
    // Rows whose top is at or below visibleHeight are not drawn.
    GridPainter(const GridGlyphs& glyphs, int cellWidth, int cellHeight, int visibleHeight);

    void DrawRow(int index, const DrawnRow& row) override;

    // Draws what the rows gathered; the background is the caller's.
    void Finish(QPainter& painter);

private:
    struct Run {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // A double-byte glyph whose advance is not two cells: drawn scaled to them.
    struct Scaled {
        int face;
        quint32 glyph;
        QPointF position;
        qreal scale;
    };

    void Add(const CellGlyph& g, qreal x, qreal baseline, int cells);

    const GridGlyphs& glyphs_;
    int cellWidth_, cellHeight_, visibleHeight_;
    Run runs_[2];
    QList<Scaled> scaled_;
};

}  // namespace vosta::qt
