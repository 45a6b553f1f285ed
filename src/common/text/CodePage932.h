#pragma once
// Code page 932 (Shift-JIS) facts the grid relies on.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vosta {

// The lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline constexpr bool IsDBCSLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The longest start of text that fits maxBytes without splitting a
// double-byte character (a lead byte at the very end counts as one byte).
inline std::string_view CutAtCharacterBoundary(std::string_view text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        const bool pair = IsDBCSLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size();
        const size_t width = pair ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace vosta
