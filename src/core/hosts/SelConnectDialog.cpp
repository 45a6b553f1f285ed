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

}  // namespace vosta
