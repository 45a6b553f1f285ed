/*
 * Answers settings lookups from a small map built from one address and port; ReadInt goes through
 * ReadString, so both follow the same rules.
 */
#include "ControllerSettings.h"

#include <cstdlib>
#include <cstring>

#include "ini/SettingsKeys.h"

namespace vosta::backup {

ControllerSettings::ControllerSettings(const std::string& address, int port)
    : values_{{kHostAddressKey, address}, {kHostNameKey, ""}, {kHostPortKey, std::to_string(port)}} {}

std::string ControllerSettings::ReadString(const std::string&, const char* section, const char* key,
                                           const char* defaultText, int maximumLength) {
    std::string value = defaultText;
    if (std::strcmp(section, kSectionSettings) == 0) {
        if (auto found = values_.find(key); found != values_.end()) value = found->second;
    }
    // The length includes a terminating zero: 64 leaves at most 63 characters, while zero or less
    // cuts nothing.
    if (maximumLength > 0 && value.size() > static_cast<size_t>(maximumLength - 1)) value.resize(maximumLength - 1);
    return value;
}

int ControllerSettings::ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) {
    // The empty default makes a missing key and an empty value both yield defaultValue.
    const std::string value = ReadString(path, section, key, "", 64);
    return value.empty() ? defaultValue : std::atoi(value.c_str());
}

}  // namespace vosta::backup
