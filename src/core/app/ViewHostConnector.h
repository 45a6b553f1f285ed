#pragma once
// Sel Connect's hold on the terminal view: the chosen host becomes the view's
// current host, and the view resets its receive and transfer state and
// connects, as Com > Connect does.

#include <string>

#include "connection/VostaView.h"
#include "app/SelConnectDialog.h"

namespace vosta {

class ViewHostConnector : public HostConnector {
public:
    explicit ViewHostConnector(CVostaView& view) : view_(view) {}
    void SetCurrentHost(const std::string& address, const std::string& name) override {
        view_.m_strHostAddress = address;
        view_.m_strHostName = name;
    }
    void ResetAndConnect() override {
        view_.ResetConnectionState();
        view_.ConnectCurrentHost();
    }

private:
    CVostaView& view_;
};

}  // namespace vosta
