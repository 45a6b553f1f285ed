#pragma once
// The glyph of every byte and byte pair of the grid in one font, looked up
// once when the font is made: from the font itself, else from a face with
// Japanese glyphs. Each glyph is drawn once, the first time a cell shows it,
// into a tile of its cells (two for a double-byte character, stretched to
// them when its advance is not exactly two cells), black on white; a paint
// then only copies tiles. The tiles are drawn in device pixels: at a device
// pixel ratio of 2 a tile of an 8x17 cell is 16x34 pixels, its glyph drawn
// at twice the size, not enlarged.

#include <QFont>
#include <QImage>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <vector>

namespace vosta::qt {

struct CellGlyph {
    uint8_t face = 0;  // 0: nothing drawn; 1: the font; 2: the Japanese face
    uint32_t glyph = 0;
};

class GridGlyphs {
public:
    explicit GridGlyphs(const QFont& font);

    const CellGlyph& Single(uint8_t b) const { return singles_[b]; }
    const CellGlyph& Pair(uint8_t lead, uint8_t trail) const;

    // The tile of a single byte or a pair for cells of this size (in
    // device-independent pixels) at this device pixel ratio; null when the
    // cell shows nothing (a space, a control byte, an unassigned pair).
    const QImage* SingleTile(uint8_t b, int cellWidth, int cellHeight, qreal devicePixelRatio = 1.0);
    const QImage* PairTile(uint8_t lead, uint8_t trail, int cellWidth, int cellHeight, qreal devicePixelRatio = 1.0);

    const QRawFont& Face(int face) const { return face == 1 ? primary_ : japanese_; }

private:
    const QImage* Tile(const CellGlyph& g, std::unique_ptr<QImage>& slot, int cells);
    void UseTileSize(int cellWidth, int cellHeight, qreal devicePixelRatio);

    QRawFont primary_;
    QRawFont japanese_;
    int ascent_ = 0;
    bool underline_ = false;
    bool strikeOut_ = false;
    CellGlyph singles_[256];
    std::vector<CellGlyph> pairs_;  // CodePage932Cells::kLeadBytes * 256
    // The tiles, made at first use for one cell size and device pixel ratio,
    // with the faces at the size of that ratio.
    int tileWidth_ = 0, tileHeight_ = 0;
    qreal tileRatio_ = 1.0;
    QRawFont tilePrimary_;
    QRawFont tileJapanese_;
    std::vector<std::unique_ptr<QImage>> singleTiles_;
    std::vector<std::unique_ptr<QImage>> pairTiles_;
};

}  // namespace vosta::qt
