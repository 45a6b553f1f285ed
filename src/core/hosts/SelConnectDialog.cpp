#include "hosts/SelConnectDialog.h"

#include "ini/SettingsKeys.h"
#include "messages/DialogTemplates.h"

namespace vosta {

SelConnectDialog::SelConnectDialog(HostList& hosts, MessageCatalog& messages)
    : HostDialog(hosts, hosts.selConnectListFilled, kSelConnectDialog.For(messages.currentLanguage)),
      messages_(messages) {}

void SelConnectDialog::OnOK() {
    UpdateData(true);
    if (address.empty()) {
        messages_.ShowMessage(kNoIpAddress, BoxStyle::Ok);
        return;
    }
    // No selection gives -1: next time nothing is preselected unless an address matches.
    hosts_.selectedHostIndex = controls_->GetCurSel();
    listFilled_ = false;
    EndDialog(true);
}

void RunSelConnect(HostList& hosts, HostSettings& settings, HostConnector& connector, MessageCatalog& messages,
                   HostDialogRunner& runner) {
    SelConnectDialog dialog(hosts, messages);
    const std::string address = settings.ReadString(kHostAddressKey, kHostListDefault, kHostListReadSize);
    const std::string name = settings.ReadString(kHostNameKey, kHostListDefault, kHostListReadSize);
    connector.SetCurrentHost(address, name);
    dialog.address = address;
    dialog.name = name;
    hosts.LoadSlots(settings, address);
    runner.RunSelConnectDialog(dialog);
    hosts.selConnectListFilled = false;
    if (!dialog.EndedWithOk()) return;
    connector.SetCurrentHost(dialog.address, dialog.name);
    settings.WriteString(kHostAddressKey, dialog.address);
    settings.WriteString(kHostNameKey, dialog.name);
    connector.ResetAndConnect();
}

}  // namespace vosta
