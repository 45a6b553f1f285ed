/*
 * Lets the operator choose a host and connects to it. RunSelConnect fills the dialog from the
 * settings file, runs it, and after OK hands the chosen host to the connector, stores it and
 * connects. The dialog only gathers and checks the choice.
 */
#include "app/SelConnectDialog.h"

#include "app/DialogTemplates.h"
#include "settings/SettingsKeys.h"

namespace vosta {

CSelConnectDialog::CSelConnectDialog(HostList& hosts, MessageCatalog& messages)
    : HostDialog(hosts, hosts.m_bSelConnectListFilled, kSelConnectDialog.For(messages.CurrentLanguage)),
      messages_(messages) {}

void CSelConnectDialog::OnOK() {
    UpdateData(true);
    // Returning before EndDialog keeps the dialog open, so the operator can type an address after
    // the message.
    if (m_strAddress.empty()) {
        messages_.ShowMessage(kNoIpAddress, BoxStyle::Ok);
        return;
    }
    // No selection gives -1: next time nothing is preselected unless an address matches.
    hosts_.SelectedHostIndex = controls_->GetCurSel();
    listFilled_ = false;
    EndDialog(true);
}

void RunSelConnect(HostList& hosts, HostSettings& settings, HostConnector& connector, MessageCatalog& messages,
                   HostDialogRunner& runner) {
    CSelConnectDialog dialog(hosts, messages);
    const std::string address = settings.ReadString(kHostAddressKey, kHostListDefault, kHostListReadSize);
    const std::string name = settings.ReadString(kHostNameKey, kHostListDefault, kHostListReadSize);
    // Done before the dialog runs, so after Cancel the stored host is still the connector's
    // current one.
    connector.SetCurrentHost(address, name);
    dialog.m_strAddress = address;
    dialog.m_strName = name;
    hosts.LoadSlots(settings, address);
    runner.RunSelConnectDialog(dialog);
    // Reset after Cancel too, since OnOK does its own reset only on acceptance.
    hosts.m_bSelConnectListFilled = false;
    if (!dialog.EndedWithOk()) return;
    // The connector takes no host when it connects, so the choice must be set before
    // ResetAndConnect.
    connector.SetCurrentHost(dialog.m_strAddress, dialog.m_strName);
    settings.WriteString(kHostAddressKey, dialog.m_strAddress);
    settings.WriteString(kHostNameKey, dialog.m_strName);
    connector.ResetAndConnect();
}

}  // namespace vosta
