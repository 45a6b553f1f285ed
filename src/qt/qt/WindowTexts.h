#pragma once
// The texts of the window's own dialogs, in both languages: the font
// dialog's and the help window's. The menus, boxes and the other dialogs
// take theirs from the core's tables; Qt's standard buttons and its file
// dialog from Qt's translations (QtTranslations.h).

#include <QString>

#include "messages/MessageTable.h"

namespace vosta::qt {

struct FontDialogTexts {
    QString title;
    QString face;  // the label of the list of faces
    QString size;
    QString bold;
    QString italic;
};

FontDialogTexts FontDialogTextsFor(Language language);

QString HelpWindowTitle(Language language, const QString& fileName);
// A help file that cannot be read in the working directory's folder, where it is.
QString HelpFileUnreadable(Language language, const QString& fileName, const QString& folder, const QString& error);
// A help file in neither the working directory's folder nor the installed one.
QString HelpFileInNeitherFolder(Language language, const QString& fileName, const QString& folder,
                                const QString& installedFolder, const QString& error);

}  // namespace vosta::qt
