/*
 * Loads Qt's Japanese texts from Qt's own translations folder and installs them, for
 * Language::Japanese alone.
 */
#include "qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "messages/MessageTable.h"

namespace vosta::qt {

std::unique_ptr<QTranslator> InstallQtTranslations(Language language) {
    if (language != Language::Japanese) return nullptr;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        qWarning("vostatcp: Qt's Japanese texts (qtbase_ja) are not in %s; its buttons and file dialog stay English",
                 qPrintable(folder));
        return nullptr;
    }
    // The application takes no ownership, so the caller has to keep the returned object for as
    // long as the texts are wanted.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace vosta::qt
