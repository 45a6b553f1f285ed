/*
 * Quotes foreign bytes for display in one pass: each step takes a pair or a single byte, checks it
 * against the byte limit, then copies or escapes it.
 */
#include "text/PeerText.h"

#include <cstdint>

#include "text/CodePage932.h"

namespace vosta {
namespace {

constexpr const char* kEllipsis = "\x81\x63";  // …

bool IsTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool IsPrintableSingle(uint8_t b) {
    return (b >= 0x20 && b <= 0x7E && b != '"' && b != '\\') || (b >= 0xA1 && b <= 0xDF);
}

void AppendEscaped(std::string& out, uint8_t b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

}  // namespace

std::string QuotedPeerText(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    size_t at = 0;
    while (at < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[at]);
        // Pairing comes first because a trail byte may equal a backslash: 83 5C is copied whole,
        // while a lone 5C is escaped.
        const bool pair = IsDBCSLeadByte(b) && at + 1 < text.size() && IsTrailByte(static_cast<uint8_t>(text[at + 1]));
        const size_t width = pair ? 2 : 1;
        if (at + width > maxBytes) break;
        if (pair) {
            out.append(text.substr(at, 2));
        } else if (IsPrintableSingle(b)) {
            out += static_cast<char>(b);
        } else {
            AppendEscaped(out, b);
        }
        at += width;
    }
    out += '"';
    // Bytes remain only if the limit stopped the loop. With a limit of 3, "ab" plus a pair stops
    // at 2.
    if (at < text.size()) out += kEllipsis;
    return out;
}

}  // namespace vosta
