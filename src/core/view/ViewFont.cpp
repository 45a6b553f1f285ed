#include "view/ViewFont.h"

namespace vosta {

void ViewFont::CreateAndMeasure(const LogFont& font) {
    fonts_.CreateFont(font);
    MeasureCell();  // with the default font when none was made
}

void ViewFont::OnFont(LogFont& font) {
    if (!fonts_.ChooseFont(font)) return;
    if (!fonts_.CreateFont(font)) return;
    MeasureCell();
    rendering_.RecreateCaret();
    window_.InvalidateView(true);
}

void ViewFont::MeasureCell() {
    const CellSize cell = fonts_.MeasureCell();
    doc_.cellWidth = cell.width;
    doc_.cellHeight = cell.height;
}

}  // namespace vosta
