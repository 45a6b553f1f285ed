#pragma once
// The terminal view's window on Qt: the services the core asks of it (scroll
// bars, caret, repaint requests, beep, paint-only waits) and the widget that
// shows them: the drawing surface with a vertical and a horizontal
// QScrollBar. The object exists before its widget, since the terminal is
// built before the frame and the view's window; nothing sets the bars or
// the caret before the widget is made. The bars show the range and position
// the core sets; the operator's actions on them go to the core, which sets
// the position they lead to.
//
// Repaint requests coalesce: the core asks for one per stored byte, which
// only sets a flag; the first request after a paint calls update() once, at
// most once per frame of the screen (a one-shot timer holds it back when the
// last paint is less than a frame ago, so a stream does not paint for every
// burst). Nothing runs while nothing is pending. For a short while after a
// typed key, paints are not held back to the frame: the controller's echo of
// the key shows as soon as it is stored, while bulk output keeps its pacing.

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "terminal/WindowServices.h"
#include "view/ViewRendering.h"

namespace vosta {
class WindowedTerminal;
}

namespace vosta::qt {

class QtFontServices;
class TabHold;
class TerminalCanvas;

// Which scroll action a QScrollBar action is (QAbstractSlider::SliderAction).
ScrollAction ScrollActionOf(int sliderAction);

class ViewWindow : public WindowServices, public CaretDisplay {
public:
    ViewWindow() = default;
    ~ViewWindow() override;
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // The view's widget inside parent (the frame's central widget).
    QWidget* CreateWidget(QWidget* parent, WindowedTerminal& shell, QtFontServices& fonts);
    TerminalCanvas* Canvas() const;
    QScrollBar* Bar(ScrollBar bar) const { return bar == ScrollBar::Vertical ? vertical_ : horizontal_; }

    // WindowServices
    // Every paint fills the whole surface, so an erasing request is the same.
    // The core asks once per stored byte: while a paint is pending this is
    // the flag's test alone.
    void InvalidateView(bool /*eraseBackground*/) override {
        if (!repaintPending_) RequestUpdate();
    }
    void SetScrollBar(ScrollBar bar, int maxPosition, int position) override;
    void SetCaretPos(int x, int y) override;
    void MessageBeep() override;
    void RepaintNow() override;
    // Paints, then lets the other tabs be served (TabHold) when there are any.
    void PumpPaintEvents() override;
    void SetHold(TabHold* hold) { hold_ = hold; }

    // CaretDisplay
    void CreateCaret(int width, int height) override;
    void ShowCaret() override;
    void HideCaret() override;

    // A key went to the terminal: paints asked for within kEchoWindowMs are
    // not held back to the frame, a paint held back already included.
    void KeyTyped();
    static constexpr int kEchoWindowMs = 50;

    // The canvas's paint: the flag is cleared as it begins.
    void BeginPaint();
    void EndPaint() { painting_ = false; }
    bool RepaintPending() const { return repaintPending_; }
    long long UpdateCalls() const { return updateCalls_; }
    long long Beeps() const { return beeps_; }

    struct Caret {
        int x = 0, y = 0, width = 0, height = 0;
        bool shown = false;
    };
    const Caret& CaretState() const { return caret_; }

private:
    void RequestUpdate();
    void ApplyBarVisibility();

    QPointer<QWidget> widget_;
    QPointer<TerminalCanvas> canvas_;
    QPointer<QScrollBar> vertical_;
    QPointer<QScrollBar> horizontal_;
    Caret caret_;
    bool repaintPending_ = false;
    bool painting_ = false;
    bool visibilityQueued_ = false;
    long long updateCalls_ = 0;
    long long beeps_ = 0;
    QPointer<QTimer> frameTimer_;  // one-shot: the next frame's update()
    QElapsedTimer sinceLastPaint_;
    QElapsedTimer sinceKey_;
    int frameMs_ = 16;
    TabHold* hold_ = nullptr;
};

}  // namespace vosta::qt
