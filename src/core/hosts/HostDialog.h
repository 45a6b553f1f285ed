#pragma once
// What the host list editor and Sel Connect have in common: the address and
// name fields, the data exchange with the edits, the one fill of the list box
// per showing, and the taking over of a selected entry.

#include <string>

#include "hosts/HostDialogControls.h"
#include "hosts/HostList.h"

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
    HostDialog(HostList& hosts, bool& listFilled, int templateId)
        : hosts_(hosts), listFilled_(listFilled), templateId_(templateId) {}
    virtual ~HostDialog() = default;
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    int TemplateId() const { return templateId_; }

    // The form's controls exist: the edits get the fields, the list is filled
    // and the entry at selectedHostIndex selected.
    virtual void OnInitDialog(HostDialogControls& controls);
    // The operator changed the list selection.
    void OnSelChangeHostList();
    virtual void OnOK() = 0;
    // The Cancel button, Escape and the close box.
    virtual void OnCancel();

    bool IsEnded() const { return ended_; }
    bool EndedWithOk() const { return ended_ && ok_; }

    std::string address;
    std::string name;

protected:
    // Fields to the edits (false) or edits to the fields (true); then the list
    // box is filled unless it already was in this showing.
    void UpdateData(bool saveAndValidate);
    void EndDialog(bool ok);

    HostList& hosts_;
    bool& listFilled_;
    HostDialogControls* controls_ = nullptr;

private:
    void FillList();

    int templateId_;
    bool ended_ = false;
    bool ok_ = false;
};

class HostListDialog;
class SelConnectDialog;

// The platform's modal showing of a host dialog: the form of dialog.TemplateId()
// calls OnInitDialog with its controls, forwards the buttons and the list's
// selection changes, and returns once the dialog has ended. A form that cannot
// be created returns without ending the dialog, which counts as Cancel.
class HostDialogRunner {
public:
    virtual ~HostDialogRunner() = default;
    virtual void RunHostListDialog(HostListDialog& dialog) = 0;
    virtual void RunSelConnectDialog(SelConnectDialog& dialog) = 0;
};

}  // namespace vosta
