#pragma once
// The main window's terminals, one a tab: the tab shown, which the menus,
// the shortcuts, the title and the status bar act on; Com > Connect in New
// Tab and Close Tab; F6, Shift+F6, Ctrl+Page Down and Ctrl+Page Up to the
// next tab and the one before; the settings that are the window's (the
// font and its zoom, the history's size, the status bar), which every tab
// follows; and the exit question, which asks about all of them. Each tab
// is a whole terminal of its own, made by the front end through the
// composition root. With one tab the window is what a single terminal's
// window is: every command goes to that terminal.

#include <optional>
#include <span>
#include <vector>

#include "os/Pause.h"
#include "window/WindowedTerminal.h"

namespace vosta {

// The front end's tabs.
class TabPages {
public:
    virtual ~TabPages() = default;
    // A new whole terminal with its view window, in a page after the
    // others; its view is not yet started. Nothing is shown yet.
    virtual WindowedTerminal& AddPage() = 0;
    // The page and its terminal go; never the page shown.
    virtual void RemovePage(int index) = 0;
    virtual void ShowPage(int index) = 0;
    virtual void SetPageLabel(int index, const std::string& label) = 0;
};

class TabbedWindow : private TabLabelDisplay {
public:
    // first: the terminal of the window's start, already made and started.
    // pause: the plain wait of the exit's probe.
    TabbedWindow(WindowedTerminal& first, TabPages& pages, Pause& pause);

    int Count() const { return static_cast<int>(tabs_.size()); }
    int ShownIndex() const { return shown_; }
    WindowedTerminal& Shown() const { return *tabs_[shown_]; }
    WindowedTerminal& Tab(int index) const { return *tabs_[index]; }

    // The frame's commands, shortcuts and update handlers.
    FrameAction OnCommand(CommandId command);
    bool OnUpdateCommand(CommandId command) const;
    bool OnUpdateCheck(CommandId command) const;
    bool TranslateAccelerator(const KeyChord& keys);
    void OnIdle() { Shown().OnIdle(); }

    // The operator chose a tab on the bar.
    void Show(int index);
    // The tab's own close button: asks as Com > Close Tab does.
    void CloseTab(int index);
    // A new tab after the others, shown, connecting to the host (on the
    // shown tab's port unless one is given): what Com > Connect in New Tab
    // does after its dialog.
    WindowedTerminal& OpenTab(const HostEntry& host, std::optional<int> port = std::nullopt);

    // File > Exit and the window's close: one question for every tab.
    bool ConfirmClose();
    // Every tab's automatic tries end and every connection ends; the shown
    // tab writes the window's and its own settings as a single terminal does.
    void CloseFrame();

private:
    void OnTabLabelChanged(const TabLabel& label) override;
    void OnConnectInNewTab();
    void Step(int steps);
    // After a command of the shown tab that changed a setting of the
    // window, the others take it too.
    void FollowShown(CommandId command);

    std::vector<WindowedTerminal*> tabs_;
    int shown_ = 0;
    TabPages& pages_;
    Pause& pause_;
};

}  // namespace vosta
