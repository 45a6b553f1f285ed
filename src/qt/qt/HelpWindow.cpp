/*
 * Shows a help file in a plain read-only text window that is built on first use and then reused.
 * QtHelpViewer owns no copy of the text: each ShowContents has the window read the file again, in
 * the language current at that moment, and then brings it to the front. Failures end up as text in
 * the same window, so the caller gets no result.
 */
#include "qt/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qt/CodePage932Text.h"
#include "qt/WindowTexts.h"

// The build names the folder (cmake/Install.cmake), from its install prefix.
#ifndef VOSTA_INSTALLED_HELP_DIR
#error "VOSTA_INSTALLED_HELP_DIR names the folder of the installed help files"
#endif

namespace vosta::qt {

QString InstalledHelpFolder() { return QString::fromUtf8(VOSTA_INSTALLED_HELP_DIR); }

// Qt::Window makes this a top-level window of its own even though it has a parent, which still
// deletes it.
HelpWindow::HelpWindow(QWidget* parent, const QString& installedFolder)
    : QWidget(parent, Qt::Window), installedFolder_(installedFolder) {
    setObjectName(QStringLiteral("HelpWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_);
    resize(640, 480);
}

void HelpWindow::ShowFile(const char* fileName, Language language) {
    const QString name = QString::fromLatin1(fileName);
    setWindowTitle(HelpWindowTitle(language, name));
    // By its bare name: the working directory's first, so that a copy there
    // is the one shown; without one, the installed file.
    QFile file(name);
    // Only a missing file leads to the installed folder. One that exists in the working directory
    // but cannot be opened is reported as unreadable, without trying the other.
    const bool installed = !file.exists();
    if (installed) file.setFileName(QDir(installedFolder_).filePath(name));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        text_->setPlainText(FromCodePage932(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))
                                .remove(QLatin1Char('\r')));
    } else if (installed) {
        text_->setPlainText(
            HelpFileInNeitherFolder(language, name, QDir::currentPath(), installedFolder_, file.errorString()));
    } else {
        text_->setPlainText(HelpFileUnreadable(language, name, QDir::currentPath(), file.errorString()));
    }
    text_->moveCursor(QTextCursor::Start);
}

QString HelpWindow::Text() const { return text_->toPlainText(); }

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // The read-only text leaves Escape to its window.
    if (event->matches(QKeySequence::Cancel)) {
        // Closing only hides the window, as it is not set to delete itself, so the viewer can show
        // it again.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QtHelpViewer::ShowContents(const char* fileName) {
    // The QPointer turns null when the parent deletes the window, and the next call builds a new
    // one. The installed folder is handed over only here, so changing it later does not affect an
    // existing window.
    if (!window_) window_ = new HelpWindow(parent_.data(), installedFolder_);
    window_->ShowFile(fileName, messages_ ? messages_->currentLanguage : Language::English);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace vosta::qt
