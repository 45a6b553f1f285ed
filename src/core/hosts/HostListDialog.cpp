#include "hosts/HostListDialog.h"

#include "messages/DialogTemplates.h"

namespace vosta {

HostListDialog::HostListDialog(HostList& hosts, int language)
    : HostDialog(hosts, hosts.optionsListFilled, kHostListDialog.For(language)) {}

void HostListDialog::OnInitDialog(HostDialogControls& controls) {
    controls.LimitAddressText(kHostAddressEditLimit);
    controls.LimitNameText(kHostNameEditLimit);
    HostDialog::OnInitDialog(controls);
}

std::string HostListDialog::FieldsLine() const { return FormatHostLine(address, name); }

void HostListDialog::OnAdd() {
    UpdateData(true);
    controls_->InsertString(-1, FieldsLine());
}

void HostListDialog::OnInsert() {
    const int selected = controls_->GetCurSel();
    UpdateData(true);
    controls_->InsertString(selected, FieldsLine());
    controls_->SetCurSel(selected);
}

void HostListDialog::OnEdit() {
    const int selected = controls_->GetCurSel();
    controls_->DeleteString(selected);
    UpdateData(true);
    controls_->InsertString(selected, FieldsLine());
    controls_->SetCurSel(selected);
}

void HostListDialog::OnDelete() {
    const int selected = controls_->GetCurSel();
    if (selected < 0) return;
    controls_->DeleteString(selected);
    controls_->SetCurSel(selected);
}

void HostListDialog::OnOK() {
    UpdateData(true);
    hosts_.ClearSlots();
    const int count = controls_->GetCount();
    for (int n = 0; n < count && n < kHostSlots; ++n) hosts_.SetSlot(n, controls_->GetText(n));
    listFilled_ = false;
    EndDialog(true);
}

void RunHostListEditor(HostList& hosts, HostSettings& settings, const std::string& currentHostAddress, int language,
                       HostDialogRunner& runner) {
    HostListDialog dialog(hosts, language);
    if (const std::optional<HostEntry> current = hosts.LoadSlots(settings, currentHostAddress)) {
        dialog.address = current->address;
        dialog.name = current->name;
    }
    hosts.optionsListFilled = false;
    runner.RunHostListDialog(dialog);
    if (dialog.EndedWithOk()) hosts.SaveSlots(settings);
}

}  // namespace vosta
