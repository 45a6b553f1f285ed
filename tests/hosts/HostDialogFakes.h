#pragma once
// Test doubles for the host dialogs: settings held in a map, a form that
// shows what the dialog pushes and reports edits and clicks, a runner that
// plays a script of clicks against the shown dialog, and a recording connector.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hosts/HostDialogControls.h"
#include "hosts/HostListDialog.h"
#include "hosts/SelConnectDialog.h"

namespace vosta::test {

class MapHostSettings : public HostSettings {
public:
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        const auto it = values.find(key);
        const std::string value = it == values.end() ? defaultText : it->second;
        return value.substr(0, static_cast<size_t>(maximumLength - 1));
    }
    void WriteString(const char* key, const std::string& text) override {
        values[key] = text;
        writes.emplace_back(key, text);
    }
    void SetHost(int slot, const std::string& address, const std::string& name) {
        values[HostListKey("IPAddress", slot)] = address;
        values[HostListKey("IPName", slot)] = name;
    }

    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
};

// A form that shows what the dialog pushes and reports as the platform's
// form does: every edit, every selection change, and the selection changes
// of the dialog's own pushes (which the dialog ignores).
class FakeHostControls : public HostDialogControls {
public:
    void ShowRows(const std::vector<std::string>& rows, int shownSelection) override {
        const int before = selected;
        entries = rows;
        selected = shownSelection;
        ++rowPushes;
        // The list box's own notice of a selection it was given.
        if (dialog && (selected >= 0 || selected != before)) dialog->OnSelChangeHostList(selected);
    }
    void ShowAddress(const std::string& text) override { address = text; }
    void ShowName(const std::string& text) override { name = text; }
    void LimitAddressText(int characters) override { addressLimit = characters; }
    void LimitNameText(int characters) override { nameLimit = characters; }

    // The operator types into the edits; the limits refuse what goes past them.
    void Type(const std::string& typedAddress, const std::string& typedName) {
        address = addressLimit > 0 ? typedAddress.substr(0, static_cast<size_t>(addressLimit)) : typedAddress;
        name = nameLimit > 0 ? typedName.substr(0, static_cast<size_t>(nameLimit)) : typedName;
        dialog->OnAddressEdited(address);
        dialog->OnNameEdited(name);
    }
    // The operator clicks an entry (or -1: takes the selection away).
    void Click(int index) {
        selected = index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
        dialog->OnSelChangeHostList(selected);
    }

    HostDialog* dialog = nullptr;  // the dialog it reports to
    std::vector<std::string> entries;
    int selected = -1;
    std::string address, name;
    int addressLimit = 0, nameLimit = 0;
    int rowPushes = 0;
};

class ScriptedRunner : public HostDialogRunner {
public:
    using EditorScript = std::function<void(HostListDialog&, FakeHostControls&)>;
    using SelConnectScript = std::function<void(SelConnectDialog&, FakeHostControls&)>;

    void RunHostListDialog(HostListDialog& dialog) override {
        templateId = dialog.TemplateId();
        controls = FakeHostControls{};
        controls.dialog = &dialog;
        dialog.OnInitDialog(controls);
        if (editor) editor(dialog, controls);
    }
    void RunSelConnectDialog(SelConnectDialog& dialog) override {
        templateId = dialog.TemplateId();
        controls = FakeHostControls{};
        controls.dialog = &dialog;
        dialog.OnInitDialog(controls);
        if (selConnect) selConnect(dialog, controls);
    }

    EditorScript editor;
    SelConnectScript selConnect;
    FakeHostControls controls;  // the controls of the last showing, as they were at its end
    int templateId = 0;
};

class RecordingConnector : public HostConnector {
public:
    void SetCurrentHost(const std::string& a, const std::string& n) override {
        address = a;
        name = n;
        events.push_back("host " + a + "|" + n);
    }
    void ResetAndConnect() override {
        events.push_back("connect " + address);
        if (settings) writesBeforeConnect = settings->writes;
    }

    const MapHostSettings* settings = nullptr;  // to see what was written before the connect
    std::vector<std::pair<std::string, std::string>> writesBeforeConnect;
    std::string address = "111.111.111.111", name = "IPNAME";
    std::vector<std::string> events;
};

}  // namespace vosta::test
