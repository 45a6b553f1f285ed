#pragma once
// The keys of section "Settings" that the host dialogs read and write: the
// current host ("IPAddress", "IPName") and the host list (IPAddress(n),
// IPName(n)). The application passes the settings file; tests pass a map.
// A dialog's opening reads all its keys from one reading of the file.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ini/SettingsKeys.h"
#include "settings/SettingsFile.h"

namespace vosta {

class HostSettingsReader {
public:
    virtual ~HostSettingsReader() = default;
    // The key's value cut to maximumLength - 1 bytes; the default when missing.
    virtual std::string ReadString(const char* key, const char* defaultText, int maximumLength) const = 0;
};

class HostSettings : public HostSettingsReader {
public:
    // The keys read at once, for a dialog's opening, which reads 514 of
    // them; the file is read once. Without an override each key is read here.
    virtual std::unique_ptr<const HostSettingsReader> ReadAll() const;
    virtual void WriteString(const char* key, const std::string& text) = 0;
    // Several keys in order; the settings file stores them with one replace.
    virtual void WriteStrings(const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
        for (const auto& [key, text] : keysAndValues) WriteString(key.c_str(), text);
    }
};

// Each key read from this one.
class ForwardingHostReader : public HostSettingsReader {
public:
    explicit ForwardingHostReader(const HostSettingsReader& settings) : settings_(settings) {}
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        return settings_.ReadString(key, defaultText, maximumLength);
    }

private:
    const HostSettingsReader& settings_;
};

inline std::unique_ptr<const HostSettingsReader> HostSettings::ReadAll() const {
    return std::make_unique<ForwardingHostReader>(*this);
}

// Section "Settings" of a settings file read once.
class SettingsSectionReader : public HostSettingsReader {
public:
    explicit SettingsSectionReader(std::unique_ptr<SettingsReader> file) : file_(std::move(file)) {}
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        return file_->ReadString(kSectionSettings, key, defaultText, maximumLength);
    }

private:
    std::unique_ptr<SettingsReader> file_;
};

class SettingsFileHostSettings : public HostSettings {
public:
    explicit SettingsFileHostSettings(const SettingsFile& file) : file_(file) {}
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        return file_.ReadString(kSectionSettings, key, defaultText, maximumLength);
    }
    std::unique_ptr<const HostSettingsReader> ReadAll() const override {
        return std::make_unique<SettingsSectionReader>(file_.ReadAll());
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
