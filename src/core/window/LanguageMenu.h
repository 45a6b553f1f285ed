#pragma once
// The main frame's menu bar: the placeholder bar it is created with, then the
// bar of the configured language at the first idle moment after start-up,
// once; the language is fixed for the run.

#include <vector>

#include "messages/MessageTable.h"
#include "terminal/WindowServices.h"
#include "window/MenuTable.h"

namespace vosta {

// The main frame's menu bar as the front end builds it.
class MainFrameMenu {
public:
    virtual ~MainFrameMenu() = default;
    // Installs the bar, releasing the bar installed before.
    virtual void SetMenu(const std::vector<MenuEntry>& bar) = 0;
};

class LanguageMenu {
public:
    LanguageMenu(MessageCatalog& messages, MainFrameMenu& frame, WindowServices& view, const CommandEnabling& enabling)
        : messages_(messages), frame_(frame), view_(view), enabling_(enabling) {}

    // The frame's creation: the placeholder bar.
    void InstallPlaceholder() { frame_.SetMenu(PlaceholderMenuBar(enabling_)); }

    // Sets currentLanguage, installs the bar of that language and repaints
    // the view at once (which also refreshes the title).
    void ApplyLanguageMenu(Language language);

    // The application's idle moment: the first one installs the menu.
    void OnIdle();

    bool MenuPending() const { return menuPending_; }

private:
    MessageCatalog& messages_;
    MainFrameMenu& frame_;
    WindowServices& view_;
    const CommandEnabling& enabling_;
    bool menuPending_ = true;
};

}  // namespace vosta
