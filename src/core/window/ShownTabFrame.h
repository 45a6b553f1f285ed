#pragma once
// The main frame as one tab's terminal sees it: what the tab's title, menu,
// status bar and find bar tell the frame goes on to it only while the tab
// is the one shown, and the last of each is kept, so that a tab brought to
// the front shows its own at once. With a single tab it is always shown and
// only forwards.

#include <optional>
#include <string>
#include <vector>

#include "settings/WindowPosSettings.h"
#include "window/FindBar.h"
#include "window/LanguageMenu.h"
#include "window/StatusBar.h"
#include "window/WindowTitle.h"

namespace vosta {

// The main frame as the core uses it.
class FrameWindow : public MainWindowText, public MainFrameMenu, public StatusBarDisplay, public FindBarDisplay {
public:
    // The frame's placement now, for "WindowPos", and whether it is maximized.
    virtual WindowPlacementFields GetWindowPlacement(bool& maximized) const = 0;
};

class ShownTabFrame : public FrameWindow {
public:
    explicit ShownTabFrame(FrameWindow& frame) : frame_(frame) {}

    bool Shown() const { return shown_; }
    // Hidden: nothing more reaches the frame. Shown: the frame gets the
    // tab's title, status line and find bar as last told.
    void SetShown(bool shown);

    void SetWindowText(const std::string& text) override;
    void SetMenu(const std::vector<MenuEntry>& bar) override {
        if (shown_) frame_.SetMenu(bar);
    }
    void ShowStatusBar(bool shown) override;
    void SetStatusLine(const StatusLine& line) override;
    void ShowFindBar(const FindBarState& state, bool focusField) override;
    WindowPlacementFields GetWindowPlacement(bool& maximized) const override {
        return frame_.GetWindowPlacement(maximized);
    }

    const StatusLine& Line() const { return line_; }

private:
    FrameWindow& frame_;
    bool shown_ = true;
    std::optional<std::string> title_;
    std::optional<bool> statusBarShown_;
    StatusLine line_;
    FindBarState find_;
};

}  // namespace vosta
