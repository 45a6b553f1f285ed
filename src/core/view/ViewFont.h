#pragma once
// The view's font: made from the description at window creation and after
// each choice in the font dialog, and the character cell measured from it.
// The front end creates the platform font, measures it and runs the dialog.

#include "terminal/TerminalDocument.h"
#include "terminal/WindowServices.h"
#include "view/FontDescription.h"
#include "view/ViewRendering.h"

namespace vosta {

struct CellSize {
    int width;   // the average character width
    int height;  // the height plus the external leading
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
};

class ViewFont {
public:
    ViewFont(TerminalDocument& doc, WindowServices& window, ViewRendering& rendering, FontServices& fonts)
        : doc_(doc), window_(window), rendering_(rendering), fonts_(fonts) {}

    // Window creation, after the description and the current host are read:
    // the font is made and the cell measured, whether or not it was made.
    void CreateAndMeasure(const LogFont& font);

    // View > Font (command 32782). Cancel changes nothing. OK: a new font from
    // the chosen description; when it cannot be made, the cell keeps its size.
    // Otherwise the cell is measured, the caret made anew and the whole view
    // repainted with its background erased.
    void OnFont(LogFont& font);

    void MeasureCell();

private:
    TerminalDocument& doc_;
    WindowServices& window_;
    ViewRendering& rendering_;
    FontServices& fonts_;
};

}  // namespace vosta
