#pragma once
// How the terminal view draws the grid, without a window system: the view's
// state at window creation, the relayout every paint makes when the window
// height changed, which bytes each of the 50 drawn rows shows and where, the
// two scroll bars' codes, and the caret. The front end hands in its client
// size, draws the rows it is given and keeps the caret and the bars.

#include <cstdint>

#include "terminal/TerminalDocument.h"
#include "terminal/WindowServices.h"

namespace vosta {

inline constexpr int kScrollPageStep = 5;  // lines or columns, whatever the window size

// The caret as the window shows it: a solid block.
class CaretDisplay {
public:
    virtual ~CaretDisplay() = default;
    virtual void CreateCaret(int width, int height) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
};

// One row of a paint: 80 cells of code page 932 bytes drawn from x, their top
// at y. The background of the row's rectangle (x 0 to 80 cells) is filled
// first; the text is not clipped to it.
struct DrawnRow {
    const uint8_t* cells;
    int x;
    int y;
};

class RowPainter {
public:
    virtual ~RowPainter() = default;
    virtual void DrawRow(int index, const DrawnRow& row) = 0;
};

class ViewRendering {
public:
    ViewRendering(TerminalDocument& doc, WindowServices& window, CaretDisplay& caret)
        : doc_(doc), window_(window), caret_(caret) {}

    // The view window's creation, after its font and host: cursor (0, 0), no
    // history view, vertical bar 0 to 0, horizontal bar 0 to 79 at 0.
    void OnCreate();

    // How many rows fit (at most 50) and how many columns (not limited). A
    // cell size of 0 counts as 1 pixel, so that no size divides by zero.
    int VisibleRows(int clientHeight) const;
    int VisibleColumns(int clientWidth) const;

    // The paint: Relayout, the 50 rows through the painter, PlaceCaret.
    void Paint(int clientWidth, int clientHeight, RowPainter& painter);

    // The first steps of a paint. visibleRows follows the height; when it changed
    // to a number other than 0 the screen store is rebuilt from the history so
    // that the cursor row stands under the last completed lines, and the
    // vertical bar follows. Then the horizontal bar fits the width.
    void Relayout(int clientWidth, int clientHeight);

    // Row i (0 to 49) of a paint: a history line from the vertical position in
    // the history view, else a screen row; blank from visibleRows on.
    DrawnRow RowToDraw(int i) const;

    // The scroll messages. Vertical: any code switches to the history view;
    // horizontal: the offset follows the bar.
    void OnVScroll(int nSBCode, int nPos);
    void OnHScroll(int nSBCode, int nPos, int clientWidth);

    // The caret at the cursor cell; the horizontal offset and the history view
    // do not move it.
    void PlaceCaret();
    void OnSetFocus();
    void OnKillFocus();
    // After a font change: the caret anew for the new cell.
    void RecreateCaret();
    int CaretWidth() const { return doc_.cellWidth / 4; }
    int CaretHeight() const { return doc_.cellHeight; }

private:
    void RebuildScreenStore(int rows);
    // The bar's new position for a line, page or thumb code, with m the
    // largest position a line or page step goes to.
    int ScrolledPosition(int p, int m, int nSBCode, int nPos) const;

    TerminalDocument& doc_;
    WindowServices& window_;
    CaretDisplay& caret_;
};

}  // namespace vosta
