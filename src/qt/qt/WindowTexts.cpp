/*
 * Picks between a Japanese and an English text for the window's dialogs; a language other than
 * Japanese gets the English one. File names, folders and errors are put into numbered places, so
 * each translation may order them as it needs.
 */
#include "qt/WindowTexts.h"

#include "messages/MessageTable.h"

namespace vosta::qt {

FontDialogTexts FontDialogTextsFor(Language language) {
    if (language == Language::Japanese) {
        // The values follow the order of the fields in FontDialogTexts; an ampersand marks the
        // next letter as the label's mnemonic.
        return {QString::fromUtf8("フォント"), QString::fromUtf8("フォント名(&F):"), QString::fromUtf8("サイズ(&S):"),
                QString::fromUtf8("太字(&B)"), QString::fromUtf8("斜体(&I)")};
    }
    return {QStringLiteral("Font"), QStringLiteral("&Font:"), QStringLiteral("&Size:"), QStringLiteral("&Bold"),
            QStringLiteral("&Italic")};
}

QString HelpWindowTitle(Language language, const QString& fileName) {
    return (language == Language::Japanese ? QString::fromUtf8("VostaTCP ヘルプ - %1")
                                           : QStringLiteral("VostaTCP Help - %1"))
        .arg(fileName);
}

QString HelpFileUnreadable(Language language, const QString& fileName, const QString& folder, const QString& error) {
    // The arguments go in with one arg call, so a folder named "a%3b" keeps its "%3" instead of
    // having the error put there.
    return (language == Language::Japanese
                ? QString::fromUtf8("ヘルプ ファイル %1 をフォルダー %2 から開けません。\n%3")
                : QStringLiteral("The help file %1 cannot be opened in the folder %2:\n%3."))
        .arg(fileName, folder, error);
}

QString HelpFileInNeitherFolder(Language language, const QString& fileName, const QString& folder,
                                const QString& installedFolder, const QString& error) {
    return (language == Language::Japanese
                ? QString::fromUtf8("ヘルプ ファイル %1 をフォルダー %2 からも %3 からも開けません。\n%4")
                : QStringLiteral("The help file %1 cannot be opened in the folder %2 nor in %3:\n%4."))
        .arg(fileName, folder, installedFolder, error);
}

}  // namespace vosta::qt
