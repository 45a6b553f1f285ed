#pragma once
// Code page 932 (Shift-JIS) facts the grid relies on.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vosta {

// The lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline constexpr bool IsDBCSLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether a byte alone is a character: ASCII 0x20-0x7E and the half-width
// katakana 0xA1-0xDF. Control bytes, DEL, 0x80, 0xA0, 0xFD-0xFF and the lead
// bytes are none.
inline constexpr bool IsSingleByteCharacter(uint8_t b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }

// Whether a lead byte and the byte after it are a character the code page
// assigns (the user-defined rows 0xF0-0xF9 among them); a trail outside
// 0x40-0x7E and 0x80-0xFC never is.
bool IsDoubleByteCharacter(uint8_t lead, uint8_t trail);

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
