#pragma once
// The drawing surface of the terminal view: it forwards paint, key, input
// method, focus and size events to the core and draws what the core's paint
// hands it: the rows of the grid, black on white, and the caret.

#include <QImage>
#include <QWidget>

#include <memory>

namespace vosta {
class WindowedTerminal;
}

namespace vosta::qt {

class GridGlyphs;
class QtFontServices;
class ViewWindow;

class TerminalCanvas : public QWidget {
public:
    TerminalCanvas(QWidget* parent, WindowedTerminal& shell, ViewWindow& window, QtFontServices& fonts);
    ~TerminalCanvas() override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    GridGlyphs& Glyphs();

    WindowedTerminal& shell_;
    ViewWindow& window_;
    QtFontServices& fonts_;
    std::unique_ptr<GridGlyphs> glyphs_;
    int glyphsGeneration_ = -1;
    QImage frame_;  // the surface as the last paint drew it
};

}  // namespace vosta::qt
