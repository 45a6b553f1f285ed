#pragma once
// The current host in the settings file: address, name and TCP port, read
// when the terminal view is created and written when it is destroyed. No
// value is checked here; connecting refuses an empty address or a bad port.

#include <string>

#include "app/SettingsFile.h"

namespace vosta {

// "IPAddress" (default "111.111.111.111") and "IPName" (default "IPNAME"),
// each up to 63 bytes, then "PortNo" (default 23).
void ReadCurrentHost(const SettingsFile& settings, std::string& address, std::string& name, int& port);

// "IPAddress", "IPName" as they are, then "PortNo" in decimal.
void WriteCurrentHost(const SettingsFile& settings, const std::string& address, const std::string& name, int port);

}  // namespace vosta
