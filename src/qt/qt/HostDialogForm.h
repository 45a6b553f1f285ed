#pragma once
// The form of both host dialogs: the address and name edits with their
// labels, the unsorted host list and the buttons of the dialog's template.
// The form is the dialog's controls: it shows the entries, selection and
// fields the dialog pushes; it forwards the buttons, Escape, the close box,
// every change of the edits and of the list's selection to the dialog, and
// closes only when the dialog has ended. Texts are code page 932 at this edge.

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

#include "hosts/HostDialog.h"
#include "hosts/HostDialogControls.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace vosta {
class HostListDialog;
}

namespace vosta::qt {

class HostDialogForm : public QDialog, public HostDialogControls {
public:
    // editor: the host list editor's own buttons; null for Sel Connect.
    HostDialogForm(const HostDialogTemplate& texts, HostDialog& dialog, HostListDialog* editor, QWidget* parent);

    // HostDialogControls
    void ShowRows(const std::vector<std::string>& rows, int selected) override;
    void ShowAddress(const std::string& text) override;
    void ShowName(const std::string& text) override;
    void LimitAddressText(int characters) override;
    void LimitNameText(int characters) override;

    // OK (the default button, Enter) and Cancel (the button, Escape, the close box).
    void done(int result) override;

private:
    QPushButton* AddButton(const char* text, const char* objectName);
    // The list's selected row, -1 for none: what a selection change reports.
    int SelectedRow() const;
    // Sets the edit's text and reports the text as the edit holds it.
    void Show(QLineEdit* edit, const std::string& text);

    HostDialog& dialog_;
    QLineEdit* address_;
    QLineEdit* name_;
    QListWidget* list_;
    QVBoxLayout* buttons_;
};

// The modal showing of the host dialogs, over the main frame.
class QtHostDialogs : public HostDialogRunner {
public:
    void RunHostListDialog(HostListDialog& dialog) override;
    void RunSelConnectDialog(SelConnectDialog& dialog) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    void Run(HostDialog& dialog, HostListDialog* editor);
    QPointer<QWidget> parent_;
};

}  // namespace vosta::qt
