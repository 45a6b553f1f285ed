#include "window/LanguageMenu.h"

#include "window/MenuTable.h"

namespace vosta {

void LanguageMenu::ApplyLanguageMenu(int language) {
    messages_.currentLanguage = language;
    installedMenu_ = MenuResourceFor(language);
    frame_.SetMenu(installedMenu_);
    view_.RepaintNow();
}

bool LanguageMenu::OnIdle(bool frameworkResult) {
    if (menuPending_) {
        ApplyLanguageMenu(messages_.currentLanguage);
        menuPending_ = false;
    }
    return frameworkResult;
}

}  // namespace vosta
