#pragma once
// Qt's own texts in the terminal's language. With Japanese (Language=0) the
// standard buttons of the boxes and dialogs (Yes, No, OK, Cancel, Save), the
// file dialog's labels and the other texts that Qt draws itself come from
// Qt's Japanese translations, "qtbase_ja" in Qt's translations folder
// (Debian's qt6-translations-l10n). English needs none.

#include <QTranslator>

#include <memory>

#include "messages/MessageTable.h"

namespace vosta::qt {

// Installs the translations of language into the application. Null when the
// language needs none, or when the file is missing (Qt's texts then stay
// English, and a warning says so). The translations leave the application
// with the object.
std::unique_ptr<QTranslator> InstallQtTranslations(Language language);

}  // namespace vosta::qt
