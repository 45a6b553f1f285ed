/*
 * Builds and installs a language's menu bar; the pending flag is cleared in OnIdle alone, so an
 * earlier direct ApplyLanguageMenu does not cancel it.
 */
#include "window/LanguageMenu.h"

namespace vosta {

void LanguageMenu::ApplyLanguageMenu(Language language) {
    messages_.currentLanguage = language;
    frame_.SetMenu(LanguageMenuBar(language, enabling_));
    view_.RepaintNow();
}

void LanguageMenu::OnIdle() {
    if (!menuPending_) return;
    ApplyLanguageMenu(messages_.currentLanguage);
    menuPending_ = false;
}

}  // namespace vosta
