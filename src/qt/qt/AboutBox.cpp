/*
 * Converts the template's texts from code page 932, lays them out beside the application icon and
 * blocks in a modal loop until the dialog is dismissed.
 */
#include "qt/AboutBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

QIcon ApplicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/vostatcp/vostatcp-48.png"));
    icon.addFile(QStringLiteral(":/vostatcp/vostatcp-128.png"));
    return icon;
}

AboutDialog::AboutDialog(const AboutDialogTemplate& texts, QWidget* parent) : QDialog(parent) {
    // The template's id ends the object name: id 5 gives AboutDialog5.
    setObjectName(QStringLiteral("AboutDialog%1").arg(texts.id));
    setWindowTitle(FromCodePage932(texts.title));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ApplicationIcon().pixmap(48, 48));
    auto* line = new QLabel(FromCodePage932(texts.versionLine), this);
    line->setObjectName(QStringLiteral("version"));
    auto* ok = new QPushButton(FromCodePage932(texts.ok), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(line, 1);
    row->addSpacing(12);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // Holds the dialog at its size hint, so longer texts widen it and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QtAboutBox::RunAbout(const AboutDialogTemplate& texts) {
    // A parent destroyed since SetParent reads as null through the QPointer, and the dialog then
    // opens without one.
    AboutDialog dialog(texts, parent_.data());
    dialog.exec();
}

}  // namespace vosta::qt
