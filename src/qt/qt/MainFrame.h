#pragma once
// The main frame: the window with the menu bar, the find bar and the status
// bar around the terminal view. It takes its placement from "WindowPos", builds its
// menu bars from the entries the core gives it (and keeps each item's
// command beside it), shows the title and the status bar's texts, and on
// close asks the core first.

#include <QMainWindow>

#include <functional>
#include <optional>
#include <vector>

#include "qt/FramePlacement.h"
#include "settings/WindowPosSettings.h"
#include "window/TabbedWindow.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace vosta::qt {

class ElidedLabel;
class FindBarWidget;

class MainFrame : public QMainWindow, public FrameWindow {
public:
    MainFrame();

    // Set once the window's first terminal exists, before the frame is shown:
    // the menus, the close and the find bar act on the tab shown.
    void SetWindow(TabbedWindow* window) { window_ = window; }
    // The find bar of the tab shown.
    void SetFindBar(FindBar* find);

    // The placement read before the window is made: the normal rectangle,
    // the whole window with its frame; none leaves the system's default.
    void ApplyPlacement(const std::optional<WindowPlacementFields>& placement);

    // FrameWindow
    void SetWindowText(const std::string& text) override;
    void SetMenu(const std::vector<MenuEntry>& entries) override;
    WindowPlacementFields GetWindowPlacement(bool& maximized) const override;
    void ShowStatusBar(bool shown) override;
    void SetStatusLine(const StatusLine& line) override;
    // Under the view, over the status bar; when it hides with the typing in
    // it, the typing goes back to the view.
    void ShowFindBar(const FindBarState& state, bool focusField) override;
    FindBarWidget* Finder() const { return findBar_; }  // the find bar itself

    // The status bar's fields: the connection (which gives way to the
    // others when the bar is narrow), the transfer, a load's share, a
    // paste's lines, the log.
    ElidedLabel* ConnectionField() const { return connection_; }
    QLabel* TransferField() const { return transfer_; }
    QProgressBar* ShareField() const { return share_; }
    QLabel* PasteField() const { return paste_; }
    QLabel* LoggingField() const { return logging_; }

    // The menu bar's item of the command; null when the bar has none.
    QAction* ItemOf(CommandId command) const;

    // While this holds (a tab waits for its controller), a close is tried
    // again a little later instead of now.
    void SetCloseWaits(std::function<bool()> waiting) { closeWaits_ = std::move(waiting); }

    // File > Exit after its question: the frame closes without asking again.
    void CloseConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // An item of the menu bar as SetMenu made it: its drop-down (null for
    // one on the bar itself), its action, and the command it runs.
    struct CommandItem {
        const QMenu* popup;
        QAction* action;
        CommandId command;
    };

    void OnCommand(CommandId command);
    void UpdateItems(const QMenu* menu);

    TabbedWindow* window_ = nullptr;
    std::vector<CommandItem> items_;  // the bar's items, in its order
    FramePlacement placement_;
    ElidedLabel* connection_ = nullptr;
    QLabel* transfer_ = nullptr;
    QProgressBar* share_ = nullptr;
    QLabel* paste_ = nullptr;
    QLabel* logging_ = nullptr;
    FindBarWidget* findBar_ = nullptr;
    std::function<bool()> closeWaits_;
    bool exitConfirmed_ = false;
    bool asking_ = false;
    bool closed_ = false;
};

}  // namespace vosta::qt
