#pragma once
// The INI text itself, in memory: finding a key's value and setting one.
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

}  // namespace vosta
