#include "qt/GridGlyphs.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

// The glyphs of all characters, a whole table in one lookup per face.
void LookUp(const QRawFont& primary, const QRawFont& japanese, const std::vector<char16_t>& characters,
            CellGlyph* out) {
    QList<QChar> chars;
    chars.reserve(static_cast<qsizetype>(characters.size()));
    for (char16_t c : characters) chars.push_back(QChar(c == 0 ? u' ' : c));
    const qsizetype n = chars.size();
    QList<quint32> first(n), second(n);
    int count = static_cast<int>(n);
    primary.glyphIndexesForChars(chars.constData(), static_cast<int>(n), first.data(), &count);
    count = static_cast<int>(n);
    if (japanese.isValid()) japanese.glyphIndexesForChars(chars.constData(), static_cast<int>(n), second.data(), &count);
    const QList<QPointF> firstAdvances = primary.advancesForGlyphIndexes(first);
    const QList<QPointF> secondAdvances = japanese.isValid() ? japanese.advancesForGlyphIndexes(second) : QList<QPointF>();
    for (qsizetype i = 0; i < n; ++i) {
        CellGlyph& g = out[i];
        if (characters[static_cast<size_t>(i)] == 0 || characters[static_cast<size_t>(i)] == u' ') continue;
        if (first[i] != 0) {
            g = {1, first[i], static_cast<float>(firstAdvances[i].x())};
        } else if (japanese.isValid() && second[i] != 0) {
            g = {2, second[i], static_cast<float>(secondAdvances[i].x())};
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
        const uint8_t leadByte = static_cast<uint8_t>(lead < 31 ? 0x81 + lead : 0xE0 + lead - 31);
        for (int trail = 0; trail < 256; ++trail)
            characters[static_cast<size_t>(lead * 256 + trail)] = cells.Pair(leadByte, static_cast<uint8_t>(trail));
    }
    LookUp(primary_, japanese_, characters, pairs_.data());
}

const CellGlyph& GridGlyphs::Pair(uint8_t lead, uint8_t trail) const {
    return pairs_[static_cast<size_t>(CodePage932Cells::LeadIndex(lead) * 256 + trail)];
}

}  // namespace vosta::qt
