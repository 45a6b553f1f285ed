#include "qt/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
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

void HelpWindow::ShowFile(const char* fileName) {
    const QString name = QString::fromLatin1(fileName);
    setWindowTitle(QStringLiteral("VostaTCP Help - %1").arg(name));
    QFile file(name);  // by its bare name: the working directory's
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        text_->setPlainText(FromCodePage932(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))
                                .remove(QLatin1Char('\r')));
    } else {
        text_->setPlainText(QStringLiteral("The help file %1 cannot be opened in the folder %2:\n%3.")
                                .arg(name, QDir::currentPath(), file.errorString()));
    }
    text_->moveCursor(QTextCursor::Start);
}

QString HelpWindow::Text() const { return text_->toPlainText(); }

void QtHelpViewer::ShowContents(const char* fileName) {
    if (!window_) window_ = new HelpWindow(parent_.data());
    window_->ShowFile(fileName);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace vosta::qt
