#pragma once
// The view's font: made from the description at window creation and after
// each choice in the font dialog, and the character cell measured from it.
// The front end creates the platform font, measures it and runs the dialog.
// Zoom steps the character height a pixel at a time within the dialog's
// sizes and stores it as the dialog does; Actual Size goes back to the
// height the font was made with at creation or chosen in the dialog since.

#include "terminal/TerminalDocument.h"
#include "terminal/WindowServices.h"
#include "view/FontDescription.h"
#include "view/ViewRendering.h"

namespace vosta {

struct CellSize {
    int width;   // the average character width
    int height;  // the height plus the external leading
};

// Character heights in pixels, both ends in.
struct PixelRange {
    int smallest;
    int largest;
};

class FontServices {
public:
    virtual ~FontServices() = default;
    // The font dialog, started from the description and limited to fixed-pitch
    // fonts. On OK it writes the chosen font into font and returns true.
    virtual bool ChooseFont(LogFont& font) = 0;
    // Replaces the view's font with one made from the description; false when
    // none could be made (the view then draws with the default font).
    virtual bool CreateFont(const LogFont& font) = 0;
    // The text metrics of the view's current font.
    virtual CellSize MeasureCell() = 0;
    // The character height in pixels of a font made from the description:
    // a height of 0 or above as CreateFont resolves it.
    virtual int CharacterPixels(const LogFont& font) const = 0;
    // The character heights the font dialog's smallest and largest sizes
    // give on this screen.
    virtual PixelRange DialogPixels() const = 0;
};

// The character height `steps` pixels on from `pixels` (negative: smaller),
// kept within range; a height outside the range moves only towards it.
int ZoomedPixels(int pixels, int steps, PixelRange range);

class ViewFont {
public:
    ViewFont(TerminalDocument& doc, WindowServices& window, ViewRendering& rendering, FontServices& fonts)
        : doc_(doc), window_(window), rendering_(rendering), fonts_(fonts) {}

    // Window creation, after the description and the current host are read:
    // the font is made and the cell measured, whether or not it was made.
    // Its height is the actual size from now on.
    void CreateAndMeasure(const LogFont& font);

    // View > Font (command 32782). Cancel changes nothing. OK: a new font from
    // the chosen description, whose height is the actual size from now on;
    // when it cannot be made, the cell keeps its size. Otherwise the cell is
    // measured, the caret made anew and the whole view repainted with its
    // background erased.
    void OnFont(LogFont& font);

    // View > Zoom In (steps 1), Zoom Out (-1) and Ctrl+wheel (a step a
    // notch): the description's height becomes minus the zoomed character
    // height (ZoomedPixels within the dialog's sizes), and the font is made
    // as after the dialog. A step that leaves the height as it is makes no
    // font.
    void Zoom(LogFont& font, int steps);
    // View > Actual Size: the description's height back to the actual size
    // (for the run only: it is not stored), made as after the dialog.
    void ActualSize(LogFont& font);
    // Whether a step that way would change the size; whether the height is
    // the actual size.
    bool CanZoom(const LogFont& font, int steps) const;
    bool IsActualSize(const LogFont& font) const { return font.height == actualHeight_; }

    void MeasureCell();

    // Another view of the same window changed its font: this one takes the
    // same description and actual size, and is made and repainted as after
    // the dialog.
    void Follow(const ViewFont& other, const LogFont& font) {
        actualHeight_ = other.actualHeight_;
        Remake(font);
    }
    // A view made with another's font, zoomed or not: Actual Size goes back
    // to that one's actual size.
    void TakeActualSizeOf(const ViewFont& other) { actualHeight_ = other.actualHeight_; }

private:
    // The font from the description, then the cell, the caret and the repaint.
    void Remake(const LogFont& font);

    TerminalDocument& doc_;
    WindowServices& window_;
    ViewRendering& rendering_;
    FontServices& fonts_;
    int actualHeight_ = 0;  // the description's height as created or chosen
};

}  // namespace vosta
