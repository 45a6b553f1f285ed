#pragma once
// Help > Contents: a small window that shows a help file from the working
// directory, or, when that has none, the installed one (share/vostatcp/ of
// the build's install prefix); its code page 932 text converted, from its
// first line; a file that cannot be read is reported in the window itself.
// One window, shown beside the terminal and reused by the next Help > Contents;
// Escape closes it. Its title and its report speak the terminal's language.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "messages/MessageTable.h"
#include "window/Help.h"

class QKeyEvent;
class QPlainTextEdit;

namespace vosta::qt {

// The folder where `cmake --install` and the package put the help files.
QString InstalledHelpFolder();

class HelpWindow : public QWidget {
public:
    HelpWindow(QWidget* parent, const QString& installedFolder);
    // Reads the file by its bare name, from the working directory or else
    // from the installed folder, and shows it, or says it is missing, in
    // language.
    void ShowFile(const char* fileName, Language language = Language::English);
    QString Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* text_;
    QString installedFolder_;
};

class QtHelpViewer : public HelpViewer {
public:
    void ShowContents(const char* fileName) override;
    void SetParent(QWidget* parent) { parent_ = parent; }
    // Whose language the window speaks: the terminal's messages, read at each Help > Contents.
    void SetMessages(const MessageCatalog& messages) { messages_ = &messages; }
    // Another folder of installed help files, before the first Help > Contents (tests).
    void SetInstalledFolder(const QString& folder) { installedFolder_ = folder; }
    HelpWindow* Window() const { return window_.data(); }

private:
    QPointer<QWidget> parent_;
    QPointer<HelpWindow> window_;
    const MessageCatalog* messages_ = nullptr;
    QString installedFolder_ = InstalledHelpFolder();
};

}  // namespace vosta::qt
