#pragma once
// The controls of a host dialog as its form shows them: the list box
// (unsorted, one selection) and the address and name edits. The dialog logic
// drives them; the front end's form and the tests implement them.

#include <string>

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

    virtual int GetCount() const = 0;
    // The entry's text; empty when there is no such entry.
    virtual std::string GetText(int index) const = 0;
    // Inserts before the entry at index; -1 or the count appends. Returns the
    // new entry's position, or -1 (nothing inserted) for any other index.
    virtual int InsertString(int index, const std::string& text) = 0;
    // Removes the entry; nothing happens when there is no such entry.
    virtual void DeleteString(int index) = 0;
    // The selected position, -1 when nothing is selected.
    virtual int GetCurSel() const = 0;
    // Selects the entry at index; an index without an entry, -1 included,
    // leaves nothing selected.
    virtual void SetCurSel(int index) = 0;

    virtual std::string GetAddressText() const = 0;
    virtual void SetAddressText(const std::string& text) = 0;
    virtual std::string GetNameText() const = 0;
    virtual void SetNameText(const std::string& text) = 0;
    // The most characters the operator may type into the edit. Text set by
    // the dialog is not cut. Without a call the edits take any length.
    virtual void LimitAddressText(int characters) = 0;
    virtual void LimitNameText(int characters) = 0;
};

}  // namespace vosta
