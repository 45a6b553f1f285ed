#pragma once
// View > History Lines as a small modal dialog: the prompt, an edit holding
// the number, OK and Cancel in the dialog's language. It shows what the core
// dialog holds and reports each edit and button to it; whether OK is enabled
// is the core's. Also the grid's text to UTF-8, for Save History As.

#include <QDialog>
#include <QPointer>

#include "files/HistorySave.h"
#include "window/HistoryLinesDialog.h"

class QPushButton;

namespace vosta::qt {

class HistoryLinesWindow : public QDialog {
public:
    HistoryLinesWindow(HistoryLinesDialog& dialog, bool okEnabled, QWidget* parent);
    void EnableOk(bool enabled);

private:
    QPushButton* ok_;
};

class QtHistoryLinesForm : public HistoryLinesForm {
public:
    void Run(HistoryLinesDialog& dialog) override;
    void EnableOk(bool enabled) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
    HistoryLinesWindow* window_ = nullptr;  // while it is shown
    bool okEnabled_ = true;
};

class QtTextConversion : public TextConversion {
public:
    std::string Utf8FromCodePage932(std::string_view bytes) override;
};

}  // namespace vosta::qt
