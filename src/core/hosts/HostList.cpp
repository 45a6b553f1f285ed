/*
 * Moves host entries between the settings keys and fixed 40-byte slots. LoadSlots joins each
 * address and name into a display line, which SetSlot cuts and stores; SaveSlots takes the lines
 * apart again with ParseHostLine. What is saved is therefore the slot's text, without its spaces,
 * and not the value once read.
 */
#include "hosts/HostList.h"

#include <cstring>
#include <utility>
#include <vector>

#include "ini/SettingsKeys.h"
#include "text/CodePage932.h"

namespace vosta {

std::string FormatHostLine(std::string_view address, std::string_view name) {
    std::string line;
    // The 6 is the length of the separator.
    line.reserve(address.size() + 6 + name.size());
    line.append(address).append("    : ").append(name);
    return line;
}

HostEntry ParseHostLine(std::string_view line) {
    line = CutAtCharacterBoundary(line, kHostSlotBytes);
    HostEntry entry;
    // Only the first colon separates: "hostA    : Main Site:2" gives "hostA" and "MainSite:2".
    // Without a colon the whole line is the address and the name is empty.
    const size_t colon = line.find(':');
    const std::string_view address = line.substr(0, colon);
    const std::string_view name = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    for (char c : address)
        if (c != ' ') entry.address.push_back(c);
    for (char c : name)
        if (c != ' ') entry.name.push_back(c);
    return entry;
}

void HostList::SetSlot(int slot, std::string_view line) {
    // One byte less than the slot leaves room for the NUL that SlotIsEmpty and the readers of Slot
    // rely on.
    const std::string_view kept = CutAtCharacterBoundary(line, kHostSlotBytes - 1);
    std::memcpy(slots_[slot], kept.data(), kept.size());
    slots_[slot][kept.size()] = '\0';
}

void HostList::ClearSlots() {
    for (auto& slot : slots_) slot[0] = '\0';
}

std::optional<HostEntry> HostList::LoadSlots(const HostSettingsReader& settings, const std::string& currentAddress) {
    std::optional<HostEntry> matched;
    for (int n = 0; n < kHostSlots; ++n) {
        std::string address =
            settings.ReadString(HostListKey(kHostAddressKey, n).c_str(), kHostListDefault, kHostListReadSize);
        std::string name =
            settings.ReadString(HostListKey(kHostNameKey, n).c_str(), kHostListDefault, kHostListReadSize);
        if (address.empty() || address[0] == ' ') continue;
        SetSlot(n, FormatHostLine(address, name));
        // Compares the address as read, before the slot's cut, and returns it with its spaces
        // kept.
        if (address == currentAddress) {
            selectedHostIndex = n;
            matched = HostEntry{std::move(address), std::move(name)};
        }
    }
    return matched;
}

void HostList::SaveSlots(HostSettings& settings) const {
    // All 512 keys, IPAddress(n) then IPName(n), stored in one replace of the file.
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(2 * kHostSlots);
    for (int n = 0; n < kHostSlots; ++n) {
        // A line made from an empty address begins with the separator's spaces, as in "    :
        // Main", so its name is not saved either.
        HostEntry entry = SlotIsEmpty(n) || slots_[n][0] == ' ' ? HostEntry{} : ParseHostLine(slots_[n]);
        keys.emplace_back(HostListKey(kHostAddressKey, n), std::move(entry.address));
        keys.emplace_back(HostListKey(kHostNameKey, n), std::move(entry.name));
    }
    settings.WriteStrings(keys);
}

}  // namespace vosta
