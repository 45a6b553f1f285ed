/*
 * Puts the core's history lines dialog on screen and passes the user's actions to it. Run shows
 * the window modally and lets the core dialog decide whether OK ends it. The OK button's state is
 * held in the form as well as in the button, because it can be set while no window exists.
 */
#include "qt/HistoryLinesForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

HistoryLinesWindow::HistoryLinesWindow(HistoryLinesDialog& dialog, bool okEnabled, QWidget* parent) : QDialog(parent) {
    const HistoryLinesTexts& texts = dialog.Texts();
    setObjectName(QStringLiteral("HistoryLinesDialog"));
    setWindowTitle(FromCodePage932(texts.title));
    auto* prompt = new QLabel(FromCodePage932(texts.prompt), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    auto* edit = new QLineEdit(QString::fromStdString(dialog.Text()), this);
    edit->setObjectName(QStringLiteral("lines"));
    edit->setMaxLength(8);
    edit->selectAll();
    prompt->setBuddy(edit);
    ok_ = new QPushButton(FromCodePage932(texts.ok), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    ok_->setEnabled(okEnabled);
    auto* cancel = new QPushButton(FromCodePage932(texts.cancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    // textEdited reports typing but not text set by the program, so the initial number is not sent
    // back to the dialog.
    QObject::connect(edit, &QLineEdit::textEdited, this,
                     [&dialog](const QString& text) { dialog.OnEdited(text.toStdString()); });
    QObject::connect(ok_, &QPushButton::clicked, this, [this, &dialog] {
        dialog.OnOk();
        // If the core dialog does not end on OK, the window stays open for another try.
        if (dialog.IsEnded()) accept();
    });
    // Cancel only ends exec() here; Run then tells the core, as it does for Escape.
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HistoryLinesWindow::EnableOk(bool enabled) { ok_->setEnabled(enabled); }

void QtHistoryLinesForm::Run(HistoryLinesDialog& dialog) {
    HistoryLinesWindow window(dialog, okEnabled_, parent_.data());
    window_ = &window;
    window.exec();
    // The window lives on this function's stack, so the pointer must be cleared before EnableOk
    // can be called again.
    window_ = nullptr;
    if (!dialog.IsEnded()) dialog.OnCancel();  // Escape or the close box
}

void QtHistoryLinesForm::EnableOk(bool enabled) {
    // Remembered for the next window too: the value carries over from one Run to the next until it
    // is set again.
    okEnabled_ = enabled;
    if (window_ != nullptr) window_->EnableOk(enabled);
}

std::string QtTextConversion::Utf8FromCodePage932(std::string_view bytes) {
    return FromCodePage932(bytes).toStdString();
}

}  // namespace vosta::qt
