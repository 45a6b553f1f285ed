#pragma once
// Text that came from the controller, made safe to show beside the
// terminal's own texts: whatever bytes it holds, it cannot pose as them.

#include <cstddef>
#include <string>
#include <string_view>

namespace vosta {

// The bytes of the controller's text counted before it is shortened.
inline constexpr size_t kQuotedPeerTextBytes = 40;

// The text in double quotes, code page 932. Printable characters are kept:
// 0x20-0x7E, the half-width katakana 0xA1-0xDF, and a lead byte (0x81-0x9F,
// 0xE0-0xFC) with its trail byte (0x40-0x7E, 0x80-0xFC) as one character.
// The quote, the backslash and every other byte (control bytes, DEL, a lead
// byte without its trail) are shown as \xNN, two upper-case hex digits. The
// count runs over the text's own bytes, an escaped byte counting one: when
// the text is longer than maxBytes, the characters within the first maxBytes
// are shown (a pair that the cut would split is left out whole) and "…"
// follows the closing quote.
std::string QuotedPeerText(std::string_view text, size_t maxBytes = kQuotedPeerTextBytes);

}  // namespace vosta
