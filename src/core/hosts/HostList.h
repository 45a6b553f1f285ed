#pragma once
// The host list: 256 slots of display lines "address    : name", loaded from
// the settings file whenever a host dialog opens and saved by the editor. The
// selection to start with is shared by both dialogs.

#include <optional>
#include <string>
#include <string_view>

#include "hosts/HostSettings.h"

namespace vosta {

inline constexpr int kHostSlots = kHostListSlots;
inline constexpr int kHostSlotBytes = 40;  // one display line and its NUL

struct HostEntry {
    std::string address;
    std::string name;
};

// The display line of an entry: address, four spaces, a colon, a space, name.
std::string FormatHostLine(std::string_view address, std::string_view name);

// Takes the first 40 bytes of a display line apart: the address is what stands
// before the first colon, the name what follows it, both with every space left
// out. Space and colon are never the second byte of a double-byte character, so
// Shift-JIS text comes through whole.
HostEntry ParseHostLine(std::string_view line);

class HostList {
public:
    const char* Slot(int slot) const { return slots_[slot]; }
    bool SlotIsEmpty(int slot) const { return slots_[slot][0] == '\0'; }
    // Stores a display line, cut to 39 bytes at a character boundary.
    void SetSlot(int slot, std::string_view line);
    void ClearSlots();

    // Reads IPAddress(n) and IPName(n) for every slot. A slot whose address is
    // missing, empty or begins with a space keeps what it held. A slot whose
    // address equals currentAddress byte for byte becomes selectedHostIndex;
    // the last such slot wins and its address and name are returned.
    std::optional<HostEntry> LoadSlots(const HostSettingsReader& settings, const std::string& currentAddress);

    // Writes IPAddress(n), then IPName(n), for all 256 slots; an empty slot, or
    // one that begins with a space, is written as two empty values.
    void SaveSlots(HostSettings& settings) const;

    // The list position to select when a dialog opens; -1 selects nothing.
    int selectedHostIndex = 0;

private:
    char slots_[kHostSlots][kHostSlotBytes] = {};
};

}  // namespace vosta
