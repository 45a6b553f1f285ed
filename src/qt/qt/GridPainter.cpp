#include "qt/GridPainter.h"

#include <QPainter>

#include <cmath>

#include "terminal/VostaDoc.h"
#include "text/CodePage932.h"

namespace vosta::qt {

GridPainter::GridPainter(const GridGlyphs& glyphs, int cellWidth, int cellHeight, int visibleHeight)
    : glyphs_(glyphs), cellWidth_(cellWidth), cellHeight_(cellHeight), visibleHeight_(visibleHeight) {
    for (Run& run : runs_) {
        run.glyphs.reserve(kColumns * 50);
        run.positions.reserve(kColumns * 50);
    }
}

void GridPainter::DrawRow(int /*index*/, const DrawnRow& row) {
    if (row.y >= visibleHeight_ || row.y + cellHeight_ <= 0) return;
    const qreal baseline = row.y + glyphs_.Ascent();
    for (int column = 0; column < kColumns;) {
        const uint8_t b = row.cells[column];
        const qreal x = row.x + column * cellWidth_;
        if (IsDBCSLeadByte(b) && column + 1 < kColumns) {
            Add(glyphs_.Pair(b, row.cells[column + 1]), x, baseline, 2);
            column += 2;
        } else {
            Add(glyphs_.Single(b), x, baseline, 1);
            column += 1;
        }
    }
}

void GridPainter::Add(const CellGlyph& g, qreal x, qreal baseline, int cells) {
    if (g.face == 0) return;
    const qreal width = cells * cellWidth_;
    if (cells == 2 && g.advance > 0 && std::abs(g.advance - width) > 0.5) {
        scaled_.push_back({g.face, g.glyph, QPointF(x, baseline), width / g.advance});
        return;
    }
    Run& run = runs_[g.face - 1];
    run.glyphs.push_back(g.glyph);
    run.positions.push_back(QPointF(x, baseline));
}

void GridPainter::Finish(QPainter& painter) {
    painter.setPen(Qt::black);
    for (int face = 1; face <= 2; ++face) {
        Run& run = runs_[face - 1];
        if (run.glyphs.isEmpty()) continue;
        QGlyphRun glyphRun;
        glyphRun.setRawFont(glyphs_.Face(face));
        glyphRun.setGlyphIndexes(run.glyphs);
        glyphRun.setPositions(run.positions);
        glyphRun.setUnderline(glyphs_.Underline());
        glyphRun.setStrikeOut(glyphs_.StrikeOut());
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    for (const Scaled& s : scaled_) {
        QGlyphRun glyphRun;
        glyphRun.setRawFont(glyphs_.Face(s.face));
        glyphRun.setGlyphIndexes({s.glyph});
        glyphRun.setPositions({QPointF(0, 0)});
        painter.save();
        painter.translate(s.position);
        painter.scale(s.scale, 1.0);
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
        painter.restore();
    }
}

}  // namespace vosta::qt
