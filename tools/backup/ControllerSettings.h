#pragma once
// Settings that hold the controller of one backup as the current host and
// nothing else; nothing is ever written.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "os/SettingsStore.h"

namespace vosta::backup {

class ControllerSettings : public SettingsStore {
public:
    ControllerSettings(const std::string& address, int port);

    std::string ReadString(const std::string& path, const char* section, const char* key, const char* defaultText,
                           int maximumLength) override;
    int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) override;
    bool WriteStrings(const std::string&, const char*,
                      const std::vector<std::pair<std::string, std::string>>&) override {
        return false;
    }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace vosta::backup
