#include "qt/TerminalCanvas.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

#include <unordered_map>

#include "qt/CodePage932Text.h"
#include "qt/GridGlyphs.h"
#include "qt/GridPainter.h"
#include "qt/KeyMapping.h"
#include "qt/TerminalFont.h"
#include "qt/ViewWindow.h"
#include "window/WindowedTerminal.h"

namespace vosta::qt {

TerminalCanvas::TerminalCanvas(QWidget* parent, WindowedTerminal& shell, ViewWindow& window, QtFontServices& fonts)
    : QWidget(parent), shell_(shell), window_(window), fonts_(fonts) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint fills the whole surface
    setAttribute(Qt::WA_InputMethodEnabled);
    setAutoFillBackground(false);
}

TerminalCanvas::~TerminalCanvas() = default;

GridGlyphs& TerminalCanvas::Glyphs() { return fonts_.Glyphs(); }

bool TerminalCanvas::event(QEvent* event) {
    // Tab and Shift+Tab are keys of the terminal, not a move of the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TerminalCanvas::paintEvent(QPaintEvent*) {
    window_.BeginPaint();
    GridGlyphs& glyphs = Glyphs();
    const TerminalDocument& doc = shell_.Terminal().doc;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);  // the whole surface is drawn anew
    // The rows go straight into the window's backing store when it is an
    // image of 32-bit pixels that the painter only moves into and scales by
    // its device pixel ratio, as on X11 and offscreen; otherwise into an
    // image of their own at the same ratio, shown at once. Either way the
    // glyphs are drawn in device pixels, sharp at any scale factor.
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    QImage* store = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform toStore = painter.deviceTransform();
    const qreal ratio = store ? store->devicePixelRatio() : painter.device()->devicePixelRatio();
    const QSize deviceSize(qRound(width() * ratio), qRound(height() * ratio));
    if (store && GridPainter::Takes(*store) && toStore.type() <= QTransform::TxScale &&
        qFuzzyCompare(toStore.m11(), ratio) && qFuzzyCompare(toStore.m22(), ratio)) {
        const QRect surface(QPoint(qRound(toStore.dx()), qRound(toStore.dy())), deviceSize);
        GridPainter rows(glyphs, *store, surface, doc.cellWidth, doc.cellHeight);
        shell_.OnPaint(width(), height(), rows);
    } else {
        if (frame_.size() != deviceSize || frame_.devicePixelRatio() != ratio) {
            frame_ = QImage(deviceSize, QImage::Format_RGB32);
            frame_.setDevicePixelRatio(ratio);
        }
        frame_.fill(Qt::white);
        GridPainter rows(glyphs, frame_, frame_.rect(), doc.cellWidth, doc.cellHeight);
        shell_.OnPaint(width(), height(), rows);
        painter.drawImage(QPointF(0, 0), frame_);
    }
    const ViewWindow::Caret& caret = window_.CaretState();
    if (caret.shown && hasFocus() && caret.width > 0 && caret.height > 0) {
        // A solid caret inverts what it covers.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(caret.x, caret.y, caret.width, caret.height), Qt::black);
    }
    window_.EndPaint();
}

void TerminalCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();  // the next paint lays the rows out for the new size
}

void TerminalCanvas::keyPressEvent(QKeyEvent* event) {
    const KeyPress press = MapKeyPress(event->key(), event->modifiers(), event->text());
    if (!press.forView) {
        event->ignore();  // to the menu bar
        return;
    }
    window_.KeyTyped();
    if (press.virtualKey != VirtualKey::None) shell_.OnKeyDown(press.virtualKey);
    if (press.unrepresentable) shell_.OnUnrepresentableChar();
    for (char b : press.bytes) shell_.OnChar(static_cast<uint8_t>(b));
}

void TerminalCanvas::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        window_.KeyTyped();
        int skipped = 0;
        const std::string bytes = CommittedBytes(event->commitString(), skipped);
        for (int i = 0; i < skipped; ++i) shell_.OnUnrepresentableChar();
        for (char b : bytes) shell_.OnChar(static_cast<uint8_t>(b));  // lead byte, then trail byte
    }
    event->accept();
}

QVariant TerminalCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
    const ViewWindow::Caret& caret = window_.CaretState();
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return QRect(caret.x, caret.y, std::max(1, caret.width), caret.height);
        case Qt::ImFont:
            return fonts_.Font();
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void TerminalCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    shell_.OnSetFocus();
}

void TerminalCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // An open menu leaves the focus where it is, as far as the caret goes.
    if (event->reason() != Qt::PopupFocusReason) shell_.OnKillFocus();
}

void TerminalCanvas::LeftPress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool again = leftClicks_ > 0 && sinceLeftPress_.isValid() &&
                       sinceLeftPress_.elapsed() <= QApplication::doubleClickInterval() &&
                       (at - leftPressAt_).manhattanLength() <= QApplication::startDragDistance();
    leftClicks_ = again ? leftClicks_ + 1 : 1;
    leftPressAt_ = at;
    sinceLeftPress_.start();
    shell_.OnLeftButtonDown(at.x(), at.y(), leftClicks_);
}

void TerminalCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        LeftPress(event);
    } else {
        QWidget::mousePressEvent(event);
    }
}

void TerminalCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's second press of a double click: counted like any other.
    if (event->button() == Qt::LeftButton) {
        LeftPress(event);
    } else {
        QWidget::mouseDoubleClickEvent(event);
    }
}

void TerminalCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    shell_.OnLeftButtonDrag(at.x(), at.y());
}

void TerminalCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        shell_.OnLeftButtonUp();
    } else if (event->button() == Qt::MiddleButton) {
        shell_.OnMiddleButtonUp();
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

void TerminalCanvas::wheelEvent(QWheelEvent* event) {
    // A notch is 15 degrees, 120 eighths; a fine wheel adds up to notches,
    // with Ctrl held apart from without.
    constexpr int kNotch = 120;
    const bool zoom = event->modifiers().testFlag(Qt::ControlModifier);
    int& eighths = zoom ? zoomEighths_ : wheelEighths_;
    eighths += event->angleDelta().y();
    const int notches = eighths / kNotch;
    eighths -= notches * kNotch;
    if (notches == 0) {
        // nothing yet
    } else if (zoom) {
        shell_.OnZoomWheel(notches);
    } else {
        shell_.OnWheel(notches);
    }
    event->accept();
}

void TerminalCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    std::unordered_map<const QAction*, CommandId> commands;  // each item's command, as the menu is built
    for (const MenuEntry& entry : shell_.ContextMenu()) {
        QAction* action = menu.addAction(FromCodePage932(entry.caption));
        action->setEnabled(entry.enabled);
        commands.emplace(action, entry.command);
    }
    const auto chosen = commands.find(menu.exec(event->globalPos()));
    if (chosen != commands.end()) shell_.OnCommand(chosen->second);
}

}  // namespace vosta::qt
