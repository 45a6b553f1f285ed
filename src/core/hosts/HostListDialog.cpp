/*
 * Edits the list in rows_, leaving the slots alone until OnOK copies the rows back.
 * RunHostListEditor loads the slots before the showing, because OnInitDialog fills the rows from
 * them, and saves after an OK.
 */
#include "hosts/HostListDialog.h"

#include "messages/DialogTemplates.h"

namespace vosta {

HostListDialog::HostListDialog(HostList& hosts, Language language) : HostDialog(hosts, kHostListDialog.For(language)) {}

void HostListDialog::OnInitDialog(HostDialogControls& controls) {
    controls.LimitAddressText(kHostAddressEditLimit);
    controls.LimitNameText(kHostNameEditLimit);
    HostDialog::OnInitDialog(controls);
}

std::string HostListDialog::FieldsLine() const { return FormatHostLine(address_, name_); }

void HostListDialog::OnAdd() {
    rows_.Insert(-1, FieldsLine());
    ShowRows();
}

// With nothing selected, -1 makes the Insert append and leaves nothing selected. Otherwise the old
// entry moves down one, and Select brings the selection back to the new one.
void HostListDialog::OnInsert() {
    const int selected = rows_.Selected();
    rows_.Insert(selected, FieldsLine());
    rows_.Select(selected);
    ShowRows();
}

void HostListDialog::OnEdit() {
    const int selected = rows_.Selected();
    // Deleting drops the selection, hence the Select below. If the last row was deleted, selected
    // equals the count and Insert appends there; with -1 nothing is deleted and the fields are
    // appended.
    rows_.Delete(selected);
    rows_.Insert(selected, FieldsLine());
    rows_.Select(selected);
    ShowRows();
}

void HostListDialog::OnDelete() {
    const int selected = rows_.Selected();
    if (selected < 0) return;
    rows_.Delete(selected);
    // Selects the entry that moved up; after the last row is deleted, nothing is selected.
    rows_.Select(selected);
    ShowRows();
}

void HostListDialog::OnOK() {
    // Cleared first so that slots past a shortened list end up empty; rows beyond the 256th are
    // dropped.
    hosts_.ClearSlots();
    for (int n = 0; n < rows_.Count() && n < kHostSlots; ++n) hosts_.SetSlot(n, rows_.Entry(n));
    EndDialog(true);
}

void RunHostListEditor(HostList& hosts, HostSettings& settings, const std::string& currentHostAddress,
                       Language language, HostDialogRunner& runner) {
    HostListDialog dialog(hosts, language);
    if (const std::optional<HostEntry> current = hosts.LoadSlots(*settings.ReadAll(), currentHostAddress)) {
        dialog.SetFields(current->address, current->name);
    }
    runner.RunHostListDialog(dialog);
    if (dialog.EndedWithOk()) hosts.SaveSlots(settings);
}

}  // namespace vosta
