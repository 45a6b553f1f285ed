#pragma once
// The keys of section "Settings" that the host dialogs read and write: the
// current host ("IPAddress", "IPName") and the host list (IPAddress(n),
// IPName(n)). The application passes the settings file; tests pass a map.

#include <string>
#include <utility>
#include <vector>

#include "ini/SettingsKeys.h"
#include "settings/SettingsFile.h"

namespace vosta {

class HostSettings {
public:
    virtual ~HostSettings() = default;
    // The key's value cut to maximumLength - 1 bytes; the default when missing.
    virtual std::string ReadString(const char* key, const char* defaultText, int maximumLength) const = 0;
    virtual void WriteString(const char* key, const std::string& text) = 0;
    // Several keys in order; the settings file stores them with one replace.
    virtual void WriteStrings(const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
        for (const auto& [key, text] : keysAndValues) WriteString(key.c_str(), text);
    }
};

class SettingsFileHostSettings : public HostSettings {
public:
    explicit SettingsFileHostSettings(const SettingsFile& file) : file_(file) {}
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        return file_.ReadString(kSectionSettings, key, defaultText, maximumLength);
    }
    void WriteString(const char* key, const std::string& text) override {
        file_.WriteString(kSectionSettings, key, text);
    }
    void WriteStrings(const std::vector<std::pair<std::string, std::string>>& keysAndValues) override {
        file_.WriteStrings(kSectionSettings, keysAndValues);
    }

private:
    const SettingsFile& file_;
};

}  // namespace vosta
