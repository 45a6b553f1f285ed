/*
 * Maps the grid's bytes and pairs to glyphs once, then rasterizes each glyph on demand into a
 * cached image. The constructor runs the decoded code page tables through the main face and the
 * Japanese face. A tile request first answers null for a blank cell, then brings the cache to the
 * asked cell size and pixel ratio, and last draws the tile if its slot is empty. All tiles share
 * one size and ratio, so a change of either discards them all.
 */
#include "qt/GridGlyphs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <cmath>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

// The glyphs of all characters, a whole table in one lookup per face.
void LookUp(const QRawFont& primary, const QRawFont& japanese, const std::vector<char16_t>& characters,
            CellGlyph* out) {
    QList<QChar> chars;
    chars.reserve(static_cast<qsizetype>(characters.size()));
    // A 0 is looked up as a space only to keep the positions in line; its entry stays blank
    // through the test below.
    for (char16_t c : characters) chars.push_back(QChar(c == 0 ? u' ' : c));
    const qsizetype n = chars.size();
    // Both lists start as zeros, and glyph 0 means that the face lacks the character, so a
    // Japanese face that is not valid simply offers nothing. Each table entry is a single UTF-16
    // unit, which keeps glyph i in line with character i.
    QList<quint32> first(n), second(n);
    int count = static_cast<int>(n);
    primary.glyphIndexesForChars(chars.constData(), static_cast<int>(n), first.data(), &count);
    // The call writes the number of glyphs into count, so it is set again before the second
    // lookup.
    count = static_cast<int>(n);
    if (japanese.isValid())
        japanese.glyphIndexesForChars(chars.constData(), static_cast<int>(n), second.data(), &count);
    // The advances are looked up when a glyph's tile is drawn: each needs its
    // glyph loaded, which for every pair of the code page takes a third of a second.
    for (qsizetype i = 0; i < n; ++i) {
        CellGlyph& g = out[i];
        // Skipped entries keep the default face 0, so out must arrive freshly made.
        if (characters[static_cast<size_t>(i)] == 0 || characters[static_cast<size_t>(i)] == u' ') continue;
        if (first[i] != 0) {
            g = {1, first[i]};
        } else if (japanese.isValid() && second[i] != 0) {
            g = {2, second[i]};
        }
    }
}

}  // namespace

GridGlyphs::GridGlyphs(const QFont& font)
    : primary_(QRawFont::fromFont(font)),
      japanese_(QRawFont::fromFont(font, QFontDatabase::Japanese)),
      ascent_(QFontMetrics(font).ascent()),
      underline_(font.underline()),
      strikeOut_(font.strikeOut()),
      pairs_(CodePage932Cells::kLeadBytes * 256) {
    const CodePage932Cells& cells = CodePage932Cells::Instance();
    std::vector<char16_t> characters(256);
    for (int b = 0; b < 256; ++b) characters[static_cast<size_t>(b)] = cells.Single(static_cast<uint8_t>(b));
    LookUp(primary_, japanese_, characters, singles_);

    characters.assign(pairs_.size(), 0);
    for (int lead = 0; lead < CodePage932Cells::kLeadBytes; ++lead) {
        // The reverse of LeadIndex: 0 to 30 give 0x81 to 0x9F, and 31 to 59 give 0xE0 to 0xFC.
        const uint8_t leadByte = static_cast<uint8_t>(lead < 31 ? 0x81 + lead : 0xE0 + lead - 31);
        for (int trail = 0; trail < 256; ++trail)
            characters[static_cast<size_t>(lead * 256 + trail)] = cells.Pair(leadByte, static_cast<uint8_t>(trail));
    }
    LookUp(primary_, japanese_, characters, pairs_.data());
}

// lead must be a byte that LeadIndex covers; the index is used unchecked.
const CellGlyph& GridGlyphs::Pair(uint8_t lead, uint8_t trail) const {
    return pairs_[static_cast<size_t>(CodePage932Cells::LeadIndex(lead) * 256 + trail)];
}

void GridGlyphs::UseTileSize(int cellWidth, int cellHeight, qreal devicePixelRatio) {
    if (cellWidth == tileWidth_ && cellHeight == tileHeight_ && devicePixelRatio == tileRatio_) return;
    tileWidth_ = cellWidth;
    tileHeight_ = cellHeight;
    tileRatio_ = devicePixelRatio;
    // Tile pointers handed out earlier end here, so a caller must be done with them before it asks
    // for another size or ratio.
    singleTiles_.clear();
    pairTiles_.clear();
    // The faces at the pixel size of the device: hinted and rasterized there.
    tilePrimary_ = primary_;
    tileJapanese_ = japanese_;
    if (devicePixelRatio != 1.0) {
        // Scaled from the face as first made, not from the last tile face, so changes of ratio do
        // not pile up: 13 pixels at 1.5 and then at 2 gives 26, not 39.
        tilePrimary_.setPixelSize(primary_.pixelSize() * devicePixelRatio);
        if (japanese_.isValid()) tileJapanese_.setPixelSize(japanese_.pixelSize() * devicePixelRatio);
    }
}

const QImage* GridGlyphs::SingleTile(uint8_t b, int cellWidth, int cellHeight, qreal devicePixelRatio) {
    // Blank cells are answered before the size is looked at, so they never disturb the cache.
    if (singles_[b].face == 0) return nullptr;
    UseTileSize(cellWidth, cellHeight, devicePixelRatio);
    if (singleTiles_.empty()) singleTiles_.resize(256);
    return Tile(singles_[b], singleTiles_[b], 1);
}

const QImage* GridGlyphs::PairTile(uint8_t lead, uint8_t trail, int cellWidth, int cellHeight, qreal devicePixelRatio) {
    const size_t index = static_cast<size_t>(CodePage932Cells::LeadIndex(lead) * 256 + trail);
    if (pairs_[index].face == 0) return nullptr;
    UseTileSize(cellWidth, cellHeight, devicePixelRatio);
    // The slots for pairs are made only when the first visible pair is asked for; each stays null
    // until its tile is drawn.
    if (pairTiles_.empty()) pairTiles_.resize(pairs_.size());
    return Tile(pairs_[index], pairTiles_[index], 2);
}

const QImage* GridGlyphs::Tile(const CellGlyph& g, std::unique_ptr<QImage>& slot, int cells) {
    if (slot) return slot.get();
    if (tileWidth_ <= 0 || tileHeight_ <= 0) return nullptr;
    // Whole device pixels; a fractional ratio rounds the tile up and the
    // painter clips it to the cells' own pixels.
    const qreal width = cells * tileWidth_ * tileRatio_;
    // The 0.001 keeps a rounding error from adding a pixel: 10.0000001 stays 10, while a true 10.5
    // (a cell of 7 at ratio 1.5) becomes 11.
    const int pixelsWide = static_cast<int>(std::ceil(width - 0.001));
    const int pixelsHigh = static_cast<int>(std::ceil(tileHeight_ * tileRatio_ - 0.001));
    auto tile = std::make_unique<QImage>(pixelsWide, pixelsHigh, QImage::Format_RGB32);
    tile->fill(Qt::white);
    QPainter painter(tile.get());  // in device pixels: the ratio is set once it is drawn
    painter.setPen(Qt::black);
    const QRawFont& face = g.face == 1 ? tilePrimary_ : tileJapanese_;
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({g.glyph});
    run.setPositions({QPointF(0, 0)});
    run.setUnderline(underline_);
    run.setStrikeOut(strikeOut_);
    const qreal ascent = ascent_ * tileRatio_;
    const qreal advance = cells == 2 ? face.advancesForGlyphIndexes(QList<quint32>{g.glyph}).value(0).x() : 0;
    // Differences up to half a device-independent pixel are left alone, as stretching would blur
    // the glyph for little gain. With cells of 8 at ratio 1 the width is 16: an advance of 15.6 is
    // drawn as it is, one of 15 is scaled by 16 / 15. The test for a positive advance also guards
    // the division.
    if (cells == 2 && advance > 0 && std::abs(advance - width) > 0.5 * tileRatio_) {
        // A double-byte glyph is exactly two cells wide, whatever its face says.
        painter.translate(0, ascent);
        // Only the width is scaled; the baseline was set by the translate before it, so the height
        // stays true.
        painter.scale(width / advance, 1.0);
        painter.drawGlyphRun(QPointF(0, 0), run);
    } else {
        painter.drawGlyphRun(QPointF(0, ascent), run);
    }
    painter.end();
    // This makes a 16x34 tile paint as 8x17 at ratio 2. Set before the drawing, it would have
    // scaled coordinates that are already in device pixels.
    tile->setDevicePixelRatio(tileRatio_);
    slot = std::move(tile);
    return slot.get();
}

}  // namespace vosta::qt
