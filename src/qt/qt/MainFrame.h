#pragma once
// The main frame: the window with the menu bar around the terminal view. It
// takes its placement from "WindowPos", builds its menu bars from the
// core's menu table, shows the title, and on close asks the core first.

#include <QMainWindow>

#include <optional>

#include "settings/WindowPosSettings.h"
#include "window/WindowedTerminal.h"

class QMenu;

namespace vosta::qt {

class MainFrame : public QMainWindow, public FrameWindow {
public:
    MainFrame();

    // Set once the windowed terminal exists, before the frame is shown.
    void SetTerminal(WindowedTerminal* shell) { shell_ = shell; }

    // The placement read before the window is made: the normal rectangle's
    // corner and size; none leaves the system's default.
    void ApplyPlacement(const std::optional<WindowPlacementFields>& placement);

    // FrameWindow
    void SetWindowText(const std::string& text) override;
    void SetMenu(int resourceId) override;
    WindowPlacementFields GetWindowPlacement(bool& maximized) const override;

    // File > Exit after its question: the frame closes without asking again.
    void CloseConfirmed();

    int InstalledMenu() const { return installedMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCommand(int commandId);
    void UpdateItems(QMenu* menu);

    WindowedTerminal* shell_ = nullptr;
    int installedMenu_ = 0;
    bool exitConfirmed_ = false;
    bool asking_ = false;
    bool closed_ = false;
};

}  // namespace vosta::qt
