/*
 * Edits the host list in a dialog and stores it only when the operator accepts. Add, Insert, Edit
 * and Delete change nothing but the rows of the list control; OnOK copies the rows into the slots
 * of HostList, and RunHostListEditor then saves those slots. After Cancel neither of these two
 * steps happens.
 */
#include "app/HostListDialog.h"

#include "app/DialogTemplates.h"

namespace vosta {

CHostListDialog::CHostListDialog(HostList& hosts, int language)
    : HostDialog(hosts, hosts.m_bOptionsListFilled, kHostListDialog.For(language)) {}

void CHostListDialog::OnInitDialog(HostDialogControls& controls) {
    controls.LimitAddressText(kHostAddressEditLimit);
    controls.LimitNameText(kHostNameEditLimit);
    HostDialog::OnInitDialog(controls);
}

std::string CHostListDialog::FieldsLine() const { return FormatHostLine(m_strAddress, m_strName); }

void CHostListDialog::OnAdd() {
    // The fields must be fetched first, because FieldsLine formats the members and not the
    // controls.
    UpdateData(true);
    controls_->InsertString(-1, FieldsLine());
}

// With nothing selected the index is -1, the same position OnAdd passes. Otherwise the new row
// takes the selected place and becomes the selection.
void CHostListDialog::OnInsert() {
    const int selected = controls_->GetCurSel();
    UpdateData(true);
    controls_->InsertString(selected, FieldsLine());
    controls_->SetCurSel(selected);
}

void CHostListDialog::OnEdit() {
    // Taken before the deletion, so that the rewritten row goes back to the same place.
    const int selected = controls_->GetCurSel();
    controls_->DeleteString(selected);
    UpdateData(true);
    controls_->InsertString(selected, FieldsLine());
    controls_->SetCurSel(selected);
}

void CHostListDialog::OnDelete() {
    const int selected = controls_->GetCurSel();
    if (selected < 0) return;
    controls_->DeleteString(selected);
    controls_->SetCurSel(selected);
}

void CHostListDialog::OnOK() {
    UpdateData(true);
    // Cleared first so that a list that became shorter leaves no old entries in the slots behind
    // its end. Rows from kHostSlots on are not kept.
    hosts_.ClearSlots();
    const int count = controls_->GetCount();
    for (int n = 0; n < count && n < kHostSlots; ++n) hosts_.SetSlot(n, controls_->GetText(n));
    listFilled_ = false;
    EndDialog(true);
}

void RunHostListEditor(HostList& hosts, HostSettings& settings, const std::string& currentHostAddress,
                       int language, HostDialogRunner& runner) {
    CHostListDialog dialog(hosts, language);
    if (const std::optional<HostEntry> current = hosts.LoadSlots(settings, currentHostAddress)) {
        dialog.m_strAddress = current->address;
        dialog.m_strName = current->name;
    }
    hosts.m_bOptionsListFilled = false;
    runner.RunHostListDialog(dialog);
    if (dialog.EndedWithOk()) hosts.SaveSlots(settings);
}

}  // namespace vosta
