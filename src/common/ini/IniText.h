#pragma once
// The INI text itself, in memory: finding a key's value and setting one, the
// profile functions' reading of a value, and a text taken apart once.
// Files are code page 932 bytes. Section and key names match without regard
// to ASCII case; the two bytes of a double-byte character always match
// exactly, so a trail byte is never folded or taken for "]".
//
// Reading, as the Windows profile functions read:
// - a line "[name]" opens section name (blanks inside the brackets ignored,
//   anything after "]" ignored); a "[" line without "]" opens nothing;
// - a line "key=value" holds a value; blanks around the key and the value are
//   ignored; a line without "=" holds no value; lines starting with ";" are
//   comments; lines before the first section belong to no section;
// - LF ends a line, CR before it and any other blank at its end are ignored;
// - a key present in several places: the first one in the file wins, also
//   when its section appears more than once.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vosta {

// The value of key in section with the blanks around it removed (quotes are
// still there), or nullopt when there is no such section, key or "=".
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// The text with key in section set to value. The first line holding the key
// is rewritten in place: its bytes up to "=" kept, then the value and CR LF.
// A missing key is added as "key=value" CR LF after the last non-blank line
// of the first such section; a missing section is added at the end as
// "[section]" CR LF and the key line. Every other byte stays as it was.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// ASCII letters without regard to case, double-byte characters exactly.
bool IniNamesEqual(std::string_view a, std::string_view b);

// What the profile functions make of a value found (nullopt: not there).
// A string: the value without one pair of enclosing quotes of the same kind
// (' or "), or the default without its trailing blanks (but never its first
// byte: a default of " " stays " "); up to a NUL, cut to maximumLength - 1
// bytes without splitting a double-byte character; "" for maximumLength
// below 1. An integer: the C runtime's atoi of the value up to a NUL, the
// default for a missing or empty value.
std::string ProfileString(std::optional<std::string_view> found, const char* defaultText, int maximumLength);
int ProfileInt(std::optional<std::string_view> found, int defaultValue);

// An INI text read once and taken apart once: every lookup gives what
// FindIniValue on the whole text gives (the first line of the key in any
// occurrence of its section, names without regard to ASCII case), without
// reading the text again. A dialog's 514 host keys cost one pass instead of
// one each.
class IniSnapshot {
public:
    IniSnapshot() = default;  // no file: every lookup finds nothing
    explicit IniSnapshot(std::string_view text);

    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(const char* section, const char* key, const char* defaultText, int maximumLength) const {
        return ProfileString(Find(section ? section : "", key ? key : ""), defaultText, maximumLength);
    }
    int ReadInt(const char* section, const char* key, int defaultValue) const {
        return ProfileInt(Find(section ? section : "", key ? key : ""), defaultValue);
    }

private:
    // Folded section, NUL, folded key (a name the program asks for holds no
    // NUL, so none is taken for another) to the value of its first line.
    std::unordered_map<std::string, std::string> values_;
};

}  // namespace vosta
