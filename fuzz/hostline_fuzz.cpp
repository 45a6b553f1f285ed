// The host list's display lines "address    : name": taking any line apart,
// putting an entry together and back, and the list loaded from and saved to
// the settings, over and over. Each input is used in these ways:
//   - as a display line: the parts hold no space, the address no colon, and
//     together no more than the 40 bytes of a slot;
//   - split at its first NUL into an address and a name: an entry whose line
//     fits a slot comes back whole from its slot;
//   - when its first byte is odd, the rest as settings values (a slot byte,
//     an address and a name, each ended by a NUL, over and over): the list
//     loaded from them saves every entry that fits its slot as it was, and
//     after one more round (lines cut to their slot settle) it saves what it
//     loaded and loads what it saved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "hosts/HostList.h"
#include "support/FuzzCheck.h"
#include "text/CodePage932.h"

using namespace vosta;

namespace {

// Settings values in memory, cut as the settings file cuts them: at a NUL and
// to the buffer without splitting a character.
class MemoryHostSettings : public HostSettings {
public:
    std::string ReadString(const char* key, const char* defaultText, int maximumLength) const override {
        const auto it = values.find(key);
        std::string_view value = it == values.end() ? std::string_view(defaultText) : std::string_view(it->second);
        value = value.substr(0, value.find('\0'));
        return std::string(CutAtCharacterBoundary(value, static_cast<size_t>(maximumLength - 1)));
    }
    void WriteString(const char* key, const std::string& text) override { values[key] = text; }

    std::unordered_map<std::string, std::string> values;
};

std::string WithoutAny(std::string_view text, std::string_view unwanted) {
    std::string kept;
    for (char c : text) {
        if (unwanted.find(c) == std::string_view::npos) kept.push_back(c);
    }
    return kept;
}

void CheckParse(std::string_view line) {
    const HostEntry entry = ParseHostLine(line);
    FUZZ_CHECK(entry.address.find(' ') == std::string::npos && entry.name.find(' ') == std::string::npos,
               "no space in either part");
    FUZZ_CHECK(entry.address.find(':') == std::string::npos, "no colon in the address");
    FUZZ_CHECK(entry.address.size() + entry.name.size() <= static_cast<size_t>(kHostSlotBytes),
               "both parts come from the first 40 bytes");
}

void CheckEntryRoundTrip(std::string_view input) {
    const size_t nul = std::min(input.find('\0'), input.size());
    const std::string address = WithoutAny(input.substr(0, nul), std::string(" :\0", 3));
    const std::string name = WithoutAny(nul < input.size() ? input.substr(nul + 1) : "", std::string(" \0", 2));
    const std::string line = FormatHostLine(address, name);
    if (line.size() >= static_cast<size_t>(kHostSlotBytes)) return;
    HostList list;
    list.SetSlot(7, line);
    FUZZ_CHECK(std::string(list.Slot(7)) == line, "a line that fits is kept whole");
    const HostEntry entry = ParseHostLine(list.Slot(7));
    FUZZ_CHECK(entry.address == address && entry.name == name, "an entry comes back from its line");
}

std::unordered_map<std::string, std::string> SaveOf(const HostList& list) {
    MemoryHostSettings saved;
    list.SaveSlots(saved);
    return saved.values;
}

// A list loaded from these settings, checked, and saved.
std::unordered_map<std::string, std::string> Cycle(const std::unordered_map<std::string, std::string>& values,
                                                   const std::string& currentAddress, HostList& list) {
    MemoryHostSettings settings;
    settings.values = values;
    list.LoadSlots(settings, currentAddress);
    FUZZ_CHECK(list.selectedHostIndex >= 0 && list.selectedHostIndex < kHostSlots, "the selection is a slot");
    for (int n = 0; n < kHostSlots; ++n) {
        FUZZ_CHECK(std::string_view(list.Slot(n)).size() < static_cast<size_t>(kHostSlotBytes), "a slot ends in it");
    }
    std::unordered_map<std::string, std::string> saved = SaveOf(list);
    FUZZ_CHECK(saved.size() == 2 * kHostSlots, "every save writes all 512 keys");
    return saved;
}

void CheckLoadSaveCycle(std::string_view input) {
    std::unordered_map<std::string, std::string> values;
    std::string currentAddress;
    for (size_t at = 0; at < input.size();) {
        const int slot = static_cast<uint8_t>(input[at++]);
        const size_t addressEnd = std::min(input.find('\0', at), input.size());
        const std::string address(input.substr(at, addressEnd - at));
        at = std::min(addressEnd + 1, input.size());
        const size_t nameEnd = std::min(input.find('\0', at), input.size());
        const std::string name(input.substr(at, nameEnd - at));
        at = std::min(nameEnd + 1, input.size());
        values[HostListKey(kHostAddressKey, slot)] = address;
        values[HostListKey(kHostNameKey, slot)] = name;
        if (currentAddress.empty()) currentAddress = address;
    }

    HostList first, second, third;
    const std::unordered_map<std::string, std::string> once = Cycle(values, currentAddress, first);
    // An entry whose line fits its slot, with nothing that a save leaves out, is saved as it was.
    MemoryHostSettings original;
    original.values = values;
    for (int n = 0; n < kHostSlots; ++n) {
        const std::string addressKey = HostListKey(kHostAddressKey, n), nameKey = HostListKey(kHostNameKey, n);
        const std::string address = original.ReadString(addressKey.c_str(), " ", kHostListReadSize);
        const std::string name = original.ReadString(nameKey.c_str(), " ", kHostListReadSize);
        if (address.empty() || address.find_first_of(" :") != std::string::npos ||
            name.find(' ') != std::string::npos ||
            FormatHostLine(address, name).size() >= static_cast<size_t>(kHostSlotBytes)) {
            continue;
        }
        FUZZ_CHECK(once.at(addressKey) == address && once.at(nameKey) == name, "an entry that fits is saved whole");
    }
    // Lines cut to their slot settle after one more round: from then on the
    // list saves what it loaded and loads what it saved.
    const std::unordered_map<std::string, std::string> twice = Cycle(once, currentAddress, second);
    const std::unordered_map<std::string, std::string> thrice = Cycle(twice, currentAddress, third);
    FUZZ_CHECK(thrice == twice, "a list saved, loaded and saved again saves the same");
    for (int n = 0; n < kHostSlots; ++n) {
        FUZZ_CHECK(std::string(third.Slot(n)) == second.Slot(n), "a list loaded from its own save is the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckParse(input);
    CheckEntryRoundTrip(input);
    if (!input.empty() && (input[0] & 1)) CheckLoadSaveCycle(input.substr(1, 4096));
    return 0;
}
