#pragma once
// Help > About as a small modal dialog: the application icon, the version
// line, one button; title and button in the template's language.

#include <QDialog>
#include <QPointer>

#include "window/AboutDialog.h"

namespace vosta::qt {

// The application icon from the program's resources.
QIcon ApplicationIcon();

class AboutDialog : public QDialog {
public:
    AboutDialog(const AboutDialogTemplate& texts, QWidget* parent);
};

class QtAboutBox : public AboutBox {
public:
    void RunAbout(const AboutDialogTemplate& texts) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

}  // namespace vosta::qt
