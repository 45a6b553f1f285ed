#pragma once
// The glyph of every byte and byte pair of the grid in one font, looked up
// once when the font is made: from the font itself, else from a face with
// Japanese glyphs, with each glyph's advance so that the painter can make a
// double-byte character exactly two cells wide.

#include <QFont>
#include <QRawFont>

#include <cstdint>
#include <vector>

namespace vosta::qt {

struct CellGlyph {
    uint8_t face = 0;  // 0: nothing drawn; 1: the font; 2: the Japanese face
    uint32_t glyph = 0;
    float advance = 0;
};

class GridGlyphs {
public:
    explicit GridGlyphs(const QFont& font);

    const CellGlyph& Single(uint8_t b) const { return singles_[b]; }
    const CellGlyph& Pair(uint8_t lead, uint8_t trail) const;

    // Faces 1 and 2.
    const QRawFont& Face(int face) const { return face == 1 ? primary_ : japanese_; }
    int Ascent() const { return ascent_; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }

private:
    QRawFont primary_;
    QRawFont japanese_;
    int ascent_ = 0;
    bool underline_ = false;
    bool strikeOut_ = false;
    CellGlyph singles_[256];
    std::vector<CellGlyph> pairs_;  // CodePage932Cells::kLeadBytes * 256
};

}  // namespace vosta::qt
