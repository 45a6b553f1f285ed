#pragma once
// Test doubles for the host dialogs: settings held in a map, a list box and
// two edits that behave like the platform's controls, a runner that plays a
// script of clicks against the shown dialog, and a recording connector.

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

class FakeHostControls : public HostDialogControls {
public:
    int GetCount() const override { return static_cast<int>(entries.size()); }
    std::string GetText(int index) const override { return Has(index) ? entries[static_cast<size_t>(index)] : ""; }
    int InsertString(int index, const std::string& text) override {
        if (index == -1) index = GetCount();
        if (index < 0 || index > GetCount()) return -1;
        entries.insert(entries.begin() + index, text);
        if (selected >= index) ++selected;  // the selection stays on its entry
        return index;
    }
    void DeleteString(int index) override {
        if (!Has(index)) return;
        entries.erase(entries.begin() + index);
        if (selected == index)
            selected = -1;
        else if (selected > index)
            --selected;
    }
    int GetCurSel() const override { return selected; }
    void SetCurSel(int index) override { selected = Has(index) ? index : -1; }
    std::string GetAddressText() const override { return address; }
    void SetAddressText(const std::string& text) override { address = text; }
    std::string GetNameText() const override { return name; }
    void SetNameText(const std::string& text) override { name = text; }
    void LimitAddressText(int characters) override { addressLimit = characters; }
    void LimitNameText(int characters) override { nameLimit = characters; }

    // The operator types into the edits; the limits refuse what goes past them.
    void Type(const std::string& typedAddress, const std::string& typedName) {
        address = addressLimit > 0 ? typedAddress.substr(0, static_cast<size_t>(addressLimit)) : typedAddress;
        name = nameLimit > 0 ? typedName.substr(0, static_cast<size_t>(nameLimit)) : typedName;
    }
    // The operator clicks an entry (or -1: clicks beside the list).
    void Click(HostDialog& dialog, int index) {
        selected = index;
        dialog.OnSelChangeHostList();
    }

    std::vector<std::string> entries;
    int selected = -1;
    std::string address, name;
    int addressLimit = 0, nameLimit = 0;

private:
    bool Has(int index) const { return index >= 0 && index < GetCount(); }
};

class ScriptedRunner : public HostDialogRunner {
public:
    using EditorScript = std::function<void(HostListDialog&, FakeHostControls&)>;
    using SelConnectScript = std::function<void(SelConnectDialog&, FakeHostControls&)>;

    void RunHostListDialog(HostListDialog& dialog) override {
        templateId = dialog.TemplateId();
        controls = FakeHostControls{};
        dialog.OnInitDialog(controls);
        if (editor) editor(dialog, controls);
    }
    void RunSelConnectDialog(SelConnectDialog& dialog) override {
        templateId = dialog.TemplateId();
        controls = FakeHostControls{};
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
