/*
 * Reads and edits INI text in memory, one line at a time. ReadLine classifies the line at an
 * offset and reports where the next one starts; the lookup, the snapshot and the edit all loop
 * over it. Names are matched either directly by IniNamesEqual or through the folded strings of
 * LookupKey, and the two must agree, or a snapshot would answer differently from FindIniValue.
 * ProfileString and ProfileInt then turn a raw value, or its absence, into what the caller
 * receives.
 */
#include "ini/IniText.h"

#include <cstdint>

#include "text/CodePage932.h"
#include "text/RuntimeNumbers.h"

namespace vosta {
namespace {

// LF is missing because ReadLine has already cut the line there. Counting CR as a blank is what
// drops the CR of a CR LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A lead byte at the very end counts as a single byte, so callers may read i + 1 whenever this is
// true.
bool IsLead(std::string_view s, size_t i) { return i + 1 < s.size() && IsDBCSLeadByte(static_cast<uint8_t>(s[i])); }

// Working bytewise from the back is exact: the blanks all lie below the trail byte range, so half
// a character is never removed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The name as IniNamesEqual sees it: two names are equal exactly when their
// folded forms are.
void AppendFolded(std::string& out, std::string_view name) {
    // Steps over pairs whole, since a trail byte can look like a letter: 83 61 must not become 83
    // 41, which is another character.
    for (size_t i = 0; i < name.size();) {
        if (IsLead(name, i)) {
            out.append(name.substr(i, 2));
            i += 2;
        } else {
            out.push_back(FoldAscii(name[i]));
            ++i;
        }
    }
}

// The NUL keeps "ab" with "c" apart from "a" with "bc". Each name is folded on its own, so a lead
// byte ending the section cannot pair with the separator.
std::string LookupKey(std::string_view section, std::string_view key) {
    std::string folded;
    folded.reserve(section.size() + 1 + key.size());
    AppendFolded(folded, section);
    folded.push_back('\0');
    AppendFolded(folded, key);
    return folded;
}

// Removes a pair of enclosing quotes of the same kind.
std::string_view Unquote(std::string_view value) {
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string_view DefaultWithoutTrailingBlanks(const char* defaultText) {
    // A null default counts as "".
    std::string_view d = defaultText ? defaultText : "";
    while (d.size() > 1 && d.back() == ' ') d.remove_suffix(1);
    return d;
}

// One line of the text and what it holds.
struct IniLine {
    // Other covers blank lines, comments, a "[" line without "]" and a line without "=".
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    size_t end = 0;          // offset behind the line's LF (or the text's end)
    // Both views point into the text given to ReadLine and are valid only as long as it is.
    std::string_view name;   // section name or key
    std::string_view value;  // entry value, blanks removed
    size_t equalsAt = 0;     // offset of the entry's "="
    bool blank = true;       // nothing but blanks
};

// Reads the line that starts at offset begin.
IniLine ReadLine(std::string_view text, size_t begin) {
    IniLine line;
    size_t lf = text.find('\n', begin);
    size_t contentEnd = lf == std::string_view::npos ? text.size() : lf;
    // Past begin whenever begin lies inside the text, which is why the loops over lines come to an
    // end.
    line.end = lf == std::string_view::npos ? text.size() : lf + 1;
    std::string_view content = text.substr(begin, contentEnd - begin);
    std::string_view trimmed = Trim(content);
    line.blank = trimmed.empty();
    if (trimmed.empty() || trimmed.front() == ';') return line;

    if (trimmed.front() == '[') {
        for (size_t i = 1; i < trimmed.size();) {
            // "]" is 0x5D, which is also a valid trail byte: the pair 83 5D in a name must not
            // close the header.
            if (IsLead(trimmed, i)) {
                i += 2;
            } else if (trimmed[i] == ']') {
                line.kind = IniLine::Kind::Section;
                line.name = Trim(trimmed.substr(1, i - 1));
                return line;
            } else {
                ++i;
            }
        }
        return line;  // no "]": not a section header
    }

    // "=" (0x3D) is below the trail byte range, so a plain search is exact.
    size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = IniLine::Kind::Entry;
    line.name = Trim(trimmed.substr(0, eq));
    // Only the first "=" separates, so "a=b=c" holds "b=c" under the key a.
    line.value = Trim(trimmed.substr(eq + 1));
    // Here eq counts from the trimmed line, so the blanks before it are added back. In "  key = 5"
    // at offset 0, eq is 4 and equalsAt is 6.
    line.equalsAt = static_cast<size_t>(trimmed.data() - text.data()) + eq;
    return line;
}

}  // namespace

std::string ProfileString(std::optional<std::string_view> found, const char* defaultText, int maximumLength) {
    if (maximumLength < 1) return {};
    std::string_view value = found ? Unquote(*found) : DefaultWithoutTrailingBlanks(defaultText);
    value = value.substr(0, value.find('\0'));  // what a caller's buffer holds as a C string
    // One byte of maximumLength is for the terminating NUL: "abcdef" with 4 gives "abc". With 3,
    // "a" followed by a double-byte character gives just "a".
    return std::string(CutAtCharacterBoundary(value, static_cast<size_t>(maximumLength - 1)));
}

int ProfileInt(std::optional<std::string_view> found, int defaultValue) {
    if (!found) return defaultValue;
    const std::string_view value = Unquote(*found);
    // The copy supplies the terminating NUL that RuntimeAtoi needs and a view doesn't have.
    const std::string text(value.substr(0, value.find('\0')));  // up to a NUL, as a C string
    // Tested after the quotes are removed, so a value of "" in quotes gives the default as well.
    if (text.empty()) return defaultValue;
    return RuntimeAtoi(text.c_str());
}

IniSnapshot::IniSnapshot(std::string_view text) {
    // An optional rather than an empty name, because "[]" opens a section whose name really is
    // empty.
    std::optional<std::string_view> section;  // none before the first section line
    for (size_t pos = 0; pos < text.size();) {
        IniLine line = ReadLine(text, pos);
        pos = line.end;
        if (line.kind == IniLine::Kind::Section) {
            section = line.name;
        } else if (section && line.kind == IniLine::Kind::Entry) {
            // Repeated sections fold to the same key, so try_emplace keeps the earliest line
            // across all of them. The strings are copied, and the snapshot doesn't depend on the
            // text afterwards.
            values_.try_emplace(LookupKey(*section, line.name), line.value);  // the first line wins
        }
    }
}

std::optional<std::string_view> IniSnapshot::Find(std::string_view section, std::string_view key) const {
    const auto found = values_.find(LookupKey(section, key));
    if (found == values_.end()) return std::nullopt;
    // The view points into the snapshot's own storage and must not outlive it.
    return found->second;
}

bool IniNamesEqual(std::string_view a, std::string_view b) {
    // Folding never changes a length, so names of different sizes cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size();) {
        // Testing a alone is enough: folding leaves lead bytes unchanged, so a lead byte in b
        // matches only the same byte in a.
        if (IsLead(a, i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            i += 2;
        } else {
            if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
            ++i;
        }
    }
    return true;
}

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (size_t pos = 0; pos < text.size();) {
        IniLine line = ReadLine(text, pos);
        pos = line.end;
        if (line.kind == IniLine::Kind::Section) {
            // Set anew at each header, so a later occurrence of the section is searched too.
            inSection = IniNamesEqual(line.name, section);
        } else if (inSection && line.kind == IniLine::Kind::Entry && IniNamesEqual(line.name, key)) {
            return line.value;
        }
    }
    return std::nullopt;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    constexpr std::string_view kLineEnd = "\r\n";
    bool inSection = false;
    int sectionsSeen = 0;                      // occurrences of the section so far
    size_t insertAt = std::string_view::npos;  // behind the first occurrence's last non-blank line

    for (size_t pos = 0; pos < text.size();) {
        IniLine line = ReadLine(text, pos);
        pos = line.end;
        if (line.kind == IniLine::Kind::Section) {
            inSection = IniNamesEqual(line.name, section);
            // Starts right behind the header, for a section that holds no other lines.
            if (inSection && ++sectionsSeen == 1) insertAt = line.end;
            continue;
        }
        if (!inSection) continue;
        if (line.kind == IniLine::Kind::Entry && IniNamesEqual(line.name, key)) {
            std::string out;
            out.reserve(text.size() + value.size() + kLineEnd.size());
            // The key keeps its spelling and the blanks before "=". Blanks after it go with the
            // old value, and a line that ended in a bare LF now ends in CR LF.
            out.append(text.substr(0, line.equalsAt + 1));
            out.append(value);
            out.append(kLineEnd);
            out.append(text.substr(line.end));
            return out;
        }
        // Comments move the point on but blank lines don't. Adding y to section a of
        // "[a]\r\nx=1\r\n\r\n[b]\r\n" inserts at offset 10, and the empty line stays in front of
        // [b].
        if (sectionsSeen == 1 && !line.blank) insertAt = line.end;
    }

    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    bool needsLineEnd = !text.empty() && text.back() != '\n';
    if (insertAt != std::string_view::npos) {
        out.append(text.substr(0, insertAt));
        // Only a last line can lack its LF; without this, "x=1" and "y=2" would run together as
        // "x=1y=2".
        if (insertAt == text.size() && needsLineEnd) out.append(kLineEnd);
    } else {
        out.append(text);
        if (needsLineEnd) out.append(kLineEnd);
        out.append("[").append(section).append("]").append(kLineEnd);
    }
    out.append(key).append("=").append(value).append(kLineEnd);
    if (insertAt != std::string_view::npos) out.append(text.substr(insertAt));
    return out;
}

}  // namespace vosta
