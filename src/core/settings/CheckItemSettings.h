#pragma once
// The settings of the menu's check items in section "Settings": read as a
// number, any value but 0 meaning on; written as "1" or "0".

#include "settings/SettingsFile.h"

namespace vosta {

bool ReadCheckItem(const SettingsFile& settings, const char* key, bool defaultValue);
void WriteCheckItem(const SettingsFile& settings, const char* key, bool on);

}  // namespace vosta
