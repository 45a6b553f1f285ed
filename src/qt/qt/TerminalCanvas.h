#pragma once
// The drawing surface of the terminal view: it forwards paint, key, input
// method, focus, size, mouse and wheel events to the core and draws what the
// core's paint hands it: the rows of the grid, black on white (the selection
// white on black), and the caret. The right button opens the core's Copy
// and Paste menu; the wheel with Ctrl held zooms.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A press of the left button, counted with the ones just before it at
    // the same place: 1, 2 (a double click), 3 (a triple click) ...
    void LeftPress(QMouseEvent* event);

    GridGlyphs& Glyphs();

    WindowedTerminal& shell_;
    ViewWindow& window_;
    QtFontServices& fonts_;
    QImage frame_;  // the surface as the last paint drew it
    QElapsedTimer sinceLeftPress_;
    QPoint leftPressAt_;
    int leftClicks_ = 0;
    int wheelEighths_ = 0;  // of a degree, turned but not yet a whole notch
    int zoomEighths_ = 0;   // the same with Ctrl held
};

}  // namespace vosta::qt
