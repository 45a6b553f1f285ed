#pragma once
// The menu bar of the configured language replaces the placeholder bar at the
// first idle moment after start-up, once; the language is fixed for the run.

#include "messages/MessageTable.h"
#include "terminal/WindowServices.h"

namespace vosta {

// The main frame's menu bar as the front end builds it from LoadMenu.
class MainFrameMenu {
public:
    virtual ~MainFrameMenu() = default;
    // Installs the bar of the resource, releasing the bar installed before.
    virtual void SetMenu(int resourceId) = 0;
};

class LanguageMenu {
public:
    LanguageMenu(MessageCatalog& messages, MainFrameMenu& frame, WindowServices& view)
        : messages_(messages), frame_(frame), view_(view) {}

    // Sets currentLanguage, installs the bar of that language and repaints
    // the view at once (which also refreshes the title).
    void ApplyLanguageMenu(int language);

    // The application's idle processing, after the framework's own (its
    // result passed in and returned): the first pass installs the menu.
    bool OnIdle(bool frameworkResult);

    bool MenuPending() const { return menuPending_; }
    int InstalledMenu() const { return installedMenu_; }  // 0 while none is installed

private:
    MessageCatalog& messages_;
    MainFrameMenu& frame_;
    WindowServices& view_;
    bool menuPending_ = true;
    int installedMenu_ = 0;
};

}  // namespace vosta
