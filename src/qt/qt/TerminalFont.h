#pragma once
// The terminal font on Qt: the font description mapped onto a QFont and back,
// the cell measured from QFontMetrics, and the font services of the view
// (the font dialog limited to fixed-pitch faces).

#include <QFont>

#include <memory>

#include "messages/MessageTable.h"
#include "view/FontDescription.h"
#include "view/ViewFont.h"

class QWidget;

namespace vosta::qt {

class GridGlyphs;

// The pixel size of a description whose height is 0 (the face's default
// size): "Fixedsys" stands for IPAGothic here, which at 16 pixels has
// 8-pixel half-width cells and double-byte glyphs of exactly two cells.
inline constexpr int kDefaultPixelSize = 16;
inline constexpr const char* kFixedsysStandIn = "IPAGothic";

// Makes "Fixedsys" resolve to IPAGothic. Once per program, before any font is made.
void InstallFontSubstitutes();

// Height < 0: that many pixels of character height; > 0: the cell height
// (the largest pixel size whose line fits it); 0: kDefaultPixelSize. Weight 0
// is normal. The pitch asks for a fixed-pitch face, the family bits pick the
// style hint. The character set has no counterpart: the grid's painter takes
// Japanese glyphs from a face that has them.
QFont FontFromLogFont(const LogFont& font);

// What the font dialog chose, into the description: the height as minus the
// pixel size, weight, italic, underline, strike-out, a fixed pitch with the
// modern family (the dialog offers nothing else), and the face name in code page 932 cut to 31 bytes on a
// character boundary. The other fields keep their values.
void LogFontFromFont(const QFont& chosen, LogFont& font);

// The average character width; the height plus the external leading.
CellSize MeasureCell(const QFont& font);

// One font for every tab of the window, with one set of glyphs drawn from it.
class QtFontServices : public FontServices {
public:
    QtFontServices();
    ~QtFontServices() override;
    QtFontServices(const QtFontServices&) = delete;
    QtFontServices& operator=(const QtFontServices&) = delete;

    bool ChooseFont(LogFont& font) override;
    // The same description again (a tab made or following another) keeps
    // the font and its glyphs.
    bool CreateFont(const LogFont& font) override;
    CellSize MeasureCell() override { return qt::MeasureCell(font_); }
    int CharacterPixels(const LogFont& font) const override { return FontFromLogFont(font).pixelSize(); }
    // The dialog's sizes in pixels as a choice in it writes them: the pixel
    // size of the view's face at that many points on the screen.
    PixelRange DialogPixels() const override;

    void SetDialogParent(QWidget* parent) { parent_ = parent; }
    // Whose language the dialog speaks: the terminal's messages, read as it opens.
    void SetMessages(const MessageCatalog& messages) { messages_ = &messages; }
    const QFont& Font() const { return font_; }
    // Counts the fonts made.
    int Generation() const { return generation_; }
    // The glyphs of the current font, made anew after a new font.
    GridGlyphs& Glyphs();

private:
    QWidget* parent_ = nullptr;
    const MessageCatalog* messages_ = nullptr;
    QFont font_;
    int generation_ = 0;
    std::unique_ptr<GridGlyphs> glyphs_;
    int glyphsGeneration_ = -1;
};

}  // namespace vosta::qt
