// The host list of a settings file, read by the terminal's own host list.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "TerminalExchange.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"
#include "ini/SettingsKeys.h"
#include "posix/CodePage932Names.h"
#include "posix/IniProfile.h"
#include "settings/SettingsFile.h"

namespace vosta::backup {

// A path that can't be read fails here with the text of errno. A readable file that lists no hosts
// is no failure: it gives a list with its port and no entries.
std::optional<IniHostList> ReadIniHostList(const std::string& path, std::string& problem) {
    if (::access(path.c_str(), R_OK) != 0) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::error_code error;
    // access() also succeeds on a directory, so one is refused here with the text of EISDIR.
    if (std::filesystem::is_directory(path, error)) {
        problem = "cannot read " + path + ": " + std::strerror(EISDIR);
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    // The folder keeps its trailing slash: "/etc/a.INI" splits into "/etc/" and "a.INI", while a
    // bare "a.INI" is looked for in ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    IniFileStore store;
    const SettingsFile file = SettingsFile::InDirectory(store, folder, name);
    SettingsFileHostSettings hostSettings(file);
    HostList hosts;
    hosts.LoadSlots(hostSettings, "");

    CodePage932Names names;
    IniHostList list;
    list.port = file.ReadInt(kSectionSettings, kHostPortKey, kHostPortDefault);
    for (int slot = 0; slot < kHostSlots; ++slot) {
        if (hosts.SlotIsEmpty(slot)) continue;
        const HostEntry entry = ParseHostLine(hosts.Slot(slot));
        if (entry.address.empty()) continue;
        char utf8[4 * kHostSlotBytes + 1];
        HostListEntry converted;
        converted.address = entry.address;
        const std::string_view slotText(hosts.Slot(slot));
        std::string_view written = slotText.substr(0, slotText.find(':'));
        while (!written.empty() && written.front() == ' ') written.remove_prefix(1);
        while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
        converted.written = std::string(written);
        converted.slot = std::string(slotText);
        // A name that can't be converted leaves converted.name empty; the entry is kept all the
        // same.
        if (names.ToSystem(entry.name, utf8, sizeof utf8)) converted.name = utf8;
        list.entries.push_back(std::move(converted));
    }
    return list;
}

}  // namespace vosta::backup
