#pragma once
// The host list editor (Com > Options): Add, Insert, Edit and Delete act on
// the dialog's list only; OK takes the list into the slots and saves all of them.
// The current host is never changed here.

#include <string>

#include "hosts/HostDialog.h"
#include "messages/MessageTable.h"

namespace vosta {

inline constexpr int kHostAddressEditLimit = 15;
inline constexpr int kHostNameEditLimit = 16;

class HostListDialog : public HostDialog {
public:
    // The template of kHostListDialog for the language.
    HostListDialog(HostList& hosts, Language language);

    void OnInitDialog(HostDialogControls& controls) override;
    void OnAdd();     // kHostAddButton
    void OnInsert();  // kHostInsertButton
    void OnEdit();    // kHostEditButton
    void OnDelete();  // kHostDeleteButton
    void OnOK() override;

private:
    std::string FieldsLine() const;
};

// Com > Options: loads the slots (the entry of the current host fills the
// fields), shows the editor and, after OK, writes all 512 host keys.
void RunHostListEditor(HostList& hosts, HostSettings& settings, const std::string& currentHostAddress,
                       Language language, HostDialogRunner& runner);

}  // namespace vosta
