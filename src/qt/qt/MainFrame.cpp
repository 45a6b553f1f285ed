/*
 * Connects Qt's window events with the core behind window_. A menu choice goes from its QAction
 * through OnCommand to window_, and an answer of FrameAction::Close returns through CloseConfirmed
 * to closeEvent. closeEvent steers by exitConfirmed_, asking_ and closed_, so that one question is
 * open at a time and CloseFrame is entered once. Moves and resizes feed placement_, from which
 * GetWindowPlacement later takes the normal rectangle. Until SetWindow has given a window,
 * commands and item updates do nothing and a close is ignored.
 */
#include "qt/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "qt/CodePage932Text.h"
#include "qt/ElidedLabel.h"
#include "qt/FindBarWidget.h"
#include "qt/MenuBarKeyboard.h"

namespace vosta::qt {

namespace {
// The frame's size when "WindowPos" gives none: 80 cells of 8 by 25 of 17, with bars and menu.
constexpr int kDefaultWidth = 680;
constexpr int kDefaultHeight = 480;
constexpr int kCloseRetryMs = 100;
}  // namespace

MainFrame::MainFrame() {
    resize(kDefaultWidth, kDefaultHeight);
    // Under the view, outside it: the grid's rows come from the view's own height.
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    const auto field = [bar] {
        auto* label = new QLabel(bar);
        // Plain text keeps a "<" in a field from being read as markup.
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    connection_ = new ElidedLabel(bar);
    transfer_ = field();
    paste_ = field();
    logging_ = field();
    share_ = new QProgressBar(bar);
    share_->setRange(0, 100);
    share_->setTextVisible(false);
    share_->setFixedWidth(80);
    // No taller than a line of text, so that showing the share does not make the status bar grow.
    share_->setMaximumHeight(bar->fontMetrics().height());
    share_->hide();
    // The stretch of 1 gives this field the width the others leave over.
    bar->addWidget(connection_, 1);
    bar->addWidget(transfer_);
    bar->addWidget(share_);
    bar->addWidget(paste_);
    bar->addPermanentWidget(logging_);
    findBar_ = new FindBarWidget(this);
    addToolBar(Qt::BottomToolBarArea, findBar_);
    findBar_->hide();
}

void MainFrame::SetFindBar(FindBar* find) { findBar_->SetFindBar(find); }

void MainFrame::ShowFindBar(const FindBarState& state, bool focusField) {
    // Read before Show: hiding the bar takes the focus out of it, and the test would then fail.
    const bool typingInBar = findBar_->isAncestorOf(QApplication::focusWidget());
    findBar_->Show(state, focusField);
    if (!state.shown && typingInBar && centralWidget()) centralWidget()->setFocus(Qt::OtherFocusReason);
}

void MainFrame::ShowStatusBar(bool shown) { statusBar()->setVisible(shown); }

void MainFrame::SetStatusLine(const StatusLine& line) {
    connection_->setText(FromCodePage932(line.connection));
    transfer_->setText(FromCodePage932(line.transfer));
    transfer_->setVisible(!line.transfer.empty());
    paste_->setText(FromCodePage932(line.paste));
    paste_->setVisible(!line.paste.empty());
    logging_->setText(FromCodePage932(line.logging));
    // A negative percent means there is no share to show; the bar is hidden and keeps its last
    // value.
    share_->setVisible(line.percent >= 0);
    if (line.percent >= 0) share_->setValue(line.percent);
}

void MainFrame::ApplyPlacement(const std::optional<WindowPlacementFields>& placement) {
    if (!placement) return;
    const QRect outer(QPoint(placement->left, placement->top),
                      QSize(placement->right - placement->left, placement->bottom - placement->top));
    // On the screen the window opens on (the one under its centre, else the
    // primary one), a placement larger than the screen or beyond its edge is
    // brought onto it.
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    placement_.Place(*this, screen ? FitOnScreen(outer, screen->availableGeometry()) : outer);
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placement_.Update(*this);
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placement_.Update(*this);
}

void MainFrame::SetWindowText(const std::string& text) { setWindowTitle(FromCodePage932(text)); }

// The entries are a flat list: a Popup opens a drop-down, and the items and separators after it go
// there until the next Popup. Popup, Item, Separator, Item makes one drop-down with two items and
// a line between them. An item before the first Popup lands on the bar itself, and a separator
// there is dropped.
void MainFrame::SetMenu(const std::vector<MenuEntry>& entries) {
    auto* bar = new QMenuBar(this);
    std::vector<CommandItem> items;
    QMenu* popup = nullptr;
    for (const MenuEntry& entry : entries) {
        const QString caption = FromCodePage932(entry.caption);
        switch (entry.kind) {
            case MenuEntryKind::Popup:
                popup = bar->addMenu(caption);
                QObject::connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateItems(popup); });
                break;
            case MenuEntryKind::Separator:
                if (popup) popup->addSeparator();
                break;
            case MenuEntryKind::Item:
            case MenuEntryKind::CheckItem: {
                QAction* action = popup ? popup->addAction(caption) : bar->addAction(caption);
                items.push_back({popup, action, entry.command});
                action->setEnabled(entry.enabled);
                if (entry.kind == MenuEntryKind::CheckItem) {
                    action->setCheckable(true);
                    action->setChecked(entry.checked);
                }
                // Copied, since entry refers into the caller's list and the connection outlives
                // it.
                const CommandId command = entry.command;
                QObject::connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
                break;
            }
        }
    }
    // Must follow the loop, as it filters only the drop-downs the bar has at the time of the call.
    WatchMenuBarKeyboard(bar);
    // Replaced together with the bar: the old items_ point to actions that go when the old bar
    // does.
    items_ = std::move(items);
    setMenuBar(bar);  // the bar installed before goes with it
}

// Searches in the bar's order, so a command that appears twice yields its first item.
QAction* MainFrame::ItemOf(CommandId command) const {
    for (const CommandItem& item : items_) {
        if (item.command == command) return item.action;
    }
    return nullptr;
}

void MainFrame::UpdateItems(const QMenu* menu) {
    // A drop-down's items follow their update handlers each time it opens.
    if (!window_) return;
    for (const CommandItem& item : items_) {
        // Items on the bar itself have a null popup and match no drop-down; they keep the state
        // SetMenu gave them.
        if (item.popup != menu) continue;
        item.action->setEnabled(window_->OnUpdateCommand(item.command));
        // Qt toggles a checkable action by itself when it is chosen; this puts the core's own
        // state back.
        if (item.action->isCheckable()) item.action->setChecked(window_->OnUpdateCheck(item.command));
    }
}

void MainFrame::OnCommand(CommandId command) {
    if (!window_) return;
    if (window_->OnCommand(command) == FrameAction::Close) CloseConfirmed();
}

void MainFrame::CloseConfirmed() {
    // Stays set if closeEvent puts the close off for a waiting tab, so the later try does not ask
    // either.
    exitConfirmed_ = true;
    close();
}

WindowPlacementFields MainFrame::GetWindowPlacement(bool& maximized) const {
    maximized = isMaximized();
    const QRect normal = placement_.NormalRect(*this);  // the whole window, as it was before it was maximized
    WindowPlacementFields fields;
    // Minimized is tested first: a window both minimized and maximized gives 2, while the
    // maximized argument is still true.
    fields.showCommand = isMinimized() ? 2 : (maximized ? 3 : 1);
    fields.minimizedX = fields.minimizedY = -1;
    fields.maximizedX = fields.maximizedY = -1;
    fields.left = normal.x();
    fields.top = normal.y();
    // QRect::right() is one less than x + width, so the edge is worked out here: x 100 and width
    // 680 give 780, and ApplyPlacement gets 680 back from 780 - 100.
    fields.right = fields.left + normal.width();
    fields.bottom = fields.top + normal.height();
    return fields;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!closed_ && closeWaits_ && closeWaits_()) {
        // Asked from inside a tab's wait: the question and the exit would
        // enter that tab's exchange. Once the wait is over the close comes.
        event->ignore();
        // The new try passes through closeEvent again, so it repeats every kCloseRetryMs while the
        // wait lasts. With this as context, the call is dropped if the frame is destroyed first.
        QTimer::singleShot(kCloseRetryMs, this, [this] { close(); });
        return;
    }
    // With closed_ set the event stays accepted, as Qt delivers it, and CloseFrame is not run
    // again.
    if (closed_ || asking_ || !window_) {
        // Closing already, or its question is on the screen.
        if (!closed_) event->ignore();
        return;
    }
    if (!exitConfirmed_) {
        // The question may run an event loop of its own, in which another close can arrive; the
        // flag turns that one away.
        asking_ = true;
        const bool yes = window_->ConfirmClose();
        asking_ = false;
        if (!yes) {
            event->ignore();
            return;
        }
    }
    exitConfirmed_ = false;
    // Set before CloseFrame, so that a close arriving during the call does not enter it a second
    // time.
    closed_ = true;
    window_->CloseFrame();  // "WindowPos", the views' end, the document's end
    event->accept();
}

}  // namespace vosta::qt
