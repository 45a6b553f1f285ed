#pragma once
// Sel Connect (Com > Sel Connect): the operator picks a host of the list or
// types an address and name; OK makes it the current host, saves it and
// connects to it.

#include <optional>
#include <string>

#include "hosts/HostDialog.h"
#include "messages/MessageTable.h"

namespace vosta {

// The view's current host and its connect, as Sel Connect uses them.
class HostConnector {
public:
    virtual ~HostConnector() = default;
    virtual void SetCurrentHost(const std::string& address, const std::string& name) = 0;
    // The reset of the receive and transfer state that Com > Connect makes,
    // then the connect to the current host on the current port. The connect
    // reports its own failures.
    virtual void ResetAndConnect() = 0;
};

class SelConnectDialog : public HostDialog {
public:
    // The template of kSelConnectDialog for messages.currentLanguage.
    SelConnectDialog(HostList& hosts, MessageCatalog& messages);

    // An empty address shows the -210 box and keeps the dialog open.
    void OnOK() override;

private:
    MessageCatalog& messages_;
};

// Com > Sel Connect: the current host becomes "IPAddress"/"IPName" of the
// settings file (a single space when missing), the slots are loaded, the
// dialog shown; after OK the chosen host is made current, written and connected.
void RunSelConnect(HostList& hosts, HostSettings& settings, HostConnector& connector, MessageCatalog& messages,
                   HostDialogRunner& runner);

// Com > Connect in New Tab: the same dialog over the host list, opened with
// its first entry selected and in the fields (empty fields for an empty
// list), so that Enter takes it. Nothing is written and no current host
// changes: the host chosen with OK, or nothing.
std::optional<HostEntry> RunConnectInNewTab(HostList& hosts, const HostSettings& settings, MessageCatalog& messages,
                                            HostDialogRunner& runner);

}  // namespace vosta
