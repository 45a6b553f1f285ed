#pragma once
// Code page 932 (Shift-JIS) facts the grid relies on.

#include <cstdint>

namespace vosta {

// The lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline constexpr bool IsDBCSLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace vosta
