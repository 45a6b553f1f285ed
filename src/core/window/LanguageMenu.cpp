#include "window/LanguageMenu.h"

#include "window/MenuTable.h"

namespace vosta {

void LanguageMenu::ApplyLanguageMenu(int language) {
    messages_.currentLanguage = language;
    installedMenu_ = MenuResourceFor(language);
    frame_.SetMenu(installedMenu_);
    view_.RepaintNow();
}

void LanguageMenu::OnIdle() {
    if (!menuPending_) return;
    ApplyLanguageMenu(messages_.currentLanguage);
    menuPending_ = false;
}

}  // namespace vosta
