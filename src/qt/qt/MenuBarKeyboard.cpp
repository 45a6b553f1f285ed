#include "qt/MenuBarKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace vosta::qt {

namespace {

// The application's style, with the current title of a bar that has the
// keyboard drawn highlighted.
class MenuModeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem shown = *item;
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class DropDownEscape : public QObject {
public:
    explicit DropDownEscape(QMenuBar* bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return false;
        static_cast<QWidget*>(watched)->hide();  // the title's highlight goes with it
        // A drop-down opened from the keyboard (Alt+F) leaves the keyboard
        // with the bar: the bar's own Escape hands it back.
        if (bar_ && bar_->hasFocus()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar_, &escape);
        }
        return true;
    }

private:
    QPointer<QMenuBar> bar_;
};

}  // namespace

void WatchMenuBarKeyboard(QMenuBar* bar) {
    auto* style = new MenuModeStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(bar);
    bar->setStyle(style);
    auto* escape = new DropDownEscape(bar);
    for (QAction* title : bar->actions()) {
        if (title->menu()) title->menu()->installEventFilter(escape);
    }
}

}  // namespace vosta::qt
