#pragma once
// Sel Connect's hold on the terminal view: the chosen host becomes the view's
// current host, and the view resets its receive and transfer state and
// connects, as Com > Connect does.

#include <string>

#include "connection/TerminalView.h"
#include "hosts/SelConnectDialog.h"

namespace vosta {

class ViewHostConnector : public HostConnector {
public:
    explicit ViewHostConnector(TerminalView& view) : view_(view) {}
    void SetCurrentHost(const std::string& address, const std::string& name) override {
        view_.hostAddress = address;
        view_.hostName = name;
    }
    void ResetAndConnect() override {
        view_.ResetConnectionState();
        view_.ConnectCurrentHost();
    }

private:
    TerminalView& view_;
};

}  // namespace vosta
