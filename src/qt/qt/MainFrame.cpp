#include "qt/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "window/MenuTable.h"
#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {
constexpr const char* kCommandProperty = "vostaCommand";
// The frame's size when "WindowPos" gives none: 80 cells of 8 by 25 of 17, with bars and menu.
constexpr int kDefaultWidth = 680;
constexpr int kDefaultHeight = 480;

QString Caption(const std::string& caption) { return FromCodePage932(RenderMnemonicCaption(caption)); }
}  // namespace

MainFrame::MainFrame() {
    resize(kDefaultWidth, kDefaultHeight);
}

void MainFrame::ApplyPlacement(const std::optional<WindowPlacementFields>& placement) {
    if (!placement) return;
    move(placement->left, placement->top);
    resize(std::max(1, placement->right - placement->left), std::max(1, placement->bottom - placement->top));
}

void MainFrame::SetWindowText(const std::string& text) { setWindowTitle(FromCodePage932(text)); }

void MainFrame::SetMenu(int resourceId) {
    auto* bar = new QMenuBar(this);
    QMenu* popup = nullptr;
    for (const MenuEntry& entry : LoadMenu(resourceId)) {
        switch (entry.kind) {
            case MenuEntryKind::Popup:
                popup = bar->addMenu(Caption(entry.caption));
                QObject::connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateItems(popup); });
                break;
            case MenuEntryKind::Separator:
                if (popup) popup->addSeparator();
                break;
            case MenuEntryKind::Item: {
                QAction* action = popup ? popup->addAction(Caption(entry.caption)) : bar->addAction(Caption(entry.caption));
                action->setProperty(kCommandProperty, entry.commandId);
                const int command = entry.commandId;
                QObject::connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
                if (!popup && shell_) action->setEnabled(shell_->OnUpdateCommand(command));
                break;
            }
        }
    }
    setMenuBar(bar);  // the bar installed before goes with it
    installedMenu_ = resourceId;
}

void MainFrame::UpdateItems(QMenu* menu) {
    if (!shell_) return;
    for (QAction* action : menu->actions()) {
        const QVariant command = action->property(kCommandProperty);
        if (command.isValid()) action->setEnabled(shell_->OnUpdateCommand(command.toInt()));
    }
}

void MainFrame::OnCommand(int commandId) {
    if (!shell_) return;
    if (shell_->OnCommand(commandId) == FrameAction::Close) CloseConfirmed();
}

void MainFrame::CloseConfirmed() {
    exitConfirmed_ = true;
    close();
}

WindowPlacementFields MainFrame::GetWindowPlacement(bool& maximized) const {
    maximized = isMaximized();
    // The normal rectangle, its corner where the frame's border begins, as
    // move() places it.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QPoint border = geometry().topLeft() - pos();
    WindowPlacementFields fields;
    fields.showCommand = isMinimized() ? 2 : (maximized ? 3 : 1);
    fields.minimizedX = fields.minimizedY = -1;
    fields.maximizedX = fields.maximizedY = -1;
    fields.left = normal.x() - border.x();
    fields.top = normal.y() - border.y();
    fields.right = fields.left + normal.width();
    fields.bottom = fields.top + normal.height();
    return fields;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (closed_ || asking_ || !shell_) {
        // Closing already, or its question is on the screen.
        if (!closed_) event->ignore();
        return;
    }
    if (!exitConfirmed_) {
        asking_ = true;
        const bool yes = shell_->ConfirmClose();
        asking_ = false;
        if (!yes) {
            event->ignore();
            return;
        }
    }
    exitConfirmed_ = false;
    closed_ = true;
    shell_->CloseFrame();  // "WindowPos", the view's end, the document's end
    event->accept();
}

}  // namespace vosta::qt
