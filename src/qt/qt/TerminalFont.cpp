/*
 * Turns a stored font description into a QFont and a dialog choice back into a description, and
 * keeps the view's current font with the glyph set drawn from it. CreateFont replaces the font and
 * raises a generation number; Glyphs compares it with the number its set was built for and
 * rebuilds on a difference, so the cost falls on the first call after a change. ChooseFont edits
 * just the description passed in: the font itself changes when CreateFont receives it.
 */
#include "qt/TerminalFont.h"

#include "qt/GridGlyphs.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstring>

#include "qt/CodePage932Text.h"
#include "qt/FixedPitchFontDialog.h"
#include "text/CodePage932.h"

namespace vosta::qt {

namespace {

constexpr uint8_t kFixedPitch = 0x01;
constexpr uint8_t kFamilyMask = 0xF0;
constexpr uint8_t kFamilyRoman = 0x10;
constexpr uint8_t kFamilySwiss = 0x20;
constexpr uint8_t kFamilyModern = 0x30;
constexpr uint8_t kFamilyScript = 0x40;
constexpr uint8_t kFamilyDecorative = 0x50;

QFont::StyleHint StyleHintOf(uint8_t pitchAndFamily) {
    switch (pitchAndFamily & kFamilyMask) {
        case kFamilyRoman:
            return QFont::Serif;
        case kFamilySwiss:
            return QFont::SansSerif;
        case kFamilyModern:
            return QFont::TypeWriter;
        case kFamilyScript:
            return QFont::Cursive;
        case kFamilyDecorative:
            return QFont::Decorative;
        default:
            return QFont::AnyStyle;
    }
}

int LineHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.height() + std::max(0, metrics.leading());
}

}  // namespace

void InstallFontSubstitutes() { QFont::insertSubstitution("Fixedsys", kFixedsysStandIn); }

QFont FontFromLogFont(const LogFont& font) {
    // The bounded length keeps the read inside the field even when the name fills it without a
    // closing zero.
    QFont q(FromCodePage932(std::string_view(font.faceName, ::strnlen(font.faceName, kFaceNameSize))));
    q.setStyleHint(StyleHintOf(font.pitchAndFamily));
    q.setFixedPitch((font.pitchAndFamily & 0x03) == kFixedPitch);
    const int weight = font.weight == 0 ? 400 : std::clamp(font.weight, 1, 1000);
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    q.setKerning(false);
    if (font.height < 0) {
        q.setPixelSize(-font.height);
    } else if (font.height == 0) {
        q.setPixelSize(kDefaultPixelSize);
    } else {
        // The cell height: the largest character height whose line fits it.
        int size = std::max(1, font.height);
        // A line is usually taller than its pixel size, so the search starts at the cell height
        // and steps down. For height 20, if size 20 gives a line of 23, it tries 19, 18 and so on
        // until the line is at most 20, or stops at 1.
        q.setPixelSize(size);
        while (size > 1 && LineHeight(q) > font.height) q.setPixelSize(--size);
    }
    return q;
}

void LogFontFromFont(const QFont& chosen, LogFont& font) {
    const QFontInfo info(chosen);
    // A font set in points reports -1 as its own pixel size, so the resolved size comes from
    // QFontInfo.
    font.height = -std::max(1, info.pixelSize());
    font.weight = chosen.weight();
    font.italic = chosen.italic() ? 1 : 0;
    font.underline = chosen.underline() ? 1 : 0;
    font.strikeOut = chosen.strikeOut() ? 1 : 0;
    // The dialog offers fixed-pitch faces only (some, like IPAGothic, do not
    // say so of themselves).
    font.pitchAndFamily = kFixedPitch | kFamilyModern;
    const std::string face = ToCodePage932(chosen.family()).value_or(std::string());
    const std::string_view cut = CutAtCharacterBoundary(face, kFaceNameSize - 1);
    // Clearing the whole field leaves a closing zero after the cut name and no tail of a longer
    // earlier one.
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, cut.data(), cut.size());
}

CellSize MeasureCell(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height() + std::max(0, metrics.leading())};
}

bool QtFontServices::ChooseFont(LogFont& font) {
    FixedPitchFontDialog dialog(FontFromLogFont(font), parent_,
                                messages_ ? messages_->currentLanguage : Language::English);
    if (dialog.exec() != QDialog::Accepted) return false;
    LogFontFromFont(dialog.SelectedFont(), font);
    return true;
}

PixelRange QtFontServices::DialogPixels() const {
    const auto pixels = [this](int points) {
        QFont sized(font_);
        // Setting points on the copy drops its pixel size; at 96 dots per inch, 12 points resolve
        // to 16 pixels.
        sized.setPointSize(points);
        return std::max(1, QFontInfo(sized).pixelSize());
    };
    return {pixels(FixedPitchFontDialog::SmallestPointSize()), pixels(FixedPitchFontDialog::LargestPointSize())};
}

QtFontServices::QtFontServices() = default;
QtFontServices::~QtFontServices() = default;

bool QtFontServices::CreateFont(const LogFont& font) {
    QFont made = FontFromLogFont(font);
    // At generation 0 font_ is merely the default, so the first description is taken even if it
    // compares equal.
    if (generation_ > 0 && made == font_) return true;
    font_ = std::move(made);
    ++generation_;
    return true;  // Qt always finds a face: a missing one is substituted
}

GridGlyphs& QtFontServices::Glyphs() {
    // A rebuild destroys the old set, so a reference must not be kept across a font change.
    if (!glyphs_ || glyphsGeneration_ != generation_) {
        glyphs_ = std::make_unique<GridGlyphs>(font_);
        glyphsGeneration_ = generation_;
    }
    return *glyphs_;
}

}  // namespace vosta::qt
