/*
 * Copies the current host between the settings file and the caller's variables, one key at a time.
 * The port is read as a number but stored as decimal text. WriteString reports no failure, so a
 * caller cannot tell whether all three values were stored.
 */
#include "app/CurrentHostSettings.h"

#include "settings/SettingsKeys.h"

namespace vosta {

void ReadCurrentHost(const SettingsFile& settings, std::string& address, std::string& name, int& port) {
    address = settings.ReadString(kSectionSettings, kHostAddressKey, kHostAddressDefault, kHostReadSize);
    name = settings.ReadString(kSectionSettings, kHostNameKey, kHostNameDefault, kHostReadSize);
    port = settings.ReadInt(kSectionSettings, kHostPortKey, kHostPortDefault);
}

void WriteCurrentHost(const SettingsFile& settings, const std::string& address, const std::string& name, int port) {
    settings.WriteString(kSectionSettings, kHostAddressKey, address);
    settings.WriteString(kSectionSettings, kHostNameKey, name);
    settings.WriteString(kSectionSettings, kHostPortKey, std::to_string(port));
}

}  // namespace vosta
