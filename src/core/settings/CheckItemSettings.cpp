/*
 * Maps check item states to integers and back; a missing or empty key yields the caller's default,
 * non-numeric text yields off.
 */
#include "settings/CheckItemSettings.h"

#include "ini/SettingsKeys.h"

namespace vosta {

bool ReadCheckItem(const SettingsFile& settings, const char* key, bool defaultValue) {
    return settings.ReadInt(kSectionSettings, key, defaultValue ? 1 : 0) != 0;
}

void WriteCheckItem(const SettingsFile& settings, const char* key, bool on) {
    settings.WriteString(kSectionSettings, key, on ? "1" : "0");
}

}  // namespace vosta
