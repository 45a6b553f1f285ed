#pragma once
// What the host list editor and Sel Connect have in common: the address and
// name fields, the list's entries and selection (all owned here and pushed to
// the form), the one fill of the list per showing, and the taking over of a
// selected entry.

#include <string>
#include <utility>

#include "hosts/HostDialogControls.h"
#include "hosts/HostList.h"
#include "hosts/HostRows.h"

namespace vosta {

// The texts of one dialog template, code page 932. Absent controls are nullptr.
struct HostDialogTemplate {
    int id;
    const char* title;
    const char* addressLabel;
    const char* nameLabel;
    const char* add;     // editor only
    const char* insert;  // editor only
    const char* edit;    // editor only
    const char* remove;  // editor only
    const char* ok;
    const char* cancel;
};

// The templates of kHostListDialog and kSelConnectDialog; nullptr for other ids.
const HostDialogTemplate* FindHostDialogTemplate(int id);

class HostDialog {
public:
    HostDialog(HostList& hosts, int templateId) : hosts_(hosts), templateId_(templateId) {}
    virtual ~HostDialog() = default;
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    int TemplateId() const { return templateId_; }

    // The fields the edits start with (before the showing).
    void SetFields(std::string address, std::string name);
    const std::string& Address() const { return address_; }
    const std::string& Name() const { return name_; }
    const HostRows& Rows() const { return rows_; }

    // The form's controls exist: the edits get the fields, the list is filled
    // from the slots and the entry at selectedHostIndex selected.
    virtual void OnInitDialog(HostDialogControls& controls);
    // The form's reports: the edit's text whenever it changed.
    void OnAddressEdited(std::string text) { address_ = std::move(text); }
    void OnNameEdited(std::string text) { name_ = std::move(text); }
    // The list's selection changed to row (-1: none). An entry chosen fills
    // the fields; none leaves them as they are.
    void OnSelChangeHostList(int row);
    virtual void OnOK() = 0;
    // The Cancel button, Escape and the close box.
    virtual void OnCancel();

    bool IsEnded() const { return ended_; }
    bool EndedWithOk() const { return ended_ && ok_; }

protected:
    // The fields to the edits.
    void ShowFields();
    // The entries and the selection to the list.
    void ShowRows();
    void EndDialog(bool ok);

    HostList& hosts_;
    HostRows rows_;
    std::string address_;
    std::string name_;
    HostDialogControls* controls_ = nullptr;

private:
    void FillRows();

    int templateId_;
    bool showingRows_ = false;  // the form's notices meanwhile are the dialog's own change
    bool ended_ = false;
    bool ok_ = false;
};

class HostListDialog;
class SelConnectDialog;

// The platform's modal showing of a host dialog: the form of dialog.TemplateId()
// calls OnInitDialog with its controls, forwards the buttons, the edits'
// changes and the list's selection changes, and returns once the dialog has
// ended. A form that cannot be created returns without ending the dialog,
// which counts as Cancel.
class HostDialogRunner {
public:
    virtual ~HostDialogRunner() = default;
    virtual void RunHostListDialog(HostListDialog& dialog) = 0;
    virtual void RunSelConnectDialog(SelConnectDialog& dialog) = 0;
};

}  // namespace vosta
