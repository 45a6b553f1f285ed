#include "hosts/SelConnectDialog.h"

#include <memory>

#include "ini/SettingsKeys.h"
#include "messages/DialogTemplates.h"

namespace vosta {

SelConnectDialog::SelConnectDialog(HostList& hosts, MessageCatalog& messages)
    : HostDialog(hosts, kSelConnectDialog.For(messages.currentLanguage)), messages_(messages) {}

void SelConnectDialog::OnOK() {
    if (address_.empty()) {
        messages_.ShowMessage(kNoIpAddress, BoxStyle::Ok);
        return;
    }
    // No selection gives -1: next time nothing is preselected unless an address matches.
    hosts_.selectedHostIndex = rows_.Selected();
    EndDialog(true);
}

void RunSelConnect(HostList& hosts, HostSettings& settings, HostConnector& connector, MessageCatalog& messages,
                   HostDialogRunner& runner) {
    SelConnectDialog dialog(hosts, messages);
    const std::unique_ptr<const HostSettingsReader> keys = settings.ReadAll();  // the file read once
    const std::string address = keys->ReadString(kHostAddressKey, kHostListDefault, kHostListReadSize);
    const std::string name = keys->ReadString(kHostNameKey, kHostListDefault, kHostListReadSize);
    connector.SetCurrentHost(address, name);
    dialog.SetFields(address, name);
    hosts.LoadSlots(*keys, address);
    runner.RunSelConnectDialog(dialog);
    if (!dialog.EndedWithOk()) return;
    connector.SetCurrentHost(dialog.Address(), dialog.Name());
    settings.WriteString(kHostAddressKey, dialog.Address());
    settings.WriteString(kHostNameKey, dialog.Name());
    connector.ResetAndConnect();
}

std::optional<HostEntry> RunConnectInNewTab(HostList& hosts, const HostSettings& settings, MessageCatalog& messages,
                                            HostDialogRunner& runner) {
    SelConnectDialog dialog(hosts, messages);
    hosts.LoadSlots(*settings.ReadAll(), std::string(1, '\0'));  // an address no slot holds: nothing selected here
    // The dialog lists the slots that hold an entry in their order: the
    // first of them is the list's first row.
    hosts.selectedHostIndex = -1;
    HostEntry first;
    for (int slot = 0; slot < kHostSlots; ++slot) {
        if (hosts.SlotIsEmpty(slot)) continue;
        hosts.selectedHostIndex = 0;
        first = ParseHostLine(hosts.Slot(slot));
        break;
    }
    dialog.SetFields(first.address, first.name);
    runner.RunSelConnectDialog(dialog);
    if (!dialog.EndedWithOk()) return std::nullopt;
    return HostEntry{dialog.Address(), dialog.Name()};
}

}  // namespace vosta
