/*
 * Switches messages, menu and view to one language together, either on request or, when a menu
 * change is pending, once at the next idle call.
 */
#include "app/LanguageMenu.h"

#include "app/MenuTable.h"

namespace vosta {

void LanguageMenu::ApplyLanguageMenu(int language) {
    messages_.CurrentLanguage = language;
    m_nInstalledMenu = MenuResourceFor(language);
    frame_.SetMenu(m_nInstalledMenu);
    view_.RepaintNow();
}

bool LanguageMenu::OnIdle(bool frameworkResult) {
    if (m_bMenuPending) {
        ApplyLanguageMenu(messages_.CurrentLanguage);
        m_bMenuPending = false;
    }
    return frameworkResult;
}

}  // namespace vosta
