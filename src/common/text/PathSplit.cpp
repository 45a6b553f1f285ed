#include "text/PathSplit.h"

#include "text/CodePage932.h"

namespace vosta {

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    size_t at = 0;
    if (path.size() >= 2 && path[1] == ':' && !IsDBCSLeadByte(static_cast<uint8_t>(path[0]))) {
        parts.drive = path.substr(0, 2);
        at = 2;
    }
    // Walk character by character so that a trail byte is skipped with its lead.
    size_t lastSeparator = std::string_view::npos;  // index of the last separator
    size_t lastDot = std::string_view::npos;
    for (size_t i = at; i < path.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(path[i]);
        if (IsDBCSLeadByte(c)) {
            ++i;  // the trail byte
        } else if (c == '\\' || c == '/') {
            lastSeparator = i;
            lastDot = std::string_view::npos;
        } else if (c == '.') {
            lastDot = i;
        }
    }
    const size_t nameStart = lastSeparator == std::string_view::npos ? at : lastSeparator + 1;
    parts.directory = path.substr(at, nameStart - at);
    const size_t nameEnd = lastDot == std::string_view::npos ? path.size() : lastDot;
    parts.name = path.substr(nameStart, nameEnd - nameStart);
    parts.extension = path.substr(nameEnd);
    return parts;
}

}  // namespace vosta
