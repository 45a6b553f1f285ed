#include "qt/ViewWindow.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>

#include "qt/TabHold.h"
#include "qt/TerminalCanvas.h"
#include "window/WindowedTerminal.h"

namespace vosta::qt {

ScrollAction ScrollActionOf(int sliderAction) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollAction::LineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollAction::LineForward;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollAction::PageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollAction::PageForward;
        case QAbstractSlider::SliderToMinimum:
            return ScrollAction::ToStart;
        case QAbstractSlider::SliderToMaximum:
            return ScrollAction::ToEnd;
        case QAbstractSlider::SliderMove:
            return ScrollAction::ThumbDragged;
        default:
            return ScrollAction::Finished;
    }
}

ViewWindow::~ViewWindow() = default;

QWidget* ViewWindow::CreateWidget(QWidget* parent, WindowedTerminal& shell, QtFontServices& fonts) {
    auto* widget = new QWidget(parent);
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* canvas = new TerminalCanvas(widget, shell, *this, fonts);
    auto* vertical = new QScrollBar(Qt::Vertical, widget);
    auto* horizontal = new QScrollBar(Qt::Horizontal, widget);
    layout->addWidget(canvas, 0, 0);
    layout->addWidget(vertical, 0, 1);
    layout->addWidget(horizontal, 1, 0);
    widget->setFocusProxy(canvas);  // the frame gives the typing back to the view
    for (QScrollBar* bar : {vertical, horizontal}) {
        bar->setFocusPolicy(Qt::NoFocus);  // the keys stay with the terminal
        bar->setSingleStep(1);
        bar->setPageStep(kScrollPageStep);
        bar->setRange(0, 0);
        bar->hide();
    }
    // The core decides where a scroll action goes: the bar's own step is
    // replaced by the position the core sets while the action is delivered.
    QObject::connect(vertical, &QAbstractSlider::actionTriggered, canvas, [&shell, vertical](int action) {
        shell.OnVScroll(ScrollActionOf(action), vertical->sliderPosition());
    });
    QObject::connect(vertical, &QAbstractSlider::sliderReleased, canvas, [&shell, vertical] {
        shell.OnVScroll(ScrollAction::ThumbReleased, vertical->sliderPosition());
        shell.OnVScroll(ScrollAction::Finished, 0);
    });
    QObject::connect(horizontal, &QAbstractSlider::actionTriggered, canvas, [&shell, horizontal, canvas](int action) {
        shell.OnHScroll(ScrollActionOf(action), horizontal->sliderPosition(), canvas->width());
    });
    QObject::connect(horizontal, &QAbstractSlider::sliderReleased, canvas, [&shell, horizontal, canvas] {
        shell.OnHScroll(ScrollAction::ThumbReleased, horizontal->sliderPosition(), canvas->width());
        shell.OnHScroll(ScrollAction::Finished, 0, canvas->width());
    });
    auto* frameTimer = new QTimer(canvas);
    frameTimer->setSingleShot(true);
    QObject::connect(frameTimer, &QTimer::timeout, canvas, [this, canvas] {
        ++updateCalls_;
        canvas->update();
    });
    const qreal refresh = canvas->screen() ? canvas->screen()->refreshRate() : 60.0;
    frameMs_ = refresh >= 20.0 ? std::max(1, static_cast<int>(1000.0 / refresh)) : 16;
    frameTimer_ = frameTimer;
    widget_ = widget;
    canvas_ = canvas;
    vertical_ = vertical;
    horizontal_ = horizontal;
    return widget;
}

TerminalCanvas* ViewWindow::Canvas() const { return canvas_.data(); }

void ViewWindow::RequestUpdate() {
    if (repaintPending_ || !canvas_) return;
    repaintPending_ = true;
    const qint64 since = sinceLastPaint_.isValid() ? sinceLastPaint_.elapsed() : frameMs_;
    const bool afterKey = sinceKey_.isValid() && sinceKey_.elapsed() < kEchoWindowMs;
    if (since >= frameMs_ || !frameTimer_ || afterKey) {
        ++updateCalls_;
        canvas_->update();
    } else {
        frameTimer_->start(static_cast<int>(frameMs_ - since));
    }
}

void ViewWindow::KeyTyped() {
    sinceKey_.start();
    // A paint waiting for the frame stays due, but the next request (the
    // echo, most likely) no longer joins it: it asks at once.
    if (repaintPending_ && frameTimer_ && frameTimer_->isActive()) repaintPending_ = false;
}

void ViewWindow::BeginPaint() {
    repaintPending_ = false;
    painting_ = true;
    if (frameTimer_) frameTimer_->stop();  // this paint is the one it waited for
    sinceLastPaint_.start();
}

void ViewWindow::SetScrollBar(ScrollBar bar, int maxPosition, int position) {
    QScrollBar* b = Bar(bar);
    if (!b) return;
    b->setRange(0, maxPosition);
    b->setValue(position);
    // A range of one position has no bar. Showing or hiding it changes the
    // view's size, which is done after the paint that may be running.
    if (b->isVisibleTo(widget_) != (maxPosition > 0) && !visibilityQueued_) {
        visibilityQueued_ = true;
        QMetaObject::invokeMethod(
            b, [this] { ApplyBarVisibility(); }, Qt::QueuedConnection);
    }
}

void ViewWindow::ApplyBarVisibility() {
    visibilityQueued_ = false;
    for (QScrollBar* b : {vertical_.data(), horizontal_.data()}) {
        if (b) b->setVisible(b->maximum() > b->minimum());
    }
}

void ViewWindow::SetCaretPos(int x, int y) {
    if (caret_.x == x && caret_.y == y) return;
    caret_.x = x;
    caret_.y = y;
    if (!painting_ && caret_.shown) RequestUpdate();
}

void ViewWindow::CreateCaret(int width, int height) {
    caret_.width = width;
    caret_.height = height;
    caret_.shown = false;  // a new caret is hidden until shown
}

void ViewWindow::ShowCaret() {
    caret_.shown = true;
    if (!painting_) RequestUpdate();
}

void ViewWindow::HideCaret() {
    caret_.shown = false;
    if (!painting_) RequestUpdate();
}

void ViewWindow::MessageBeep() {
    ++beeps_;
    QApplication::beep();
}

void ViewWindow::RepaintNow() {
    if (canvas_ && canvas_->isVisible()) canvas_->repaint();
}

void ViewWindow::PumpPaintEvents() {
    // The view when it waits for a paint, then the window's other pending
    // updates; no input is taken here. With other tabs, their notifications
    // and timers are served too, this tab's held back.
    if (repaintPending_) RepaintNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (hold_) hold_->ServeOthers();
}

}  // namespace vosta::qt
