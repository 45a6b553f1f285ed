#pragma once
// The controls of a host dialog as its form shows them: the list box
// (unsorted, one selection) and the address and name edits. The dialog owns
// the entries, the selection and the fields and pushes them here; the form
// keeps nothing for it and reports the operator's edits and selections to
// the dialog as they happen (HostDialog::OnAddressEdited, OnNameEdited,
// OnSelChangeHostList). The front end's form and the tests implement it.

#include <string>
#include <vector>

namespace vosta {

// The control ids of both host dialogs' templates.
inline constexpr int kHostOkButton = 1;  // the default button
inline constexpr int kHostCancelButton = 2;
inline constexpr int kHostAddressEdit = 106;   // single line, scrolls horizontally
inline constexpr int kHostAddButton = 109;     // editor only
inline constexpr int kHostInsertButton = 110;  // editor only
inline constexpr int kHostDeleteButton = 111;  // editor only
inline constexpr int kHostListBox = 113;       // unsorted, reports selection changes
inline constexpr int kHostNameEdit = 114;      // single line, scrolls horizontally
inline constexpr int kHostEditButton = 117;    // editor only

class HostDialogControls {
public:
    virtual ~HostDialogControls() = default;

    // The list shows these entries in order with the entry at selected
    // selected (-1: none). The dialog ignores the selection changes the form
    // reports while it shows them.
    virtual void ShowRows(const std::vector<std::string>& rows, int selected) = 0;
    // The edits show these texts. A form whose edit holds a text differently
    // (code page 932 it cannot show) reports what it holds.
    virtual void ShowAddress(const std::string& text) = 0;
    virtual void ShowName(const std::string& text) = 0;
    // The most characters the operator may type into the edit. Text set by
    // the dialog is not cut. Without a call the edits take any length.
    virtual void LimitAddressText(int characters) = 0;
    virtual void LimitNameText(int characters) = 0;
};

}  // namespace vosta
